// The -3 dB points of a circuit's response (inside the design library).
#pragma once

#include "kevris/design/circuit.h"

namespace kevris::design {

// Sets fLow_hz and fHigh_hz: from the geometric mean of the one-pole estimates, the nearest
// frequencies on either side where the relative gain falls to 1/sqrt(2), found by a scan and
// bisection on the exact response. Left empty where the response never gets there.
void FindBandEdges(Circuit& circuit);

}  // namespace kevris::design
