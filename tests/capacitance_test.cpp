// The capacitance of round wire against an independent solution of the same cell: a
// finite-difference field on a graded grid, the copper's curved faces met where they cut the
// grid's arms (Shortley-Weller), periodic in the pitch, the field's flux counted across the
// mid-plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "coil/round_wire_capacitance.h"

namespace {

using kevris::design::LayerToLayerCapacitance;
using kevris::design::LayerToPlaneCapacitance;
using kevris::design::RoundWire;

constexpr double kEpsilon0 = 8.8541878128e-12;

// Nodes from `from` to `to`: `fine` apart at the focus points, growing by a fifth each step to
// at most `coarse`.
std::vector<double> GradedNodes(double from, double to, const std::vector<double>& focus,
                                double fine, double coarse, bool includeEnd) {
  std::vector<double> nodes{from};
  while (nodes.back() < to) {
    double nearest = 1e9;
    for (double f : focus) nearest = std::min(nearest, std::abs(nodes.back() - f));
    const double step = std::min(coarse, fine + 0.2 * nearest);
    nodes.push_back(std::min(to, nodes.back() + step));
  }
  if (!includeEnd) nodes.pop_back();
  return nodes;
}

struct Circle {
  double x, y, r, volts;
};

// Two rows of wires, the lower at 0 V and the upper at 1 V (centres `lowerY`, `upperY`, pitch
// `pitch`, radii rl, ru), the cell closed a pitch past each row by a face the field does not
// cross. The charge per metre of length and per pitch, divided by ε: C/ε per wire.
double FiniteDifferenceCharge(double pitch, double rl, double ru, double gap) {
  const double lowerY = 0, upperY = rl + gap + ru, midY = rl + gap / 2.0;
  const double halfGap = gap / 2.0;
  const double fine = std::min(halfGap / 8.0, std::min(rl, ru) / 10.0);
  const std::vector<double> xs = GradedNodes(
      -pitch / 2.0, pitch / 2.0, {-pitch / 2.0, 0.0, pitch / 2.0}, fine, pitch / 40.0, false);
  const std::vector<double> ys = GradedNodes(lowerY - rl - pitch, upperY + ru + pitch,
                                             {rl, midY, upperY - ru}, fine, pitch / 40.0, true);
  std::vector<Circle> copper;
  for (double shift : {-pitch, 0.0, pitch}) {
    copper.push_back({shift, lowerY, rl, 0.0});
    copper.push_back({shift, upperY, ru, 1.0});
  }
  const auto inside = [&](double x, double y) -> const Circle* {
    for (const Circle& c : copper)
      if ((x - c.x) * (x - c.x) + (y - c.y) * (y - c.y) < c.r * c.r) return &c;
    return nullptr;
  };
  const std::size_t nx = xs.size(), ny = ys.size();
  std::vector<double> phi(nx * ny);
  std::vector<signed char> fixed(nx * ny, 0);
  for (std::size_t j = 0; j < ny; ++j)
    for (std::size_t i = 0; i < nx; ++i) {
      const Circle* c = inside(xs[i], ys[j]);
      phi[j * nx + i] = c ? c->volts : std::clamp((ys[j] - lowerY) / (upperY - lowerY), 0.0, 1.0);
      fixed[j * nx + i] = c ? 1 : 0;
    }
  // Each free node's four arms: length and the neighbour (or, where the copper cuts the arm
  // first, its face at the copper's potential).
  struct Arm {
    double length;
    long index;  // -1: the copper's face, `volts`
    double volts;
  };
  struct Stencil {
    std::size_t node;
    Arm arms[4];
  };
  std::vector<Stencil> stencils;
  const double period = pitch;
  for (std::size_t j = 0; j < ny; ++j)
    for (std::size_t i = 0; i < nx; ++i) {
      if (fixed[j * nx + i]) continue;
      Stencil s{j * nx + i, {}};
      const double x = xs[i], y = ys[j];
      const std::size_t east = (i + 1) % nx, west = (i + nx - 1) % nx;
      const double he = i + 1 < nx ? xs[i + 1] - x : xs[0] + period - x;
      const double hw = i > 0 ? x - xs[i - 1] : x - (xs[nx - 1] - period);
      // The top and bottom faces: the mirror node beyond them.
      const std::size_t north = j + 1 < ny ? j + 1 : j - 1, south = j > 0 ? j - 1 : j + 1;
      const double hn = std::abs(ys[north] - y), hs = std::abs(y - ys[south]);
      const double dx[4] = {he, -hw, 0, 0}, dy[4] = {0, 0, hn, -hs};
      const std::size_t next[4] = {j * nx + east, j * nx + west, north * nx + i, south * nx + i};
      for (int k = 0; k < 4; ++k) {
        Arm arm{std::abs(dx[k] + dy[k]), static_cast<long>(next[k]), 0};
        if (fixed[next[k]]) {
          // Where along the arm the circle begins.
          for (const Circle& c : copper) {
            const double ux = dx[k] / arm.length, uy = dy[k] / arm.length;
            const double ox = x - c.x, oy = y - c.y;
            const double b = ox * ux + oy * uy, q = ox * ox + oy * oy - c.r * c.r;
            const double disc = b * b - q;
            if (disc < 0) continue;
            const double t = -b - std::sqrt(disc);
            if (t > 0 && t <= arm.length * (1 + 1e-12)) {
              arm = {std::max(t, 1e-9 * arm.length), -1, c.volts};
              break;
            }
          }
          if (arm.index >= 0) arm = {arm.length, -1, phi[next[k]]};
        }
        s.arms[k] = arm;
      }
      stencils.push_back(s);
    }
  // Successive over-relaxation to a residual far below the comparison's tolerance.
  for (int sweep = 0; sweep < 40000; ++sweep) {
    double change = 0;
    for (const Stencil& s : stencils) {
      const double ax = s.arms[0].length + s.arms[1].length,
                   ay = s.arms[2].length + s.arms[3].length;
      double sum = 0, weight = 0;
      for (int k = 0; k < 4; ++k) {
        const double w = 2.0 / (s.arms[k].length * (k < 2 ? ax : ay));
        sum += w * (s.arms[k].index >= 0 ? phi[static_cast<std::size_t>(s.arms[k].index)]
                                         : s.arms[k].volts);
        weight += w;
      }
      const double updated = phi[s.node] + 1.9 * (sum / weight - phi[s.node]);
      change = std::max(change, std::abs(updated - phi[s.node]));
      phi[s.node] = updated;
    }
    if (change < 1e-10) break;
  }
  // The flux across the grid line nearest the mid-plane, by its neighbours' difference.
  std::size_t mid = 0;
  for (std::size_t j = 0; j < ny; ++j)
    if (std::abs(ys[j] - midY) < std::abs(ys[mid] - midY)) mid = j;
  double flux = 0;
  for (std::size_t i = 0; i < nx; ++i) {
    const double gradient =
        (phi[(mid + 1) * nx + i] - phi[(mid - 1) * nx + i]) / (ys[mid + 1] - ys[mid - 1]);
    const double width =
        (i + 1 < nx ? xs[i + 1] : xs[0] + period) - (i > 0 ? xs[i - 1] : xs[nx - 1] - period);
    flux += gradient * width / 2.0;
  }
  return flux;
}

struct Cell {
  double bare_mm, overall_mm, tape_mm;
};

// IEC 60317-0-1 sizes, grade 1 and grade 2, the thinnest tape to the thickest: across the sizes
// a coil is wound with.
const Cell kCells[] = {
    {0.100, 0.117, 0.025}, {0.100, 0.125, 0.500}, {0.355, 0.411, 0.050}, {0.500, 0.544, 0.100},
    {1.000, 1.094, 0.025}, {2.000, 2.074, 0.025}, {2.000, 2.112, 0.500}, {0.250, 0.281, 0.000},
};

TEST(RoundWireCapacitance, AgreesWithTheFieldOfTheCell) {
  for (const Cell& cell : kCells) {
    SCOPED_TRACE(testing::Message() << cell.bare_mm << " mm wire, " << cell.overall_mm
                                    << " mm overall, tape " << cell.tape_mm << " mm");
    const double gap = cell.overall_mm - cell.bare_mm + cell.tape_mm;
    const double charge =
        FiniteDifferenceCharge(cell.overall_mm, cell.bare_mm / 2.0, cell.bare_mm / 2.0, gap);
    const double perArea = kEpsilon0 * charge / (cell.overall_mm * 1e-3);
    const RoundWire wire{cell.bare_mm, cell.overall_mm};
    EXPECT_NEAR(LayerToLayerCapacitance(wire, wire, cell.tape_mm, 1.0) / perArea, 1.0, 0.01);
  }
}

TEST(RoundWireCapacitance, TheWorkedExampleAndItsLimits) {
  // The header's example; and far from a row of thin wires, the row looks to the plane like a
  // sheet (p/2π)·ln(p/2πa) behind their centres ([S] §4.12).
  EXPECT_NEAR(LayerToPlaneCapacitance({0.355, 0.392}, 0.392 / 2 + 0.2, 3.0), 1.0921e-7, 1e-10);
  const double p = 0.117e-3, a = 0.005e-3, h = 1e-3, pi = std::numbers::pi;
  const double sheet = kEpsilon0 / (h + p / (2 * pi) * std::log(p / (2 * pi * a)));
  EXPECT_NEAR(LayerToPlaneCapacitance({0.01, 0.117}, 1.0, 1.0) / sheet, 1.0, 1e-3);
  // Copper on the plane or through its enamel: no figure.
  EXPECT_FALSE(std::isfinite(LayerToPlaneCapacitance({0.1, 0.117}, 0.05, 1.0)));
}

}  // namespace
