// The coil as its layers of copper, from the bobbin outward: what the leakage, the resistance at
// 20 kHz and the capacitance are worked out from.
#pragma once

#include <cstddef>
#include <numbers>
#include <vector>

namespace kevris::design {

struct Layer {
  std::size_t section;
  char winding;
  long long turns;
  long long countBefore;   // turn boundary where it starts: the primary's count, or the
                           // secondary's (through the sections in series, or in its section)
  long long halfA = 0;     // of its turns, those of half A (primary only)
  long long carrying = 0;  // of its turns, those that carry the winding's current (a
                           // secondary's turns past N2, up to its highest tap, carry none)
  bool fromLeft;           // it runs from the left cheek to the right
  double bottom_mm, overall_mm, bare_mm;
  double below_mm;  // the insulation under it (0 for the first)
};

struct CoilLayers {
  std::vector<Layer> layers;
  double bobbinPerimeter = 0;  // mm
  double build_mm = 0;         // the copper and insulation, without the outer wrap
  int carryingApart = 1;       // S sections carrying I2 apart (in parallel)
  long long halfA = 0;         // the primary's first half
  double rho = 0;              // the copper's resistivity at the windings' temperature
};

// The mean length of a turn at `x_mm` above the bobbin, [M] ch. 4.
inline double Mlt(double bobbinPerimeter_mm, double x_mm) {
  return bobbinPerimeter_mm + 2.0 * std::numbers::pi * x_mm;
}

}  // namespace kevris::design
