// Frequency response of the output transformer's equivalent circuit [R] ch. 5 (F.
// Langford-Smith, Radiotron Designer's Handbook, 4th ed.): the source rp, then R1 in series,
// C1, L1 and the core-loss resistance across, L_leak and R2' in series, and C2 across the
// reflected load R'L; the output is taken across R'L.
#include "response.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace kevris::design {
namespace {

using Complex = std::complex<double>;

constexpr double kHalfPower = 0.70710678118654752440;  // 1/sqrt(2): -3.01 dB
constexpr double kStep = 1.023292992280754131;         // 10^(1/100): a hundredth of a decade
constexpr double kLowestHz = 1.0;
constexpr double kHighestHz = 1e6;
constexpr double kEdgeTolerance = 1e-12;  // in log10 f
constexpr double kPeakTolerance = 1e-12;  // relative, in f
constexpr double kPeakAboveMidband_db = 0.1;

// A value and its derivative with respect to the angular frequency: the response is a rational
// function of s = j omega, so d|H|^2/d omega comes exact from the same arithmetic.
struct Dual {
  Complex v, d;
};
Dual operator+(Dual a, Dual b) { return {a.v + b.v, a.d + b.d}; }
Dual operator*(Dual a, Dual b) { return {a.v * b.v, a.d * b.v + a.v * b.d}; }
Dual operator/(Dual a, Dual b) { return {a.v / b.v, (a.d * b.v - a.v * b.d) / (b.v * b.v)}; }
Dual Constant(double x) { return {Complex(x), Complex(0.0)}; }
Dual Inverse(Dual a) { return Constant(1.0) / a; }

// The output per source volt at angular frequency omega, with its derivative.
Dual Transfer(const Circuit& c, double omega) {
  const Dual s{Complex(0.0, omega), Complex(0.0, 1.0)};
  Dual shunt = s * Constant(c.c1_f) + Inverse(s * Constant(c.l1_h));
  if (c.coreLoss_ohm) shunt = shunt + Constant(1.0 / *c.coreLoss_ohm);
  const Dual load = Inverse(s * Constant(c.c2_f) + Constant(1.0 / c.loadReflected_ohm));
  const Dual branch = s * Constant(c.leakage_h) + Constant(c.r2Reflected_ohm) + load;
  const Dual node = Inverse(shunt + Inverse(branch));
  const Dual source = Constant(c.sourceResistance_ohm + c.r1_ohm);
  return node / (source + node) * load / branch;
}

double Omega(double f) { return 2.0 * std::numbers::pi * f; }

double Parallel2(double a, double b) { return a * b / (a + b); }

// The crossing between a and b (gain - 1/sqrt(2) changes sign), bisected in log frequency.
double Bisect(const Circuit& c, double a, double b) {
  const bool aAbove = RelativeGain(c, a) >= kHalfPower;
  for (int i = 0; i < 200 && std::log10(b / a) > kEdgeTolerance; ++i) {
    const double mid = std::sqrt(a * b);
    if ((RelativeGain(c, mid) >= kHalfPower) == aAbove)
      a = mid;
    else
      b = mid;
  }
  return std::sqrt(a * b);
}

// d|H|^2/d omega at f.
double Slope(const Circuit& c, double f) {
  const Dual h = Transfer(c, Omega(f));
  return 2.0 * (std::conj(h.v) * h.d).real();
}

}  // namespace

double MidbandGain(const Circuit& c) {
  const double branch = c.r2Reflected_ohm + c.loadReflected_ohm;
  const double node = c.coreLoss_ohm ? Parallel2(*c.coreLoss_ohm, branch) : branch;
  return node / (c.sourceResistance_ohm + c.r1_ohm + node) * c.loadReflected_ohm / branch;
}

double RelativeGain(const Circuit& c, double frequency_hz) {
  return std::abs(Transfer(c, Omega(frequency_hz)).v) / MidbandGain(c);
}

double PhaseDegrees(const Circuit& c, double frequency_hz) {
  return std::arg(Transfer(c, Omega(frequency_hz)).v) * 180.0 / std::numbers::pi;
}

void FindBandEdges(Circuit& c) {
  c.fLow_hz.reset();
  c.fHigh_hz.reset();
  if (!c.fLowEstimate_hz || !c.fHighEstimate_hz) return;
  const double middle = std::sqrt(*c.fLowEstimate_hz * *c.fHighEstimate_hz);
  if (!std::isfinite(middle) || !(middle > 0) || RelativeGain(c, middle) < kHalfPower) return;
  for (double f = middle; f / kStep >= kLowestHz; f /= kStep) {
    if (RelativeGain(c, f / kStep) < kHalfPower) {
      c.fLow_hz = Bisect(c, f / kStep, f);
      break;
    }
  }
  for (double f = middle; f * kStep <= kHighestHz; f *= kStep) {
    if (RelativeGain(c, f * kStep) < kHalfPower) {
      c.fHigh_hz = Bisect(c, f, f * kStep);
      break;
    }
  }
}

void FindPeak(Circuit& c) {
  c.peak_hz.reset();
  c.peak_db.reset();
  constexpr int kPoints = 601;  // 1 Hz to 1 MHz, a hundredth of a decade apart
  const auto at = [](int i) { return std::pow(10.0, i / 100.0); };
  double best = 0;
  for (int i = 1; i + 1 < kPoints; ++i) {
    // A maximum inside: the slope turns from rising to falling around the grid point.
    const double below = at(i - 1), above = at(i + 1);
    if (!(Slope(c, below) > 0 && Slope(c, above) < 0)) continue;
    if (!(RelativeGain(c, at(i)) >= RelativeGain(c, below) &&
          RelativeGain(c, at(i)) >= RelativeGain(c, above)))
      continue;
    double a = below, b = above;
    for (int k = 0; k < 200 && (b - a) / a > kPeakTolerance; ++k) {
      const double mid = std::sqrt(a * b);
      (Slope(c, mid) > 0 ? a : b) = mid;
    }
    const double f = std::sqrt(a * b), gain = RelativeGain(c, f);
    if (gain > best) {
      best = gain;
      c.peak_hz = f;
    }
  }
  if (c.peak_hz && 20.0 * std::log10(best) > kPeakAboveMidband_db) {
    c.peak_db = 20.0 * std::log10(best);
  } else {
    c.peak_hz.reset();
  }
}

}  // namespace kevris::design
