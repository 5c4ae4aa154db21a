// The search's rounds (search_space.h): the first walks the catalogue with the builder's
// material, each next one the neighbours of the designs new on the front.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "coil/winding_plan.h"
#include "kevris/design/wire.h"
#include "search/front.h"
#include "search/search_space.h"

namespace kevris::design {
namespace {

constexpr int kMostRounds = 4;                         // the first and three of neighbours
constexpr double kSeedsPerMost = 1;                    // the front grown from: as many as are shown
constexpr double kStackStep_mm = 5;                    // stacks per tongue in 5 mm steps
constexpr double kLeastStack = 0.8, kMostStack = 2.0;  // times the tongue
constexpr int kStacksEachWay = 2;                      // a seed's nearest stacks below and above
// Single-ended: gaps above the best trade L1 for a flux further from the knee (less distortion);
// below it L1 and distortion are both worse.
constexpr double kGapFactors[] = {1.0, 1.5, 2.5, 4.0};
constexpr double kTurnSteps[] = {0.97, 0.98, 0.99, 1.01, 1.02, 1.03};

// Every section at share 1, where that differs from the default shares; else none.
std::optional<std::vector<PlanSection>> EqualShares(const std::vector<PlanSection>& plan) {
  std::vector<PlanSection> equal = plan;
  for (PlanSection& section : equal) section.share = 1;
  bool differs = false;
  const std::vector<int> shares = SectionShares(plan);
  for (char winding : {'P', 'S'}) {
    std::vector<int> of;
    for (std::size_t i = 0; i < plan.size(); ++i)
      if (plan[i].winding == winding) of.push_back(shares[i]);
    differs =
        differs || std::adjacent_find(of.begin(), of.end(), std::not_equal_to<>()) != of.end();
  }
  if (!differs) return std::nullopt;
  return equal;
}

// The IEC size a step thinner (-1) or thicker (+1) than `nominal_mm`.
std::optional<double> IecStep(double nominal_mm, int step) {
  const auto sizes = IecWireSizes();
  for (std::size_t i = 0; i < sizes.size(); ++i)
    if (sizes[i].nominal_mm == nominal_mm) {
      const long long j = static_cast<long long>(i) + step;
      if (j < 0 || j >= static_cast<long long>(sizes.size())) return std::nullopt;
      return sizes[static_cast<std::size_t>(j)].nominal_mm;
    }
  return std::nullopt;
}

}  // namespace

std::string Walk::Key() const {
  char text[512];
  std::snprintf(text, sizeof text, "%s|%.17g|%.17g|%s|%s|%d|%.17g|%d|%.17g|%d|%.17g|%lld",
                core.lamination.c_str(), core.tongue_mm, core.stack_mm, material.c_str(),
                PlanText(plan.sections).c_str(), plan.parallel ? 1 : 0, primary.nominal_mm,
                primary.strands, secondary.nominal_mm, secondary.strands, gapFactor, onlyTurns);
  return text;
}

// The catalogue's stacks on the core's tongue, and every 5 mm from 0.8 to 2 times the tongue.
std::vector<double> SearchSpace::Stacks(const CoreChoice& core) const {
  std::vector<double> stacks;
  for (const CoreChoice& c : Cores())
    if (c.lamination == core.lamination && c.tongue_mm == core.tongue_mm)
      stacks.push_back(c.stack_mm);
  for (double s = kStackStep_mm * std::ceil(kLeastStack * core.tongue_mm / kStackStep_mm);
       s <= kMostStack * core.tongue_mm + 1e-9; s += kStackStep_mm)
    stacks.push_back(s);
  std::sort(stacks.begin(), stacks.end());
  stacks.erase(std::unique(stacks.begin(), stacks.end()), stacks.end());
  return stacks;
}

std::vector<Walk> SearchSpace::Neighbours(const DesignChoices& seed) const {
  std::vector<Walk> walks;
  const CoreChoice core = *seed.core;
  const bool ownMaterial = seed.materialKind != DesignChoices::MaterialKind::Library ||
                           seed.materialName == fixed_.materialName;
  const std::string material = ownMaterial ? std::string() : seed.materialName;
  SearchPlan plan{
      seed.plan, seed.secondaryParallel,
      static_cast<int>(std::count_if(seed.plan.begin(), seed.plan.end(),
                                     [](const PlanSection& s) { return s.winding == 'S'; }))};
  const auto pick = [&](double nominal, long long strands) {
    return WirePick{nominal, static_cast<int>(strands), OverallDiameter(nominal, fixed_.grade)};
  };
  const WirePick primary = pick(*seed.primaryWire_mm, *seed.primaryStrands);
  const WirePick secondary = pick(*seed.secondaryWire_mm, *seed.secondaryStrands);
  const auto add = [&](const CoreChoice& c, const std::string& m, const SearchPlan& p,
                       const WirePick& w1, const WirePick& w2, double gap) {
    if (std::optional<Walk> walk = MakeWalk(c, m, p, w1, w2, gap)) walks.push_back(*walk);
  };
  for (double factor : kGapFactors)
    if (factor == 1.0 || fixed_.singleEnded) add(core, material, plan, primary, secondary, factor);
  for (const std::string& other : materials_) add(core, other, plan, primary, secondary, 1);
  // Turns a step or three either way: distortion falls steeply with the turns (about 8 % for
  // each 1 % on the knee of non-oriented steel) while mass and loss rise with them, so the
  // front between the walk's 5, 10 and 20 % is filled in where it is.
  const bool ownGap = !seed.gap_mm || fixed_.gap_mm;
  for (double step : kTurnSteps) {
    const long long turns = std::llround(static_cast<double>(*seed.primaryTurns) * step);
    if (!ownGap || turns == *seed.primaryTurns) continue;
    if (std::optional<Walk> walk = MakeWalk(core, material, plan, primary, secondary, 1)) {
      walk->onlyTurns = turns;
      walks.push_back(std::move(*walk));
    }
  }
  if (!fixed_.core) {
    const std::vector<double> stacks = Stacks(core);
    const auto at = std::lower_bound(stacks.begin(), stacks.end(), core.stack_mm);
    const long long here = at - stacks.begin();
    for (long long k = here - kStacksEachWay; k <= here + kStacksEachWay; ++k) {
      if (k < 0 || k >= static_cast<long long>(stacks.size())) continue;
      CoreChoice other = core;
      other.stack_mm = stacks[static_cast<std::size_t>(k)];
      add(other, material, plan, primary, secondary, 1);
    }
  }
  SearchPlan shared = plan;
  const bool given = std::any_of(plan.sections.begin(), plan.sections.end(),
                                 [](const PlanSection& s) { return s.share != 0; });
  if (given) {
    for (PlanSection& section : shared.sections) section.share = 0;
    add(core, material, shared, primary, secondary, 1);
  } else if (std::optional<std::vector<PlanSection>> equal = EqualShares(plan.sections)) {
    shared.sections = *equal;
    add(core, material, shared, primary, secondary, 1);
  }
  // A wire a size either way, never beyond the current density nor past twice its diameter.
  const auto inRange = [&](const WirePick& w, double current) {
    const double density = current / (w.strands * CopperArea(w.nominal_mm));
    return density <= limits.currentDensity_a_mm2 &&
           density >= limits.currentDensity_a_mm2 / 4.0 / 1.2;
  };
  for (int step : {-1, 1}) {
    if (const std::optional<double> p = IecStep(primary.nominal_mm, step)) {
      const WirePick w = pick(*p, primary.strands);
      if (inRange(w, primaryCurrent_a_)) add(core, material, plan, w, secondary, 1);
    }
    if (const std::optional<double> s = IecStep(secondary.nominal_mm, step)) {
      const WirePick w = pick(*s, secondary.strands);
      if (inRange(w, SecondaryWireCurrent(plan))) add(core, material, plan, primary, w, 1);
    }
  }
  return walks;
}

std::vector<Walk> SearchSpace::RoundWalks(const SearchState& state) const {
  if (state.seeds.empty()) return Walks();
  // A walk of the first round: the builder's material, a catalogue core, a plan of default
  // shares with one of its wires, the best gap, every turns (told apart without listing them).
  const std::vector<CoreChoice> cores = Cores();
  const std::vector<SearchPlan> plans = Plans();
  std::vector<std::vector<std::pair<WirePick, WirePick>>> wires;
  for (const SearchPlan& plan : plans) wires.push_back(Wires(plan));
  const auto same = [](const WirePick& a, const WirePick& b) {
    return a.nominal_mm == b.nominal_mm && a.strands == b.strands;
  };
  const auto first = [&](const Walk& walk) {
    if (!walk.material.empty() || walk.gapFactor != 1 || walk.onlyTurns != 0) return false;
    if (std::find(cores.begin(), cores.end(), walk.core) == cores.end()) return false;
    for (std::size_t k = 0; k < plans.size(); ++k) {
      if (plans[k].sections != walk.plan.sections || plans[k].parallel != walk.plan.parallel)
        continue;
      for (const auto& [primary, secondary] : wires[k])
        if (same(primary, walk.primary) && same(secondary, walk.secondary)) return true;
    }
    return false;
  };
  std::set<std::string> walked;
  for (std::size_t round = 0; round + 1 < state.seeds.size(); ++round)
    for (const DesignChoices& seed : state.seeds[round])
      for (const Walk& walk : Neighbours(seed)) walked.insert(walk.Key());
  std::vector<Walk> walks;
  for (const DesignChoices& seed : state.seeds.back())
    for (Walk& walk : Neighbours(seed))
      if (!first(walk) && walked.insert(walk.Key()).second) walks.push_back(std::move(walk));
  return walks;
}

void SearchSpace::Absorb(SearchState& state, const std::vector<Walk>& walks,
                         std::vector<WalkOutcome> outcomes, bool cancelled) const {
  if (state.seeds.empty() && walks.empty()) state.nothingWalked = true;
  for (WalkOutcome& out : outcomes) {
    state.evaluated += out.evaluated;
    state.skipped += out.skipped;
    AddMisses(state.misses, out.misses);
    for (FoundDesign& design : out.found) state.pool.push_back(std::move(design));
  }
  state.pool = NonDominated(std::move(state.pool));
  state.cancelled = state.cancelled || cancelled;
  if (state.cancelled || static_cast<int>(state.seeds.size()) + 1 >= kMostRounds) {
    state.done = true;
    return;
  }
  const std::size_t most = static_cast<std::size_t>(
      std::min(kSeedsPerMost * std::clamp(limits.most, 4.0, 100.0), 100.0));
  std::vector<DesignChoices> seeds;
  for (const FoundDesign& design : Front(state.pool, most)) {
    bool seen = false;
    for (const std::vector<DesignChoices>& round : state.seeds)
      seen = seen || std::find(round.begin(), round.end(), design.inputs) != round.end();
    if (!seen) seeds.push_back(design.inputs);
  }
  if (seeds.empty())
    state.done = true;
  else
    state.seeds.push_back(std::move(seeds));
}

SearchResult SearchSpace::Finish(SearchState state) const {
  SearchResult result;
  result.cancelled = state.cancelled;
  result.evaluated = state.evaluated;
  result.skipped = state.skipped;
  // The sheet's own figures for each design on the front, as kevris-cli sheet gives them.
  const std::size_t most = static_cast<std::size_t>(std::clamp(limits.most, 4.0, 100.0));
  result.front = Front(std::move(state.pool), most);
  for (FoundDesign& design : result.front) Confirm(design);
  if (result.front.empty()) {
    result.misses = Misses(std::move(state.misses));
    if (state.nothingWalked) result.nothingTried = WhyNoWalk();
    result.reason = EnglishText(MissesMessage(result, kDecimalPoint));
  }
  return result;
}

}  // namespace kevris::design
