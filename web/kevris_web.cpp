// The calculations for the web page, called from JavaScript with JSON texts in and out. Every
// request names the page's language: "ru" writes numbers with a decimal comma and the form's
// own words, "en" with a decimal point and the English window's words, as on the desktop.
//   kevris_press({"buttons": "core", "language": "ru", "fields": {"Edit1": "100", ...}})
//     -> {"written": [["Edit6", "Требуемая мощность:165,067916255101"], ...], "failure": null}
// The design's choices travel as the design file's "choices" object, so the page, the window
// and kevris-cli read and check them with one rule.
#include <emscripten/emscripten.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "kevris/calculations.h"
#include "kevris/design/choices.h"
#include "kevris/design/core.h"
#include "kevris/design/design_file.h"
#include "kevris/design/material.h"
#include "kevris/design/message.h"
#include "kevris/design/search.h"
#include "kevris/design/sheet.h"
#include "kevris/design/sheet_parts.h"
#include "kevris/design/sheet_rows.h"
#include "kevris/design/spice.h"
#include "kevris/design/wire.h"
#include "kevris/failures.h"
#include "kevris/number_text.h"

namespace {

using Json = nlohmann::json;
using kevris::Field;
using kevris::design::FieldName;
using kevris::design::FieldTexts;
using kevris::design::ResultLanguage;

// The answer handed back to JavaScript; it lives until the next call (one thread).
std::string answer;

const char* Answer(const Json& json) {
  answer = json.dump(-1, ' ', false, Json::error_handler_t::replace);
  return answer.c_str();
}

// The request's language: its separator and its result words together.
kevris::design::Language LanguageOf(const Json& request) {
  return kevris::design::LanguageOfCode(request.value("language", "ru"));
}
kevris::NumberFormat FormatOf(const Json& request) { return LanguageOf(request).format; }
ResultLanguage WordsOf(const Json& request) { return LanguageOf(request).words; }

// The words of `request`'s language, for an error met before or while it was read.
ResultLanguage WordsOfText(const char* request) {
  const Json in = Json::parse(request, nullptr, false);
  return in.is_object() && in.value("language", Json()).is_string() ? WordsOf(in)
                                                                    : ResultLanguage::Russian;
}

// {"error": what `error` says, in `words`}.
const char* ErrorAnswer(const std::exception& error, ResultLanguage words) {
  return Answer({{"error", kevris::design::ErrorText(error, words)}});
}

FieldTexts FieldsOf(const Json& request) {
  FieldTexts texts;
  texts.format = FormatOf(request);
  const Json& fields = request.at("fields");
  for (const kevris::design::FieldInfo& info : kevris::design::FieldTable()) {
    const std::string name(info.name);
    if (fields.contains(name) && fields[name].is_string())
      texts[info.field] = fields[name].get<std::string>();
  }
  return texts;
}

Json FieldsJson(const FieldTexts& texts) {
  Json fields = Json::object();
  for (const kevris::design::FieldInfo& info : kevris::design::FieldTable())
    fields[std::string(info.name)] = texts[info.field];
  return fields;
}

// {"fields", "choices", "note", "language"} as a design, checked as a design file is; a choice
// the rules refuse throws DesignFileError with the reason.
kevris::design::Design DesignOf(const Json& request) {
  const FieldTexts fields = FieldsOf(request);
  Json file = {{"format", kevris::design::kDesignFormat},
               {"version", kevris::design::kDesignVersion},
               {"decimal_separator", std::string(1, fields.format.decimalSeparator)},
               {"fields", FieldsJson(fields)},
               {"choices", request.value("choices", Json::object())},
               {"note", request.value("note", "")}};
  if (const Json limits = request.value("search_limits", Json::object()); !limits.empty())
    file["search_limits"] = limits;
  kevris::design::Design design = kevris::design::DesignFromJson(
      file.dump(-1, ' ', false, Json::error_handler_t::replace), "design");
  design.fields = fields;
  return design;
}

// The design's fields, choices and note as the page keeps them.
Json PageDesign(const kevris::design::Design& design) {
  const Json file = Json::parse(kevris::design::DesignJsonUnchecked(design));
  return {{"fields", FieldsJson(design.fields)},
          {"choices", file.value("choices", Json::object())},
          {"note", design.note},
          {"search_limits", file.value("search_limits", Json::object())}};
}

// "sheet": the sheet's JSON as the form shows it, "response": [[hz, dB, degrees], ...] at 1 W,
// "response_levels": [[dB or null, ...] at 1 mW, 1 W and full power] at the same frequencies,
// or [] (the members, without braces). The library's JSON text is put in as it is: parsing it only
// to write it again would double the work of every update.
std::string SheetMembers(kevris::design::DesignSheet sheet, ResultLanguage words) {
  sheet.fields = sheet.fields.WithResultWords(words);
  Json response = Json::array(), full = Json::array();
  if (sheet.circuit) {
    for (const kevris::design::ResponsePoint& point : sheet.circuit->response)
      response.push_back({point.frequency_hz, point.gain_db, point.phase_deg});
    for (const kevris::design::LevelResponse& level : sheet.circuit->levels) {
      Json gains = Json::array();
      for (const std::optional<double>& gain : level.gain_db)
        gains.push_back(gain ? Json(*gain) : Json(nullptr));
      full.push_back(std::move(gains));
    }
  }
  return "\"sheet\":" + kevris::design::SheetJson(sheet, words) +
         ",\"response\":" + response.dump() + ",\"response_levels\":" + full.dump();
}

// The search's progress to the worker that runs it (search_worker.js); the page's own thread
// has no listener.
// clang-format off: the body is JavaScript.
EM_JS(void, ReportSearchProgress, (double done), {
  if (globalThis.kevrisSearchProgress) globalThis.kevrisSearchProgress(done);
});
// clang-format on

// Whether the form's results still follow its fields: the window's rule, for the page's mark.
bool FormFollows(const Json& request) {
  return kevris::design::ResultsFollowFields(FieldsOf(request));
}

// The search the page asks for: {"fields", "choices", "search_limits" (the design's), "language",
// "limits": {"temperature_rise_c", ...} as typed, over the design's, "only_core": false}.
kevris::design::SearchRequest SearchOf(const Json& in, const kevris::design::Design& design) {
  kevris::design::SearchRequest search;
  search.fields = design.fields;
  search.fixed = design.choices;
  search.limits = design.searchLimits;
  if (!in.value("only_core", false)) search.fixed.core.reset();
  // Each limit as typed, read by the rule and range kevris-cli design reads it by.
  const Json limits = in.value("limits", Json::object());
  for (const kevris::design::SearchLimitRow& row : kevris::design::SearchLimitRows())
    if (limits.contains(row.key) && limits[row.key].is_string())
      search.limits.*row.member = kevris::design::ReadSearchLimit(
          row, limits[row.key].get<std::string>(), design.fields.format);
  return search;
}

// The search's answer: {"designs": [{"choices": the design's choices as a design file has them,
// "core": {"sc_text", "so_text"}, "figures": kevris-cli design's figures}], "band", "evaluated",
// "skipped", "misses", "nothing_tried", "reason", "reason_text"}.
Json SearchAnswer(const kevris::design::SearchResult& result, const kevris::design::Design& design,
                  const kevris::design::SearchRequest& search, ResultLanguage words) {
  Json designs = Json::array();
  for (const kevris::design::FoundDesign& found : result.front) {
    kevris::design::Design taken = design;
    taken.choices = found.inputs;
    const kevris::design::CoreFigures core =
        kevris::design::FiguresOf(*found.inputs.core, 1.0, design.fields.format);
    designs.push_back({{"choices", PageDesign(taken)["choices"]},
                       {"core", {{"sc_text", core.scText}, {"so_text", core.soText}}},
                       {"figures", Json::parse(kevris::design::FiguresJson(found))}});
  }
  const Json misses = Json::parse(kevris::design::MissesJson(result, words));
  const kevris::design::DesignChoices::Band band = kevris::design::WantedBand(search);
  return {{"designs", designs},
          {"band", {{"from_hz", band.from_hz}, {"to_hz", band.to_hz}, {"db", band.db}}},
          {"evaluated", result.evaluated},
          {"skipped", result.skipped},
          {"misses", misses["misses"]},
          {"nothing_tried", misses["nothing_tried"]},
          {"reason", result.reason},
          {"reason_text", kevris::design::MessageText(
                              kevris::design::MissesMessage(result, design.fields.format), words)}};
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* kevris_press(const char* request) {
  Json written = Json::array();
  Json failure = nullptr;
  try {
    const Json in = Json::parse(request);
    FieldTexts fields = FieldsOf(in);
    const ResultLanguage words = WordsOf(in);
    const kevris::FieldWriter record = [&](Field field, const std::string& text) {
      written.push_back({FieldName(field), kevris::design::ResultWordsIn(field, text, words)});
    };
    if (in.at("buttons") == "core")
      kevris::design::PressCore(fields, record);
    else
      kevris::design::PressWindings(fields, record);
  } catch (const kevris::Exception& error) {
    failure = kevris::FailureDisplayText(error.Message());
  } catch (const std::exception& error) {
    failure = std::string("kevris: ") + error.what();
  }
  return Answer({{"written", written}, {"failure", failure}});
}

// The fields from the design library's table: [{"name": "Edit1", "start": ""}, ...] in order;
// the page loops over these and opens with their start texts.
EMSCRIPTEN_KEEPALIVE const char* kevris_fields() {
  Json fields = Json::array();
  for (const kevris::design::FieldInfo& info : kevris::design::FieldTable())
    fields.push_back({{"name", std::string(info.name)}, {"start", std::string(info.startText)}});
  return Answer(fields);
}

// {"fields", "from": "ru", "language": "en"} -> the fields written in the other language, as the
// window rewrites them when its language changes.
EMSCRIPTEN_KEEPALIVE const char* kevris_fields_in(const char* request) {
  try {
    const Json in = Json::parse(request);
    FieldTexts fields = FieldsOf({{"fields", in.at("fields")}, {"language", in.at("from")}});
    return Answer(FieldsJson(fields.WithFormat(FormatOf(in)).WithResultWords(WordsOf(in))));
  } catch (const std::exception& error) {
    return ErrorAnswer(error, WordsOfText(request));
  }
}

EMSCRIPTEN_KEEPALIVE const char* kevris_version() { return KEVRIS_VERSION; }

// The largest design file, and the message for a larger one: the page refuses it before
// reading it.
EMSCRIPTEN_KEEPALIVE double kevris_design_max_bytes() {
  return static_cast<double>(kevris::design::kMaxDesignFileBytes);
}
EMSCRIPTEN_KEEPALIVE const char* kevris_design_too_large(const char* name, const char* language) {
  answer = kevris::design::MessageText(kevris::design::TooLargeMessage(name),
                                       kevris::design::LanguageOfCode(language).words);
  return answer.c_str();
}

// A design file's bytes (`length` of them at `bytes`, NUL bytes and all, as the disk holds
// them) -> {"fields", "choices", "note"} in `language`, or {"error": message}: the same file is
// read here as kevris-cli reads it. A file saved by the English window reads into the Russian
// page and the other way round.
EMSCRIPTEN_KEEPALIVE const char* kevris_design_read(const char* name, const char* bytes,
                                                    double length, const char* language) {
  try {
    const std::string_view text(bytes, static_cast<std::size_t>(length));
    kevris::design::Design design = kevris::design::DesignFromJson(text, name);
    const Json lang = {{"language", language}};
    design.fields = design.fields.WithFormat(FormatOf(lang)).WithResultWords(WordsOf(lang));
    return Answer(PageDesign(design));
  } catch (const std::exception& error) {
    return ErrorAnswer(error, kevris::design::LanguageOfCode(language).words);
  }
}

// {"choices", "texts": {"key": "text", ...}, "language"} -> {"choices": the texts read onto the
// choices by the reader design files, kevris-cli and the window use} or {"problem": what cannot
// be read, in the page's language, "key"}. An empty text takes the choice back to its default.
EMSCRIPTEN_KEEPALIVE const char* kevris_choices_read(const char* request) {
  try {
    const Json in = Json::parse(request);
    kevris::design::Design design =
        DesignOf({{"fields", Json::object()}, {"choices", in.value("choices", Json::object())}});
    std::vector<kevris::design::ChoiceText> texts;
    for (const auto& item : in.at("texts").items())
      texts.push_back({item.key(), item.value().get<std::string>()});
    const kevris::design::Language language = LanguageOf(in);
    auto read = kevris::design::ReadChoiceTexts(texts, language.format, design.choices);
    if (const auto* error = std::get_if<kevris::design::ChoiceError>(&read))
      return Answer(
          {{"problem", kevris::design::ChoiceProblemText(*error, language)}, {"key", error->key}});
    design.choices = std::get<kevris::design::DesignChoices>(std::move(read));
    // The page shows a choice it holds in its box and the others as placeholders: it keeps what
    // it held, less what was taken back to its default, plus what differs from the default.
    const Json every = PageDesign(design)["choices"];
    const Json& held = in.value("choices", Json::object());
    const auto differs = kevris::design::ChoiceTextsOf(design.choices, language.format);
    Json kept = Json::object();
    for (const auto& item : every.items()) {
      bool keep = held.contains(item.key()) && !in["texts"].contains(item.key());
      for (const kevris::design::ChoiceText& text : differs) keep = keep || text.key == item.key();
      if (keep) kept[item.key()] = item.value();
    }
    return Answer({{"choices", kept}});
  } catch (const std::exception& error) {
    return ErrorAnswer(error, WordsOfText(request));
  }
}

// The table of choices: [{"key", "kind", "label_ru", "label_en", "group", "names", "default"}],
// in the table's order.
// The search's limits, each with its key, label in both languages, range and default, as the
// window's boxes and kevris-cli's options have them: [{"key", "label_ru", "label_en", "least",
// "most", "default"}, ...].
EMSCRIPTEN_KEEPALIVE const char* kevris_search_limit_rows() {
  Json rows = Json::array();
  for (const kevris::design::SearchLimitRow& row : kevris::design::SearchLimitRows())
    rows.push_back(
        {{"key", row.key},
         {"label_ru", kevris::design::MessageText(kevris::design::Message(row.label),
                                                  kevris::design::ResultLanguage::Russian)},
         {"label_en", kevris::design::MessageText(kevris::design::Message(row.label),
                                                  kevris::design::ResultLanguage::English)},
         {"least", row.least},
         {"most", row.most},
         {"default", row.Default()}});
  return Answer(rows);
}

EMSCRIPTEN_KEEPALIVE const char* kevris_choice_rows() {
  static constexpr const char* kKinds[] = {"figure", "whole", "enum", "text", "flag", "list"};
  Json rows = Json::array();
  for (const kevris::design::ChoiceRow& row : kevris::design::ChoiceRows()) {
    Json names = Json::array();
    for (std::string_view name : kevris::design::NamesOf(row)) names.push_back(name);
    rows.push_back(
        {{"key", row.key},
         {"kind", kKinds[static_cast<int>(row.kind)]},
         {"label_ru", row.labelRu},
         {"label_en", row.labelEn},
         {"group", row.group == kevris::design::ChoiceGroup::AsBuilt ? "as_built" : "assumption"},
         {"names", names},
         {"default", row.defaultText}});
  }
  return Answer(rows);
}

// {"fields", "choices", "note", "language"} -> the design file's text, or {"error": message}.
EMSCRIPTEN_KEEPALIVE const char* kevris_design_write(const char* request) {
  try {
    answer = kevris::design::DesignToJson(DesignOf(Json::parse(request)));
    return answer.c_str();
  } catch (const std::exception& error) {
    return ErrorAnswer(error, WordsOfText(request));
  }
}

// {"fields", "choices", "language"} -> {"sheet": the sheet's JSON (kevris-cli sheet --json),
// "response": [[hz, dB, degrees], ...], "preview": null or the same two for the smallest candidate
// core}, or {"failure": the buttons' message} or {"error": the choice refused}. With no core chosen
// the circuit is previewed on the smallest core that offers the required power, as the window does;
// the form changes only when a core is taken. The page draws these; it computes nothing.
EMSCRIPTEN_KEEPALIVE const char* kevris_sheet(const char* request) {
  try {
    const Json in = Json::parse(request);
    const kevris::design::Design design = DesignOf(in);
    const kevris::design::DesignSheet sheet =
        kevris::design::MakeSheet(design.fields, design.choices);
    const std::optional<kevris::design::DesignSheet> previewed =
        kevris::design::PreviewSheet(sheet, design.fields, design.choices);
    const ResultLanguage words = WordsOf(in);
    const std::string preview =
        previewed ? "{" + SheetMembers(*previewed, words) + "}" : std::string("null");
    // The preview's circuit as its own part, titled by its core, in the sheet's words.
    const kevris::design::Language language{
        words == ResultLanguage::English ? kevris::kDecimalPoint : design.fields.format, words};
    std::string previewParts = "null";
    if (previewed) {
      previewParts.clear();
      for (const kevris::design::SheetPart& part :
           kevris::design::PreviewParts(*previewed, language))
        previewParts += (previewParts.empty() ? "[" : ",") + kevris::design::PartJson(part, words);
      previewParts += "]";
    }
    answer = "{" + SheetMembers(sheet, WordsOf(in)) + ",\"preview\":" + preview +
             ",\"preview_parts\":" + previewParts +
             ",\"results_follow\":" + (FormFollows(in) ? "true" : "false") + "}";
    return answer.c_str();
  } catch (const kevris::Exception& error) {
    const Json in = Json::parse(request);
    const std::optional<kevris::Field> field = kevris::design::UnreadableField(FieldsOf(in));
    return Answer({{"failure", kevris::FailureDisplayText(error.Message())},
                   {"field", field ? Json(FieldName(*field)) : Json(nullptr)},
                   {"results_follow", FormFollows(in)}});
  } catch (const std::exception& error) {
    return ErrorAnswer(error, WordsOfText(request));
  }
}

// The search in shares, one a worker (search_worker.js): the request with "share": {"part",
// "parts"} -> {"share": the walks' outcomes as text} or {"failure"} or {"error"}; the worker
// hears the progress through globalThis.kevrisSearchProgress(fraction done).
EMSCRIPTEN_KEEPALIVE const char* kevris_search_share(const char* request) {
  try {
    const Json in = Json::parse(request);
    const kevris::design::Design design = DesignOf(in);
    const Json share = in.value("share", Json::object());
    int shown = -1;
    kevris::design::SearchControl control;
    control.share = {share.value("part", std::size_t{0}), share.value("parts", std::size_t{1})};
    control.progress = [&shown](double done) {
      const int percent = static_cast<int>(done * 100);
      if (percent == shown) return;
      shown = percent;
      ReportSearchProgress(done);
    };
    return Answer({{"share", kevris::design::SearchShareJson(SearchOf(in, design), control,
                                                             in.value("state", std::string()))}});
  } catch (const kevris::Exception& error) {
    return Answer({{"failure", kevris::FailureDisplayText(error.Message())}});
  } catch (const std::exception& error) {
    return ErrorAnswer(error, WordsOfText(request));
  }
}

// A round's shares joined: the request with "round" (0 starts a search, whose state this worker
// then holds) and "shares": [each share's text] -> {"walks": the next round's shares' state}
// while rounds remain, else the search's answer, as one search in one worker gives it.
EMSCRIPTEN_KEEPALIVE const char* kevris_search_join(const char* request) {
  try {
    const Json in = Json::parse(request);
    const kevris::design::Design design = DesignOf(in);
    const kevris::design::SearchRequest search = SearchOf(in, design);
    // The state is held here between the rounds: the first round's join starts a search's.
    static std::unique_ptr<kevris::design::SearchJoin> held;
    if (in.value("round", 0) == 0) held = std::make_unique<kevris::design::SearchJoin>(search);
    if (!held) throw std::runtime_error("a later round's join without the first");
    if (held->Join(in.value("shares", std::vector<std::string>())))
      return Answer({{"walks", held->Walks()}});
    const kevris::design::SearchResult result = held->Result();
    held.reset();
    return Answer(SearchAnswer(result, design, search, WordsOf(in)));
  } catch (const kevris::Exception& error) {
    return Answer({{"failure", kevris::FailureDisplayText(error.Message())}});
  } catch (const std::exception& error) {
    return ErrorAnswer(error, WordsOfText(request));
  }
}

// The material library's names, the default first among them as the library lists it.
EMSCRIPTEN_KEEPALIVE const char* kevris_materials() {
  Json names = Json::array();
  for (const kevris::design::Material& material : kevris::design::MaterialLibrary())
    names.push_back(material.name);
  return Answer(names);
}

// The largest material file, and the message for a larger one: the page refuses it unread.
EMSCRIPTEN_KEEPALIVE double kevris_material_max_bytes() {
  return static_cast<double>(kevris::design::kMaxMaterialFileBytes);
}
EMSCRIPTEN_KEEPALIVE const char* kevris_material_too_large(const char* name, const char* language) {
  answer = kevris::design::MessageText(kevris::design::MaterialTooLargeMessage(name),
                                       kevris::design::LanguageOfCode(language).words);
  return answer.c_str();
}

// A material file's bytes -> {"material": the material as a design keeps it} or
// {"error": message in `language`}, checked by the rules kevris-cli --material uses.
EMSCRIPTEN_KEEPALIVE const char* kevris_material_read(const char* name, const char* bytes,
                                                      double length, const char* language) {
  try {
    const kevris::design::Material material = kevris::design::MaterialFromJson(
        std::string_view(bytes, static_cast<std::size_t>(length)), name);
    return Answer({{"material", Json::parse(kevris::design::MaterialJson(material, -1))}});
  } catch (const std::exception& error) {
    return ErrorAnswer(error, kevris::design::LanguageOfCode(language).words);
  }
}

// The standard wire tables, as kevris-cli wires --json prints them.
EMSCRIPTEN_KEEPALIVE const char* kevris_wires() {
  answer = kevris::design::WiresJson();
  return answer.c_str();
}

// The catalogue's laminations and their usual stacks, for the sheet's choice of core:
// [{"name": "EI-96", "stacks_mm": [32, 40, ...]}, ...]. Light: no core is computed.
EMSCRIPTEN_KEEPALIVE const char* kevris_laminations() {
  Json laminations = Json::array();
  for (const kevris::design::Lamination& lamination : kevris::design::Laminations())
    laminations.push_back({{"name", lamination.name}, {"stacks_mm", lamination.stacks_mm}});
  return Answer(laminations);
}

// The core catalogue weighed at the steel fill in Edit3 (the tables' default where it holds no
// fill), as kevris-cli cores --json prints it: {"cores": [...]} or {"failure": message}.
EMSCRIPTEN_KEEPALIVE const char* kevris_cores(const char* request) {
  try {
    const Json in = Json::parse(request);
    const FieldTexts fields = FieldsOf(in);
    const double fill = kevris::design::SteelFillForTables(fields[Field::Edit3], fields.format);
    return Answer({{"cores", Json::parse(kevris::design::CoresJson(
                                 kevris::design::Catalogue(fill, fields.format)))}});
  } catch (const kevris::Exception& error) {
    return Answer({{"failure", kevris::FailureDisplayText(error.Message())}});
  } catch (const std::exception& error) {
    return ErrorAnswer(error, WordsOfText(request));
  }
}

// {"fields", "choices", "note", "language", "date": "2026-12-14"} -> {"model": SPICE text} or
// {"error": message}: the calculation's failure as the box shows it, or why there is no model.
EMSCRIPTEN_KEEPALIVE const char* kevris_spice(const char* request) {
  try {
    const Json in = Json::parse(request);
    const kevris::design::Design design = DesignOf(in);
    const kevris::design::DesignSheet sheet =
        kevris::design::MakeSheet(design.fields, design.choices);
    if (sheet.badInput)
      return Answer(
          {{"error", kevris::design::MessageText(sheet.circuitMissing.value_or(""), WordsOf(in))}});
    return Answer({{"model", kevris::design::SpiceModel(
                                 sheet, {.bench = false, .date = in.value("date", "")})}});
  } catch (const kevris::Exception& error) {
    return Answer({{"error", kevris::FailureDisplayText(error.Message())}});
  } catch (const std::exception& error) {
    return ErrorAnswer(error, WordsOfText(request));
  }
}

}  // extern "C"
