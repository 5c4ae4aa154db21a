// The design search (search.h): a walk up the primary's turns on each core, plan and wire,
// bounded below by saturation and above by the window, with the circuit of the sheet as judge.
#include "kevris/design/search.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <numbers>
#include <stdexcept>

#include "kevris/design/core.h"
#include "kevris/design/sheet.h"
#include "kevris/design/wire.h"
#include "search_space.h"
#ifdef KEVRIS_PARALLEL_SEARCH
#include <oneapi/tbb/parallel_for.h>
#endif

namespace kevris::design {

double FoundDesign::BandWidth() const {
  return circuit.fHigh1dB_hz && circuit.fLow1dB_hz ? *circuit.fHigh1dB_hz / *circuit.fLow1dB_hz
                                                   : 0.0;
}

CircuitInputs::Band WantedBand(const SearchRequest& request) {
  if (request.fixed.band) return *request.fixed.band;
  return {TextToNumber(request.fields[Field::Edit2], request.fields.format), kDefaultBandTop_hz,
          kDefaultBandDb};
}

namespace {

// Why the designs of one walk stopped, and by how much the nearest missed.
struct Miss {
  double relative = std::numeric_limits<double>::infinity();  // excess over the limit, / limit
  std::string text;
};

struct WalkOutcome {
  std::vector<FoundDesign> found;
  std::map<std::string, int> stoppedBy;  // limit -> walks it stopped
  std::map<std::string, Miss> nearest;   // limit -> the nearest miss
  long long evaluated = 0, skipped = 0;
};

void Note(WalkOutcome& out, const std::string& limit, double relative, std::string text) {
  ++out.stoppedBy[limit];
  Miss& miss = out.nearest[limit];
  if (relative < miss.relative) miss = {relative, std::move(text)};
}

std::string Describe(const Walk& walk, long long turns) {
  char text[256];
  std::snprintf(text, sizeof text, "%s, stack %.1f mm, plan %s%s, %lld turns",
                walk.core.lamination.empty() ? "the custom core" : walk.core.lamination.c_str(),
                walk.core.stack_mm, PlanText(walk.plan.sections).c_str(),
                walk.plan.parallel ? " (secondaries in parallel)" : "", turns);
  return text;
}

class Walker {
 public:
  Walker(const SearchSpace& space, const Walk& walk, WalkOutcome& out)
      : space_(space), walk_(walk), out_(out) {}

  void Run(const std::atomic<bool>* cancel) {
    long long turns = walk_.fewestTurns;
    long long lastLow = 0;  // the most turns seen short of the band's low end
    for (int steps = 0; steps < kMostSteps; ++steps) {
      if (cancel && cancel->load()) return;
      if (!Bounded(turns)) return;
      const Verdict verdict = Evaluate(turns);
      if (verdict == Verdict::Met) {
        const long long lightest = Bisect(lastLow, turns);
        for (double more : kWiderTurns) {
          const long long wider = std::llround(std::ceil(static_cast<double>(lightest) * more));
          if (!Bounded(wider) || Evaluate(wider) != Verdict::Met) break;
        }
        return;
      }
      if (verdict == Verdict::Stop) return;
      if (verdict == Verdict::LowEnd) lastLow = turns;
      turns = NextTurns(turns, verdict);
    }
  }

 private:
  enum class Verdict { Met, LowEnd, Step, Stop };
  static constexpr int kMostSteps = 400;  // 1.01^400: 53 times the fewest turns
  // A jump is at most this: a single-ended gap shrinks as turns grow, so L1 ~ N^2 overshoots.
  static constexpr double kLargestJump = 1.25;
  static constexpr double kWiderTurns[] = {1.05, 1.10, 1.20};

  // More turns, in 1 % steps; short of the low end, as many steps as L1 ~ N^2 says are needed.
  long long NextTurns(long long turns, Verdict verdict) const {
    double factor = kTurnStep;
    if (verdict == Verdict::LowEnd && lowRatio_ > 1)
      factor = std::clamp(std::sqrt(lowRatio_) / kTurnStep, kTurnStep, kLargestJump);
    return std::max(turns + 1, std::llround(std::ceil(static_cast<double>(turns) * factor)));
  }

  // The smallest turns between a count short of the low end and one that meets everything.
  long long Bisect(long long low, long long high) {
    while (low > 0 && high - low > 1) {
      const long long middle = low + (high - low) / 2;
      if (Evaluate(middle) == Verdict::Met)
        high = middle;
      else
        low = middle;
    }
    return high;
  }

  // The wire's cross-section alone must go into the winding area; beyond it no build fits.
  bool Bounded(long long turns) {
    const double needed = space_.CopperSquares(walk_, turns);
    if (needed <= walk_.windingArea_mm2) return true;
    ++out_.skipped;
    Note(out_, "the build", needed / walk_.windingArea_mm2 - 1,
         "the wire alone takes " + Percent(needed / walk_.windingArea_mm2) +
             " of the winding area on " + Describe(walk_, turns));
    return false;
  }

  Verdict Evaluate(long long turns) {
    CircuitInputs inputs = space_.InputsFor(walk_, turns);
    // A single-ended core takes the smallest gap that keeps it out of saturation, found from
    // its magnetics before the circuit is built around it.
    if (inputs.singleEnded) {
      const std::optional<Circuit> core = Circuit_(inputs, CircuitDetail::Magnetics);
      if (!core) return Verdict::Stop;
      if (core->magnetics.saturates && core->magnetics.gapMin_mm &&
          *core->magnetics.gapMin_mm > inputs.gap_mm)
        inputs.gap_mm = *core->magnetics.gapMin_mm * kGapMargin;
      else if (core->magnetics.saturates)
        return Verdict::Step;
    }
    std::optional<Circuit> circuit = Circuit_(inputs, CircuitDetail::Limits);
    if (!circuit) return Verdict::Stop;
    const Circuit& c = *circuit;
    const Magnetics& m = c.magnetics;
    if (m.saturates || m.dcSaturates) return Verdict::Step;
    if (!c.fits) {
      Note(out_, "the build", c.neededBuild_mm / c.availableBuild_mm - 1,
           "the build exceeds the window by " + Fixed(c.neededBuild_mm - c.availableBuild_mm, 2) +
               " mm on " + Describe(walk_, turns));
      return Verdict::Stop;
    }
    const double limit = space_.limits.temperatureRise_c;
    if (m.temperatureRise_c && *m.temperatureRise_c > limit) {
      Note(out_, "the temperature rise", *m.temperatureRise_c / limit - 1,
           "the coil rises " + Fixed(*m.temperatureRise_c - limit, 1) + " degC over the limit on " +
               Describe(walk_, turns));
      return ++hotSteps_ > kMostHotSteps ? Verdict::Stop : Verdict::Step;
    }
    if (!c.bandMet || !*c.bandMet) {
      const CircuitInputs::Band& band = space_.band;
      const double worst = c.bandWorst_db ? std::abs(*c.bandWorst_db) - band.db : band.db;
      Note(out_, "the band", worst / band.db,
           "the band is missed by " + Fixed(worst, 2) + " dB on " + Describe(walk_, turns));
      // No -1 dB point on a side: the sweep's end there is inside the band.
      const bool highEnd =
          (c.fHigh1dB_hz && *c.fHigh1dB_hz < band.to_hz) || (c.peak_db && *c.peak_db > band.db);
      const bool lowEnd = c.fLow1dB_hz && *c.fLow1dB_hz > band.from_hz;
      if (highEnd || !lowEnd) return Verdict::Stop;  // more turns only lower the high end
      lowRatio_ = *c.fLow1dB_hz / band.from_hz;
      return Verdict::LowEnd;
    }
    FoundDesign found;
    found.inputs = std::move(inputs);
    found.circuit = std::move(*circuit);
    space_.Weigh(found);
    out_.found.push_back(std::move(found));
    return Verdict::Met;
  }

  std::optional<Circuit> Circuit_(const CircuitInputs& inputs, CircuitDetail detail) {
    if (detail == CircuitDetail::Limits) ++out_.evaluated;
    try {
      return EvaluateCircuit(inputs, space_.DataFor(inputs), detail);
    } catch (const std::invalid_argument& reason) {
      Note(out_, "the coil", 1, std::string(reason.what()) + " on " + Describe(walk_, 0));
      return std::nullopt;
    }
  }

  static std::string Fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
  }
  static std::string Percent(double fraction) { return Fixed(100 * fraction, 0) + " %"; }

  static constexpr int kMostHotSteps = 20;
  const SearchSpace& space_;
  const Walk& walk_;
  WalkOutcome& out_;
  double lowRatio_ = 0;
  int hotSteps_ = 0;
};

// The Pareto front of mass against band width: lightest first, each wider than all lighter;
// more than kMostFrontDesigns are thinned evenly, keeping the lightest and the widest.
std::vector<FoundDesign> Front(std::vector<FoundDesign> found) {
  std::stable_sort(found.begin(), found.end(), [](const FoundDesign& a, const FoundDesign& b) {
    return a.mass_kg != b.mass_kg ? a.mass_kg < b.mass_kg : a.BandWidth() > b.BandWidth();
  });
  std::vector<FoundDesign> front;
  for (FoundDesign& design : found)
    if (front.empty() || design.BandWidth() > front.back().BandWidth())
      front.push_back(std::move(design));
  if (front.size() <= kMostFrontDesigns) return front;
  std::vector<FoundDesign> thinned;
  for (std::size_t i = 0; i < kMostFrontDesigns; ++i)
    thinned.push_back(std::move(front[i * (front.size() - 1) / (kMostFrontDesigns - 1)]));
  return thinned;
}

std::string NothingFits(const std::vector<WalkOutcome>& outcomes) {
  std::map<std::string, int> stopped;
  std::map<std::string, Miss> nearest;
  for (const WalkOutcome& out : outcomes) {
    for (const auto& [limit, count] : out.stoppedBy) stopped[limit] += count;
    for (const auto& [limit, miss] : out.nearest)
      if (miss.relative < nearest[limit].relative) nearest[limit] = miss;
  }
  if (stopped.empty()) return "no design was tried: no core, plan and wire to search";
  std::vector<std::pair<std::string, int>> order(stopped.begin(), stopped.end());
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.second > b.second; });
  std::string reason = "no design meets every limit";
  for (const auto& [limit, count] : order)
    reason += "; " + limit + " stopped " + std::to_string(count) +
              " (nearest: " + nearest[limit].text + ")";
  return reason;
}

}  // namespace

SearchResult SearchDesigns(const SearchRequest& request, const SearchControl& control) {
  const SearchSpace space(request);
  const std::vector<Walk> walks = space.Walks();
  std::vector<WalkOutcome> outcomes(walks.size());
  std::atomic<std::size_t> done{0};
  const auto walk = [&](std::size_t i) {
    if (control.cancel && control.cancel->load()) return;
    Walker(space, walks[i], outcomes[i]).Run(control.cancel);
    const std::size_t finished = ++done;
    if (control.progress)
      control.progress(static_cast<double>(finished) / static_cast<double>(walks.size()));
  };
#ifdef KEVRIS_PARALLEL_SEARCH
  tbb::parallel_for(std::size_t{0}, walks.size(), walk);
#else
  for (std::size_t i = 0; i < walks.size(); ++i) walk(i);
#endif
  SearchResult result;
  result.cancelled = control.cancel && control.cancel->load();
  std::vector<FoundDesign> found;
  for (WalkOutcome& out : outcomes) {
    result.evaluated += out.evaluated;
    result.skipped += out.skipped;
    for (FoundDesign& design : out.found) found.push_back(std::move(design));
  }
  // The sheet's own figures for each design on the front, as kevris-cli sheet gives them.
  for (FoundDesign& design : found = Front(std::move(found))) space.Confirm(design);
  result.front = std::move(found);
  if (result.front.empty())
    result.reason = result.cancelled ? "the search was cancelled" : NothingFits(outcomes);
  return result;
}

}  // namespace kevris::design
