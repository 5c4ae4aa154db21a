// The response of a circuit (inside the design library): mid-band, -3 dB points, the peak.
#pragma once

#include "kevris/design/circuit.h"

namespace kevris::design {

// The gain of the network with L1 infinite and C1 = C2 = L_leak = 0: a resistive divider (the
// core-loss shunt included).
double MidbandGain(const Circuit& circuit);

// The band on the gain at 601 points, a hundredth of a decade apart from 1 Hz to 1 MHz: at a
// level, it runs from the crossing just below the first point at or above the level to the
// crossing just above the last such point, each bisected in log f to 1e-12; none on a side
// where the end point is already in the band. Sets fLow_hz and fHigh_hz (1/sqrt(2) of
// mid-band), fLow1dB_hz and fHigh1dB_hz (10^(-1/20)), dipsInsideBand (a point between the -3 dB
// points below 1/sqrt(2)), and with a wanted band bandMet and bandWorst_db.
void FindBand(Circuit& circuit, const std::optional<DesignChoices::Band>& wanted);

// The bass at the magnetics' three levels (BassLevel): each curve at the response's frequencies
// from its stop up, its -1 and -3 dB points at the low end, found as FindBand finds them with L1
// following the flux at each frequency.
void FindLevels(Circuit& circuit);

// Sets peak_hz and peak_db: the largest interior maximum of the gain on 1 Hz - 1 MHz, where
// d|H|^2/df = 0, when it stands more than 0.1 dB above mid-band.
void FindPeak(Circuit& circuit);

// The peak as FindPeak finds it with the load removed (R'L a million megohms), driven as the
// class drives the primary: what a feedback loop closed through the transformer meets when the
// loudspeaker is disconnected. Sets openPeakChecked, and openPeak_hz and openPeak_db where a
// peak stands more than 0.1 dB above the unloaded mid-band.
void FindOpenPeak(Circuit& circuit);

}  // namespace kevris::design
