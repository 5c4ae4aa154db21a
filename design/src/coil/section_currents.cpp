// Section currents by impedance, and the leakage of a drive (section_currents.h). Sources:
//  [D] P. L. Dowell, "Effects of eddy currents in transformer windings", Proc. IEE 113 (8),
//      1966: the one-dimensional field across the build, each layer's ampere-turns rising
//      linearly through it; the energy (1/2) mu0 K / h_w * integral F^2 MLT dx.
//  [W] E. Roters, Electromagnetic Devices, 1941, ch. 4: the Rogowski factor K.
// Parallel windings sharing a load by their impedance, with the mutual EMF per turn held by an
// ideal core: the usual loop equations of coupled coils (R k i k + j omega (M i) k + N k e = V).
#include "coil/section_currents.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

#include "coil/linear_solve.h"

namespace kevris::design {
namespace {

using Complex = std::complex<double>;
constexpr double kMu0 = 4e-7 * std::numbers::pi;  // H/m

// The parts: section s's half A share is part 2s, its half B share 2s + 1; a secondary section
// is part 2s. Each part's turns in a layer, for the drive's tap.
void PartTurns(const Layer& layer, long long loadTurns, std::vector<double>& rise) {
  std::fill(rise.begin(), rise.end(), 0.0);
  const std::size_t a = 2 * layer.section;
  if (layer.winding == 'P') {
    rise[a] = static_cast<double>(layer.halfA);
    rise[a + 1] = static_cast<double>(layer.turns - layer.halfA);
  } else {
    rise[a] = static_cast<double>(std::clamp(loadTurns - layer.countBefore, 0LL, layer.turns));
  }
}

// Integral of g_p g_q MLT dx over the build, turns^2 mm^2: g constant across the insulation,
// linear through a layer (g g MLT a cubic there, which Simpson's rule integrates exactly).
std::vector<double> Couplings(const CoilLayers& coil, long long loadTurns, std::size_t parts,
                              std::vector<double>& turns) {
  std::vector<double> m(parts * parts, 0.0), g(parts, 0.0), rise(parts, 0.0), end(parts, 0.0);
  const double p0 = coil.bobbinPerimeter;
  double x = 0;
  for (const Layer& layer : coil.layers) {
    const double below = Mlt(p0, x + layer.below_mm / 2.0) * layer.below_mm;
    x = layer.bottom_mm;
    const double w = layer.overall_mm;
    const double m0 = Mlt(p0, x), mMid = Mlt(p0, x + w / 2.0), m1 = Mlt(p0, x + w);
    PartTurns(layer, loadTurns, rise);
    for (std::size_t p = 0; p < parts; ++p) {
      end[p] = g[p] + rise[p];
      turns[p] += rise[p];
    }
    for (std::size_t p = 0; p < parts; ++p) {
      if (end[p] == 0) continue;
      for (std::size_t q = 0; q < parts; ++q) {
        if (end[q] == 0) continue;
        const double gm = (g[p] + end[p]) * (g[q] + end[q]) / 4.0;
        m[p * parts + q] += g[p] * g[q] * below +
                            w / 6.0 * (g[p] * g[q] * m0 + 4.0 * gm * mMid + end[p] * end[q] * m1);
      }
    }
    g = end;
    x += w;
  }
  return m;
}

}  // namespace

SectionField::SectionField(const CoilLayers& coil, const std::vector<Section>& sections,
                           bool secondaryParallel, long long loadTurns, double rogowski,
                           double windingWidth_mm)
    : sections_(sections),
      parallel_(secondaryParallel),
      parts_(2 * sections.size()),
      turns_(parts_, 0.0) {
  mutual_ = Couplings(coil, loadTurns, parts_, turns_);
  // M in henries: mu0 K / h_w with the integral's mm^2 and h_w in mm.
  const double toHenry = kMu0 * rogowski * 1e-3 / windingWidth_mm;
  for (double& m : mutual_) m *= toHenry;
}

double SectionField::SecondaryResistance() const {
  double series = 0, conductance = 0;
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    if (sections_[s].winding != 'S' || turns_[2 * s] == 0) continue;
    const double share =
        sections_[s].resistance_ohm * turns_[2 * s] / static_cast<double>(sections_[s].turns);
    series += share;
    conductance += 1.0 / share;
  }
  return parallel_ ? 1.0 / conductance : series;
}

double SectionField::Leakage(double halfA, double halfB, double frequency_hz) const {
  const std::size_t parts = parts_;
  const auto mutual = [&](std::size_t p, std::size_t q) { return mutual_[p * parts + q]; };
  const auto primary = [&](std::size_t p) { return sections_[p / 2].winding == 'P'; };
  // The known currents (the primary's parts) and the groups whose currents are found: each
  // secondary section in parallel, or the sections in series as one.
  std::vector<Complex> current(parts, 0.0);
  std::vector<std::vector<std::size_t>> groups;
  double drivenTurns = 0, primaryTurns = 0;
  for (std::size_t s = 0; s < sections_.size(); ++s) {
    if (sections_[s].winding == 'P') {
      current[2 * s] = halfA;
      current[2 * s + 1] = halfB;
      drivenTurns += turns_[2 * s] * std::abs(halfA) + turns_[2 * s + 1] * std::abs(halfB);
      primaryTurns += turns_[2 * s] + turns_[2 * s + 1];
    } else if (turns_[2 * s] > 0) {
      if (parallel_ || groups.empty()) groups.emplace_back();
      groups.back().push_back(2 * s);
    }
  }
  const std::size_t n = groups.size();
  if (n == 0 || drivenTurns == 0) return 0;
  // For each group, the loop around its parts: R i + j omega (M i) + N e = 0 (shorted); and the
  // ampere-turns in balance.
  const double omega = 2.0 * std::numbers::pi * frequency_hz;
  const Complex j(0.0, 1.0);
  std::vector<Complex> a((n + 1) * (n + 1), 0.0), b(n + 1, 0.0);
  for (std::size_t g = 0; g < n; ++g) {
    for (std::size_t p : groups[g]) {
      const Section& section = sections_[p / 2];
      a[g * (n + 1) + g] += section.resistance_ohm * turns_[p] / static_cast<double>(section.turns);
      a[g * (n + 1) + n] += turns_[p];
      for (std::size_t h = 0; h < n; ++h)
        for (std::size_t q : groups[h]) a[g * (n + 1) + h] += j * omega * mutual(p, q);
      for (std::size_t q = 0; q < parts; ++q)
        if (primary(q)) b[g] -= j * omega * mutual(p, q) * current[q];
      a[n * (n + 1) + g] += turns_[p];
    }
  }
  for (std::size_t q = 0; q < parts; ++q)
    if (primary(q)) b[n] -= turns_[q] * current[q];
  const std::vector<Complex> x = SolveLinear(std::move(a), std::move(b));
  for (std::size_t g = 0; g < n; ++g)
    for (std::size_t p : groups[g]) current[p] = x[g];
  double energy = 0;
  for (std::size_t p = 0; p < parts; ++p)
    for (std::size_t q = 0; q < parts; ++q)
      energy += mutual(p, q) * (std::conj(current[p]) * current[q]).real();
  const double referred = primaryTurns / drivenTurns;
  return energy * referred * referred;
}

}  // namespace kevris::design
