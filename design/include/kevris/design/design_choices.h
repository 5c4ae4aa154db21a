// The vocabulary of a transformer's inputs: the winding plan, the core chosen, every assumption
// of the circuit estimates with the default the sheet shows (DesignChoices), and what the
// circuit takes from the form's results (WindingData).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kevris/design/material.h"

namespace kevris::design {

// The usual plans by name; any other is a plan text (ParsePlan).
enum class Arrangement {
  PS,     // primary, then secondary
  PSP,    // primary in two halves around the secondary
  PSPSP,  // primary in quarters 1/4-1/2-1/4, secondary in two halves in series
};
std::string ArrangementName(Arrangement arrangement);  // "P-S", "P-S-P", "P-S-P-S-P"
std::optional<Arrangement> ArrangementNamed(std::string_view name);

// A section of the winding plan, from the bobbin outward: its winding and its share of that
// winding's turns (0: the default share, see SectionShares).
struct PlanSection {
  char winding = 'P';  // 'P' primary, 'S' secondary
  int share = 0;
  bool operator==(const PlanSection&) const = default;
};
constexpr int kMostSections = 15;
// "P S P:2 S P": 2 to 15 letters P or S separated by spaces, at least one of each, each with an
// optional share 1-99 after a colon; also "P-S", "P-S-P", "P-S-P-S-P". Throws
// MessageError with the reason.
std::vector<PlanSection> ParsePlan(std::string_view text);
std::vector<PlanSection> PlanOf(Arrangement arrangement);
// "P S P:2 S P" (shares written where given).
std::string PlanText(const std::vector<PlanSection>& plan);

// Class AB conducts in class A at low levels and one half at a time at full power.
enum class PushPullClass { A, B, AB };
// "A", "B", "AB".
const char* ClassName(PushPullClass pushPullClass);

// The core the coil is wound on: a catalogue lamination (by name) or a custom tongue.
struct CoreChoice {
  CoreChoice() = default;
  CoreChoice(std::string lamination_, double tongue, double stack)
      : lamination(std::move(lamination_)), tongue_mm(tongue), stack_mm(stack) {}

  std::string lamination;  // empty for a custom core
  double tongue_mm = 0;
  double stack_mm = 0;
  // A custom core's window and magnetic path (defaults: T/2, 1.5T and 6T, scrapless EI).
  std::optional<double> windowWidth_mm, windowHeight_mm, pathLength_mm;
  bool operator==(const CoreChoice&) const = default;
};

// Everything the circuit estimates assume, with the defaults the sheet shows.
struct DesignChoices {
  std::optional<CoreChoice> core;
  Arrangement arrangement = Arrangement::PS;
  std::vector<PlanSection> plan;   // empty: the arrangement's plan
  bool secondaryParallel = false;  // S sections in parallel, each with all N2 turns
  int grade = 2;                   // enamel grade of the wire (overall diameter)
  double bobbinWall_mm = 1.5;
  double cheek_mm = 1.5;
  double clearance_mm = 1.0;    // between the coil and the outer leg
  double interlayer_mm = 0.05;  // insulation between layers
  double betweenWindings_mm = 0.2;
  double wrap_mm = 0.3;         // outer wrap
  double permittivity = 3.0;    // relative, of the insulation
  double temperature_c = 20.0;  // of the windings
  // The core's material: a library grade by name, a material file's whole content, or a
  // constant relative permeability muR of the assembled core (no loss data, no joint gap).
  enum class MaterialKind { Library, File, ConstantMu };
  MaterialKind materialKind = MaterialKind::Library;
  std::string materialName = std::string(kDefaultMaterial);
  SharedMaterial materialFile;
  double muR = 1000.0;
  std::optional<double>
      jointGap_mm;  // the stack's joints (default with a material: kDefaultJointGap_mm)
  std::optional<double> plateResistance_ohm;  // output valves, plate to plate
  // As built (each optional: without it the sheet derives it).
  std::optional<long long> primaryTurns, secondaryTurns;   // N2: one secondary winding
  std::optional<double> primaryWire_mm, secondaryWire_mm;  // nominal bare diameter
  std::optional<long long> primaryStrands, secondaryStrands;
  // Single-ended: quiescent current through the primary, the steel's flux limit.
  bool singleEnded = false;
  double dcCurrent_a = 0;
  // Total non-magnetic gap along the path (push-pull too); none: a single-ended core's best
  // gap, no gap in push-pull.
  std::optional<double> gap_mm;
  double unbalance_a = 0;        // push-pull: the d.c. difference between the halves' currents
  std::optional<double> bMax_t;  // the flux density limit (default: the material's)
  PushPullClass pushPullClass = PushPullClass::A;
  std::optional<double> coreLossResistance_ohm;  // a shunt across the primary
  // Secondary taps for other loads (empty: the standard 4, 8 and 16 Ohm at or below the load,
  // or the load alone where none is). The secondary is wound to its highest tap.
  std::vector<double> taps_ohm;
  std::optional<double> ultralinear_percent;  // screen tap, % of each half-primary from the CT
  // The band the builder wants: within `db` of mid-band from `from_hz` to `to_hz`.
  struct Band {
    double from_hz = 0, to_hz = 0, db = 1;
    bool operator==(const Band&) const = default;
  };
  std::optional<Band> band;
  // Global feedback from the secondary (beta constant), its depth at mid band in dB; the
  // amplifier's forward gain before the output stage by its real poles (Hz), and its coupling
  // networks' high-pass poles for the bass; the margins the most feedback keeps.
  std::optional<double> feedback_db;
  std::vector<double> ampPoles_hz, ampLfPoles_hz;
  double phaseMarginWanted_deg = 45.0;
  double gainMarginWanted_db = 10.0;
  bool operator==(const DesignChoices&) const = default;

  std::vector<PlanSection> Plan() const { return plan.empty() ? PlanOf(arrangement) : plan; }
  // The design's own turns or wires are given (as built, or taken from the search): the sheet
  // leads with the design as built, and the form's results are its starting estimate.
  bool BuildGiven() const {
    return primaryTurns || secondaryTurns || primaryWire_mm || secondaryWire_mm || primaryStrands ||
           secondaryStrands;
  }
  // The material in use; none for a constant mu_r (or a library name not in the library).
  const Material* MaterialInUse() const {
    if (materialKind == MaterialKind::File && materialFile) return &*materialFile;
    if (materialKind == MaterialKind::Library) return FindMaterial(materialName);
    return nullptr;
  }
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
  double primaryCurrent_a = 0;    // at full power, I1 = U1 / Ra
  double secondaryCurrent_a = 0;  // all parallel windings together
  double load_ohm = 0;            // RL
  double valveLoad_ohm = 0;       // Ra (Edit10)
  double frequency_hz = 0;        // the lowest working frequency (Edit2)
  double power_w = 0;             // the output power (Edit1)
  double steelFill = 1;           // kc
};

}  // namespace kevris::design
