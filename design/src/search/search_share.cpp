// A search in shares (search.h): each share's walks as JSON, and the shares joined. Figures go
// as JSON numbers, which read back to the same doubles, and a design's inputs as the choices'
// texts, which read back to the same choices: the join is the one search's, design for design.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "kevris/design/choices.h"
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

Json FoundJson(const FoundDesign& design) {
  return {{"inputs", ChoicesJson(design.inputs)},
          {"mass_kg", design.mass_kg},
          {"f_low_1db_hz", design.circuit.fLow1dB_hz.value_or(0)},
          {"f_high_1db_hz", design.circuit.fHigh1dB_hz.value_or(0)},
          {"insertion_loss_db", design.circuit.insertionLoss_db},
          {"thd_pct", design.circuit.magnetics.thdFullPower_pct.value_or(0)}};
}

FoundDesign FoundOf(const Json& design) {
  FoundDesign found;
  found.inputs = ChoicesOf(design["inputs"]);
  found.mass_kg = design["mass_kg"];
  // The four counts the front is chosen by, until the sheet confirms each design kept.
  found.circuit.fLow1dB_hz = design["f_low_1db_hz"].get<double>();
  found.circuit.fHigh1dB_hz = design["f_high_1db_hz"].get<double>();
  found.circuit.insertionLoss_db = design["insertion_loss_db"].get<double>();
  found.circuit.magnetics.thdFullPower_pct = design["thd_pct"].get<double>();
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

Json OutcomeJson(std::size_t walk, const WalkOutcome& out) {
  Json found = Json::array();
  for (const FoundDesign& design : out.found) found.push_back(FoundJson(design));
  return {{"walk", walk},
          {"found", found},
          {"misses", MissesJsonOf(out.misses)},
          {"evaluated", out.evaluated},
          {"skipped", out.skipped}};
}

WalkOutcome OutcomeOf(const Json& j) {
  WalkOutcome out;
  for (const Json& design : j["found"]) out.found.push_back(FoundOf(design));
  out.misses = MissesOf(j["misses"]);
  out.evaluated = j["evaluated"];
  out.skipped = j["skipped"];
  return out;
}

std::string StateJson(const SearchState& state) {
  Json seeds = Json::array(), pool = Json::array();
  for (const std::vector<DesignChoices>& round : state.seeds) {
    Json inputs = Json::array();
    for (const DesignChoices& seed : round) inputs.push_back(ChoicesJson(seed));
    seeds.push_back(inputs);
  }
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

SearchState StateOf(std::string_view text) {
  SearchState state;
  if (text.empty()) return state;
  const Json j = Json::parse(text);
  for (const Json& round : j["seeds"]) {
    std::vector<DesignChoices> seeds;
    for (const Json& seed : round) seeds.push_back(ChoicesOf(seed));
    state.seeds.push_back(std::move(seeds));
  }
  for (const Json& design : j["pool"]) state.pool.push_back(FoundOf(design));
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
  const std::vector<Walk> walks = space.RoundWalks(StateOf(state));
  const std::vector<WalkOutcome> outcomes = space.Run(walks, control);
  Json taken = Json::array();
  const SearchShare share = control.share;
  for (std::size_t i = share.part; share.parts > 0 && i < walks.size(); i += share.parts)
    taken.push_back(OutcomeJson(i, outcomes[i]));
  return Json{{"walks", taken}, {"cancelled", control.cancel && control.cancel->load()}}.dump();
}

JoinedRound JoinRound(const SearchRequest& request, std::string_view stateText,
                      const std::vector<std::string>& shares) {
  const SearchSpace space(request);
  SearchState state = StateOf(stateText);
  const std::vector<Walk> walks = space.RoundWalks(state);
  std::vector<WalkOutcome> outcomes(walks.size());
  bool cancelled = false;
  for (const std::string& text : shares) {
    const Json share = Json::parse(text);
    cancelled = cancelled || share["cancelled"].get<bool>();
    for (const Json& walk : share["walks"]) {
      const std::size_t i = walk["walk"];
      if (i < outcomes.size()) outcomes[i] = OutcomeOf(walk);
    }
  }
  space.Absorb(state, walks, std::move(outcomes), cancelled);
  JoinedRound joined;
  if (state.done)
    joined.result = space.Finish(std::move(state));
  else
    joined.state = StateJson(state);
  return joined;
}

}  // namespace kevris::design
