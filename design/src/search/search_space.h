// What the design search walks through: each core, plan and pair of wires (a walk), the fewest
// turns on that core, and the circuit's inputs for a number of turns.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "kevris/design/search.h"
#include "kevris/design/sheet.h"

namespace kevris::design {

constexpr double kTurnStep = 1.01;  // the primary's turns go up 1 % a step
// A single-ended gap: the smallest that keeps the core out of saturation, a hair above it so
// that the limit is not met exactly. A larger gap only lowers L1.
constexpr double kGapMargin = 1.0 + 1e-9;
constexpr double kDefaultBandTop_hz = 20000;  // the wanted band without the builder's own
constexpr double kDefaultBandDb = 1;
constexpr int kMostSearchSections = 9;
constexpr int kMostStrands = 4;

struct SearchPlan {
  std::vector<PlanSection> sections;
  bool parallel = false;  // the secondary's sections in parallel
  int secondarySections = 0;
};

struct WirePick {
  double nominal_mm = 0;
  int strands = 1;
  double overall_mm = 0;
};

struct Walk {
  CoreChoice core;
  std::string material;  // a library grade searched; empty: the builder's own
  SearchPlan plan;       // equal shares: every section's share 1
  WirePick primary, secondary;
  double gapFactor = 1;        // single-ended: the gap as a multiple of the core's best
  long long onlyTurns = 0;     // these turns alone (0: the walk up the turns)
  double bMax_t = 0;           // the flux limit on this material
  long long fewestTurns = 0;   // full power at the lowest frequency within B_max
  double windingArea_mm2 = 0;  // winding width x the build the window leaves
  std::string Key() const;     // the same for walks that search the same designs
};

// What the search chose for a design; the rest of its inputs are the request's.
struct SearchChoice {
  CoreChoice core;
  std::string material;
  std::vector<PlanSection> plan;
  bool parallel = false;
  std::pair<long long, long long> turns;
  std::pair<double, long long> primary, secondary;  // nominal mm, strands
  std::optional<double> gap_mm, bMax_t;
};

// A search's rounds: the first walks today's catalogue with the builder's material; each next
// one walks the neighbours of the designs new on the front (other grades, stacks, shares, a
// wire a size either way, wider gaps), until the front keeps no new design.
struct SearchState {
  std::vector<std::vector<DesignChoices>>
      seeds;                      // the designs each round after the first grew from
  std::vector<FoundDesign> pool;  // every design found that no other beats, in the order found
  std::map<LimitMiss::Limit, LimitMiss> misses;
  long long evaluated = 0, skipped = 0;
  bool nothingWalked = false, cancelled = false, done = false;
};

// What one walk found (each design with its circuit) and the limits that stopped it.
struct WalkOutcome {
  std::vector<FoundDesign> found;
  std::map<LimitMiss::Limit, LimitMiss> misses;  // each limit's count and nearest miss
  long long evaluated = 0, skipped = 0;
};

class SearchSpace {
 public:
  explicit SearchSpace(const SearchRequest& request);

  std::vector<Walk> Walks() const;  // the first round's
  // The walks of the state's next round: the first round's, or the neighbours of the last
  // seeds that no earlier round walked.
  std::vector<Walk> RoundWalks(const SearchState& state) const;
  // A round's outcomes taken into the state: its designs into the pool, its misses and counts,
  // and the next round's seeds (or done).
  void Absorb(SearchState& state, const std::vector<Walk>& walks, std::vector<WalkOutcome> outcomes,
              bool cancelled) const;
  SearchResult Finish(SearchState state) const;
  // The walks beside a design on the front: each other grade, the nearest stacks either way,
  // the other shares, a wire a size either way, wider gaps, and its turns 1-3 % either way.
  std::vector<Walk> Neighbours(const DesignChoices& seed) const;
  // Where Walks() is empty: what emptied the space (no wire within the current density, no room
  // to wind, too many turns).
  Message WhyNoWalk() const;
  long long SecondaryTurns(long long primaryTurns) const;
  // The squares of the wires' overall diameters over all turns: no build takes less area.
  double CopperSquares(const Walk& walk, long long primaryTurns) const;
  DesignChoices InputsFor(const Walk& walk, long long primaryTurns) const;
  // A design's inputs from what the search chose for it (the inverse of the choices a found
  // design's inputs hold beside the request's).
  DesignChoices InputsOf(const SearchChoice& chosen) const;
  WindingData DataFor(const DesignChoices& inputs) const;
  // Mass and current densities from the design's circuit.
  void Weigh(FoundDesign& design) const;
  // The design's circuit as the sheet makes it from its inputs.
  void Confirm(FoundDesign& design) const;

  // Each walk of `share` walked, the others' outcomes left empty; and the outcomes made into
  // the front, the misses and the counts.
  std::vector<WalkOutcome> Run(const std::vector<Walk>& walks, const SearchControl& control) const;

  SearchLimits limits;
  DesignChoices::Band band;
  // The best gap of each core and turns, the same for every plan and wire on them.
  mutable MagneticsMemo memo;

 private:
  std::vector<CoreChoice> Cores() const;
  std::vector<SearchPlan> Plans() const;
  std::vector<std::pair<WirePick, WirePick>> Wires(const SearchPlan& plan) const;
  long long FewestTurns(const CoreChoice& core, double bMax_t) const;
  double BMaxOn(const std::string& material) const;
  std::optional<Walk> MakeWalk(const CoreChoice& core, const std::string& material,
                               const SearchPlan& plan, const WirePick& primary,
                               const WirePick& secondary, double gapFactor) const;
  std::vector<double> Stacks(const CoreChoice& core) const;
  double SecondaryWireCurrent(const SearchPlan& plan) const;

  FieldTexts fields_;
  DesignChoices fixed_;
  DesignSheet base_;  // the form's results on the first core: currents, ratio, default wires
  double ratio_ = 1, primaryCurrent_a_ = 0, secondaryCurrent_a_ = 0;
  double steelFill_ = 1, lowest_hz_ = 0;
  std::optional<double> formB_t_;       // the form's flux density, where it is one
  std::vector<std::string> materials_;  // the grades searched; {""}: the builder's alone
};

}  // namespace kevris::design
