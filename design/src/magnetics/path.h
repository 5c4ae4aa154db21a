// The magnetic path as the magnetics' units share it: the curve (a material's, or a constant
// mu_r), the path with its effective gap, the gap's fringing, and the d.c. load line.
//  [M]  C. Wm. T. McLyman, Transformer and Inductor Design Handbook, 4th ed., 2011, ch. 8: the
//       fringing factor F = 1 + (g / sqrt(A)) ln(2G / g).
//  [R]  F. Langford-Smith, Radiotron Designer's Handbook, 4th ed., 1953, ch. 5: L1 through the
//       steel's path and the gap in series, the d.c. load line, B = sqrt(2) V / (2 pi f N Ae).
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "kevris/design/magnetics.h"
#include "kevris/design/material.h"

namespace kevris::design::magnetics {

constexpr double kPi = std::numbers::pi;
constexpr double kMu0 = 4e-7 * kPi;
constexpr double kMm = 1e-3;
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
  // mu_Delta = min(mu_inc, mu_d(B)): the permeability a small signal sees under a d.c. flux B.
  std::optional<double> Delta(double b) const {
    if (!m_) return muR_;
    const std::optional<double> differential = DifferentialPermeabilityAt(*m_, b);
    if (!differential) return std::nullopt;
    return std::min(m_->incrementalPermeability, *differential);
  }

 private:
  const Material* m_;
  double muR_;
};

// [R] B = sqrt(2) V / (2 pi f N Ae), and the frequency at which V drives a flux density b.
inline double FluxDensity(double volts, double f, double turns, double area) {
  return std::sqrt(2.0) * volts / (2.0 * kPi * f * turns * area);
}
inline double FrequencyOfFlux(double volts, double b, double turns, double area) {
  return std::sqrt(2.0) * volts / (2.0 * kPi * turns * area * b);
}
// [R] the steel's path and the gap in series: L = mu0 N^2 Ae / (le / mu + g_eff).
inline double Inductance(double mu, double turns, double area, double path, double geff) {
  return kMu0 * turns * turns * area / (path / mu + geff);
}

// [M] ch. 8, with the gap, the window height and the tongue's side in the same unit.
inline double Fringing(double gap, double area, double windowHeight) {
  return gap > 0 ? 1.0 + gap / std::sqrt(area) * std::log(2.0 * windowHeight / gap) : 1.0;
}

// Halves [low, high] until its ends are neighbouring doubles (a finer width than a double
// holds would only repeat the last step).
template <class F>
double Bisect(double low, double high, F above) {
  for (int i = 0; i < kBisections && high - low > 1e-16 * high; ++i) {
    const double middle = 0.5 * (low + high);
    if (middle <= low || middle >= high) break;
    (above(middle) ? high : low) = middle;
  }
  return 0.5 * (low + high);
}

// The root of a rising f on [low, high], f(low) < 0 <= f(high), to neighbouring doubles as
// Bisect finds it: regula falsi with the Illinois step (an end kept twice has its value
// halved), bracketed as bisection is and superlinear on a smooth f (M. Dowell and P. Jarratt,
// BIT 11, 1971); a step that would not shrink the bracket halves it instead.
template <class F>
double RootOfRising(double low, double high, F f) {
  double fLow = f(low), fHigh = f(high);
  int kept = 0;  // +1: the high end moved last, -1: the low end
  for (int i = 0; i < kBisections; ++i) {
    const double middle = 0.5 * (low + high);
    if (middle <= low || middle >= high) break;
    double x = high - fHigh * (high - low) / (fHigh - fLow);
    if (!(x > low && x < high)) x = middle;
    const double fx = f(x);
    if (fx >= 0) {
      high = x;
      fHigh = fx;
      if (kept == 1) fLow /= 2;
      kept = 1;
    } else {
      low = x;
      fLow = fx;
      if (kept == -1) fHigh /= 2;
      kept = -1;
    }
    if (fx == 0) return x;
  }
  return 0.5 * (low + high);
}

struct Path {
  const MagneticsConditions& in;
  Curve curve;
  double geff_m;
  double L(double mu) const { return Inductance(mu, in.turns, in.ironArea_m2, in.path_m, geff_m); }
  double BAc(double f, double volts) const {
    return FluxDensity(volts, f, in.turns, in.ironArea_m2);
  }
  // The ampere-turns that hold a flux density b (none off the curve).
  std::optional<double> AmpereTurns(double b) const {
    const std::optional<double> h = curve.H(b);
    if (!h) return std::nullopt;
    return *h * in.path_m + b * geff_m / kMu0;
  }
  // [R] the d.c. load line: ampere-turns = H(B) le + B g_eff / mu0; none where the curve's top
  // is not enough.
  std::optional<double> BDc(double ampereTurns) const {
    if (!(ampereTurns > 0)) return 0.0;
    const std::optional<double> top = curve.Top();
    if (!top) return kMu0 * ampereTurns / (in.path_m / curve.Initial() + geff_m);
    if (*AmpereTurns(*top) < ampereTurns) return std::nullopt;
    return RootOfRising(0.0, *top, [&](double b) { return *AmpereTurns(b) - ampereTurns; });
  }
};

// The effective gap of a total air gap g (mm) beside the joints: joint + g / F(g), in metres.
inline double EffectiveGap_m(double joint_mm, double gap_mm, const MagneticsConditions& in) {
  return (joint_mm + gap_mm / Fringing(gap_mm, in.tongue_mm * in.stack_mm, in.windowHeight_mm)) *
         kMm;
}

// Single-ended: the smallest gap, the best gap and L1 against the gap (gap.cpp).
void SingleEndedGap(const MagneticsConditions& in, const Curve& curve, Magnetics& m);
// The three levels of the bass (levels.cpp), once the flux and f_sat are known.
void BassLevels(const MagneticsConditions& in, const Path& p, Magnetics& m);

}  // namespace kevris::design::magnetics
