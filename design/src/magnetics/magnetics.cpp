// The magnetic path and what it gives. Sources:
//  [M]  C. Wm. T. McLyman, Transformer and Inductor Design Handbook, 4th ed., 2011: ch. 6
//       (temperature rise 450 psi^0.826 from the loss per surface area).
//  [R]  F. Langford-Smith, Radiotron Designer's Handbook, 4th ed., 1953, ch. 5: L1 through the
//       steel's path and the gap in series, the d.c. load line, and the flux
//       B = sqrt(2) V / (2 pi f N Ae).
//  [P]  N. Partridge, "Distortion in transformer cores", Wireless World, 1939: the harmonics of
//       the magnetising current through the source's impedance give the low-frequency
//       distortion.
#include "kevris/design/magnetics.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "magnetics/path.h"

namespace kevris::design {
namespace {

using namespace magnetics;
constexpr int kThdPoints = 1024;
constexpr int kThdHarmonics = 15;

// The DFT's angles 2 pi m / 1024, one table for the wave and its harmonics.
const std::array<std::pair<double, double>, kThdPoints>& Turns() {
  static const auto kTurn = [] {
    std::array<std::pair<double, double>, kThdPoints> turn{};
    for (int m = 0; m < kThdPoints; ++m)
      turn[static_cast<std::size_t>(m)] = {std::cos(2.0 * kPi * m / kThdPoints),
                                           std::sin(2.0 * kPi * m / kThdPoints)};
    return turn;
  }();
  return kTurn;
}

// [P] the harmonics 2 to 15 of the magnetising current through Z = rp || R'L, against the
// fundamental's voltage. The flux B_dc + B_pk sin wt is the same at wt and pi - wt, so the
// current is worked out on half the wave; with no B_dc the curve's odd symmetry gives the other
// half and leaves only odd harmonics.
std::optional<double> Thd(const Path& p, double bDc, double bPk, double z) {
  constexpr int kHalf = kThdPoints / 2, kQuarter = kThdPoints / 4;
  const auto& turn = Turns();
  std::array<double, kThdPoints> current{};
  const auto at = [&](int k) {
    const double b = bDc + bPk * turn[static_cast<std::size_t>(k)].second;
    const std::optional<double> ampereTurns = p.AmpereTurns(b);
    if (!ampereTurns) return false;
    current[static_cast<std::size_t>(k)] = *ampereTurns / p.in.turns;
    return true;
  };
  const bool odd = bDc == 0;
  for (int k = 0; k <= kQuarter; ++k) {
    if (!at(k) || (!odd && !at(kHalf + k))) return std::nullopt;
    if (k > 0 && k < kQuarter) {
      current[static_cast<std::size_t>(kHalf - k)] = current[static_cast<std::size_t>(k)];
      if (!odd)
        current[static_cast<std::size_t>(kThdPoints - k)] =
            current[static_cast<std::size_t>(kHalf + k)];
    }
  }
  if (odd)
    for (int k = 0; k < kHalf; ++k)
      current[static_cast<std::size_t>(kHalf + k)] = -current[static_cast<std::size_t>(k)];
  const double fundamental =
      2.0 * kPi * p.in.lowestFrequency_hz * p.in.turns * p.in.ironArea_m2 * bPk;
  double sum = 0;
  for (int n = 2; n <= kThdHarmonics; ++n) {
    if (odd && n % 2 == 0) continue;  // nothing but rounding there
    double re = 0, im = 0;
    for (int k = 0; k < kThdPoints; ++k) {
      const auto [cosine, sine] = turn[static_cast<std::size_t>((n * k) % kThdPoints)];
      re += current[static_cast<std::size_t>(k)] * cosine;
      im -= current[static_cast<std::size_t>(k)] * sine;
    }
    const double harmonic = 2.0 / kThdPoints * std::hypot(re, im);
    sum += std::pow(harmonic * z / fundamental, 2.0);
  }
  return 100.0 * std::sqrt(sum);
}

// A figure of the path alone, from the search's memo where there is one.
enum class PathFigure { DcFlux = 1, Distortion };
template <class Work>
std::optional<double> Remembered(const MagneticsConditions& in, const Path& p, PathFigure figure,
                                 std::array<double, 3> more, Work work) {
  if (!in.memo) return work();
  const MagneticsMemo::FigureKey key{
      static_cast<double>(figure),
      static_cast<double>(reinterpret_cast<std::uintptr_t>(in.material)),
      in.muR,
      in.turns,
      in.ironArea_m2,
      in.path_m,
      p.geff_m,
      in.lowestFrequency_hz,
      more[0],
      more[1],
      more[2]};
  return in.memo->Figure(key, work);
}

void Losses(const MagneticsConditions& in, const Path& p, Magnetics& m, double v1OneWatt) {
  const Material* material = in.material;
  if (material && material->density_kg_m3)
    m.coreMass_kg = *material->density_kg_m3 * in.ironArea_m2 * in.path_m;
  else
    m.missing["core_mass_kg"] = Message(material ? MessageId::NoDensity : MessageId::NoMaterial);
  if (!material || material->loss.empty()) {
    const Message why(material ? MessageId::NoLossTable : MessageId::ConstantMuNoLoss);
    for (const char* key : {"core_loss_w", "core_loss_1khz_w", "core_loss_resistance_ohm",
                            "efficiency", "temperature_rise_c"})
      m.missing[key] = why;
    return;
  }
  const double mass = *m.coreMass_kg;
  m.coreLoss_w = mass * LossAt(*material, m.bAc_t, in.lowestFrequency_hz);
  m.coreLoss1kHz_w = mass * LossAt(*material, p.BAc(1000.0, m.v1_v), 1000.0);
  m.coreLossResistance_ohm =
      v1OneWatt * v1OneWatt / (mass * LossAt(*material, p.BAc(1000.0, v1OneWatt), 1000.0));
  // The signal's efficiency: the standing current's copper loss is no loss of the signal, but
  // every watt heats the coil.
  const double signalCopper = in.copperLoss_w - in.dcCopperLoss_w;
  m.efficiency = in.power_w / (in.power_w + signalCopper + *m.coreLoss1kHz_w);
  const double losses = in.copperLoss_w + *m.coreLoss1kHz_w;
  // [M] ch. 6: the surface of the transformer as a box, in cm^2.
  const double a = (2.0 * in.tongue_mm + 2.0 * in.windowWidth_mm) / 10.0;
  const double b = (in.windowHeight_mm + in.tongue_mm) / 10.0;
  const double c = (in.stack_mm + 2.0 * (in.bobbinWall_mm + in.buildNeeded_mm)) / 10.0;
  const double surface = 2.0 * (a * b + b * c + c * a);
  m.temperatureRise_c = 450.0 * std::pow(losses / surface, 0.826);
}

}  // namespace

Magnetics EvaluateMagnetics(const MagneticsConditions& in) {
  Magnetics m;
  char constant[48];
  std::snprintf(constant, sizeof constant, "mu_r %g", in.muR);
  m.material = in.material ? in.material->name : constant;
  m.source = in.material
                 ? in.material->source
                 : SharedText("a constant relative permeability of the assembled core, as given");
  const Curve curve(in.material, in.muR);
  m.jointGap_mm = in.jointGap_mm.value_or(in.material ? kDefaultJointGap_mm : 0.0);
  m.bMax_t = in.bMax_t.value_or(in.material ? in.material->bMax_t : kConstantMuBMax_t);

  // The drive: the signal current the sheet sizes the primary for, I1 = sqrt(P / (0.9 Ra)).
  const double i1 = std::sqrt(in.power_w / (0.9 * in.valveLoad_ohm));
  m.v1_v = i1 * in.valveLoad_ohm;
  const double v1OneWatt = m.v1_v * std::sqrt(1.0 / in.power_w);
  const double fL = in.lowestFrequency_hz;
  m.bAc_t = FluxDensity(m.v1_v, fL, in.turns, in.ironArea_m2);

  // The gap: as given; else a single-ended core's best (none found: no gap), else none.
  m.gapGiven = in.gap_mm.has_value();
  if (in.singleEnded) {
    SingleEndedGap(in, curve, m);
  } else {
    for (const char* key : {"gap_min_mm", "gap_best_mm", "l1_best_gap_h", "mu_delta"})
      m.missing[key] = Message(MessageId::SingleEndedOnly);
  }
  m.gap_mm = in.gap_mm.value_or(in.singleEnded ? m.gapBest_mm.value_or(0.0) : 0.0);
  m.fringingFactor = Fringing(m.gap_mm, in.tongue_mm * in.stack_mm, in.windowHeight_mm);
  m.effectiveGap_m = EffectiveGap_m(m.jointGap_mm, m.gap_mm, in);
  const Path p{in, curve, m.effectiveGap_m};

  if (in.singleEnded) {
    const double ampereTurns = in.turns * in.dcCurrent_a;
    m.bDc_t = Remembered(in, p, PathFigure::DcFlux, {ampereTurns, 0, 0},
                         [&] { return p.BDc(ampereTurns); });
    m.dcSaturates = !m.bDc_t;
    if (m.dcSaturates)
      m.missing["b_dc_t"] = m.missing["mu_delta"] = Message(MessageId::QuiescentSaturates);
    if (m.bDc_t) m.muDelta = curve.Delta(*m.bDc_t);
    if (m.muDelta) m.l1_h = p.L(*m.muDelta);
    m.dcCopperLoss_w = in.dcCopperLoss_w;
    for (const char* key : {"l1_initial_h", "l1_1w_h", "l1_full_power_h"})
      m.missing[key] = Message(MessageId::PushPullOnly);
    m.missing["unbalance_tolerance_a"] = Message(MessageId::PushPullFigure);
  } else {
    // An unbalance of the halves' d.c. leaves (N1 / 2) dI ampere-turns on the core.
    m.unbalance_a = in.unbalance_a;
    const double ampereTurns = in.turns / 2.0 * in.unbalance_a;
    m.bDc_t = Remembered(in, p, PathFigure::DcFlux, {ampereTurns, 0, 0},
                         [&] { return p.BDc(ampereTurns); });
    m.dcSaturates = !m.bDc_t;
    if (m.dcSaturates) m.missing["b_dc_t"] = Message(MessageId::UnbalanceSaturates);
    m.l1Initial_h = p.L(curve.Initial());
    const std::optional<double> muOneWatt = curve.Mu(p.BAc(fL, v1OneWatt));
    if (!muOneWatt) throw MessageError(Message(MessageId::SaturatesAtOneWatt));
    m.l1OneWatt_h = p.L(*muOneWatt);
    if (const std::optional<double> mu = curve.Mu(m.bAc_t))
      m.l1FullPower_h = p.L(*mu);
    else
      m.missing["l1_full_power_h"] = Message(MessageId::FullPowerLeavesCurve);
    m.l1_h = *m.l1OneWatt_h;
    // The most unbalance at full power and f_L: 2 (H(B*) le + B* g_eff / mu0) / N1,
    // B* = B max - B ac.
    const double bStar = m.bMax_t - m.bAc_t;
    if (bStar > 0) {
      if (const std::optional<double> turns = p.AmpereTurns(bStar))
        m.unbalanceTolerance_a = 2.0 * *turns / in.turns;
      else
        m.missing["unbalance_tolerance_a"] = Message(MessageId::BMaxBeyondMaterialCurve);
    } else {
      m.missing["unbalance_tolerance_a"] = Message(MessageId::BAcLeavesNoUnbalance);
    }
    m.missing["dc_copper_loss_w"] = Message(MessageId::SingleEndedOnly);
  }

  if (m.bDc_t) {
    m.bPeakFullPower_t = *m.bDc_t + m.bAc_t;
    m.saturates = *m.bPeakFullPower_t > m.bMax_t;
    if (*m.bDc_t < m.bMax_t) {
      m.fSat_hz = FrequencyOfFlux(m.v1_v, m.bMax_t - *m.bDc_t, in.turns, in.ironArea_m2);
      m.pMax_w = in.power_w * std::pow((m.bMax_t - *m.bDc_t) / m.bAc_t, 2.0);
    } else {
      m.pMax_w = 0.0;
      m.missing["f_sat_hz"] = Message(MessageId::BDcReachesBMax);
    }
  } else {
    m.saturates = true;
    m.pMax_w = 0.0;
    m.missing["b_peak_full_power_t"] = m.missing["f_sat_hz"] = m.missing.at("b_dc_t");
  }
  if (in.distortion) BassLevels(in, p, m);

  Losses(in, p, m, v1OneWatt);

  // The distortion at full power always (a search limits it), at 1 W where asked for.
  if (!in.plateResistance_ohm) {
    m.missing["thd_full_power_pct"] = m.missing["thd_1w_pct"] =
        Message(MessageId::GivePlateResistance);
  } else {
    const double rp = *in.plateResistance_ohm, rl = in.loadReflected_ohm;
    const double z = rp * rl / (rp + rl);
    const double bDc = m.bDc_t.value_or(0.0);
    if (m.bDc_t)
      m.thdFullPower_pct = Remembered(in, p, PathFigure::Distortion, {bDc, m.bAc_t, z},
                                      [&] { return Thd(p, bDc, m.bAc_t, z); });
    if (!m.thdFullPower_pct) m.missing["thd_full_power_pct"] = Message(MessageId::FluxLeavesCurve);
    if (!in.distortion) {
      m.missing["thd_1w_pct"] = Message(MessageId::NotAskedFor);
    } else {
      if (m.bDc_t) m.thdOneWatt_pct = Thd(p, bDc, p.BAc(fL, v1OneWatt), z);
      if (!m.thdOneWatt_pct) m.missing["thd_1w_pct"] = Message(MessageId::FluxLeavesCurve);
    }
  }
  return m;
}

}  // namespace kevris::design
