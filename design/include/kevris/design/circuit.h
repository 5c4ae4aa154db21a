// The transformer as a circuit: the coil build on the bobbin, winding resistances and losses,
// primary and leakage inductance, primary self-capacitance, and the frequency response.
// Engineering estimates in double precision; every assumption is a named input below.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kevris::design {

// Order of the sections from the bobbin outward.
enum class Arrangement {
  PS,     // primary, then secondary
  PSP,    // primary in two halves around the secondary
  PSPSP,  // primary in quarters 1/4-1/2-1/4, secondary in two halves in series
};
std::string ArrangementName(Arrangement arrangement);  // "P-S", "P-S-P", "P-S-P-S-P"
std::optional<Arrangement> ArrangementNamed(std::string_view name);

// The core the coil is wound on: a catalogue lamination (by name) or a custom tongue.
struct CoreChoice {
  std::string lamination;  // empty for a custom core
  double tongue_mm = 0;
  double stack_mm = 0;
  bool operator==(const CoreChoice&) const = default;
};

// Everything the circuit estimates assume, with the defaults the sheet shows.
struct CircuitInputs {
  std::optional<CoreChoice> core;
  Arrangement arrangement = Arrangement::PS;
  int grade = 2;  // enamel grade of the wire (overall diameter)
  double bobbinWall_mm = 1.5;
  double cheek_mm = 1.5;
  double clearance_mm = 1.0;    // between the coil and the outer leg
  double interlayer_mm = 0.05;  // insulation between layers
  double betweenWindings_mm = 0.2;
  double wrap_mm = 0.3;         // outer wrap
  double permittivity = 3.0;    // relative, of the insulation
  double temperature_c = 20.0;  // of the windings
  double muR = 1000.0;          // relative permeability of the assembled core (depends on the
                                // steel, the flux density and the gap of the stack)
  std::optional<double> plateResistance_ohm;  // output valves, plate to plate
  bool operator==(const CircuitInputs&) const = default;
};

// What the circuit needs from the design sheet.
struct WindingData {
  double primaryTurns = 0;  // N1 and N2 as computed (rounded to whole turns here)
  double secondaryTurns = 0;
  int parallel = 1;           // secondary windings wound side by side, connected in parallel
  double primaryBare_mm = 0;  // the chosen wires: bare and overall diameter, strands
  double primaryOverall_mm = 0;
  int primaryStrands = 1;
  double secondaryBare_mm = 0;
  double secondaryOverall_mm = 0;
  int secondaryStrands = 1;
  double primaryCurrent_a = 0;    // at full power
  double secondaryCurrent_a = 0;  // all parallel windings together
  double load_ohm = 0;            // RL
  double steelFill = 1;           // kc
};

struct Section {
  char winding = 'P';  // 'P' primary, 'S' secondary
  long long turns = 0;
  long long turnsPerLayer = 0;
  long long layers = 0;
  double build_mm = 0;
  double inner_mm = 0;  // from the bobbin surface
  double outer_mm = 0;
  double meanTurn_mm = 0;
  double resistance_ohm = 0;
  double capacitance_f = 0;  // primary sections of two or more layers
};

struct ResponsePoint {
  double frequency_hz;
  double gain_db;  // relative to mid-band
};

struct Circuit {
  double tongue_mm = 0, stack_mm = 0;
  double magneticPath_m = 0;   // le = 6T
  double ironArea_m2 = 0;      // Ae = T h kc
  double windingWidth_mm = 0;  // b
  double availableBuild_mm = 0;
  double neededBuild_mm = 0;
  bool fits = false;
  long long primaryTurns = 0, secondaryTurns = 0;
  double ratio = 0;  // N1/N2
  std::vector<Section> sections;
  double r1_ohm = 0, r2_ohm = 0;
  double r2Reflected_ohm = 0, loadReflected_ohm = 0;
  double copperLoss_w = 0;
  double insertionLoss_db = 0;
  double sourceResistance_ohm = 0;  // rp, or 0 where not given
  double meanTurnCoil_mm = 0;
  double l1_h = 0, leakage_h = 0, capacitance_f = 0;
  int interfaces = 1;
  // Only with the plate resistance:
  std::optional<double> midbandGain;                        // R'L / (rp + R1 + R2' + R'L)
  std::optional<double> fLow_hz, fHigh_hz;                  // found on the response
  std::optional<double> fLowEstimate_hz, fHighEstimate_hz;  // one-pole estimates
  std::vector<ResponsePoint> response;                      // 1 Hz to 1 MHz
};

// Throws std::invalid_argument with a readable reason for inputs no coil can be built from, or
// out of their ranges (inputs.h), or that would give a figure beyond the range of numbers.
Circuit EvaluateCircuit(const CircuitInputs& inputs, const WindingData& windings);

// |H(f)| of the equivalent circuit relative to its mid-band value.
double RelativeGain(const Circuit& circuit, double frequency_hz);

}  // namespace kevris::design
