// The transformer as a circuit, as it will be built: the sections of any winding plan on the
// bobbin, winding resistances and losses, primary inductance (with an air gap for single-ended
// stages), leakage inductance from the ampere-turns across the build, capacitances from the
// energy between adjacent layers, and the frequency response.
// Engineering estimates in double precision; every assumption is a named input
// (design_choices.h).
#pragma once

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kevris/design/design_choices.h"
#include "kevris/design/magnetics.h"
#include "kevris/design/message.h"

namespace kevris::design {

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
  // Its wire, for the winding schedule: nominal and overall diameter, strands in hand, and the
  // windings wound side by side (Edit12, secondary only).
  double wireBare_mm = 0, wireOverall_mm = 0;
  int strands = 1, inHand = 1;
  long long lastLayerTurns = 0;  // the outermost layer's turns (the others are full)
  double acFactor20kHz = 1;      // R at 20 kHz over R at d.c. (Dowell), its layers by turns
  // The outermost layer is under a quarter full: whole layers would take (layers - 1) or
  // layers times the turns per layer.
  bool lastLayerShort = false;
  double insulationAfter_mm = 0;  // between this section and the next, or the outer wrap
};

struct ResponsePoint {
  double frequency_hz;
  double gain_db;    // relative to mid-band
  double phase_deg;  // of the output against the source, continuous along the sweep
};

// The bass at one level of drive: its -1 and -3 dB points at the low end (none with the reason
// under "f_low_1db_hz" and "f_low_hz"), and its gain at the response's frequencies, none below
// the frequency where the curve stops.
struct LevelResponse {
  std::string key;  // "1mw", "1w", "full_power"
  double power_w = 0;
  std::optional<double> fLow1dB_hz, fLow_hz, stop_hz;
  bool stopsAtSaturation = false;
  std::map<std::string, Message> missing;
  std::vector<std::optional<double>> gain_db;
};

struct SingleEnded {
  std::optional<double> bDc_t, bPeak_t;  // none where the quiescent current saturates the core
  double bAc_t = 0, bMax_t = 0;
  double gap_mm = 0;
  std::optional<double> gapMin_mm;  // none when no gap is enough
  bool saturates = false;
  double dcDrop_v = 0;  // I0 R1
};

// Where a tap lands on the bobbin: after `turn` turns of `layer` (from 1, outward) of
// `section` (from 1, the plan's order from the bobbin).
struct TapPosition {
  long long section = 0, layer = 0, turn = 0;
};

// A tap's band with the load on it (its leakage, the copper of its turns, its load referred by
// its own ratio), the turns past it idle.
struct TapResponse {
  std::optional<double> fLow_hz, fHigh_hz, fLow1dB_hz, fHigh1dB_hz;
  std::optional<double> peak_hz, peak_db;
  std::optional<bool> bandMet;  // with a wanted band
  std::optional<double> bandWorst_db;
};

struct SecondaryTap {
  double load_ohm;
  long long turns;  // from the secondary's start: N2 sqrt(R_tap / RL), to the nearest turn
  TapPosition at;   // parallel sections: in each of them alike (the first is given)
  // The whole primary's leakage with the load on this tap, the turns past it idle, at 20 kHz
  // and at 1 kHz.
  double leakage_h = 0, leakage1kHz_h = 0;
  std::optional<double> leakageHalfA_h, leakageHalfB_h;  // push-pull, at 20 kHz
  double r2_ohm = 0;  // the copper of the turns to it (parallel sections: in parallel)
  TapResponse response;
};

struct UltralinearTap {
  double percent;
  long long turnsFromCentreTap;  // of each half
  long long turnA, turnB;        // where they fall, counted through the primary in plan order
  TapPosition atA, atB;
};

// What a winding takes to wind: its path (turns x mean turn), the wire to buy (times the strands
// and the windings in hand) and the copper's mass (8.89 g/cm^3).
struct WindingMaterial {
  double length_m = 0, wireLength_m = 0, copperMass_kg = 0;
};

// For the builder: L1 needed for -3 dB at the lowest frequency (with the plate resistance), the
// secondary taps, the ultralinear tap, the terminal list and the material of each winding.
struct BuildersFigures {
  std::optional<double> l1Needed_h;
  std::optional<bool> l1Enough;  // L1 at least l1Needed_h
  std::vector<SecondaryTap> taps;
  long long secondaryWoundTurns = 0;     // the chain wound to the highest tap (N2 or more)
  std::optional<TapPosition> centreTap;  // push-pull: after half the primary's turns
  // The builder's terminal list: A1, CT, A2 (single-ended A, B+), the ultralinear taps G2a and
  // G2b, the secondary's 0 and each tap by its load, each where it lands (turn 0: the start of
  // that layer).
  struct Terminal {
    std::string name;  // "A1", "CT", "0", a tap's "4 Ohm"
    TapPosition at;
    std::optional<double> load_ohm = std::nullopt;  // a tap's load, which a sheet says in its words
  };
  std::vector<Terminal> terminals;
  std::optional<UltralinearTap> ultralinear;
  WindingMaterial primaryMaterial, secondaryMaterial;
};

// The core as the coil sees it.
struct CoreGeometry {
  double tongue_mm = 0, stack_mm = 0;
  double windowWidth_mm = 0, windowHeight_mm = 0;
  double magneticPath_m = 0;  // le
  double ironArea_m2 = 0;     // Ae = T h kc
};

// The coil's build: sections, layers, turns and the copper's resistance.
struct Coil {
  double windingWidth_mm = 0;  // b
  double availableBuild_mm = 0;
  double neededBuild_mm = 0;
  bool fits = false;
  long long primaryTurns = 0, secondaryTurns = 0;
  double ratio = 0;  // N1/N2
  bool secondaryParallel = false;
  std::vector<Section> sections;
  double r1_ohm = 0, r2_ohm = 0;
  double r1Ac20kHz_ohm = 0, r2Ac20kHz_ohm = 0;  // at 20 kHz, layer by layer (Dowell)
  // Push-pull: the copper of each half-primary (its turns' share of each section's resistance);
  // they add up to r1_ohm.
  std::optional<double> r1HalfA_ohm, r1HalfB_ohm;
  double meanTurnCoil_mm = 0;
};

// The leakage of the whole primary, of each half alone and half to half, referred to the whole
// primary, with each section's current found by its impedance at one frequency.
struct Leakages {
  double whole_h = 0;
  std::optional<double> halfA_h, halfB_h;  // push-pull
  // One half driven, the other shorted, the secondary open: (L_A + L_B) / 2 - L_leak.
  std::optional<double> halfToHalf_h;
};

// The coil's leakage inductance and capacitance. The leakage is the one at 20 kHz, where it
// sets the high end; at 1 kHz, where the sections' resistance shares their current, beside it.
struct Parasitics {
  double leakage_h = 0;
  double rogowski = 1;                                   // K_R of the whole build
  std::optional<double> leakageHalfA_h, leakageHalfB_h;  // push-pull
  // One half driven, the other shorted, the secondary open: (L_A + L_B) / 2 - L_leak.
  std::optional<double> leakageHalfToHalf_h;
  Leakages at1kHz;
  double c1_f = 0, c2_f = 0, capacitance_f = 0;  // across the primary, the load, sum
  // The innermost layer against the core through the bobbin's wall, the core and the primary's
  // a.c. ground (centre tap or B+) at one potential: part of C1 (of C2 where a secondary is
  // innermost).
  double toCore_f = 0;
  char innermost = 'P';
  // Each kind of neighbour once, by the field of round wire (round_wire_capacitance.h): layers
  // "P-P", "P-S", "S-P", "S-S" from the bobbin outward, or the innermost "P-core" / "S-core".
  struct Cell {
    std::string between;
    double insulation_mm = 0;  // tape (or the bobbin's wall), without the enamel
    double perArea_f_m2 = 0;
    std::vector<std::pair<double, double>> wires;  // bare and overall, mm: the lower, the upper
  };
  std::vector<Cell> cells;
};

// How a push-pull stage drives the primary: two sources in antiphase (class A), or one half
// with the other open (class B, each half in turn), the centre tap at a.c. ground.
enum class DriveKind { Antiphase, HalfA, HalfB };

// The band as one generator across the whole primary gives it, the centre tap floating: what a
// builder measuring that way sees.
struct FloatingBench {
  double midbandGain = 0;
  std::optional<double> fLow_hz, fHigh_hz, fLow1dB_hz, fHigh1dB_hz;
};

struct Circuit {
  CoreGeometry core;
  Coil coil;
  Parasitics parasitics;
  // The circuit's own figures: the copper and the load seen from the primary, the losses, L1.
  double r2Reflected_ohm = 0, loadReflected_ohm = 0;
  double copperLoss_w = 0;
  double insertionLoss_db = 0;
  double sourceResistance_ohm = 0;  // rp, or 0 where not given
  std::optional<double> coreLoss_ohm;
  double l1_h = 0;
  std::optional<SingleEnded> singleEnded;
  Magnetics magnetics;
  // Only with the plate resistance:
  std::optional<DriveKind> drive;  // push-pull: the class's; none: one source (single-ended)
  std::optional<FloatingBench> benchFloating;  // push-pull
  // Class AB: the half whose high end falls first, driven alone as in class B.
  struct HalfAlone {
    DriveKind half;
    TapResponse band;
  };
  std::optional<HalfAlone> halfAlone;
  std::optional<double> midbandGain;
  // With the load removed (FindOpenPeak): checked on the sheet, and in a search that limits it.
  bool openPeakChecked = false;
  std::optional<double> openPeak_hz, openPeak_db;
  // Global feedback through the transformer, where it is given (response/feedback.cpp).
  struct Feedback {
    double depth_db = 0, loopGain = 0;  // F at mid band and T0 = 10^(F/20) - 1
    // Where |T| falls to 1 above and below mid band: 180 - |arg T| there.
    std::optional<double> crossoverHigh_hz, phaseMarginHigh_deg, crossoverLow_hz,
        phaseMarginLow_deg;
    // Where arg T reaches -180 above and +180 below mid band: -20 log |T| there.
    std::optional<double> phase180High_hz, gainMarginHigh_db, phase180Low_hz, gainMarginLow_db;
    // The most F that keeps both wanted margins on both sides; none where nothing limits it.
    std::optional<double> most_db;
    double phaseMarginWanted_deg = 45, gainMarginWanted_db = 10;
    // The closed loop's largest rise over its mid band, loaded and with the load removed.
    std::optional<double> closedPeak_db, closedPeak_hz, openPeak_db, openPeak_hz;
  };
  std::optional<Feedback> feedback;
  std::optional<double> fLow_hz, fHigh_hz;        // found on the response
  std::optional<double> fLow1dB_hz, fHigh1dB_hz;  // the same at -1 dB
  bool dipsInsideBand = false;  // the gain falls below -3 dB between the -3 dB points
  // The wanted band (DesignChoices::band): met, and the gain inside it furthest from mid-band,
  // in dB (a fall or a peak).
  // On every tap: met only where each tap meets it; the worst is the tap's that strays furthest.
  std::optional<bool> bandMet;
  std::optional<DesignChoices::Band> wantedBand;
  std::optional<double> bandWorst_db;
  std::optional<std::size_t> worstTap;  // of builder.taps: where the band is missed worst
  std::optional<double> fLowEstimate_hz, fHighEstimate_hz;  // one-pole estimates
  std::optional<double> peak_hz, peak_db;                   // a resonance above mid-band
  BuildersFigures builder;
  std::vector<ResponsePoint> response;  // 1 Hz to 1 MHz, with L1 at 1 W
  // The bass at 1 mW, 1 W and full power, L1 following the flux (magnetics.h, BassLevel);
  // beside the response, which keeps L1 at 1 W.
  std::vector<LevelResponse> levels;
};

// A circuit's band figures, as a tap's or a half's are kept.
inline TapResponse BandOf(const Circuit& c) {
  return {c.fLow_hz, c.fHigh_hz, c.fLow1dB_hz, c.fHigh1dB_hz,
          c.peak_hz, c.peak_db,  c.bandMet,    c.bandWorst_db};
}

// Input that contradicts itself or cannot describe a coil (a section left with no turns,
// options that do not go together): the user's to mend, not a design that fails.
class BadInput : public MessageError {
 public:
  using MessageError::MessageError;
};

// Throws MessageError with a readable reason for inputs no coil can be built from, or
// out of their ranges (choices.h), or that would give a figure beyond the range of numbers.
// `Limits` leaves out what no limit of a design depends on (the plotted responses, the bass
// levels, the distortion at 1 W), for a search that weighs many designs; every other figure is
// the same. `Magnetics` stops once the coil and the core's magnetics are known: no leakage,
// capacitance or response at all.
enum class CircuitDetail { Sheet, Limits, Magnetics };
// `memo`: a search's, where each core and turns' best gap is kept (magnetics.h).
Circuit EvaluateCircuit(const DesignChoices& inputs, const WindingData& windings,
                        CircuitDetail detail = CircuitDetail::Sheet, MagneticsMemo* memo = nullptr);

// |H(f)| of the equivalent circuit relative to its mid-band value.
double RelativeGain(const Circuit& circuit, double frequency_hz);
// The same with another L1 in the circuit.
double RelativeGainWithL1(const Circuit& circuit, double frequency_hz, double l1_h);
// arg H(f) in degrees, from -180 to 180 (the mid-band's is 0).
double PhaseDegrees(const Circuit& circuit, double frequency_hz);

}  // namespace kevris::design
