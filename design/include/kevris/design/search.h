// The search for a transformer that meets a wanted band: every catalogue core (or the one
// given), every plan from P-S to nine sections with the secondary's sections in series or in
// parallel, primary turns from the fewest that keep full power at the lowest frequency within
// B_max upward in steps of 1 %, the secondary's turns from the ratio, IEC wire with 1-4 strands
// within the current density, and for a single-ended stage the smallest gap that keeps the core
// out of saturation (a larger one only lowers L1). Kept are the designs that do not saturate, meet
// the band, fit and stay within the limits (the flux at the lowest frequency at full power within
// the form's flux density, capped by the material's B_max, unless B_max is given; distortion
// there, insertion loss, rise, current density, the open peak where limited); the answer is the
// Pareto front of mass (core + copper), the width of the band (f_high / f_low at -1 dB),
// insertion loss and distortion at the lowest frequency at full power.
//
// A design that cannot fit (its wire's cross-section alone exceeds the window) or saturates
// (below the fewest turns) is never evaluated, nor one whose coil and core alone break a limit
// or whose L1 leaves it far short of the band's low end. The rest are evaluated by the same
// circuit as the sheet; the designs returned are the sheet's own figures for their options.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kevris/design/circuit.h"
#include "kevris/design/fields.h"

namespace kevris::design {

// Limits a design must keep, each with the default the builder sees.
struct SearchLimits {
  double temperatureRise_c = 40;    // the coil's rise over ambient at full power
  double currentDensity_a_mm2 = 3;  // in every wire, at full power
  double thd_pct = 2;               // distortion at the lowest frequency at full power
  double insertionLoss_db = 0.5;    // at mid band
  double openPeak_db = 0;           // the peak with the load removed; 0: no limit
  double most = 20;                 // designs on the front, thinned evenly beyond it
  bool operator==(const SearchLimits&) const = default;
};

// Each limit with its range, the same in every front end: a coil's rise from 1 to 500 degC
// (class C insulation is rated 220 degC over a 40 degC ambient, with room above it); a current
// density from 0,1 to 20 A/mm2 (a wire barely warmed to one that melts in minutes); distortion
// from 0,01 to 100 %; insertion loss from 0,01 to 20 dB; the open peak from 0 (no limit) to
// 60 dB; from 4 to 100 designs on the front (the best on each of the four counts is always
// kept).
struct SearchLimitRow {
  const char* key;     // in the page's request
  const char* option;  // kevris-cli design --max-...
  double least, most;
  double step;  // the window's step for its box
  double SearchLimits::*member;
  MessageId label;    // as the window and the page name it
  const char* value;  // kevris-cli's help: the value's letter, and what the limit is
  const char* help;
  double Default() const { return SearchLimits{}.*member; }
};
std::span<const SearchLimitRow> SearchLimitRows();
// A limit's text by the library's one rule for figures; MessageError naming the limit's label
// and range (its figures in `format`) where it is no number or out of range.
double ReadSearchLimit(const SearchLimitRow& row, std::string_view text,
                       NumberFormat format = kDecimalPoint);

struct SearchRequest {
  FieldTexts fields;    // the form's fields: power, lowest frequency, fills, B, loads, parallel
  DesignChoices fixed;  // the builder's choices; its core, where given, is the only one searched
  SearchLimits limits;
  // The builder's material alone; else, on the default grade, every library grade a search on
  // EI laminations takes (EiLaminationGrades) that has a loss table (without one the coil's rise
  // is not estimated, so no design on it keeps the rise limit) besides it. A design on another
  // grade, a material file or a constant mu_r keeps its own.
  bool onlyMaterial = false;
};

// The band the search meets: the builder's (fixed.band), else the lowest frequency (Edit2) to
// 20 kHz within 1 dB.
DesignChoices::Band WantedBand(const SearchRequest& request);

struct FoundDesign {
  DesignChoices inputs;  // the builder's choices with the core, plan, turns, wires and gap found
  Circuit circuit;       // as the sheet gives it for `inputs`
  double mass_kg = 0, coreMass_kg = 0, copperMass_kg = 0;
  double primaryCurrentDensity_a_mm2 = 0, secondaryCurrentDensity_a_mm2 = 0;
  // The form's secondary windings wound side by side (Edit12), each of the secondary's strands:
  // the wires in hand on the secondary are their product.
  int parallelWindings = 1;
  long long SecondaryWiresInHand() const { return parallelWindings * *inputs.secondaryStrands; }
  double BandWidth() const;  // f_high / f_low at -1 dB
};

// A limit that stopped designs, and the design that came nearest to keeping it.
struct LimitMiss {
  enum Limit {
    WireArea,         // the wires' cross-section alone exceeds the winding area (by `excess`, a
                      // fraction of it)
    Build,            // the build exceeds the window (`excess` mm)
    TemperatureRise,  // over the limit (`excess` degC)
    Band,             // the band missed (`excess` dB beyond the allowed)
    Coil,             // no coil can be built (`why`)
    Distortion,       // at the lowest frequency at full power, over the limit (`excess` %)
    InsertionLoss,    // over the limit (`excess` dB)
    OpenPeak,         // with the load removed, over the limit (`excess` dB)
  };
  Limit limit = Band;
  long long stopped = 0;  // walks (core, plan, wires) it ended
  double relative = 0;    // the nearest miss's excess over the limit, / the limit
  double excess = 0;
  CoreChoice core;  // the nearest miss: core, plan and turns
  std::vector<PlanSection> plan;
  bool secondaryParallel = false;
  long long turns = 0;
  Message why;
};

struct SearchResult {
  std::vector<FoundDesign> front;       // lightest first, none beaten on all four counts
  std::vector<LimitMiss> misses;        // with no design: what stopped them, the most first
  std::string reason;                   // the same in kevris-cli's words (MissesMessage's English)
  std::optional<Message> nothingTried;  // with no design tried: the limit that emptied the space
  long long evaluated = 0;              // designs fully evaluated
  long long skipped = 0;                // designs the bounds ruled out unevaluated
  bool cancelled = false;
};

// The walks (core, plan, wires) one of `parts` searches takes: every parts-th, from `part`.
struct SearchShare {
  std::size_t part = 0, parts = 1;
};

// Progress from 0 to 1 (called from the search's threads), a flag that stops it early, and the
// share of the walks it takes.
struct SearchControl {
  std::function<void(double)> progress;
  const std::atomic<bool>* cancel = nullptr;
  SearchShare share;
};

constexpr std::size_t kMostFrontDesigns = 100;  // the most `most` asks

// A found design's key figures as a JSON object, each under the name the sheet's JSON gives it
// (kevris-cli sheet --json), with its mass, core, plan, turns, wires and gap.
std::string FiguresJson(const FoundDesign& found);
// Why nothing was found, as JSON: {"reason", "nothing_tried": why no design was tried or null,
// "misses": [{"limit", "stopped", "relative", "excess", "core", "stack_mm", "plan",
// "secondary_sections", "turns", "why"}]}, the words in `words`.
std::string MissesJson(const SearchResult& result, ResultLanguage words = ResultLanguage::English);

// Why nothing was found, limit by limit with the nearest miss, or why no design was tried, or
// that the search was cancelled: one message for every front end, its figures in `format`.
Message MissesMessage(const SearchResult& result, NumberFormat format);

// Throws the calculator's failures (kevris::Exception) for fields the buttons refuse, and
// MessageError for a request no search can answer (no plate resistance).
SearchResult SearchDesigns(const SearchRequest& request, const SearchControl& control = {});

// A search split into shares, each run apart (the page's workers) and joined round by round,
// gives what one search gives, design for design. The search goes in rounds (its first walks
// the catalogue with the builder's material, each next one the neighbours of the designs new on
// its front); `state` is what the rounds before gave (empty before the first). SearchShareJson
// runs `control.share` of the round's walks (`state` the last join's `walks`) and gives what each
// found and what stopped it, as JSON text; JoinRound takes the last join's `state` and every
// share's text of the round and gives the next round's, or, after the last round, the front,
// the misses and the counts as SearchDesigns does.
std::string SearchShareJson(const SearchRequest& request, const SearchControl& control,
                            std::string_view state = {});
struct JoinedRound {
  std::string state;  // while rounds remain: for the next join
  // The same for the next round's shares: what their walks follow from (the seeds), without the
  // designs found so far, which only the join needs.
  std::string walks;
  std::optional<SearchResult> result;  // after the last
};
JoinedRound JoinRound(const SearchRequest& request, std::string_view state,
                      const std::vector<std::string>& shares);

// The same join with its state held in memory between the rounds (the page's first worker keeps
// one for a search): Join takes a round's shares and is true while rounds remain, Walks() then
// being the next round's shares' `state`; after the last, Result() is the search's.
class SearchJoin {
 public:
  explicit SearchJoin(const SearchRequest& request);
  ~SearchJoin();
  bool Join(const std::vector<std::string>& shares);
  std::string Walks() const;
  SearchResult Result();

 private:
  struct Held;
  std::unique_ptr<Held> held_;
};

}  // namespace kevris::design
