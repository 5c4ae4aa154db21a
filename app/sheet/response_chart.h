// The frequency response as a builder reads it: gain in dB on round steps against frequency on
// decades labelled 10, 100, 1 k ..., the -3 dB points marked with their values, a minor grid,
// and the phase as a second curve on request.
#pragma once

#include <QtCharts/QChart>

#include "kevris/design/circuit.h"
#include "kevris/number_text.h"

namespace kevris::app {

// The chart's parts the tests and the sheet window find by name.
inline constexpr const char* kGainSeries = "gain";
inline constexpr const char* kPhaseSeries = "phase";
inline constexpr const char* kLevelSeriesPrefix = "gainLevel_";  // + "1mw", "1w", "full_power"
inline constexpr const char* kWantedBandSeries = "wantedBand";
inline constexpr const char* kFrequencyLabels = "frequencyLabels";

// The response of `circuit` (which has one); numbers in `format`.
QChart* ResponseChart(const design::Circuit& circuit, NumberFormat format, bool showPhase);

// The frequency range shown: a decade past each -3 dB point, at least 10 Hz to 100 kHz, whole
// decades within the computed 1 Hz - 1 MHz.
std::pair<double, double> FrequencyRange(const design::Circuit& circuit);

}  // namespace kevris::app
