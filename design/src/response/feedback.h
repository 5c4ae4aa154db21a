// Global feedback through the transformer (inside the design library).
#pragma once

#include "kevris/design/circuit.h"

namespace kevris::design {

// The loop gain T = T0 A H with T0 = 10^(F/20) - 1 at mid band, A the amplifier's forward gain
// by its real poles (1 / (1 + j f / f_k)) and coupling networks' poles (j f / f_l over
// 1 + j f / f_l), and H the transformer's response under the class's drive (the sheet's
// network) over its mid band, taken at sqrt(f_-3dB low x f_-3dB high) (1 kHz where one is
// missing). From mid band outward on each side: the phase margin where |T| first falls to 1,
// the gain margin where arg T first reaches -180 (above) or +180 (below), each bisected in log
// f; the most feedback, T0 at most 1 / |A H| where arg (A H) first reaches the wanted phase
// margin short of 180 degrees and 10^(-GM/20) / |A H| where it reaches 180; the closed loop
// (1 + T0) A H / (1 + T) loaded and with the load removed (R'L a million megohms, H over the
// loaded mid band), its largest rise above 0 dB. [Bode, Network Analysis and Feedback Amplifier
// Design, 1945, ch. 16: phase and gain margins.] Sets circuit.feedback where in.feedback_db is
// given; the sweep runs from 0.01 Hz to 10 MHz, 100 points a decade.
void FindFeedback(Circuit& circuit, const DesignChoices& in);

}  // namespace kevris::design
