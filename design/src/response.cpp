// Frequency response of the output transformer's equivalent circuit [R] ch. 5 (F.
// Langford-Smith, Radiotron Designer's Handbook, 4th ed.): the source rp, then R1, L1 across,
// L_leak and R2' in series, and C across the reflected load R'L.
#include "response.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace kevris::design {
namespace {

using Complex = std::complex<double>;

constexpr double kHalfPower = 0.70710678118654752440;  // 1/sqrt(2): -3.01 dB
constexpr double kStep = 1.023292992280754131;         // 10^(1/100): scan 100 points a decade
constexpr double kLowestHz = 1e-6;
constexpr double kHighestHz = 1e12;

// The crossing between a and b (gain - 1/sqrt(2) changes sign), bisected in log frequency.
double Bisect(const Circuit& c, double a, double b) {
  const bool aAbove = RelativeGain(c, a) >= kHalfPower;
  for (int i = 0; i < 200 && b / a > 1.0 + 1e-15; ++i) {
    const double mid = std::sqrt(a * b);
    if ((RelativeGain(c, mid) >= kHalfPower) == aAbove)
      a = mid;
    else
      b = mid;
  }
  return std::sqrt(a * b);
}

}  // namespace

double RelativeGain(const Circuit& c, double frequency_hz) {
  const Complex s(0.0, 2.0 * std::numbers::pi * frequency_hz);
  const double loadR = c.loadReflected_ohm;
  const Complex load =
      c.capacitance_f > 0 ? loadR / (1.0 + s * c.capacitance_f * loadR) : Complex(loadR);
  const Complex seriesBranch = s * c.leakage_h + c.r2Reflected_ohm + load;
  const Complex magnetising = s * c.l1_h;
  const Complex shunt = magnetising * seriesBranch / (magnetising + seriesBranch);
  const Complex node = shunt / (c.sourceResistance_ohm + c.r1_ohm + shunt);
  const Complex out = node * load / seriesBranch;
  const double midband = loadR / (c.sourceResistance_ohm + c.r1_ohm + c.r2Reflected_ohm + loadR);
  return std::abs(out) / midband;
}

void FindBandEdges(Circuit& c) {
  c.fLow_hz.reset();
  c.fHigh_hz.reset();
  if (!c.fLowEstimate_hz || !c.fHighEstimate_hz) return;
  const double middle = std::sqrt(*c.fLowEstimate_hz * *c.fHighEstimate_hz);
  if (!std::isfinite(middle) || !(middle > 0) || RelativeGain(c, middle) < kHalfPower) return;
  for (double f = middle; f > kLowestHz; f /= kStep) {
    if (RelativeGain(c, f / kStep) < kHalfPower) {
      c.fLow_hz = Bisect(c, f / kStep, f);
      break;
    }
  }
  for (double f = middle; f < kHighestHz; f *= kStep) {
    if (RelativeGain(c, f * kStep) < kHalfPower) {
      c.fHigh_hz = Bisect(c, f, f * kStep);
      break;
    }
  }
}

}  // namespace kevris::design
