// The core as a material: the magnetic path with its gap, joints and fringing, the flux at the
// lowest frequency against the steel's limit, the primary inductance at low level, at 1 W and
// at full power, the gap a single-ended core needs, the core's loss and mass, the temperature
// rise and the low-frequency distortion. Engineering estimates in double precision; a figure
// that does not apply or cannot be estimated is empty, with the reason in `missing`.
#pragma once

#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "kevris/design/material.h"
#include "kevris/design/message.h"

namespace kevris::design {

// What the magnetics need from the core, the coil and the circuit.
// The flux density limit of a core of constant mu_r, which has no curve to say its own.
constexpr double kConstantMuBMax_t = 1.5;

// What a search works out once for every plan and wire on a core and turns (its search owns
// it): a single-ended core's best gap, and figures of the path alone (the d.c. flux, the
// distortion), each under the inputs it follows from.
class MagneticsMemo {
 public:
  struct Found {
    std::optional<double> gapMin_mm, gapBest_mm, l1BestGap_h;
    std::optional<Message> why;  // where there is no smallest gap
  };
  using Key = std::array<double, 14>;
  std::optional<Found> Find(const Key& key) const;
  void Keep(const Key& key, Found found);

  using FigureKey = std::array<double, 11>;  // what the figure is, then what it follows from
  template <class Work>
  std::optional<double> Figure(const FigureKey& key, Work work) {
    {
      std::lock_guard lock(guard_);
      const auto kept = figures_.find(key);
      if (kept != figures_.end()) return kept->second;
    }
    const std::optional<double> figure = work();
    std::lock_guard lock(guard_);
    figures_.emplace(key, figure);
    return figure;
  }

 private:
  mutable std::mutex guard_;
  std::map<Key, Found> found_;
  std::map<FigureKey, std::optional<double>> figures_;
};

struct MagneticsConditions {
  const Material* material = nullptr;  // none: the constant mu_r below, with no loss data
  double muR = 1000;
  double turns = 0;                    // N1
  double ironArea_m2 = 0;              // Ae = T h kc
  double path_m = 0;                   // le
  double tongue_mm = 0, stack_mm = 0;  // T h: the gap's area, gross
  double windowWidth_mm = 0, windowHeight_mm = 0;
  // Total air gap along the path; none: the best gap (single-ended), no gap (push-pull).
  std::optional<double> gap_mm;
  std::optional<double> jointGap_mm;  // the stack's joints; default kDefaultJointGap_mm
  double unbalance_a = 0;             // push-pull: the d.c. difference between the halves
  std::optional<double> bMax_t;       // default the material's (1.5 T for a constant mu_r)
  bool singleEnded = false;
  double dcCurrent_a = 0;         // I0
  double power_w = 0;             // P (Edit1)
  double valveLoad_ohm = 0;       // Ra (Edit10)
  double lowestFrequency_hz = 0;  // f_L (Edit2)
  std::optional<double> plateResistance_ohm;
  double loadReflected_ohm = 0;  // R'L
  double copperLoss_w = 0;       // every watt of the copper, the standing current's too
  double dcCopperLoss_w = 0;     // of that, I0^2 R1 (single-ended)
  double bobbinWall_mm = 0, buildNeeded_mm = 0;
  bool distortion = true;  // the bass levels and the THD at 1 W (a search goes without)
  // The best gap (single-ended); a search asking only whether a core can be gapped goes without,
  // and a stage without a gap given then has none.
  bool bestGap = true;
  MagneticsMemo* memo = nullptr;  // a search's: what each core and turns share kept there
};

// The joints of EI laminations stacked alternately: a flux line crosses the joint line twice,
// 12.7 um a joint (the low end of the 10-30 um usual for interleaved stacks, and the equivalent
// gap per joint at 1.05 T in a maker's joint exciting-power table: gap_stacking_hanna.json).
constexpr double kJointGapPerCrossing_mm = 0.0127;
constexpr double kDefaultJointGap_mm = 2 * kJointGapPerCrossing_mm;

// L1 as the flux at each frequency gives it: the amplitude permeability at B_ac(f, V1) through
// the path with its gaps, or one L1 throughout where that is given (single-ended).
struct LevelInductance {
  SharedMaterial material;  // none: the constant muR
  double muR = 0, turns = 0, ironArea_m2 = 0, path_m = 0, effectiveGap_m = 0;
  std::optional<double> constant_h;
  // Where the flux at f stays on the curve (below the stop of its level).
  double At(double frequency_hz, double v1_v) const;
};

// One level of drive for the bass: 1 mW, 1 W or full power.
struct BassLevel {
  const char* key = "";  // "1mw", "1w", "full_power"
  double power_w = 0, v1_v = 0;
  // The curve stops at this frequency (f_sat at full power, else where B_dc + B_ac leaves the
  // material's curve); none where it runs down to 1 Hz.
  std::optional<double> stop_hz;
  bool stopsAtSaturation = false;
  std::optional<Message> none;  // why there is no curve at all
};

struct Magnetics {
  std::string material;  // the material's name, or "mu_r 1000"
  SharedText source;
  double fringingFactor = 1, jointGap_mm = 0;
  double gap_mm = 0;          // the air gap in use: as given, else the best one (single-ended)
  bool gapGiven = false;      // the gap was given, not found
  double effectiveGap_m = 0;  // joint + g / F
  double bMax_t = 0;
  double v1_v = 0;              // V1 = I1 Ra at full power
  std::optional<double> bDc_t;  // 0 in push-pull; none where I0 saturates the core
  double bAc_t = 0;             // B_ac at f_L and full power
  std::optional<double> bPeakFullPower_t, fSat_hz, pMax_w;
  bool saturates = false;
  bool dcSaturates = false;  // the quiescent current alone saturates the core
  std::optional<double> l1Initial_h, l1OneWatt_h, l1FullPower_h;
  double l1_h = 0;  // the one the circuit uses: at 1 W (push-pull), incremental (single-ended)
  std::optional<double> gapMin_mm;
  // Single-ended: mu_Delta = min(mu_inc, mu_d(B_dc)), the gap between gap_min and the window
  // height that gives the most L1, that L1, and L1 against the gap over that range.
  std::optional<double> muDelta, gapBest_mm, l1BestGap_h;
  std::vector<std::pair<double, double>> l1AgainstGap;  // (gap mm, L1 H)
  // Push-pull: the unbalance given, and the most the core stands at full power and f_L.
  double unbalance_a = 0;
  std::optional<double> unbalanceTolerance_a;
  std::optional<double> dcCopperLoss_w;
  LevelInductance levelInductance;
  std::array<BassLevel, 3> levels;
  std::optional<double> coreMass_kg, coreLoss_w, coreLoss1kHz_w, coreLossResistance_ohm, efficiency,
      temperatureRise_c;
  std::optional<double> thdFullPower_pct, thdOneWatt_pct;
  std::map<std::string, Message> missing;  // JSON key -> why it is empty
};

// Throws MessageError where L1 itself cannot be had (the flux at 1 W leaves the curve, the
// standing current saturates a single-ended core).
Magnetics EvaluateMagnetics(const MagneticsConditions& in);

}  // namespace kevris::design
