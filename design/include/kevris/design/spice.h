// The sheet's equivalent circuit as a SPICE3 subcircuit, for simulating the whole amplifier
// (ngspice, LTspice, Qucs-S read it): R, L, C and an ideal transformer of controlled sources.
//
// Push-pull, pins A1 CT A2 S+ S-:
//   A1 -R1A- ia -LA- wa =half A= CT =half B= wb -LB- ib -R1B- A2
//   L1, the core-loss resistance and C1 across ia-ib (the primary behind its copper);
//   the secondary: ideal winding -LS- -R2- S+, C2 across S+ S-.
// The three leakages of the sheet (whole primary L, half A alone L_A, half B alone L_B, all
// referred to the whole primary) become a star: LA = (L_A - X)/4, LB = (L_B - X)/4 and
// X = 2 L - (L_A + L_B)/2 referred, on the secondary side. Shorted secondary, it gives L between
// A1 and A2, L_A/4 between A1 and CT and L_B/4 between CT and A2.
// Single-ended, pins A B+ S+ S-: A -R1- ia, L1 (the gap's), core loss and C1 across ia-B+, then
// the whole leakage to the ideal primary.
// Driven plate to plate through rp with the load on S+ S-, both give the sheet's response.
// Internal nodes differ from the pins in more than case: SPICE folds names to one case.
#pragma once

#include <string>

#include "kevris/design/sheet.h"

namespace kevris::design {

struct SpiceOptions {
  bool bench = false;  // add a test bench: rp, the load, .ac dec 50 1 1Meg, the -3 dB points
  // A transient bench at the lowest frequency at full power (the primary's V1 there, the flux the
  // sheet's B_ac assumes), the output's harmonics 2-15 by .four; a single-ended stage's standing
  // current held by a current source.
  bool benchTransient = false;
  // The magnetising branch from the material's curve instead of L1: node bcore integrates the
  // primary's volts over N1 Ae (1 V on it is 1 T, from B_dc for a single-ended stage), and the
  // branch draws i = (H(B) le + B g_eff / mu0) / N1, H(B) as a pwl() table of the curve (ngspice;
  // LTspice reads it with table() for pwl()). A constant mu_r keeps L1, which is the same.
  bool curveCore = false;
  std::string date;  // for the header, e.g. "2026-12-14"
};

// The model text (lines end in '\n'). Throws BadInput with the reason where the sheet has no
// circuit, or a bench is asked without the plate resistance.
std::string SpiceModel(const DesignSheet& sheet, const SpiceOptions& options);

// SPICE's engineering notation with a decimal point: 75.69 -> "75.69", 0.1039 -> "103.9m",
// 1.5e6 -> "1.5Meg" (SPICE reads "M" as milli); 7 significant digits.
std::string SpiceNumber(double value);

// The subcircuit's name.
inline constexpr const char* kSpiceSubcircuit = "KEVRIS_OT";

}  // namespace kevris::design
