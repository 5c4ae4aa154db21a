// The calculations for the web page, called from JavaScript with JSON texts in and out.
//   kevris_press({"buttons": "core", "fields": {"Edit1": "100", ...}})
//     -> {"written": [["Edit6", "Требуемая мощность:165,067916255101"], ...], "failure": null}
// Field texts are UTF-8, numbers with a decimal comma, exactly as on the desktop.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "kevris/calculations.h"
#include "kevris/design/design_file.h"
#include "kevris/design/sheet.h"
#include "kevris/design/spice.h"
#include "kevris/failures.h"
#include "kevris/number_text.h"

namespace {

using Json = nlohmann::json;
using kevris::Field;
using kevris::design::FieldName;
using kevris::design::FieldTexts;

// The answer handed back to JavaScript; it lives until the next call (one thread).
std::string answer;

const char* Answer(const Json& json) {
  answer = json.dump(-1, ' ', false, Json::error_handler_t::replace);
  return answer.c_str();
}

FieldTexts FieldsOf(const Json& fields) {
  FieldTexts texts;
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

// {"fields": {...}, "design": text or null}: the page's fields over the design it opened.
kevris::design::Design DesignOf(const Json& request) {
  kevris::design::Design design;
  if (request.contains("design") && request["design"].is_string())
    design = kevris::design::DesignFromJson(request["design"].get<std::string>(), "design");
  design.fields = FieldsOf(request.at("fields"));
  return design;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* kevris_press(const char* request) {
  Json written = Json::array();
  Json failure = nullptr;
  try {
    const Json in = Json::parse(request);
    FieldTexts fields = FieldsOf(in.at("fields"));
    const kevris::FieldWriter record = [&](Field field, const std::string& text) {
      written.push_back({FieldName(field), text});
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

// The largest design file, and the message for a larger one: the page refuses it before
// reading it.
EMSCRIPTEN_KEEPALIVE double kevris_design_max_bytes() {
  return static_cast<double>(kevris::design::kMaxDesignFileBytes);
}
EMSCRIPTEN_KEEPALIVE const char* kevris_design_too_large(const char* name) {
  answer = kevris::design::TooLargeMessage(name);
  return answer.c_str();
}

// A design file's text -> {"fields": {...}, "design": text} with a decimal comma, or
// {"error": message}. The page keeps "design" (the core, the circuit choices and the note it has
// no controls for yet) and hands it back, so a design saved from the page keeps them.
EMSCRIPTEN_KEEPALIVE const char* kevris_design_read(const char* name, const char* text) {
  try {
    kevris::design::Design design = kevris::design::DesignFromJson(text, name);
    // Saved by the English window too: the page's decimal comma and the form's own words.
    design.fields = design.fields.WithFormat(kevris::kDecimalComma)
                        .WithResultWords(kevris::design::ResultLanguage::Russian);
    return Answer(
        {{"fields", FieldsJson(design.fields)}, {"design", kevris::design::DesignToJson(design)}});
  } catch (const std::exception& error) {
    return Answer({{"error", error.what()}});
  }
}

// {"fields": {...}, "design": text or null} -> the design file's text, or {"error": message}.
EMSCRIPTEN_KEEPALIVE const char* kevris_design_write(const char* request) {
  try {
    answer = kevris::design::DesignToJson(DesignOf(Json::parse(request)));
    return answer.c_str();
  } catch (const std::exception& error) {
    return Answer({{"error", error.what()}});
  }
}

// {"fields": {...}, "design": text or null, "date": "2026-12-14"} -> {"model": SPICE text} or
// {"error": message}: the calculation's failure as the box shows it, or why there is no model.
EMSCRIPTEN_KEEPALIVE const char* kevris_spice(const char* request) {
  try {
    const Json in = Json::parse(request);
    const kevris::design::Design design = DesignOf(in);
    const kevris::design::DesignSheet sheet =
        kevris::design::MakeSheet(design.fields, design.choices);
    if (sheet.badInput) return Answer({{"error", sheet.circuitMissing}});
    return Answer({{"model", kevris::design::SpiceModel(
                                 sheet, {.bench = false, .date = in.value("date", "")})}});
  } catch (const kevris::Exception& error) {
    return Answer({{"error", kevris::FailureDisplayText(error.Message())}});
  } catch (const std::exception& error) {
    return Answer({{"error", error.what()}});
  }
}

}  // extern "C"
