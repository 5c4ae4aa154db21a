// A search in shares (search.h): each share's walks as JSON, and the shares joined. Figures go
// as JSON numbers, which read back to the same doubles, and a design's inputs as the choices'
// texts, which read back to the same choices: the join is the one search's, design for design.
#include <nlohmann/json.hpp>
#include <string>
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

Json OutcomeJson(std::size_t walk, const WalkOutcome& out) {
  Json found = Json::array(), misses = Json::array();
  for (const FoundDesign& design : out.found)
    found.push_back({{"inputs", ChoicesJson(design.inputs)},
                     {"mass_kg", design.mass_kg},
                     {"f_low_1db_hz", design.circuit.fLow1dB_hz.value_or(0)},
                     {"f_high_1db_hz", design.circuit.fHigh1dB_hz.value_or(0)},
                     {"insertion_loss_db", design.circuit.insertionLoss_db},
                     {"thd_pct", design.circuit.magnetics.thdFullPower_pct.value_or(0)}});
  for (const auto& [limit, miss] : out.misses) {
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
  return {{"walk", walk},
          {"found", found},
          {"misses", misses},
          {"evaluated", out.evaluated},
          {"skipped", out.skipped}};
}

WalkOutcome OutcomeOf(const Json& j) {
  WalkOutcome out;
  for (const Json& design : j["found"]) {
    FoundDesign found;
    found.inputs = ChoicesOf(design["inputs"]);
    found.mass_kg = design["mass_kg"];
    // The four counts the front is chosen by, until the sheet confirms each design kept.
    found.circuit.fLow1dB_hz = design["f_low_1db_hz"].get<double>();
    found.circuit.fHigh1dB_hz = design["f_high_1db_hz"].get<double>();
    found.circuit.insertionLoss_db = design["insertion_loss_db"].get<double>();
    found.circuit.magnetics.thdFullPower_pct = design["thd_pct"].get<double>();
    out.found.push_back(std::move(found));
  }
  for (const Json& m : j["misses"]) {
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
    out.misses[miss.limit] = std::move(miss);
  }
  out.evaluated = j["evaluated"];
  out.skipped = j["skipped"];
  return out;
}

}  // namespace

std::string SearchShareJson(const SearchRequest& request, const SearchControl& control) {
  const SearchSpace space(request);
  const std::vector<Walk> walks = space.Walks();
  const std::vector<WalkOutcome> outcomes = space.Run(walks, control);
  Json taken = Json::array();
  const SearchShare share = control.share;
  for (std::size_t i = share.part; share.parts > 0 && i < walks.size(); i += share.parts)
    taken.push_back(OutcomeJson(i, outcomes[i]));
  return Json{{"walks", taken}, {"cancelled", control.cancel && control.cancel->load()}}.dump();
}

SearchResult JoinSearch(const SearchRequest& request, const std::vector<std::string>& shares) {
  const SearchSpace space(request);
  const std::vector<Walk> walks = space.Walks();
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
  return space.Finish(walks, std::move(outcomes), cancelled);
}

}  // namespace kevris::design
