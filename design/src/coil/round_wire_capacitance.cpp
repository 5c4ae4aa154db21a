// The capacitance of a layer of round wire against a plane, by the boundary-element solution of
// its 2-D electrostatic field:
//  [H] R. F. Harrington, Field Computation by Moment Methods, 1968, ch. 1-2: the charge on a
//      conductor's surface in pieces, the potential matched at each piece's middle;
//  [S] W. R. Smythe, Static and Dynamic Electricity, 3rd ed., 1968, §4.10 and §4.12: the
//      potential of a periodic row of line charges, and its image in a conducting plane.
// The wire's copper is the conductor; the row's period and the plane are in the Green's
// function, so only one wire's surface (half of it, by symmetry) is cut into pieces.
#include "coil/round_wire_capacitance.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <mutex>
#include <numbers>
#include <vector>

#include "coil/linear_solve.h"

namespace kevris::design {
namespace {

constexpr double kEpsilon0 = 8.8541878128e-12;  // F/m
// Pieces of the half surface, crowded where the wire comes nearest the plane: 48 hold the
// charge to 1e-5 of the figure with four times as many, from a gap of 1 % of the radius up.
constexpr std::size_t kPieces = 48;
constexpr double kPi = std::numbers::pi;

// ln(2 sinh²u + 2 sin²v), u >= 0, without overflow for large u.
double LogSeparation(double u, double v) {
  const double s = std::sin(v);
  if (u < 20.0) return std::log(2.0 * std::sinh(u) * std::sinh(u) + 2.0 * s * s);
  const double logSinh = u + std::log1p(-std::exp(-2.0 * u)) - std::log(2.0);
  return std::log(2.0) + 2.0 * logSinh + std::log1p(s * s * std::exp(-2.0 * logSinh));
}

struct Point {
  double x, y;
};

// [S]: the potential at p of unit line charges at q + n·period (n every integer) and their
// images -1 at the plane y = 0, in units of 1/ε; with +ln(r)/2π where `regular` (r = |p - q|),
// which takes out the charge's own logarithm and leaves a smooth function.
double Green(Point p, Point q, double period, bool regular) {
  const double k = 2.0 * kPi / period;
  const double v = k * (p.x - q.x) / 2.0;
  const double above = LogSeparation(k * (p.y + q.y) / 2.0, v);
  const double du = k * (p.y - q.y) / 2.0;
  const double r2 = (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y);
  if (!regular) return (above - LogSeparation(std::abs(du), v)) / (4.0 * kPi);
  // 2 sinh²u + 2 sin²v over r², smooth as r -> 0 (its limit k²/2).
  double near = k * k / 2.0;
  if (r2 > 0) {
    const double s = std::sin(v), h = std::sinh(du);
    near = (2.0 * h * h + 2.0 * s * s) / r2;
  }
  return (above - std::log(near)) / (4.0 * kPi);
}

constexpr std::array<double, 8> kGaussX{
    -0.9602898564975363, -0.7966664774136267, -0.5255324099163290, -0.1834346424956498,
    0.1834346424956498,  0.5255324099163290,  0.7966664774136267,  0.9602898564975363};
constexpr std::array<double, 8> kGaussW{0.1012285362903763, 0.2223810344533745, 0.3137066661265145,
                                        0.3626837833783620, 0.3626837833783620, 0.3137066661265145,
                                        0.2223810344533745, 0.1012285362903763};

// The wire of unit radius at height `centre` above the plane, the angle from its lowest point.
Point OnWire(double angle, double centre, bool mirrored) {
  return {mirrored ? -std::sin(angle) : std::sin(angle), centre - std::cos(angle)};
}

// The potential at `at` of unit charge density on the surface between angles a0 and a1 (both
// halves, by the symmetry about the vertical), in units of 1/ε.
double PieceInfluence(Point at, double a0, double a1, double centre, double period, bool self,
                      double selfAngle) {
  double sum = 0;
  for (bool mirrored : {false, true}) {
    const bool singular = self && !mirrored;
    // Near pieces in four parts, so the logarithm near them is integrated well.
    const double mid = (a0 + a1) / 2.0;
    const Point c = OnWire(mid, centre, mirrored);
    const double distance = std::hypot(at.x - c.x, at.y - c.y);
    const int parts = singular ? 2 : (distance < 4.0 * (a1 - a0) ? 4 : 1);
    for (int part = 0; part < parts; ++part) {
      const double b0 = a0 + (a1 - a0) * part / parts, b1 = a0 + (a1 - a0) * (part + 1) / parts;
      const double half = (b1 - b0) / 2.0, middle = (b0 + b1) / 2.0;
      for (std::size_t g = 0; g < kGaussX.size(); ++g) {
        const double angle = middle + half * kGaussX[g];
        const Point q = OnWire(angle, centre, mirrored);
        double value = Green(at, q, period, singular);
        if (singular) {
          // -ln(2 sin(|Δ|/2))/2π = -ln|Δ|/2π - ln(sinc)/2π: the second part is smooth here,
          // the first is integrated exactly below.
          const double d = std::abs(angle - selfAngle);
          value -= std::log(2.0 * std::sin(d / 2.0) / d) / (2.0 * kPi);
        }
        sum += half * kGaussW[g] * value;
      }
    }
    if (singular) {
      // -(1/2π) ∫ ln|θ - θm| dθ over the piece, the collocation point at its middle.
      const double h = (a1 - a0) / 2.0;
      sum += -(2.0 * (h * std::log(h) - h)) / (2.0 * kPi);
    }
  }
  return sum;
}

// The charge per unit length, in units of ε, on one wire of unit radius at 1 V, its centre
// `centre` above the plane at 0 V, the row's period `period` (both in radii).
double ChargeOnWire(double centre, double period) {
  // Pieces even in s where the angle is w·sinh(s): fine near the lowest point, where the charge
  // crowds into a width of about sqrt(2 gap), and near even far from it.
  const double w = std::clamp(std::sqrt(2.0 * (centre - 1.0)), 1e-6, kPi);
  const double sMax = std::asinh(kPi / w);
  constexpr std::size_t n = kPieces;
  std::vector<double> edges(n + 1);
  for (std::size_t i = 0; i <= n; ++i)
    edges[i] = w * std::sinh(sMax * static_cast<double>(i) / static_cast<double>(n));
  edges[n] = kPi;
  std::vector<double> a(n * n), rhs(n, 1.0);
  for (std::size_t i = 0; i < n; ++i) {
    const double mid = (edges[i] + edges[i + 1]) / 2.0;
    const Point at = OnWire(mid, centre, false);
    for (std::size_t j = 0; j < n; ++j)
      a[i * n + j] = PieceInfluence(at, edges[j], edges[j + 1], centre, period, i == j, mid);
  }
  const std::vector<double> sigma = SolveLinear(std::move(a), std::move(rhs));
  double charge = 0;
  for (std::size_t j = 0; j < n; ++j) charge += sigma[j] * (edges[j + 1] - edges[j]);
  return 2.0 * charge;  // both halves
}

// A search meets the same few wires and tapes in many designs: each cell is solved once (a
// design has at most five kinds of cell, a search a few hundred).
double CachedCharge(double centre, double period) {
  struct Solved {
    double centre, period, charge;
  };
  static std::mutex guard;
  static std::vector<Solved> solved;
  {
    std::lock_guard lock(guard);
    for (const Solved& s : solved)
      if (s.centre == centre && s.period == period) return s.charge;
  }
  const double charge = ChargeOnWire(centre, period);
  std::lock_guard lock(guard);
  solved.push_back({centre, period, charge});
  return charge;
}

}  // namespace

double LayerToPlaneCapacitance(RoundWire wire, double centreToPlane_mm, double permittivity) {
  const double radius = wire.bare_mm / 2.0;
  if (!(radius > 0) || !(centreToPlane_mm > radius) || !(wire.overall_mm >= wire.bare_mm))
    return std::numeric_limits<double>::infinity();  // copper on the plane: no estimate
  // A wire's potential in the row counts its neighbours; two wires of one layer never overlap.
  const double period = std::max(wire.overall_mm, wire.bare_mm) / radius;
  const double charge = CachedCharge(centreToPlane_mm / radius, period);
  return kEpsilon0 * permittivity * charge / (wire.overall_mm * 1e-3);
}

double LayerToLayerCapacitance(RoundWire lower, RoundWire upper, double insulation_mm,
                               double permittivity) {
  const auto half = [&](RoundWire wire) {
    return LayerToPlaneCapacitance(wire, wire.overall_mm / 2.0 + insulation_mm / 2.0, permittivity);
  };
  const double a = half(lower), b = half(upper);
  return a * b / (a + b);
}

}  // namespace kevris::design
