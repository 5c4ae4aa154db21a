// A search in shares (search.h): each share's walks as JSON, and the shares joined. Figures go
// as JSON numbers, which read back to the same doubles, and a design's inputs as the choices'
// texts, which read back to the same choices: the join is the one search's, design for design.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "kevris/design/choices.h"
#include "search/front.h"
#include "search/search_space.h"

namespace kevris::design {
namespace {

using Json = nlohmann::json;

// A message with its parts; a refused choice's (never a walk's reason) as its English words.
Json MessageJson(const Message& message) {
  if (message.choice) return {{"text", EnglishText(message)}};
  Json parts = Json::array();
  for (const Message& part : message.parts) parts.push_back(MessageJson(part));
  return {{"id", static_cast<int>(message.id)}, {"text", message.text}, {"parts", parts}};
}

Message MessageOf(const Json& j) {
  Message message(j.value("text", std::string()));
  if (!j.contains("id")) return message;
  message.id = static_cast<MessageId>(j["id"].get<int>());
  for (const Json& part : j["parts"]) message.parts.push_back(MessageOf(part));
  return message;
}

Json ChoicesJson(const DesignChoices& in) {
  Json texts = Json::object();
  for (const ChoiceText& text : ChoiceTextsOf(in, kDecimalPoint)) texts[text.key] = text.text;
  return texts;
}

DesignChoices ChoicesOf(const Json& j) {
  std::vector<ChoiceText> texts;
  for (const auto& [key, text] : j.items()) texts.push_back({key, text.get<std::string>()});
  return std::get<DesignChoices>(ReadChoiceTexts(texts, kDecimalPoint));
}

// A found design: what the search chose (the rest of its inputs are the request's own) and the
// four counts the front is chosen by, until the sheet confirms each design kept.
Json FoundJson(const FoundDesign& design) {
  const DesignChoices& in = design.inputs;
  const CoreChoice& core = *in.core;
  Json plan = Json::array();
  for (const PlanSection& section : in.plan)
    plan.push_back({std::string(1, section.winding), section.share});
  return {{"core", {core.lamination, core.tongue_mm, core.stack_mm}},
          {"material", in.materialName},
          {"plan", plan},
          {"parallel", in.secondaryParallel},
          {"turns", {*in.primaryTurns, *in.secondaryTurns}},
          {"wires",
           {*in.primaryWire_mm, *in.primaryStrands, *in.secondaryWire_mm, *in.secondaryStrands}},
          {"gap_mm", in.gap_mm ? Json(*in.gap_mm) : Json(nullptr)},
          {"b_max_t", in.bMax_t ? Json(*in.bMax_t) : Json(nullptr)},
          {"mass_kg", design.mass_kg},
          {"f_low_1db_hz", design.circuit.fLow1dB_hz.value_or(0)},
          {"f_high_1db_hz", design.circuit.fHigh1dB_hz.value_or(0)},
          {"insertion_loss_db", design.circuit.insertionLoss_db},
          {"thd_pct", design.circuit.magnetics.thdFullPower_pct.value_or(0)}};
}

FoundDesign FoundOf(const SearchSpace& space, const Json& j) {
  FoundDesign found;
  SearchChoice chosen;
  const Json& core = j["core"];
  chosen.core =
      CoreChoice(core[0].get<std::string>(), core[1].get<double>(), core[2].get<double>());
  chosen.material = j["material"].get<std::string>();
  for (const Json& section : j["plan"])
    chosen.plan.push_back({section[0].get<std::string>()[0], section[1].get<int>()});
  chosen.parallel = j["parallel"];
  chosen.turns = {j["turns"][0].get<long long>(), j["turns"][1].get<long long>()};
  const Json& wires = j["wires"];
  chosen.primary = {wires[0].get<double>(), wires[1].get<long long>()};
  chosen.secondary = {wires[2].get<double>(), wires[3].get<long long>()};
  if (!j["gap_mm"].is_null()) chosen.gap_mm = j["gap_mm"].get<double>();
  if (!j["b_max_t"].is_null()) chosen.bMax_t = j["b_max_t"].get<double>();
  found.inputs = space.InputsOf(chosen);
  found.mass_kg = j["mass_kg"];
  found.circuit.fLow1dB_hz = j["f_low_1db_hz"].get<double>();
  found.circuit.fHigh1dB_hz = j["f_high_1db_hz"].get<double>();
  found.circuit.insertionLoss_db = j["insertion_loss_db"].get<double>();
  found.circuit.magnetics.thdFullPower_pct = j["thd_pct"].get<double>();
  return found;
}

Json MissesJsonOf(const std::map<LimitMiss::Limit, LimitMiss>& all) {
  Json misses = Json::array();
  for (const auto& [limit, miss] : all) {
    DesignChoices core;
    core.core = miss.core;
    core.plan = miss.plan;
    misses.push_back({{"limit", static_cast<int>(limit)},
                      {"stopped", miss.stopped},
                      {"relative", miss.relative},
                      {"excess", miss.excess},
                      {"core", ChoicesJson(core)},
                      {"parallel", miss.secondaryParallel},
                      {"turns", miss.turns},
                      {"why", MessageJson(miss.why)}});
  }
  return misses;
}

std::map<LimitMiss::Limit, LimitMiss> MissesOf(const Json& j) {
  std::map<LimitMiss::Limit, LimitMiss> misses;
  for (const Json& m : j) {
    LimitMiss miss;
    miss.limit = static_cast<LimitMiss::Limit>(m["limit"].get<int>());
    miss.stopped = m["stopped"];
    miss.relative = m["relative"];
    miss.excess = m["excess"];
    const DesignChoices core = ChoicesOf(m["core"]);
    if (core.core) miss.core = *core.core;
    miss.plan = core.plan;
    miss.secondaryParallel = m["parallel"];
    miss.turns = m["turns"];
    miss.why = MessageOf(m["why"]);
    misses[miss.limit] = std::move(miss);
  }
  return misses;
}

// A walk's designs (its misses and counts go with the share's, summed).
Json OutcomeJson(std::size_t walk, const WalkOutcome& out) {
  Json found = Json::array();
  for (const FoundDesign& design : out.found) found.push_back(FoundJson(design));
  return {{"walk", walk}, {"found", found}};
}

// Each limit's nearest miss among a share's walks, with the walk it was on: of equal misses the
// first walk's, as one search keeps it.
struct ShareMiss {
  LimitMiss miss;
  std::size_t walk = 0;
};

// A walk's miss summed into its limit's: the stopped walks added, the nearer miss kept.
void AddMiss(std::map<LimitMiss::Limit, ShareMiss>& misses, LimitMiss::Limit limit,
             const LimitMiss& miss, std::size_t walk) {
  auto [it, fresh] = misses.emplace(limit, ShareMiss{miss, walk});
  if (fresh) return;
  const long long stopped = it->second.miss.stopped + miss.stopped;
  if (miss.relative < it->second.miss.relative ||
      (miss.relative == it->second.miss.relative && walk < it->second.walk))
    it->second = {miss, walk};
  it->second.miss.stopped = stopped;
}

Json SeedsJson(const SearchState& state) {
  Json seeds = Json::array();
  for (const std::vector<DesignChoices>& round : state.seeds) {
    Json inputs = Json::array();
    for (const DesignChoices& seed : round) inputs.push_back(ChoicesJson(seed));
    seeds.push_back(inputs);
  }
  return seeds;
}

std::string StateJson(const SearchState& state) {
  const Json seeds = SeedsJson(state);
  Json pool = Json::array();
  for (const FoundDesign& design : state.pool) pool.push_back(FoundJson(design));
  return Json{{"seeds", seeds},
              {"pool", pool},
              {"misses", MissesJsonOf(state.misses)},
              {"evaluated", state.evaluated},
              {"skipped", state.skipped},
              {"nothing_walked", state.nothingWalked},
              {"cancelled", state.cancelled}}
      .dump();
}

SearchState StateOf(const SearchSpace& space, std::string_view text) {
  SearchState state;
  if (text.empty()) return state;
  const Json j = Json::parse(text);
  for (const Json& round : j["seeds"]) {
    std::vector<DesignChoices> seeds;
    for (const Json& seed : round) seeds.push_back(ChoicesOf(seed));
    state.seeds.push_back(std::move(seeds));
  }
  if (!j.contains("pool")) return state;  // the walks' state: the seeds alone
  for (const Json& design : j["pool"]) state.pool.push_back(FoundOf(space, design));
  state.misses = MissesOf(j["misses"]);
  state.evaluated = j["evaluated"];
  state.skipped = j["skipped"];
  state.nothingWalked = j["nothing_walked"];
  state.cancelled = j["cancelled"];
  return state;
}

}  // namespace

std::string SearchShareJson(const SearchRequest& request, const SearchControl& control,
                            std::string_view state) {
  const SearchSpace space(request);
  const SearchState before = StateOf(space, state);
  const std::vector<Walk> walks = space.RoundWalks(before);
  std::vector<WalkOutcome> outcomes = space.Run(walks, control);
  // A design the front so far or another of the share beats would never join the front: only
  // the rest go to the join (whose pool is then the same).
  std::vector<const FoundDesign*> all;
  for (const FoundDesign& design : before.pool) all.push_back(&design);
  for (const WalkOutcome& out : outcomes)
    for (const FoundDesign& design : out.found) all.push_back(&design);
  const std::vector<bool> kept = NonDominatedMask(all);
  std::size_t at = before.pool.size();
  for (WalkOutcome& out : outcomes) {
    std::vector<FoundDesign> front;
    for (FoundDesign& design : out.found)
      if (kept[at++]) front.push_back(std::move(design));
    out.found = std::move(front);
  }
  Json taken = Json::array();
  std::map<LimitMiss::Limit, ShareMiss> misses;
  long long evaluated = 0, skipped = 0;
  const SearchShare share = control.share;
  for (std::size_t i = share.part; share.parts > 0 && i < walks.size(); i += share.parts) {
    if (!outcomes[i].found.empty()) taken.push_back(OutcomeJson(i, outcomes[i]));
    evaluated += outcomes[i].evaluated;
    skipped += outcomes[i].skipped;
    for (const auto& [limit, miss] : outcomes[i].misses) AddMiss(misses, limit, miss, i);
  }
  Json missed = Json::array();
  for (const auto& [limit, nearest] : misses) {
    Json one = MissesJsonOf({{limit, nearest.miss}}).front();
    one["walk"] = nearest.walk;
    missed.push_back(one);
  }
  return Json{{"walks", taken},
              {"misses", missed},
              {"evaluated", evaluated},
              {"skipped", skipped},
              {"cancelled", control.cancel && control.cancel->load()}}
      .dump();
}

namespace {

// A round's shares into the state, as SearchDesigns takes a round's outcomes.
void JoinShares(const SearchSpace& space, SearchState& state,
                const std::vector<std::string>& shares) {
  const std::vector<Walk> walks = space.RoundWalks(state);
  std::vector<WalkOutcome> outcomes(walks.size());
  bool cancelled = false;
  // The round's misses: each limit's stopped walks summed, its nearest miss the least, of equal
  // ones the earliest walk's; all go with the first walk's outcome.
  std::map<LimitMiss::Limit, ShareMiss> misses;
  WalkOutcome whole;
  for (const std::string& text : shares) {
    const Json share = Json::parse(text);
    cancelled = cancelled || share["cancelled"].get<bool>();
    whole.evaluated += share["evaluated"].get<long long>();
    whole.skipped += share["skipped"].get<long long>();
    for (const Json& walk : share["walks"]) {
      const std::size_t i = walk["walk"];
      if (i < outcomes.size())
        for (const Json& design : walk["found"])
          outcomes[i].found.push_back(FoundOf(space, design));
    }
    for (const Json& m : share["misses"]) {
      const std::size_t walk = m["walk"];
      const auto [limit, miss] = *MissesOf(Json::array({m})).begin();
      AddMiss(misses, limit, miss, walk);
    }
  }
  for (auto& [limit, nearest] : misses) whole.misses[limit] = std::move(nearest.miss);
  outcomes.push_back(std::move(whole));
  space.Absorb(state, walks, std::move(outcomes), cancelled);
}

}  // namespace

JoinedRound JoinRound(const SearchRequest& request, std::string_view stateText,
                      const std::vector<std::string>& shares) {
  const SearchSpace space(request);
  SearchState state = StateOf(space, stateText);
  JoinShares(space, state, shares);
  JoinedRound joined;
  if (state.done) {
    joined.result = space.Finish(std::move(state));
  } else {
    joined.state = StateJson(state);
    joined.walks = Json{{"seeds", SeedsJson(state)}}.dump();
  }
  return joined;
}

struct SearchJoin::Held {
  explicit Held(const SearchRequest& request) : space(request) {}
  SearchSpace space;
  SearchState state;
};

SearchJoin::SearchJoin(const SearchRequest& request) : held_(std::make_unique<Held>(request)) {}
SearchJoin::~SearchJoin() = default;

bool SearchJoin::Join(const std::vector<std::string>& shares) {
  JoinShares(held_->space, held_->state, shares);
  return !held_->state.done;
}

std::string SearchJoin::Walks() const { return Json{{"seeds", SeedsJson(held_->state)}}.dump(); }

SearchResult SearchJoin::Result() { return held_->space.Finish(std::move(held_->state)); }

}  // namespace kevris::design
