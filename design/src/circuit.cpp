// The coil build and the equivalent circuit. Sources:
//  [M] C. Wm. T. McLyman, Transformer and Inductor Design Handbook, 4th ed., 2011:
//      ch. 3 (EI lamination geometry), ch. 4 (window utilisation, mean length of turn),
//      ch. 17 (winding capacitance).
//  [R] F. Langford-Smith, Radiotron Designer's Handbook, 4th ed., 1953, ch. 5 (output
//      transformer equivalent circuit, primary and leakage inductance, insertion loss).
#include "kevris/design/circuit.h"

#include <cmath>
#include <complex>
#include <algorithm>
#include <limits>
#include <numbers>
#include <stdexcept>

#include "kevris/design/inputs.h"
#include "kevris/design/wire.h"
#include "response.h"

namespace kevris::design {
namespace {

constexpr double kMu0 = 4e-7 * std::numbers::pi;  // H/m
constexpr double kEpsilon0 = 8.8541878128e-12;    // F/m
constexpr double kMm = 1e-3;
constexpr long long kMostTurns = 100'000'000;

struct SectionPlan {
  char winding;
  long long turns;
};

std::vector<SectionPlan> Plan(Arrangement arrangement, long long n1, long long n2) {
  // Halves: floor(N/2) inside, the rest outside; quarters floor(N/4), N - 2 floor(N/4),
  // floor(N/4).
  switch (arrangement) {
    case Arrangement::PS:
      return {{'P', n1}, {'S', n2}};
    case Arrangement::PSP:
      return {{'P', n1 / 2}, {'S', n2}, {'P', n1 - n1 / 2}};
    case Arrangement::PSPSP:
      return {{'P', n1 / 4},
              {'S', n2 / 2},
              {'P', n1 - 2 * (n1 / 4)},
              {'S', n2 - n2 / 2},
              {'P', n1 / 4}};
  }
  return {};
}

int Interfaces(Arrangement arrangement) {
  switch (arrangement) {
    case Arrangement::PS:
      return 1;
    case Arrangement::PSP:
      return 2;
    case Arrangement::PSPSP:
      return 4;
  }
  return 1;
}

long long WholeTurns(double turns, const char* which) {
  if (!(turns >= 0) || turns > static_cast<double>(kMostTurns))
    throw std::invalid_argument(std::string("no coil can be wound with that many ") + which +
                                " turns");
  return std::llround(turns);
}

double Parallel(double a, double b) { return a * b / (a + b); }

// Every figure a finite number, or no circuit: the reason names the first that is not.
void CheckFinite(const Circuit& c) {
  const std::pair<const char*, double> figures[] = {
      {"the coil's build", c.neededBuild_mm},    {"R1", c.r1_ohm},
      {"R2", c.r2_ohm},                          {"R2'", c.r2Reflected_ohm},
      {"R'L", c.loadReflected_ohm},              {"the copper loss", c.copperLoss_w},
      {"the insertion loss", c.insertionLoss_db}, {"L1", c.l1_h},
      {"the leakage inductance", c.leakage_h},   {"the capacitance", c.capacitance_f},
      {"the mean turn", c.meanTurnCoil_mm}};
  for (const auto& [name, value] : figures)
    if (!std::isfinite(value))
      throw std::invalid_argument(std::string(name) + " is beyond the range of numbers");
  for (const Section& s : c.sections)
    if (!std::isfinite(s.build_mm) || !std::isfinite(s.meanTurn_mm) ||
        !std::isfinite(s.resistance_ohm) || !std::isfinite(s.capacitance_f))
      throw std::invalid_argument("a section's figures are beyond the range of numbers");
}

}  // namespace

std::string ArrangementName(Arrangement arrangement) {
  switch (arrangement) {
    case Arrangement::PS:
      return "P-S";
    case Arrangement::PSP:
      return "P-S-P";
    case Arrangement::PSPSP:
      return "P-S-P-S-P";
  }
  return "";
}

std::optional<Arrangement> ArrangementNamed(std::string_view name) {
  for (Arrangement a : {Arrangement::PS, Arrangement::PSP, Arrangement::PSPSP})
    if (name == ArrangementName(a)) return a;
  return std::nullopt;
}

Circuit EvaluateCircuit(const CircuitInputs& in, const WindingData& w) {
  if (!in.core) throw std::invalid_argument("no core chosen");
  if (const std::string problem = OutOfRange(in); !problem.empty())
    throw std::invalid_argument(problem);
  const double T = in.core->tongue_mm, h = in.core->stack_mm;
  if (!(T > 0) || !(h > 0) || !std::isfinite(T) || !std::isfinite(h))
    throw std::invalid_argument("the core needs a positive tongue and stack");
  if (w.parallel < 1) throw std::invalid_argument("the parallel windings must be a whole number");

  Circuit c;
  c.tongue_mm = T;
  c.stack_mm = h;
  c.magneticPath_m = 6.0 * T * kMm;  // [M] ch. 3: centreline of scrapless EI
  c.ironArea_m2 = T * h * w.steelFill * kMm * kMm;
  c.windingWidth_mm = 1.5 * T - 2.0 * in.cheek_mm;  // window height less both cheeks
  c.availableBuild_mm = T / 2.0 - in.bobbinWall_mm - in.clearance_mm;
  if (!(c.windingWidth_mm > 0))
    throw std::invalid_argument("the bobbin's cheeks leave no winding width on this core");
  if (!(c.availableBuild_mm > 0))
    throw std::invalid_argument(
        "the bobbin wall and the clearance leave no room for a winding on this core");
  c.primaryTurns = WholeTurns(w.primaryTurns, "primary");
  c.secondaryTurns = WholeTurns(w.secondaryTurns, "secondary");
  if (c.primaryTurns == 0 || c.secondaryTurns == 0)
    throw std::invalid_argument("a winding has no turns");
  c.ratio = static_cast<double>(c.primaryTurns) / static_cast<double>(c.secondaryTurns);
  c.interfaces = Interfaces(in.arrangement);

  // [M] ch. 4: mean length of a turn at height x above a rectangular bobbin of perimeter P0.
  const double bobbinPerimeter =
      2.0 * (T + 2.0 * in.bobbinWall_mm) + 2.0 * (h + 2.0 * in.bobbinWall_mm);
  const double rho = CopperResistivity(in.temperature_c);
  const double primaryArea = w.primaryStrands * CopperArea(w.primaryBare_mm);
  const double secondaryArea = w.parallel * w.secondaryStrands * CopperArea(w.secondaryBare_mm);

  double x = 0, sumBuilds = 0, inversePrimaryC = 0;
  bool anyPrimaryC = false;
  const std::vector<SectionPlan> plan = Plan(in.arrangement, c.primaryTurns, c.secondaryTurns);
  for (std::size_t i = 0; i < plan.size(); ++i) {
    Section s;
    s.winding = plan[i].winding;
    s.turns = plan[i].turns;
    const bool primary = s.winding == 'P';
    const double overall = primary ? w.primaryOverall_mm : w.secondaryOverall_mm;
    const double bare = primary ? w.primaryBare_mm : w.secondaryBare_mm;
    // Strands and parallel windings lie side by side across the winding width.
    const int across = primary ? w.primaryStrands : w.parallel * w.secondaryStrands;
    // Capped where a layer could hold more than any coil has turns, so the count stays a
    // whole number a long long holds.
    const double perLayer = std::floor(c.windingWidth_mm / (across * overall));
    if (!(perLayer >= 1)) {
      throw std::invalid_argument(std::string(primary ? "the primary's" : "the secondary's") +
                                  " wire, " + std::to_string(across) +
                                  " side by side, is wider than the winding width");
    }
    s.turnsPerLayer = static_cast<long long>(std::min(perLayer, static_cast<double>(kMostTurns)));
    if (s.turns == 0) {
      s.layers = 0;
    } else {
      s.layers = (s.turns + s.turnsPerLayer - 1) / s.turnsPerLayer;
      s.build_mm = static_cast<double>(s.layers) * overall +
                   static_cast<double>(s.layers - 1) * in.interlayer_mm;
    }
    if (i > 0) x += in.betweenWindings_mm;
    s.inner_mm = x;
    s.outer_mm = x + s.build_mm;
    x = s.outer_mm;
    sumBuilds += s.build_mm;
    s.meanTurn_mm = bobbinPerimeter + std::numbers::pi * (s.inner_mm + s.outer_mm);
    s.resistance_ohm = rho * static_cast<double>(s.turns) * s.meanTurn_mm * kMm /
                       (primary ? primaryArea : secondaryArea);
    (primary ? c.r1_ohm : c.r2_ohm) += s.resistance_ohm;
    if (primary && s.layers >= 2) {
      // [M] ch. 17: a layer winding of L layers, C = (4/3) C_layer (L - 1) / L^2, with the
      // layers as plates MLT x b apart by the insulation and both enamel films.
      const double gap_m = (in.interlayer_mm + overall - bare) * kMm;
      const double layerC =
          kEpsilon0 * in.permittivity * s.meanTurn_mm * kMm * c.windingWidth_mm * kMm / gap_m;
      const double L = static_cast<double>(s.layers);
      s.capacitance_f = 4.0 / 3.0 * layerC * (L - 1.0) / (L * L);
      inversePrimaryC += 1.0 / s.capacitance_f;  // sections in series
      anyPrimaryC = true;
    }
    c.sections.push_back(s);
  }
  c.neededBuild_mm = x + in.wrap_mm;
  c.fits = c.neededBuild_mm <= c.availableBuild_mm;
  c.capacitance_f = anyPrimaryC ? 1.0 / inversePrimaryC : 0.0;

  c.r2Reflected_ohm = c.ratio * c.ratio * c.r2_ohm;
  c.loadReflected_ohm = c.ratio * c.ratio * w.load_ohm;
  c.copperLoss_w = w.primaryCurrent_a * w.primaryCurrent_a * c.r1_ohm +
                   w.secondaryCurrent_a * w.secondaryCurrent_a * c.r2_ohm;
  // [R] ch. 5: loss against an ideal transformer between the same source and load.
  c.sourceResistance_ohm = in.plateResistance_ohm.value_or(0.0);
  const double rp = c.sourceResistance_ohm;
  c.insertionLoss_db = 20.0 * std::log10((rp + c.r1_ohm + c.r2Reflected_ohm + c.loadReflected_ohm) /
                                         (rp + c.loadReflected_ohm));

  // [R] ch. 5: L1 = mu0 N1^2 Ae / (le / mu_r).
  const double n1 = static_cast<double>(c.primaryTurns);
  c.l1_h = kMu0 * n1 * n1 * c.ironArea_m2 / (c.magneticPath_m / in.muR);
  // [R] ch. 5 (after Partridge): L_leak = mu0 N1^2 MLT (k c + sum a / 3) / (b k^2).
  c.meanTurnCoil_mm = bobbinPerimeter + std::numbers::pi * x;
  const double k = c.interfaces;
  c.leakage_h = kMu0 * n1 * n1 * c.meanTurnCoil_mm * kMm *
                (k * in.betweenWindings_mm * kMm + sumBuilds * kMm / 3.0) /
                (c.windingWidth_mm * kMm * k * k);

  CheckFinite(c);

  if (in.plateResistance_ohm) {
    const double series = rp + c.r1_ohm + c.r2Reflected_ohm + c.loadReflected_ohm;
    c.midbandGain = c.loadReflected_ohm / series;
    c.fLowEstimate_hz = Parallel(rp + c.r1_ohm, c.r2Reflected_ohm + c.loadReflected_ohm) /
                        (2.0 * std::numbers::pi * c.l1_h);
    c.fHighEstimate_hz = series / (2.0 * std::numbers::pi * c.leakage_h);
    FindBandEdges(c);
    constexpr int kPointsPerDecade = 50;
    for (int i = 0; i <= 6 * kPointsPerDecade; ++i) {
      const double f = std::pow(10.0, static_cast<double>(i) / kPointsPerDecade);
      c.response.push_back({f, 20.0 * std::log10(RelativeGain(c, f))});
    }
    for (const ResponsePoint& point : c.response)
      if (!std::isfinite(point.gain_db))
        throw std::invalid_argument("the response is beyond the range of numbers");
  }
  return c;
}

}  // namespace kevris::design
