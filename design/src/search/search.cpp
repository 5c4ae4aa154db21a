// The design search (search.h): a walk up the primary's turns on each core, plan and wire,
// bounded below by saturation and above by the window, with the circuit of the sheet as judge.
#include "kevris/design/search.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "kevris/design/choice_rules.h"
#include "kevris/design/choices.h"
#include "response/response.h"
#include "search/front.h"
#include "search/search_space.h"
#ifdef KEVRIS_PARALLEL_SEARCH
#include <oneapi/tbb/parallel_for.h>
#endif

namespace kevris::design {

std::span<const SearchLimitRow> SearchLimitRows() {
  static constexpr SearchLimitRow kRows[] = {
      {"temperature_rise_c", "max-temperature-rise", 1, 500, 1, &SearchLimits::temperatureRise_c,
       MessageId::LimitTemperatureRise, "C", "the coil's rise at full power"},
      {"current_density_a_mm2", "max-current-density", 0.1, 20, 0.1,
       &SearchLimits::currentDensity_a_mm2, MessageId::LimitCurrentDensity, "J",
       "A/mm^2 in every wire"},
      {"thd_pct", "max-thd", 0.01, 100, 0.1, &SearchLimits::thd_pct, MessageId::LimitThd, "PCT",
       "% distortion at the lowest frequency at full power"},
      {"insertion_loss_db", "max-insertion-loss", 0.01, 20, 0.05, &SearchLimits::insertionLoss_db,
       MessageId::LimitInsertionLoss, "DB", "dB insertion loss at mid band"},
      {"open_peak_db", "max-open-peak", 0, 60, 0.5, &SearchLimits::openPeak_db,
       MessageId::LimitOpenPeak, "DB",
       "dB peak with the load removed, driven as the class drives it (0: no limit)"},
      {"most", "most", 4, static_cast<double>(kMostFrontDesigns), 1, &SearchLimits::most,
       MessageId::LimitMost, "N", "designs on the front at most, thinned evenly"},
  };
  return kRows;
}

double ReadSearchLimit(const SearchLimitRow& row, std::string_view text, NumberFormat format) {
  const std::optional<double> value = ReadFigure(text);
  if (!value || !(*value >= row.least && *value <= row.most))
    throw MessageError(
        Message(MessageId::LimitOutOfRange, {Message(row.label), FigureText(row.least, format),
                                             FigureText(row.most, format), Printable(text)}));
  return *value;
}

double FoundDesign::BandWidth() const {
  return circuit.fHigh1dB_hz && circuit.fLow1dB_hz ? *circuit.fHigh1dB_hz / *circuit.fLow1dB_hz
                                                   : 0.0;
}

DesignChoices::Band WantedBand(const SearchRequest& request) {
  if (request.fixed.band) return *request.fixed.band;
  return {TextToNumber(request.fields[field::kLowestFrequency], request.fields.format),
          kDefaultBandTop_hz, kDefaultBandDb};
}

namespace {

class Walker {
 public:
  Walker(const SearchSpace& space, const Walk& walk, WalkOutcome& out)
      : space_(space), walk_(walk), out_(out) {}

  void Run(const std::atomic<bool>* cancel) {
    if (walk_.onlyTurns) {  // a design beside one on the front: its turns alone
      if (walk_.onlyTurns >= walk_.fewestTurns && Bounded(walk_.onlyTurns))
        Evaluate(walk_.onlyTurns);
      return;
    }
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
    Note(LimitMiss::WireArea, needed / walk_.windingArea_mm2 - 1,
         needed / walk_.windingArea_mm2 - 1, turns);
    return false;
  }

  Verdict Evaluate(long long turns) {
    DesignChoices inputs = space_.InputsFor(walk_, turns);
    // The coil and the core first, without the leakage and the response: what they rule out
    // is never fully evaluated. A single-ended core with a gap given takes at least the
    // smallest gap that keeps it out of saturation, found there. Without one it takes its best
    // gap, never below the smallest: only a core no gap keeps out of saturation is passed by.
    std::optional<Circuit> core = CircuitOf(inputs, CircuitDetail::Magnetics);
    if (!core) return Verdict::Stop;
    if (inputs.singleEnded) {
      const Magnetics& m = core->magnetics;
      if (!inputs.gap_mm) {
        if (!m.gapMin_mm) return Verdict::Step;
        // A wider gap than the best: less L1 for a flux further from the knee.
        if (walk_.gapFactor != 1 && m.gapBest_mm) {
          const double height = walk_.core.windowHeight_mm.value_or(1.5 * walk_.core.tongue_mm);
          inputs.gap_mm = std::min(*m.gapBest_mm * walk_.gapFactor, height);
          core = CircuitOf(inputs, CircuitDetail::Magnetics);
          if (!core) return Verdict::Stop;
        }
      } else if (m.saturates && m.gapMin_mm && *m.gapMin_mm > *inputs.gap_mm) {
        inputs.gap_mm = *m.gapMin_mm * kGapMargin;
      } else if (m.saturates) {
        return Verdict::Step;
      }
    }
    // A single-ended core's flux, and so its distortion, waits for its gap.
    if (const std::optional<Verdict> early = Judge(*core, turns, !inputs.singleEnded)) {
      ++out_.skipped;
      return *early;
    }
    if (FarShortOfTheLowEnd(*core, turns)) {
      ++out_.skipped;
      return Verdict::LowEnd;
    }
    std::optional<Circuit> circuit = CircuitOf(inputs, CircuitDetail::Limits);
    if (!circuit) return Verdict::Stop;
    Circuit& c = *circuit;
    if (const std::optional<Verdict> verdict = Judge(c, turns, true)) return *verdict;
    if (space_.limits.openPeak_db > 0) {
      FindOpenPeak(c);  // on the design itself, as its sheet has it
      if (c.openPeak_db && *c.openPeak_db > space_.limits.openPeak_db) {
        const double over = *c.openPeak_db - space_.limits.openPeak_db;
        Note(LimitMiss::OpenPeak, over / space_.limits.openPeak_db, over, turns);
        return ++hotSteps_ > kMostHotSteps ? Verdict::Stop : Verdict::Step;
      }
    }
    if (!c.bandMet || !*c.bandMet) {
      const DesignChoices::Band& band = space_.band;
      const double worst = c.bandWorst_db ? std::abs(*c.bandWorst_db) - band.db : band.db;
      Note(LimitMiss::Band, worst / band.db, worst, turns);
      // The tap that misses worst decides. No -1 dB point on a side: the sweep's end there is
      // inside the band.
      const TapResponse main = BandOf(c);
      const TapResponse& r = c.worstTap ? c.builder.taps[*c.worstTap].response : main;
      const bool highEnd =
          (r.fHigh1dB_hz && *r.fHigh1dB_hz < band.to_hz) || (r.peak_db && *r.peak_db > band.db);
      const bool lowEnd = r.fLow1dB_hz && *r.fLow1dB_hz > band.from_hz;
      if (highEnd || !lowEnd) return Verdict::Stop;  // more turns only lower the high end
      lowRatio_ = *r.fLow1dB_hz / band.from_hz;
      return Verdict::LowEnd;
    }
    FoundDesign found;
    found.inputs = std::move(inputs);
    found.circuit = std::move(*circuit);
    space_.Weigh(found);
    out_.found.push_back(std::move(found));
    return Verdict::Met;
  }

  // [R] ch. 5: L1 against the resistance across it sets the low end, f_-3dB = R / (2 pi L1)
  // with R the source and R1 in parallel with R2' and R'L; a one-pole high-pass is A dB down at
  // f_-3dB / sqrt(10^(A/10) - 1) (1.965 times it for 1 dB). Far above the band's low end (a
  // quarter more), more turns are needed whatever the leakage and the capacitances do, and the
  // response is not worked out.
  bool FarShortOfTheLowEnd(const Circuit& core, long long turns) {
    constexpr double kMargin = 1.25;
    const double l1 = core.magnetics.l1_h;
    const double source = core.sourceResistance_ohm + core.coil.r1_ohm,
                 load = core.r2Reflected_ohm + core.loadReflected_ohm;
    const double threeDb = source * load / (source + load) / (2.0 * std::numbers::pi * l1);
    const double atBandDb = threeDb / std::sqrt(std::pow(10.0, space_.band.db / 10.0) - 1.0);
    if (!(l1 > 0) || !(atBandDb > kMargin * space_.band.from_hz)) return false;
    lowRatio_ = atBandDb / space_.band.from_hz;
    // The band missed at its low end by the one pole's loss there.
    const double ratio = threeDb / space_.band.from_hz;
    const double missed = 10.0 * std::log10(1.0 + ratio * ratio) - space_.band.db;
    Note(LimitMiss::Band, missed / space_.band.db, missed, turns);
    return true;
  }

  // The limits the coil and the core decide, in the walk's order: saturation, the build, the
  // rise, the loss, the distortion (the core's three only with `magnetics`). None: all kept.
  std::optional<Verdict> Judge(const Circuit& c, long long turns, bool magnetics) {
    const Magnetics& m = c.magnetics;
    if (magnetics && (m.saturates || m.dcSaturates)) return Verdict::Step;
    if (!c.coil.fits) {
      Note(LimitMiss::Build, c.coil.neededBuild_mm / c.coil.availableBuild_mm - 1,
           c.coil.neededBuild_mm - c.coil.availableBuild_mm, turns);
      return Verdict::Stop;
    }
    const SearchLimits& limits = space_.limits;
    if (magnetics && m.temperatureRise_c && *m.temperatureRise_c > limits.temperatureRise_c) {
      Note(LimitMiss::TemperatureRise, *m.temperatureRise_c / limits.temperatureRise_c - 1,
           *m.temperatureRise_c - limits.temperatureRise_c, turns);
      return ++hotSteps_ > kMostHotSteps ? Verdict::Stop : Verdict::Step;
    }
    // The loss falls with more turns while L1 shunts the mid band, then grows with the copper:
    // over the limit and growing, more turns never bring it back.
    const double lastLoss = std::exchange(lastLoss_, c.insertionLoss_db);
    if (c.insertionLoss_db > limits.insertionLoss_db) {
      const double over = c.insertionLoss_db - limits.insertionLoss_db;
      Note(LimitMiss::InsertionLoss, over / limits.insertionLoss_db, over, turns);
      return c.insertionLoss_db >= lastLoss ? Verdict::Stop : Verdict::Step;
    }
    // More turns lower the flux at the lowest frequency, and its distortion with it. No figure:
    // the flux leaves the material's curve, which more turns bring back onto it.
    if (magnetics && (!m.thdFullPower_pct || *m.thdFullPower_pct > limits.thd_pct)) {
      const double over =
          m.thdFullPower_pct ? *m.thdFullPower_pct - limits.thd_pct : limits.thd_pct;
      Note(LimitMiss::Distortion, over / limits.thd_pct, over, turns);
      return Verdict::Step;
    }
    return std::nullopt;
  }

  std::optional<Circuit> CircuitOf(const DesignChoices& inputs, CircuitDetail detail) {
    if (detail == CircuitDetail::Limits) ++out_.evaluated;
    try {
      return EvaluateCircuit(inputs, space_.DataFor(inputs), detail, &space_.memo);
    } catch (const MessageError& reason) {
      Note(LimitMiss::Coil, 1, 0, *inputs.primaryTurns, reason.message());
      return std::nullopt;
    }
  }

  void Note(LimitMiss::Limit limit, double relative, double excess, long long turns,
            Message why = {}) {
    LimitMiss& miss = out_.misses[limit];
    const bool first = miss.stopped++ == 0;
    if (!first && relative >= miss.relative) return;
    miss.limit = limit;
    miss.relative = relative;
    miss.excess = excess;
    miss.core = walk_.core;
    miss.plan = walk_.plan.sections;
    miss.secondaryParallel = walk_.plan.parallel;
    miss.turns = turns;
    miss.why = std::move(why);
  }

  static constexpr int kMostHotSteps = 20;
  const SearchSpace& space_;
  const Walk& walk_;
  WalkOutcome& out_;
  double lowRatio_ = 0;
  double lastLoss_ = std::numeric_limits<double>::infinity();  // the last turns' loss
  int hotSteps_ = 0;
};

}  // namespace

std::vector<WalkOutcome> SearchSpace::Run(const std::vector<Walk>& walks,
                                          const SearchControl& control) const {
  std::vector<WalkOutcome> outcomes(walks.size());
  const SearchShare share = control.share;
  std::vector<std::size_t> taken;
  for (std::size_t i = share.part; share.parts > 0 && i < walks.size(); i += share.parts)
    taken.push_back(i);
  std::atomic<std::size_t> done{0};
  const auto walk = [&](std::size_t k) {
    if (control.cancel && control.cancel->load()) return;
    Walker(*this, walks[taken[k]], outcomes[taken[k]]).Run(control.cancel);
    const std::size_t finished = ++done;
    if (control.progress)
      control.progress(static_cast<double>(finished) / static_cast<double>(taken.size()));
  };
#ifdef KEVRIS_PARALLEL_SEARCH
  tbb::parallel_for(std::size_t{0}, taken.size(), walk);
#else
  for (std::size_t k = 0; k < taken.size(); ++k) walk(k);
#endif
  return outcomes;
}

SearchResult SearchDesigns(const SearchRequest& request, const SearchControl& control) {
  const SearchSpace space(request);
  SearchState state;
  while (!state.done) {
    const std::vector<Walk> walks = space.RoundWalks(state);
    std::vector<WalkOutcome> outcomes = space.Run(walks, control);
    space.Absorb(state, walks, std::move(outcomes), control.cancel && control.cancel->load());
  }
  return space.Finish(std::move(state));
}

}  // namespace kevris::design
