// A single-ended core's gap. The smallest gap keeps B_dc + B_ac at B max; the best gap gives the
// most L1 on the incremental permeability under the bias. Sources:
//  [H]  C. R. Hanna, "Design of reactances and transformers which carry direct current", J. AIEE
//       46, 1927: with a permeability that falls as the bias rises, L1 has a maximum in the gap.
//  [R]  F. Langford-Smith, Radiotron Designer's Handbook, 4th ed., 1953, ch. 5: the d.c. load
//       line and L1 through the path and the gap in series.
#include <cmath>
#include <cstdint>

#include "magnetics/path.h"

namespace kevris::design::magnetics {
namespace {

// The grid the best gap is first looked for on, then refined around its best point; it also
// gives the sheet's plot of L1 against the gap.
constexpr int kGapGrid = 100;
constexpr int kPlottedGaps = 100;
constexpr int kRefinements = 80;

// The smallest total gap for which B_dc + B_ac stays at B_max; none where B_ac alone reaches it
// or no gap up to the window height is enough.
std::optional<double> SmallestGap(const MagneticsConditions& in, const Curve& curve,
                                  const Magnetics& m, Message& why) {
  const double bStar = m.bMax_t - m.bAc_t;
  if (!(bStar > 0)) {
    why = Message(MessageId::BAcReachesBMax);
    return std::nullopt;
  }
  const std::optional<double> h = curve.H(bStar);
  if (!h) {
    why = Message(MessageId::BMaxBeyondMaterialCurve);
    return std::nullopt;
  }
  const double need_mm = kMu0 * (in.turns * in.dcCurrent_a - *h * in.path_m) / bStar / kMm;
  if (need_mm <= m.jointGap_mm) return 0.0;
  const double height = in.windowHeight_mm;
  const auto effective = [&](double g) { return EffectiveGap_m(m.jointGap_mm, g, in) / kMm; };
  if (effective(height) < need_mm) {
    why = Message(MessageId::NoGapEnough);
    return std::nullopt;
  }
  return Bisect(0.0, height, [&](double g) { return effective(g) >= need_mm; });
}

// [R] L1 = mu0 N1^2 Ae / (le / mu_Delta(B_dc(g)) + g_eff(g)); none where the standing current
// saturates the core at that gap.
std::optional<double> L1AtGap(const MagneticsConditions& in, const Curve& curve, double joint_mm,
                              double gap_mm) {
  const Path p{in, curve, EffectiveGap_m(joint_mm, gap_mm, in)};
  const std::optional<double> bDc = p.BDc(in.turns * in.dcCurrent_a);
  if (!bDc) return std::nullopt;
  const std::optional<double> mu = curve.Delta(*bDc);
  if (!mu) return std::nullopt;
  return p.L(*mu);
}

}  // namespace

namespace {

// Everything the smallest and the best gap follow from: the core, the turns and the current,
// the flux's limit and swing, the joints (the plot of L1 against the gap is not kept).
MagneticsMemo::Key MemoKey(const MagneticsConditions& in, const Magnetics& m) {
  return {static_cast<double>(reinterpret_cast<std::uintptr_t>(in.material)),
          in.muR,
          in.turns,
          in.dcCurrent_a,
          in.ironArea_m2,
          in.path_m,
          in.tongue_mm,
          in.stack_mm,
          in.windowWidth_mm,
          in.windowHeight_mm,
          m.jointGap_mm,
          m.bMax_t,
          m.bAc_t,
          in.bestGap ? 1.0 : 0.0};
}

void WorkOutGap(const MagneticsConditions& in, const Curve& curve, Magnetics& m);

}  // namespace

void SingleEndedGap(const MagneticsConditions& in, const Curve& curve, Magnetics& m) {
  if (!in.memo || in.distortion) return WorkOutGap(in, curve, m);
  const MagneticsMemo::Key key = MemoKey(in, m);
  if (const std::optional<MagneticsMemo::Found> found = in.memo->Find(key)) {
    m.gapMin_mm = found->gapMin_mm;
    m.gapBest_mm = found->gapBest_mm;
    m.l1BestGap_h = found->l1BestGap_h;
    if (found->why) {
      m.missing["gap_min_mm"] = m.missing["gap_best_mm"] = m.missing["l1_best_gap_h"] = *found->why;
    } else if (!in.bestGap) {
      m.missing["gap_best_mm"] = m.missing["l1_best_gap_h"] = Message(MessageId::NotAskedFor);
    }
    return;
  }
  WorkOutGap(in, curve, m);
  MagneticsMemo::Found kept{m.gapMin_mm, m.gapBest_mm, m.l1BestGap_h, std::nullopt};
  if (!m.gapMin_mm) kept.why = m.missing.at("gap_min_mm");
  in.memo->Keep(key, std::move(kept));
}

namespace {

void WorkOutGap(const MagneticsConditions& in, const Curve& curve, Magnetics& m) {
  Message why;
  m.gapMin_mm = SmallestGap(in, curve, m, why);
  if (!m.gapMin_mm) {
    m.missing["gap_min_mm"] = m.missing["gap_best_mm"] = m.missing["l1_best_gap_h"] = why;
    return;
  }
  if (!in.bestGap) {
    m.missing["gap_best_mm"] = m.missing["l1_best_gap_h"] = Message(MessageId::NotAskedFor);
    return;
  }
  // [H] the most L1 over [gap_min, window height]: a grid, then a golden section around the
  // grid's best point (L1 may step where the curve's slope changes, so the grid comes first).
  const double low = *m.gapMin_mm, high = std::max(in.windowHeight_mm, low);
  const auto l1 = [&](double g) { return L1AtGap(in, curve, m.jointGap_mm, g).value_or(0.0); };
  const double step = (high - low) / kGapGrid;
  int best = 0;
  double bestL1 = l1(low);
  for (int i = 1; i <= kGapGrid; ++i) {
    const double value = l1(low + step * i);
    if (value > bestL1) {
      best = i;
      bestL1 = value;
    }
  }
  double bestGap = low + step * best;
  double a = low + step * std::max(best - 1, 0), b = low + step * std::min(best + 1, kGapGrid);
  const double ratio = (std::sqrt(5.0) - 1.0) / 2.0;
  for (int i = 0; i < kRefinements && b - a > 1e-12 * high; ++i) {
    const double x1 = b - ratio * (b - a), x2 = a + ratio * (b - a);
    const double l1x1 = l1(x1), l1x2 = l1(x2);
    for (const auto& [x, value] : {std::pair{x1, l1x1}, std::pair{x2, l1x2}})
      if (value > bestL1) {
        bestL1 = value;
        bestGap = x;
      }
    (l1x1 < l1x2 ? a : b) = l1x1 < l1x2 ? x1 : x2;
  }
  m.gapBest_mm = bestGap;
  m.l1BestGap_h = bestL1;
  if (!in.distortion) return;  // a search weighing limits draws no plot
  for (int i = 0; i <= kPlottedGaps; ++i) {
    const double g = low + (high - low) * i / kPlottedGaps;
    if (const std::optional<double> value = L1AtGap(in, curve, m.jointGap_mm, g))
      m.l1AgainstGap.emplace_back(g, *value);
  }
}

}  // namespace

}  // namespace kevris::design::magnetics

namespace kevris::design {

std::optional<MagneticsMemo::Found> MagneticsMemo::Find(const Key& key) const {
  std::lock_guard lock(guard_);
  const auto found = found_.find(key);
  if (found == found_.end()) return std::nullopt;
  return found->second;
}

void MagneticsMemo::Keep(const Key& key, Found found) {
  std::lock_guard lock(guard_);
  found_.emplace(key, std::move(found));
}

}  // namespace kevris::design
