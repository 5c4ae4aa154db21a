// L1 of a single-ended core against its air gap, from the smallest gap to the window height,
// with the gap in use and the best gap marked: a builder sees how much L1 a thicker or thinner
// spacer gives or costs.
#pragma once

#include <QtCharts/QChart>

#include "kevris/design/magnetics.h"
#include "kevris/number_text.h"

namespace kevris::app {

inline constexpr const char* kGapCurveSeries = "l1AgainstGap";
inline constexpr const char* kGapInUseSeries = "gapInUse";

// None where the magnetics have no such curve (push-pull, no smallest gap).
QChart* GapChart(const design::Magnetics& magnetics, NumberFormat format);

}  // namespace kevris::app
