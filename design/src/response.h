// The response of a circuit (inside the design library): mid-band, -3 dB points, the peak.
#pragma once

#include "kevris/design/circuit.h"

namespace kevris::design {

// The gain of the network with L1 infinite and C1 = C2 = L_leak = 0: a resistive divider (the
// core-loss shunt included).
double MidbandGain(const Circuit& circuit);

// Sets fLow_hz and fHigh_hz: from the geometric mean of the one-pole estimates, steps of a
// hundredth of a decade outward until the relative gain falls below 1/sqrt(2), then bisection
// in log frequency to 1e-12. None where 1 Hz or 1 MHz comes first, or where the gain at the
// starting point is already below 1/sqrt(2).
void FindBandEdges(Circuit& circuit);

// Sets peak_hz and peak_db: the largest interior maximum of the gain on 1 Hz - 1 MHz, where
// d|H|^2/df = 0, when it stands more than 0.1 dB above mid-band.
void FindPeak(Circuit& circuit);

}  // namespace kevris::design
