// The magnetic path and what it gives. Sources:
//  [M]  C. Wm. T. McLyman, Transformer and Inductor Design Handbook, 4th ed., 2011: ch. 8 (the
//       gap's fringing factor F = 1 + (g / sqrt(A)) ln(2G / g)), ch. 6 (temperature rise
//       450 psi^0.826 from the loss per surface area).
//  [R]  F. Langford-Smith, Radiotron Designer's Handbook, 4th ed., 1953, ch. 5: L1 through the
//       steel's path and the gap in series, the d.c. load line of a single-ended core, and the
//       flux B = sqrt(2) V / (2 pi f N Ae).
//  [P]  N. Partridge, "Distortion in transformer cores", Wireless World, 1939: the harmonics of
//       the magnetising current through the source's impedance give the low-frequency
//       distortion.
#include "kevris/design/magnetics.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <stdexcept>

namespace kevris::design {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kMu0 = 4e-7 * kPi;
constexpr double kMm = 1e-3;
// The joints of a stacked core, an equivalent gap: 10-30 um per joint is usual for interleaved
// EI stacks (a transformer maker's joint exciting-power table, gap_stacking data).
constexpr double kDefaultJointGap_mm = 0.01;
constexpr int kThdPoints = 1024;
constexpr int kThdHarmonics = 15;
constexpr int kBisections = 200;

// The core's curve: a material's, or a constant mu_r without end.
class Curve {
 public:
  Curve(const Material* material, double muR) : m_(material), muR_(muR) {}
  std::optional<double> Mu(double b) const { return m_ ? PermeabilityAt(*m_, b) : muR_; }
  std::optional<double> H(double b) const {
    return m_ ? FieldAt(*m_, b) : std::optional<double>(b / (kMu0 * muR_));
  }
  std::optional<double> Top() const {
    return m_ ? std::optional<double>(m_->permeability.back().first) : std::nullopt;
  }
  double Initial() const { return m_ ? m_->permeability.front().second : muR_; }
  double Incremental() const { return m_ ? m_->incrementalPermeability : muR_; }

 private:
  const Material* m_;
  double muR_;
};

// [M] ch. 8, with the gap, the window height and the tongue's side in the same unit.
double Fringing(double gap, double area, double windowHeight) {
  return gap > 0 ? 1.0 + gap / std::sqrt(area) * std::log(2.0 * windowHeight / gap) : 1.0;
}

template <class F>
double Bisect(double low, double high, F above) {
  for (int i = 0; i < kBisections && high - low > 1e-16 * high; ++i) {
    const double middle = 0.5 * (low + high);
    (above(middle) ? high : low) = middle;
  }
  return 0.5 * (low + high);
}

struct Path {
  const MagneticsConditions& in;
  Curve curve;
  double geff_m;
  double L(double mu) const {
    return kMu0 * in.turns * in.turns * in.ironArea_m2 / (in.path_m / mu + geff_m);
  }
  double BAc(double f, double volts) const {
    return std::sqrt(2.0) * volts / (2.0 * kPi * f * in.turns * in.ironArea_m2);
  }
  // The ampere-turns that hold a flux density b (none off the curve).
  std::optional<double> AmpereTurns(double b) const {
    const std::optional<double> h = curve.H(b);
    if (!h) return std::nullopt;
    return *h * in.path_m + b * geff_m / kMu0;
  }
};

// [R] the d.c. load line: N1 I0 = H(B) le + B g_eff / mu0; none where the curve's top is not
// enough.
std::optional<double> SolveBDc(const Path& p) {
  const double target = p.in.turns * p.in.dcCurrent_a;
  if (!(target > 0)) return 0.0;
  const std::optional<double> top = p.curve.Top();
  if (!top) return kMu0 * target / (p.in.path_m / p.curve.Initial() + p.geff_m);
  if (*p.AmpereTurns(*top) < target) return std::nullopt;
  return Bisect(0.0, *top, [&](double b) { return *p.AmpereTurns(b) >= target; });
}

// [P] the harmonics 2 to 15 of the magnetising current through Z = rp || R'L, against the
// fundamental's voltage.
std::optional<double> Thd(const Path& p, double bDc, double bPk, double z) {
  std::array<double, kThdPoints> current{};
  for (int k = 0; k < kThdPoints; ++k) {
    const double b = bDc + bPk * std::sin(2.0 * kPi * k / kThdPoints);
    const std::optional<double> at = p.AmpereTurns(b);
    if (!at) return std::nullopt;
    current[static_cast<std::size_t>(k)] = *at / p.in.turns;
  }
  const double fundamental =
      2.0 * kPi * p.in.lowestFrequency_hz * p.in.turns * p.in.ironArea_m2 * bPk;
  // The DFT's angles 2 pi n k / 1024 repeat every 1024 steps of n k: one table of them.
  static const auto kTurn = [] {
    std::array<std::pair<double, double>, kThdPoints> turn{};
    for (int m = 0; m < kThdPoints; ++m)
      turn[static_cast<std::size_t>(m)] = {std::cos(2.0 * kPi * m / kThdPoints),
                                           std::sin(2.0 * kPi * m / kThdPoints)};
    return turn;
  }();
  double sum = 0;
  for (int n = 2; n <= kThdHarmonics; ++n) {
    double re = 0, im = 0;
    for (int k = 0; k < kThdPoints; ++k) {
      const auto [cosine, sine] = kTurn[static_cast<std::size_t>((n * k) % kThdPoints)];
      re += current[static_cast<std::size_t>(k)] * cosine;
      im -= current[static_cast<std::size_t>(k)] * sine;
    }
    const double harmonic = 2.0 / kThdPoints * std::hypot(re, im);
    sum += std::pow(harmonic * z / fundamental, 2.0);
  }
  return 100.0 * std::sqrt(sum);
}

// The smallest total gap for which B_dc + B_ac stays at B_max; none where B_ac alone reaches it
// or no gap up to the window height is enough.
std::optional<double> SmallestGap(const Path& p, const Magnetics& m, double area_mm2,
                                  Message& why) {
  const double bStar = m.bMax_t - m.bAc_t;
  if (!(bStar > 0)) {
    why = Message(MessageId::BAcReachesBMax);
    return std::nullopt;
  }
  const std::optional<double> h = p.curve.H(bStar);
  if (!h) {
    why = Message(MessageId::BMaxBeyondMaterialCurve);
    return std::nullopt;
  }
  const double need_mm = kMu0 * (p.in.turns * p.in.dcCurrent_a - *h * p.in.path_m) / bStar / kMm;
  if (need_mm <= m.jointGap_mm) return 0.0;
  const double height = p.in.windowHeight_mm;
  const auto effective = [&](double g) {
    return m.jointGap_mm + g / Fringing(g, area_mm2, height);
  };
  if (effective(height) < need_mm) {
    why = Message(MessageId::NoGapEnough);
    return std::nullopt;
  }
  return Bisect(0.0, height, [&](double g) { return effective(g) >= need_mm; });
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
  const double losses = in.copperLoss_w + *m.coreLoss1kHz_w;
  m.efficiency = in.power_w / (in.power_w + losses);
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
  const double area_mm2 = in.tongue_mm * in.stack_mm;
  m.fringingFactor = Fringing(in.gap_mm, area_mm2, in.windowHeight_mm);
  m.jointGap_mm = in.jointGap_mm.value_or(in.material ? kDefaultJointGap_mm : 0.0);
  m.effectiveGap_m = (m.jointGap_mm + in.gap_mm / m.fringingFactor) * kMm;
  m.bMax_t = in.bMax_t.value_or(in.material ? in.material->bMax_t : kConstantMuBMax_t);
  const Path p{in, Curve(in.material, in.muR), m.effectiveGap_m};

  // The drive: the signal current the sheet sizes the primary for, I1 = sqrt(P / (0.9 Ra)).
  const double i1 = std::sqrt(in.power_w / (0.9 * in.valveLoad_ohm));
  m.v1_v = i1 * in.valveLoad_ohm;
  const double v1OneWatt = m.v1_v * std::sqrt(1.0 / in.power_w);
  const double fL = in.lowestFrequency_hz;
  m.bAc_t = p.BAc(fL, m.v1_v);

  if (in.singleEnded) {
    m.bDc_t = SolveBDc(p);
    m.dcSaturates = !m.bDc_t;
    if (m.dcSaturates) m.missing["b_dc_t"] = Message(MessageId::QuiescentSaturates);
    m.l1_h = p.L(p.curve.Incremental());
    for (const char* key : {"l1_initial_h", "l1_1w_h", "l1_full_power_h"})
      m.missing[key] = Message(MessageId::PushPullOnly);
  } else {
    m.bDc_t = 0.0;
    m.l1Initial_h = p.L(p.curve.Initial());
    const std::optional<double> muOneWatt = p.curve.Mu(p.BAc(fL, v1OneWatt));
    if (!muOneWatt) throw MessageError(Message(MessageId::SaturatesAtOneWatt));
    m.l1OneWatt_h = p.L(*muOneWatt);
    if (const std::optional<double> mu = p.curve.Mu(m.bAc_t))
      m.l1FullPower_h = p.L(*mu);
    else
      m.missing["l1_full_power_h"] = Message(MessageId::FullPowerLeavesCurve);
    m.l1_h = *m.l1OneWatt_h;
    m.missing["gap_min_mm"] = Message(MessageId::SingleEndedOnly);
  }

  if (m.bDc_t) {
    m.bPeakFullPower_t = *m.bDc_t + m.bAc_t;
    m.saturates = *m.bPeakFullPower_t > m.bMax_t;
    if (*m.bDc_t < m.bMax_t) {
      m.fSat_hz =
          std::sqrt(2.0) * m.v1_v / (2.0 * kPi * in.turns * in.ironArea_m2 * (m.bMax_t - *m.bDc_t));
      m.pMax_w = in.power_w * std::pow((m.bMax_t - *m.bDc_t) / m.bAc_t, 2.0);
    } else {
      m.pMax_w = 0.0;
      m.missing["f_sat_hz"] = Message(MessageId::BDcReachesBMax);
    }
  } else {
    m.saturates = true;
    m.pMax_w = 0.0;
    m.missing["b_peak_full_power_t"] = m.missing["f_sat_hz"] =
        Message(MessageId::QuiescentSaturates);
  }

  if (in.singleEnded) {
    Message why;
    m.gapMin_mm = SmallestGap(p, m, area_mm2, why);
    if (!m.gapMin_mm) m.missing["gap_min_mm"] = why;
  }

  Losses(in, p, m, v1OneWatt);

  if (!in.plateResistance_ohm) {
    m.missing["thd_full_power_pct"] = m.missing["thd_1w_pct"] =
        Message(MessageId::GivePlateResistance);
  } else if (!in.distortion) {
    m.missing["thd_full_power_pct"] = m.missing["thd_1w_pct"] = Message(MessageId::NotAskedFor);
  } else {
    const double rp = *in.plateResistance_ohm, rl = in.loadReflected_ohm;
    const double z = rp * rl / (rp + rl);
    const double bDc = m.bDc_t.value_or(0.0);
    if (m.bDc_t) m.thdFullPower_pct = Thd(p, bDc, m.bAc_t, z);
    if (m.bDc_t) m.thdOneWatt_pct = Thd(p, bDc, p.BAc(fL, v1OneWatt), z);
    if (!m.thdFullPower_pct) m.missing["thd_full_power_pct"] = Message(MessageId::FluxLeavesCurve);
    if (!m.thdOneWatt_pct) m.missing["thd_1w_pct"] = Message(MessageId::FluxLeavesCurve);
  }
  return m;
}

}  // namespace kevris::design
