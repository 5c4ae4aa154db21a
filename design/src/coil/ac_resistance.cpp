/*
 * Gives the two steps of Dowell's estimate of a layer's AC resistance: DowellDelta turns wire,
 * spacing and frequency into a dimensionless thickness, which DowellLayerFactor takes as d
 * together with the field at the layer's two faces.
 */
#include "coil/ac_resistance.h"

#include <cmath>
#include <numbers>

namespace kevris::design {

double DowellDelta(double bare_mm, double conductors, double windingWidth_mm,
                   double resistivity_ohm_m, double frequency_hz) {
  constexpr double kMu0 = 4e-7 * std::numbers::pi;
  // A square of the same area replaces the round wire: 1 mm bare gives a side of 0.886 mm.
  const double h = std::sqrt(std::numbers::pi) / 2.0 * bare_mm * 1e-3;
  const double eta = conductors * h / (windingWidth_mm * 1e-3);
  const double skin = std::sqrt(resistivity_ohm_m / (std::numbers::pi * frequency_hz * kMu0));
  return h / skin * std::sqrt(eta);
}

double DowellLayerFactor(double d, double h1, double h2) {
  const double denominator = std::cosh(2 * d) - std::cos(2 * d);
  const double g1 = (std::sinh(2 * d) + std::sin(2 * d)) / denominator;
  const double g2 = (std::sinh(d) * std::cos(d) + std::cosh(d) * std::sin(d)) / denominator;
  // h1 and h2 must differ, and d must not be 0, or a divisor vanishes.
  return d * ((h1 * h1 + h2 * h2) * g1 - 4 * h1 * h2 * g2) / ((h2 - h1) * (h2 - h1));
}

}  // namespace kevris::design
