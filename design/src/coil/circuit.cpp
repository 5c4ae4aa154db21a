// The coil as built and the equivalent circuit. Sources:
//  [M] C. Wm. T. McLyman, Transformer and Inductor Design Handbook, 4th ed., 2011:
//      ch. 3 (EI lamination geometry), ch. 4 (window utilisation, mean length of turn),
//      ch. 17 (winding capacitance).
//  [R] F. Langford-Smith, Radiotron Designer's Handbook, 4th ed., 1953, ch. 5 (output
//      transformer equivalent circuit, primary and leakage inductance, insertion loss).
//  [D] P. L. Dowell, "Effects of eddy currents in transformer windings", Proc. IEE 113 (8),
//      1966: the one-dimensional MMF across the build, energy between layers.
//  [W] E. Roters, Electromagnetic Devices, 1941, ch. 4: the Rogowski factor of a winding.
#include "kevris/design/circuit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <optional>
#include <stdexcept>

#include "coil/ac_resistance.h"
#include "coil/coil_layers.h"
#include "coil/round_wire_capacitance.h"
#include "coil/section_currents.h"
#include "coil/winding_plan.h"
#include "kevris/design/choice_rules.h"
#include "kevris/design/wire.h"
#include "response/feedback.h"
#include "response/response.h"

namespace kevris::design {
namespace {

constexpr double kMm = 1e-3;
// The leakage where it sets the high end, and at mid band, where the sections' resistance shares
// their current as much as their inductance does.
constexpr double kLeakageFrequency_hz = 20e3;
constexpr double kLeakageLowFrequency_hz = 1e3;
constexpr long long kMostTurns = 100'000'000;
// No wound coil comes near this many layers (a large output transformer has under a hundred);
// the layer-by-layer estimates stop here rather than take seconds and gigabytes.
constexpr long long kMostLayers = 100'000;

long long WholeTurns(double turns, MessageId tooMany) {
  if (!(turns >= 0) || turns > static_cast<double>(kMostTurns))
    throw MessageError(Message(tooMany));
  return std::llround(turns);
}

double Parallel(double a, double b) { return a * b / (a + b); }

// Every figure a finite number, or no circuit: the reason names the first that is not.
void CheckFinite(const Circuit& c) {
  const std::pair<const char*, double> figures[] = {
      {"the coil's build", c.coil.neededBuild_mm},
      {"R1", c.coil.r1_ohm},
      {"R2", c.coil.r2_ohm},
      {"R2'", c.r2Reflected_ohm},
      {"R'L", c.loadReflected_ohm},
      {"the copper loss", c.copperLoss_w},
      {"the insertion loss", c.insertionLoss_db},
      {"L1", c.l1_h},
      {"the leakage inductance", c.parasitics.leakage_h},
      {"the capacitance", c.parasitics.capacitance_f},
      {"the mean turn", c.coil.meanTurnCoil_mm},
      {"the resistance at 20 kHz", c.coil.r1Ac20kHz_ohm + c.coil.r2Ac20kHz_ohm},
      {"the wire's length and mass",
       c.builder.primaryMaterial.copperMass_kg + c.builder.secondaryMaterial.copperMass_kg +
           c.builder.primaryMaterial.wireLength_m + c.builder.secondaryMaterial.wireLength_m}};
  for (const auto& [name, value] : figures)
    if (!std::isfinite(value)) throw MessageError(Message(MessageId::FigureBeyondRange, {name}));
  for (const std::optional<double>& half :
       {c.parasitics.leakageHalfA_h, c.parasitics.leakageHalfB_h, c.parasitics.leakageHalfToHalf_h})
    if (half && !std::isfinite(*half))
      throw MessageError(Message(MessageId::FigureBeyondRange, {"a half's leakage"}));
  for (const Section& s : c.coil.sections)
    if (!std::isfinite(s.build_mm) || !std::isfinite(s.meanTurn_mm) ||
        !std::isfinite(s.resistance_ohm))
      throw MessageError(Message(MessageId::FigureBeyondRange, {"a section's figures"}));
  const Magnetics& m = c.magnetics;
  for (const std::optional<double>& figure :
       {std::optional<double>(m.bAc_t), m.bDc_t, m.bPeakFullPower_t, m.fSat_hz, m.pMax_w,
        m.l1Initial_h, m.l1OneWatt_h, m.l1FullPower_h, m.gapMin_mm, m.coreMass_kg, m.coreLoss_w,
        m.coreLoss1kHz_w, m.coreLossResistance_ohm, m.efficiency, m.temperatureRise_c,
        m.thdFullPower_pct, m.thdOneWatt_pct})
    if (figure && !std::isfinite(*figure))
      throw MessageError(Message(MessageId::FigureBeyondRange, {"the core's figures"}));
}

// The taps asked for, or the standard loads at or below the load (the load itself where none
// is), each with its turns.
std::vector<SecondaryTap> SecondaryTaps(const std::vector<double>& asked, double n2, double load) {
  std::vector<double> loads = asked;
  if (loads.empty()) {
    for (double standard : {4.0, 8.0, 16.0})
      if (standard <= load) loads.push_back(standard);
    if (loads.empty()) loads.push_back(load);
  }
  std::vector<SecondaryTap> taps;
  for (double tap : loads) {
    const double turns = n2 * std::sqrt(tap / load);
    if (!(turns <= static_cast<double>(kMostTurns))) {
      char text[32];
      std::snprintf(text, sizeof text, "%g", tap);
      throw MessageError(Message(MessageId::TapTooManyTurns, {text}));
    }
    // A tap must land on a turn of its own, not on the secondary's start.
    if (std::llround(turns) < 1) {
      char text[32];
      std::snprintf(text, sizeof text, "%g", tap);
      throw MessageError(Message(MessageId::TapOnNoTurn, {text}));
    }
    taps.push_back({tap, std::llround(turns), {}, 0, 0, {}, {}, 0, {}});
  }
  return taps;
}

// The layer holding turn `turn` of a winding's chain (counted from 1; a tap "after turn t").
// Parallel secondary sections are each wound alike: the first one is given.
TapPosition Locate(const std::vector<Layer>& layers, char winding, long long turn,
                   bool eachSectionAlike) {
  TapPosition at;
  std::size_t firstSection = layers.size();
  for (const Layer& layer : layers) {
    if (layer.winding != winding) continue;
    if (eachSectionAlike && firstSection != layers.size() && layer.section != firstSection) break;
    if (firstSection == layers.size()) firstSection = layer.section;
    if (at.section != static_cast<long long>(layer.section) + 1) {
      at.section = static_cast<long long>(layer.section) + 1;
      at.layer = 0;
    }
    ++at.layer;
    at.turn = std::max(0LL, turn - layer.countBefore);
    if (turn <= layer.countBefore + layer.turns) return at;
  }
  return at;
}

// What the later steps take from the coil's build.

// The core's window and path ([M] ch. 3) and the turns as wound.
void MeasureCore(const DesignChoices& in, const WindingData& w, Circuit& c) {
  const double T = in.core->tongue_mm, h = in.core->stack_mm;
  c.core.tongue_mm = T;
  c.core.stack_mm = h;
  // [M] ch. 3: scrapless EI, window T/2 x 1.5T, centreline 6T; other laminations say theirs.
  c.core.windowWidth_mm = in.core->windowWidth_mm.value_or(T / 2.0);
  c.core.windowHeight_mm = in.core->windowHeight_mm.value_or(1.5 * T);
  c.core.magneticPath_m = in.core->pathLength_mm.value_or(6.0 * T) * kMm;
  c.core.ironArea_m2 = T * h * w.steelFill * kMm * kMm;
  c.coil.windingWidth_mm =
      c.core.windowHeight_mm - 2.0 * in.cheek_mm;  // window height less both cheeks
  c.coil.availableBuild_mm = c.core.windowWidth_mm - in.bobbinWall_mm - in.clearance_mm;
  if (!(c.coil.windingWidth_mm > 0)) throw MessageError(Message(MessageId::CheeksLeaveNoWidth));
  if (!(c.coil.availableBuild_mm > 0)) throw MessageError(Message(MessageId::WallLeavesNoRoom));
  c.coil.primaryTurns = WholeTurns(w.primaryTurns, MessageId::TooManyPrimaryTurns);
  c.coil.secondaryTurns = WholeTurns(w.secondaryTurns, MessageId::TooManySecondaryTurns);
  if (c.coil.primaryTurns == 0 || c.coil.secondaryTurns == 0)
    throw MessageError(Message(MessageId::WindingNoTurns));
  if (!in.singleEnded && c.coil.primaryTurns < 2)
    throw BadInput(Message(MessageId::PushPullTwoTurns));
  c.coil.ratio =
      static_cast<double>(c.coil.primaryTurns) / static_cast<double>(c.coil.secondaryTurns);
  c.coil.secondaryParallel = in.secondaryParallel;
}

// The coil as built: the taps, the sections of the plan and their layers from the bobbin
// outward, the resistances, the build against the window, and the copper's loss.
CoilLayers BuildCoil(const DesignChoices& in, const WindingData& w, Circuit& c) {
  const double T = c.core.tongue_mm, h = c.core.stack_mm;
  // Taps: the same volts per turn into another load, N = N2 sqrt(R_tap / RL) ([R] ch. 5,
  // impedance ratio as the square of the turns ratio). The secondary is wound to the highest;
  // the turns past N2 are the last of its chain and carry no load current.
  c.builder.taps =
      SecondaryTaps(in.taps_ohm, static_cast<double>(c.coil.secondaryTurns), w.load_ohm);
  c.builder.secondaryWoundTurns = c.coil.secondaryTurns;
  for (const SecondaryTap& tap : c.builder.taps)
    c.builder.secondaryWoundTurns = std::max(c.builder.secondaryWoundTurns, tap.turns);

  // Sections and their turns.
  const std::vector<PlanSection> plan = in.Plan();
  const std::vector<int> shares = SectionShares(plan);
  std::vector<int> primaryShares, secondaryShares;
  int secondarySections = 0;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    (plan[i].winding == 'P' ? primaryShares : secondaryShares).push_back(shares[i]);
    if (plan[i].winding == 'S') ++secondarySections;
  }
  const std::vector<long long> primarySplit = SplitTurns(c.coil.primaryTurns, primaryShares);
  const std::vector<long long> secondarySplit =
      in.secondaryParallel
          ? std::vector<long long>(secondaryShares.size(), c.builder.secondaryWoundTurns)
          : SplitTurns(c.builder.secondaryWoundTurns, secondaryShares);
  const int m = in.secondaryParallel ? secondarySections : 1;  // S sections carrying I2 apart

  const double bobbinPerimeter =
      2.0 * (T + 2.0 * in.bobbinWall_mm) + 2.0 * (h + 2.0 * in.bobbinWall_mm);
  const double rho = CopperResistivity(in.temperature_c);
  const double primaryArea = w.primaryStrands * CopperArea(w.primaryBare_mm);
  const double secondaryArea = w.parallel * w.secondaryStrands * CopperArea(w.secondaryBare_mm);

  std::vector<Layer> layers;
  const long long halfA = c.coil.primaryTurns / 2;
  long long primaryCount = 0, secondaryCount = 0;
  double x = 0, inverseR2 = 0, r1HalfA = 0;
  std::size_t nextPrimary = 0, nextSecondary = 0;
  for (std::size_t i = 0; i < plan.size(); ++i) {
    Section s;
    s.winding = plan[i].winding;
    const bool primary = s.winding == 'P';
    s.turns = primary ? primarySplit[nextPrimary++] : secondarySplit[nextSecondary++];
    if (s.turns == 0) {
      throw BadInput(
          Message(MessageId::SectionNoTurns, {std::to_string(i + 1), std::string(1, s.winding)}));
    }
    const double overall = primary ? w.primaryOverall_mm : w.secondaryOverall_mm;
    const double bare = primary ? w.primaryBare_mm : w.secondaryBare_mm;
    // Strands and parallel windings lie side by side across the winding width.
    const int across = primary ? w.primaryStrands : w.parallel * w.secondaryStrands;
    const double perLayer = std::floor(c.coil.windingWidth_mm / (across * overall));
    if (!(perLayer >= 1)) {
      throw MessageError(
          Message(primary ? MessageId::PrimaryWireTooWide : MessageId::SecondaryWireTooWide,
                  {std::to_string(across)}));
    }
    // Capped where a layer could hold more than any coil has turns, so the count stays a
    // whole number a long long holds.
    s.turnsPerLayer = static_cast<long long>(std::min(perLayer, static_cast<double>(kMostTurns)));
    s.layers = (s.turns + s.turnsPerLayer - 1) / s.turnsPerLayer;
    if (s.layers > kMostLayers - static_cast<long long>(layers.size())) {
      throw MessageError(Message(MessageId::TooManyLayers, {std::to_string(kMostLayers)}));
    }
    s.build_mm = static_cast<double>(s.layers) * overall +
                 static_cast<double>(s.layers - 1) * in.interlayer_mm;
    if (i > 0) x += in.betweenWindings_mm;
    s.inner_mm = x;
    if (!primary && in.secondaryParallel) secondaryCount = 0;  // each section from its start
    // Its layers: full but the outermost, which holds the rest; each the other way round.
    for (long long l = 0; l < s.layers; ++l) {
      Layer layer{};
      layer.section = i;
      layer.winding = s.winding;
      layer.turns = std::min(s.turnsPerLayer, s.turns - l * s.turnsPerLayer);
      layer.fromLeft = l % 2 == 0;
      layer.below_mm = layers.empty() ? 0.0 : (l == 0 ? in.betweenWindings_mm : in.interlayer_mm);
      layer.bottom_mm = x + (l == 0 ? 0.0 : in.interlayer_mm);
      layer.overall_mm = overall;
      layer.bare_mm = bare;
      long long& count = primary ? primaryCount : secondaryCount;
      layer.countBefore = count;
      if (primary) layer.halfA = std::clamp(halfA - count, 0LL, layer.turns);
      layer.carrying =
          primary ? layer.turns : std::clamp(c.coil.secondaryTurns - count, 0LL, layer.turns);
      count += layer.turns;
      x = layer.bottom_mm + overall;
      layers.push_back(layer);
    }
    s.outer_mm = x;
    s.wireBare_mm = bare;
    s.wireOverall_mm = overall;
    s.strands = primary ? w.primaryStrands : w.secondaryStrands;
    s.inHand = primary ? 1 : w.parallel;
    s.lastLayerTurns = s.turns - (s.layers - 1) * s.turnsPerLayer;
    s.lastLayerShort = s.layers > 1 && 4 * s.lastLayerTurns < s.turnsPerLayer;
    s.insulationAfter_mm = i + 1 < plan.size() ? in.betweenWindings_mm : in.wrap_mm;
    s.meanTurn_mm = bobbinPerimeter + std::numbers::pi * (s.inner_mm + s.outer_mm);
    s.resistance_ohm = rho * static_cast<double>(s.turns) * s.meanTurn_mm * kMm /
                       (primary ? primaryArea : secondaryArea);
    if (primary) {
      c.coil.r1_ohm += s.resistance_ohm;
      long long turnsOfHalfA = 0;
      for (std::size_t l = layers.size() - static_cast<std::size_t>(s.layers); l < layers.size();
           ++l)
        turnsOfHalfA += layers[l].halfA;
      r1HalfA +=
          s.resistance_ohm * static_cast<double>(turnsOfHalfA) / static_cast<double>(s.turns);
    } else {
      // Only the turns that carry the load's current count in R2.
      long long carrying = 0;
      for (std::size_t l = layers.size() - static_cast<std::size_t>(s.layers); l < layers.size();
           ++l)
        carrying += layers[l].carrying;
      const double share =
          s.resistance_ohm * static_cast<double>(carrying) / static_cast<double>(s.turns);
      if (in.secondaryParallel)
        inverseR2 += 1.0 / share;
      else
        c.coil.r2_ohm += share;
    }
    c.coil.sections.push_back(s);
  }
  if (in.secondaryParallel) c.coil.r2_ohm = 1.0 / inverseR2;
  if (!in.singleEnded) {
    c.coil.r1HalfA_ohm = r1HalfA;
    c.coil.r1HalfB_ohm = c.coil.r1_ohm - r1HalfA;
  }
  c.coil.neededBuild_mm = x + in.wrap_mm;
  c.coil.fits = c.coil.neededBuild_mm <= c.coil.availableBuild_mm;
  c.coil.meanTurnCoil_mm = bobbinPerimeter + std::numbers::pi * x;

  c.r2Reflected_ohm = c.coil.ratio * c.coil.ratio * c.coil.r2_ohm;
  c.loadReflected_ohm = c.coil.ratio * c.coil.ratio * w.load_ohm;
  // Class B: each half carries sqrt(2) I1 for half the time, twice the loss of class A. Class AB
  // at full power is taken as class B, the larger loss: its halves conduct mostly one at a time.
  const double primaryLoss = w.primaryCurrent_a * w.primaryCurrent_a * c.coil.r1_ohm *
                             (in.pushPullClass == PushPullClass::A ? 1.0 : 2.0);
  c.copperLoss_w = primaryLoss + w.secondaryCurrent_a * w.secondaryCurrent_a * c.coil.r2_ohm +
                   (in.singleEnded ? in.dcCurrent_a * in.dcCurrent_a * c.coil.r1_ohm : 0.0);
  // [R] ch. 5: loss against an ideal transformer between the same source and load.
  c.sourceResistance_ohm = in.plateResistance_ohm.value_or(0.0);
  c.coreLoss_ohm = in.coreLossResistance_ohm;
  const double rp = c.sourceResistance_ohm;
  c.insertionLoss_db =
      20.0 * std::log10((rp + c.coil.r1_ohm + c.r2Reflected_ohm + c.loadReflected_ohm) /
                        (rp + c.loadReflected_ohm));

  return {std::move(layers), bobbinPerimeter, x, m, halfA, rho};
}

// The parasitics of the build: the leakage (whole and half to half), the resistance at
// 20 kHz, the capacitances.
void EstimateParasitics(const DesignChoices& in, const CoilLayers& coil, Circuit& c) {
  const std::vector<Layer>& layers = coil.layers;
  const double bobbinPerimeter = coil.bobbinPerimeter, x = coil.build_mm, rho = coil.rho;
  const int m = coil.carryingApart;
  const double n1 = static_cast<double>(c.coil.primaryTurns),
               n2 = static_cast<double>(c.coil.secondaryTurns);

  // [D], [W]: the Rogowski factor of the whole build H over the winding width b; the leakage of
  // each drive with the sections' currents found by their impedance (section_currents.h).
  const double b = c.coil.windingWidth_mm, H = x;
  c.parasitics.rogowski =
      1.0 - (1.0 - std::exp(-std::numbers::pi * b / H)) * H / (std::numbers::pi * b);
  const SectionField load(coil, c.coil.sections, in.secondaryParallel, c.coil.secondaryTurns,
                          c.parasitics.rogowski, b);
  const auto leakages = [&](double hz) {
    Leakages at;
    at.whole_h = load.Leakage(1, 1, hz);
    if (!in.singleEnded) {
      at.halfA_h = load.Leakage(1, 0, hz);
      at.halfB_h = load.Leakage(0, 1, hz);
      at.halfToHalf_h = (*at.halfA_h + *at.halfB_h) / 2.0 - at.whole_h;
    }
    return at;
  };
  const Leakages high = leakages(kLeakageFrequency_hz);
  c.parasitics.leakage_h = high.whole_h;
  c.parasitics.leakageHalfA_h = high.halfA_h;
  c.parasitics.leakageHalfB_h = high.halfB_h;
  c.parasitics.leakageHalfToHalf_h = high.halfToHalf_h;
  c.parasitics.at1kHz = leakages(kLeakageLowFrequency_hz);
  for (SecondaryTap& tap : c.builder.taps) {
    // The load's own tap is the field already worked out; another is its own.
    std::optional<SectionField> own;
    const SectionField& onTap = tap.turns == c.coil.secondaryTurns
                                    ? load
                                    : own.emplace(coil, c.coil.sections, in.secondaryParallel,
                                                  tap.turns, c.parasitics.rogowski, b);
    tap.leakage_h = onTap.Leakage(1, 1, kLeakageFrequency_hz);
    tap.leakage1kHz_h = onTap.Leakage(1, 1, kLeakageLowFrequency_hz);
    tap.r2_ohm = onTap.SecondaryResistance();
    if (!in.singleEnded) {
      tap.leakageHalfA_h = onTap.Leakage(1, 0, kLeakageFrequency_hz);
      tap.leakageHalfB_h = onTap.Leakage(0, 1, kLeakageFrequency_hz);
    }
  }
  const auto secondaryFall = [&](const Layer& layer) {
    return -static_cast<double>(layer.carrying) / (n2 * m);
  };

  // [D] the resistance at 20 kHz, layer by layer, with the ampere-turns at each layer's faces
  // as the leakage integral has them.
  {
    constexpr double kAcFrequency_hz = 20e3;
    const double rhoOhmMetre = rho * 1e-6;  // the copper at the windings' temperature
    // Weighted by the turns that carry current: the turns of a secondary past N2 carry none,
    // and have no resistance of their own in R2.
    std::vector<double> weighted(c.coil.sections.size(), 0.0),
        carrying(c.coil.sections.size(), 0.0);
    double f = 0;
    for (const Layer& layer : layers) {
      const Section& s = c.coil.sections[layer.section];
      const double rise =
          layer.winding == 'P' ? static_cast<double>(layer.turns) / n1 : secondaryFall(layer);
      if (layer.carrying > 0) {
        const double conductors = static_cast<double>(layer.turns * s.strands * s.inHand);
        const double delta =
            DowellDelta(layer.bare_mm, conductors, b, rhoOhmMetre, kAcFrequency_hz);
        weighted[layer.section] +=
            DowellLayerFactor(delta, f, f + rise) * static_cast<double>(layer.carrying);
        carrying[layer.section] += static_cast<double>(layer.carrying);
      }
      f += rise;
    }
    double inverseR2Ac = 0;
    for (std::size_t i = 0; i < c.coil.sections.size(); ++i) {
      Section& s = c.coil.sections[i];
      s.acFactor20kHz = carrying[i] > 0 ? weighted[i] / carrying[i] : 1.0;
      const double rAc =
          s.resistance_ohm * carrying[i] / static_cast<double>(s.turns) * s.acFactor20kHz;
      if (s.winding == 'P')
        c.coil.r1Ac20kHz_ohm += rAc;
      else if (in.secondaryParallel)
        inverseR2Ac += 1.0 / rAc;
      else
        c.coil.r2Ac20kHz_ohm += rAc;
    }
    if (in.secondaryParallel) c.coil.r2Ac20kHz_ohm = 1.0 / inverseR2Ac;
  }

  // [M] ch. 17, [D]: capacitance by the energy between adjacent layers at V1 = 1 across the
  // primary (anode to anode); every winding rises by 1/N1 per turn in the same sense. Per unit
  // area as the field of round wire has it, not as flat plates at the enamel's distance.
  const auto volts = [&](const Layer& layer, long long count) {
    const double k = static_cast<double>(count) / n1;
    if (layer.winding == 'S') return k;
    return in.singleEnded ? k - 1.0 : k - 0.5;
  };
  const auto ends = [&](const Layer& layer, double& left, double& right) {
    const double start = volts(layer, layer.countBefore),
                 end = volts(layer, layer.countBefore + layer.turns);
    left = layer.fromLeft ? start : end;
    right = layer.fromLeft ? end : start;
  };
  const auto cell = [&](std::string between, double insulation, double perArea,
                        std::vector<const Layer*> sides) {
    for (const Parasitics::Cell& known : c.parasitics.cells)
      if (known.between == between && known.insulation_mm == insulation) return;
    Parasitics::Cell added{std::move(between), insulation, perArea, {}};
    for (const Layer* side : sides) added.wires.emplace_back(side->bare_mm, side->overall_mm);
    c.parasitics.cells.push_back(std::move(added));
  };
  for (std::size_t i = 0; i + 1 < layers.size(); ++i) {
    const Layer &lower = layers[i], &upper = layers[i + 1];
    const double insulation = upper.below_mm;
    const double middle = lower.bottom_mm + lower.overall_mm + insulation / 2.0;
    const double perArea =
        LayerToLayerCapacitance({lower.bare_mm, lower.overall_mm},
                                {upper.bare_mm, upper.overall_mm}, insulation, in.permittivity);
    cell(std::string{lower.winding, '-', upper.winding}, insulation, perArea, {&lower, &upper});
    const double c0 = perArea * Mlt(bobbinPerimeter, middle) * kMm * b * kMm;
    double lowerLeft, lowerRight, upperLeft, upperRight;
    ends(lower, lowerLeft, lowerRight);
    ends(upper, upperLeft, upperRight);
    const double dl = lowerLeft - upperLeft, dr = lowerRight - upperRight;
    const double energy = 0.5 * c0 * (dl * dl + dl * dr + dr * dr) / 3.0;
    (lower.winding == 'P' && upper.winding == 'P' ? c.parasitics.c1_f : c.parasitics.c2_f) +=
        2.0 * energy;
  }
  // The innermost layer against the core (at a.c. ground) through the bobbin's wall, over the
  // faces between the core's and the bobbin's; the same energy with the core's side at 0.
  if (!layers.empty()) {
    const Layer& inner = layers.front();
    const double perArea =
        LayerToPlaneCapacitance({inner.bare_mm, inner.overall_mm},
                                inner.overall_mm / 2.0 + in.bobbinWall_mm, in.permittivity);
    cell(std::string{inner.winding} + "-core", in.bobbinWall_mm, perArea, {&inner});
    const double faces = (bobbinPerimeter + 2.0 * (c.core.tongue_mm + c.core.stack_mm)) / 2.0;
    double left, right;
    ends(inner, left, right);
    c.parasitics.toCore_f =
        perArea * faces * kMm * b * kMm * (left * left + left * right + right * right) / 3.0;
    c.parasitics.innermost = inner.winding;
    (inner.winding == 'P' ? c.parasitics.c1_f : c.parasitics.c2_f) += c.parasitics.toCore_f;
  }
  c.parasitics.capacitance_f = c.parasitics.c1_f + c.parasitics.c2_f;

  // The core as its material: L1, the flux against the limit, the loss (magnetics.h).
}

// The core as its material: L1, the flux against the limit, the loss (magnetics.h).
void CoreMagnetics(const DesignChoices& in, const WindingData& w, CircuitDetail detail,
                   MagneticsMemo* memo, Circuit& c) {
  const double T = c.core.tongue_mm, h = c.core.stack_mm,
               n1 = static_cast<double>(c.coil.primaryTurns);
  MagneticsConditions magnetics;
  magnetics.material = in.MaterialInUse();
  if (in.materialKind != DesignChoices::MaterialKind::ConstantMu && !magnetics.material)
    throw BadInput(Message(MessageId::NoSuchMaterial, {in.materialName}));
  magnetics.muR = in.muR;
  magnetics.turns = n1;
  magnetics.ironArea_m2 = c.core.ironArea_m2;
  magnetics.path_m = c.core.magneticPath_m;
  magnetics.tongue_mm = T;
  magnetics.stack_mm = h;
  magnetics.windowWidth_mm = c.core.windowWidth_mm;
  magnetics.windowHeight_mm = c.core.windowHeight_mm;
  magnetics.gap_mm = in.gap_mm;
  magnetics.jointGap_mm = in.jointGap_mm;
  magnetics.unbalance_a = in.singleEnded ? 0.0 : in.unbalance_a;
  magnetics.bMax_t = in.bMax_t;
  magnetics.singleEnded = in.singleEnded;
  magnetics.dcCurrent_a = in.dcCurrent_a;
  magnetics.power_w = w.power_w;
  magnetics.valveLoad_ohm = w.valveLoad_ohm;
  magnetics.lowestFrequency_hz = w.frequency_hz;
  magnetics.plateResistance_ohm = in.plateResistance_ohm;
  magnetics.loadReflected_ohm = c.loadReflected_ohm;
  magnetics.copperLoss_w = c.copperLoss_w;
  magnetics.dcCopperLoss_w = in.singleEnded ? in.dcCurrent_a * in.dcCurrent_a * c.coil.r1_ohm : 0.0;
  magnetics.bobbinWall_mm = in.bobbinWall_mm;
  magnetics.buildNeeded_mm = c.coil.neededBuild_mm;
  magnetics.distortion = detail == CircuitDetail::Sheet;
  // The core alone goes without the best gap, but for a search, which keeps it once worked out.
  magnetics.bestGap = detail != CircuitDetail::Magnetics || memo != nullptr;
  magnetics.memo = memo;
  c.magnetics = EvaluateMagnetics(magnetics);
}

// L1 and the core's loss in the circuit; a single-ended stage's flux and gap.
void CoreInCircuit(const DesignChoices& in, Circuit& c) {
  const Magnetics& core = c.magnetics;
  // A single-ended core its standing current saturates has no L1 to build a circuit on.
  if (core.dcSaturates && in.singleEnded)
    throw MessageError(Message(MessageId::QuiescentSaturates));
  c.l1_h = core.l1_h;
  // A coil that leaks more than it couples is no transformer: no figures drawn from it.
  if (c.parasitics.leakage_h >= c.l1_h) throw MessageError(Message(MessageId::LeakageExceedsL1));
  // The response's core-loss shunt: as given, else the material's at 1 kHz and 1 W.
  if (!c.coreLoss_ohm) c.coreLoss_ohm = core.coreLossResistance_ohm;
  if (in.singleEnded) {
    SingleEnded se;
    se.bMax_t = core.bMax_t;
    se.gap_mm = core.gap_mm;
    se.bDc_t = core.bDc_t;
    se.bAc_t = core.bAc_t;
    se.bPeak_t = core.bPeakFullPower_t;
    se.saturates = core.saturates;
    se.gapMin_mm = core.gapMin_mm;
    se.dcDrop_v = in.dcCurrent_a * c.coil.r1_ohm;
    c.singleEnded = se;
  }

  // Where each tap lands on the bobbin.
}

// The builder's figures: where each tap lands, the terminal list, the wire to buy.
void FigureForBuilder(const DesignChoices& in, const CoilLayers& coil, Circuit& c) {
  const std::vector<Layer>& layers = coil.layers;
  const long long halfA = coil.halfA;
  for (SecondaryTap& tap : c.builder.taps)
    tap.at = Locate(layers, 'S', tap.turns, in.secondaryParallel);
  if (!in.singleEnded) c.builder.centreTap = Locate(layers, 'P', halfA, false);
  if (in.ultralinear_percent && !in.singleEnded) {
    UltralinearTap ul;
    ul.percent = *in.ultralinear_percent;
    ul.turnsFromCentreTap = std::llround(static_cast<double>(halfA) * ul.percent / 100.0);
    // A screen tap on the centre tap itself is no ultralinear tap.
    if (ul.turnsFromCentreTap < 1)
      throw MessageError(Message(MessageId::UltralinearOnCentreTap,
                                 {FigureText(ul.percent, kDecimalPoint), std::to_string(halfA)}));
    ul.turnA = halfA - ul.turnsFromCentreTap;
    ul.turnB = halfA + ul.turnsFromCentreTap;
    ul.atA = Locate(layers, 'P', ul.turnA, false);
    ul.atB = Locate(layers, 'P', ul.turnB, false);
    c.builder.ultralinear = ul;
  }
  // The terminals, in the order a builder marks them.
  const auto start = [&](char winding) { return Locate(layers, winding, 0, false); };
  const auto tapLabel = [](double load) {
    char text[32];
    std::snprintf(text, sizeof text, "%g Ohm", load);
    return std::string(text);
  };
  if (in.singleEnded) {
    c.builder.terminals.push_back({"A", start('P')});
    c.builder.terminals.push_back({"B+", Locate(layers, 'P', c.coil.primaryTurns, false)});
  } else {
    c.builder.terminals.push_back({"A1", start('P')});
    if (c.builder.ultralinear) c.builder.terminals.push_back({"G2a", c.builder.ultralinear->atA});
    c.builder.terminals.push_back({"CT", *c.builder.centreTap});
    if (c.builder.ultralinear) c.builder.terminals.push_back({"G2b", c.builder.ultralinear->atB});
    c.builder.terminals.push_back({"A2", Locate(layers, 'P', c.coil.primaryTurns, false)});
  }
  c.builder.terminals.push_back({"0", start('S')});
  for (const SecondaryTap& tap : c.builder.taps)
    c.builder.terminals.push_back({tapLabel(tap.load_ohm), tap.at, tap.load_ohm});
  constexpr double kCopperDensity = 8.89;  // g/cm^3, annealed copper (IEC 60028)
  for (const Section& s : c.coil.sections) {
    WindingMaterial& material =
        s.winding == 'P' ? c.builder.primaryMaterial : c.builder.secondaryMaterial;
    const double length = static_cast<double>(s.turns) * s.meanTurn_mm * kMm;
    const double conductors = static_cast<double>(s.strands * s.inHand);
    material.length_m += length;
    material.wireLength_m += length * conductors;
    material.copperMass_kg +=
        kCopperDensity * CopperArea(s.wireBare_mm) * conductors * length / 1000.0;
  }
}

// A push-pull stage drives its primary as its class does: class A both halves in antiphase,
// class B one half at a time, the worse half's figures kept; class AB both, the antiphase
// figures shown and the band held in the worse half too. The floating bench (one source across
// the primary, the centre tap free) stays beside them, as a builder with one generator measures
// it.
void DriveOfTheClass(const DesignChoices& in, CircuitDetail detail, Circuit& c) {
  // The floating bench is the sheet's to show; the search judges by the class's drive alone.
  if (detail == CircuitDetail::Sheet) {
    Circuit floating = c;
    FindBand(floating, in.band);
    c.benchFloating = FloatingBench{*c.midbandGain, floating.fLow_hz, floating.fHigh_hz,
                                    floating.fLow1dB_hz, floating.fHigh1dB_hz};
  }
  // The half whose high end falls first, alone.
  const auto alone = [&](DriveKind half) {
    Circuit one = c;
    one.drive = half;
    one.midbandGain = MidbandGain(one);
    FindBand(one, in.band);
    FindPeak(one);
    return one;
  };
  std::optional<Circuit> worse;
  if (in.pushPullClass != PushPullClass::A) {
    Circuit a = alone(DriveKind::HalfA), b = alone(DriveKind::HalfB);
    worse = a.fHigh_hz.value_or(1e300) <= b.fHigh_hz.value_or(1e300) ? std::move(a) : std::move(b);
  }
  if (in.pushPullClass == PushPullClass::B) {
    c.drive = worse->drive;
  } else {
    c.drive = DriveKind::Antiphase;
  }
  c.midbandGain = MidbandGain(c);
  if (in.pushPullClass == PushPullClass::AB)
    c.halfAlone = Circuit::HalfAlone{*worse->drive, BandOf(*worse)};
}

// Each tap's band with the load on it: its leakage and copper, its load referred by its own
// ratio, the rest of the circuit as the main load's. The wanted band is met only where every tap
// meets it; the sheet's worst is the worst tap's.
void TapBands(const DesignChoices& in, Circuit& c) {
  const double n1 = static_cast<double>(c.coil.primaryTurns);
  std::optional<double> worst;
  for (std::size_t i = 0; i < c.builder.taps.size(); ++i) {
    SecondaryTap& tap = c.builder.taps[i];
    const double ratio = n1 / static_cast<double>(tap.turns);
    // The load's own tap, to the last bit the circuit's figures: its band is the one found.
    if (ratio * ratio * tap.r2_ohm == c.r2Reflected_ohm &&
        ratio * ratio * tap.load_ohm == c.loadReflected_ohm &&
        tap.leakage_h == c.parasitics.leakage_h &&
        tap.leakageHalfA_h == c.parasitics.leakageHalfA_h &&
        tap.leakageHalfB_h == c.parasitics.leakageHalfB_h) {
      tap.response = BandOf(c);
    } else {
      Circuit onTap = c;
      onTap.parasitics.leakage_h = tap.leakage_h;
      onTap.parasitics.leakageHalfA_h = tap.leakageHalfA_h;
      onTap.parasitics.leakageHalfB_h = tap.leakageHalfB_h;
      onTap.r2Reflected_ohm = ratio * ratio * tap.r2_ohm;
      onTap.loadReflected_ohm = ratio * ratio * tap.load_ohm;
      FindBand(onTap, in.band);
      FindPeak(onTap);
      tap.response = BandOf(onTap);
    }
    const TapResponse& r = tap.response;
    if (!r.bandMet || !r.bandWorst_db) continue;
    if (!*r.bandMet && (!worst || std::fabs(*r.bandWorst_db) > *worst)) {
      worst = std::fabs(*r.bandWorst_db);
      c.worstTap = i;
    }
  }
  if (c.worstTap && c.bandMet) {
    c.bandMet = false;
    c.bandWorst_db = c.builder.taps[*c.worstTap].response.bandWorst_db;
  }
}

// The response with the plate resistance: mid-band, the band's edges, a peak, the curves.
void Response(const DesignChoices& in, const WindingData& w, CircuitDetail detail, Circuit& c) {
  const double rp = c.sourceResistance_ohm;
  {
    const double series = rp + c.coil.r1_ohm + c.r2Reflected_ohm + c.loadReflected_ohm;
    c.midbandGain = MidbandGain(c);
    c.fLowEstimate_hz = Parallel(rp + c.coil.r1_ohm, c.r2Reflected_ohm + c.loadReflected_ohm) /
                        (2.0 * std::numbers::pi * c.l1_h);
    c.fHighEstimate_hz = series / (2.0 * std::numbers::pi * c.parasitics.leakage_h);
    // [R] ch. 5: -3 dB at f where the reactance of L1 equals the resistance across it.
    const double l1Needed = Parallel(rp + c.coil.r1_ohm, c.r2Reflected_ohm + c.loadReflected_ohm) /
                            (2.0 * std::numbers::pi * w.frequency_hz);
    // None where the lowest frequency gives no finite figure: then no verdict either.
    if (std::isfinite(l1Needed)) {
      c.builder.l1Needed_h = l1Needed;
      c.builder.l1Enough = c.l1_h >= l1Needed;
    }
    if (!in.singleEnded) DriveOfTheClass(in, detail, c);
    FindBand(c, in.band);
    FindPeak(c);
    TapBands(in, c);
    // Class AB: the band holds only where the half alone holds it too.
    if (c.halfAlone && c.halfAlone->band.bandMet && !*c.halfAlone->band.bandMet && c.bandMet &&
        *c.bandMet) {
      c.bandMet = false;
      c.bandWorst_db = c.halfAlone->band.bandWorst_db;
    }
    if (detail == CircuitDetail::Sheet) {
      FindOpenPeak(c);
      FindFeedback(c, in);
      constexpr int kPointsPerDecade = 50;
      for (int i = 0; i <= 6 * kPointsPerDecade; ++i) {
        const double f = std::pow(10.0, static_cast<double>(i) / kPointsPerDecade);
        double phase = PhaseDegrees(c, f);
        // Unwrapped: a step of a fiftieth of a decade never turns the phase by half a turn.
        if (!c.response.empty())
          phase += 360.0 * std::round((c.response.back().phase_deg - phase) / 360.0);
        c.response.push_back({f, 20.0 * std::log10(RelativeGain(c, f)), phase});
      }
      FindLevels(c);
    }
    for (const ResponsePoint& point : c.response)
      if (!std::isfinite(point.gain_db) || !std::isfinite(point.phase_deg))
        throw MessageError(Message(MessageId::ResponseBeyondRange));
    for (const LevelResponse& level : c.levels)
      for (const std::optional<double>& gain : level.gain_db)
        if (gain && !std::isfinite(*gain))
          throw MessageError(Message(MessageId::ResponseBeyondRange));
    const std::pair<const char*, std::optional<double>> figures[] = {
        {"the mid-band gain", c.midbandGain},
        {"the one-pole estimates", c.fLowEstimate_hz},
        {"the one-pole estimates", c.fHighEstimate_hz},
        {"the -3 dB points", c.fLow_hz},
        {"the -3 dB points", c.fHigh_hz},
        {"the peak", c.peak_db}};
    for (const auto& [name, value] : figures)
      if (value && !std::isfinite(*value))
        throw MessageError(Message(MessageId::FigureBeyondRange, {name}));
  }
}

}  // namespace

Circuit EvaluateCircuit(const DesignChoices& in, const WindingData& w, CircuitDetail detail,
                        MagneticsMemo* memo) {
  if (!in.core) throw MessageError(Message(MessageId::CoreNotChosen));
  if (std::optional<Message> problem = OutOfRange(in)) throw BadInput(std::move(*problem));
  const double T = in.core->tongue_mm, h = in.core->stack_mm;
  if (!(T > 0) || !(h > 0) || !std::isfinite(T) || !std::isfinite(h))
    throw MessageError(Message(MessageId::CoreNeedsTongueAndStack));
  if (w.parallel < 1) throw MessageError(Message(MessageId::ParallelMustBeWhole));
  if (std::optional<Message> problem = AsBuiltConflict(in)) throw BadInput(std::move(*problem));

  Circuit c;
  MeasureCore(in, w, c);
  const CoilLayers coil = BuildCoil(in, w, c);
  // The core alone (a search's first look) goes without the leakage and the capacitances.
  if (detail != CircuitDetail::Magnetics) EstimateParasitics(in, coil, c);
  CoreMagnetics(in, w, detail, memo, c);
  if (detail == CircuitDetail::Magnetics) return c;
  CoreInCircuit(in, c);
  FigureForBuilder(in, coil, c);
  CheckFinite(c);
  if (in.plateResistance_ohm) Response(in, w, detail, c);
  return c;
}

}  // namespace kevris::design
