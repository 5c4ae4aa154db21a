// The calculations for the web page, called from JavaScript with JSON texts in and out.
//   kevris_press({"buttons": "core", "fields": {"Edit1": "100", ...}})
//     -> {"written": [["Edit6", "Требуемая мощность:165,067916255101"], ...], "failure": null}
// Field texts are UTF-8, numbers with a decimal comma, exactly as on the desktop.
#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>
#include <string>

#include "kevris/calculations.h"
#include "kevris/design/design_file.h"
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

// The largest design file, and the message for a larger one: the page refuses it before
// reading it.
EMSCRIPTEN_KEEPALIVE double kevris_design_max_bytes() {
  return static_cast<double>(kevris::design::kMaxDesignFileBytes);
}
EMSCRIPTEN_KEEPALIVE const char* kevris_design_too_large(const char* name) {
  answer = kevris::design::TooLargeMessage(name);
  return answer.c_str();
}

// A design file's text -> {"fields": {...}} with a decimal comma, or {"error": message}.
EMSCRIPTEN_KEEPALIVE const char* kevris_design_read(const char* name, const char* text) {
  try {
    kevris::design::Design design = kevris::design::DesignFromJson(text, name);
    design.fields = design.fields.WithFormat(kevris::kDecimalComma);
    return Answer({{"fields", FieldsJson(design.fields)}});
  } catch (const std::exception& error) {
    return Answer({{"error", error.what()}});
  }
}

// {"fields": {...}} -> the design file's text, or {"error": message}.
EMSCRIPTEN_KEEPALIVE const char* kevris_design_write(const char* request) {
  try {
    kevris::design::Design design;
    design.fields = FieldsOf(Json::parse(request).at("fields"));
    answer = kevris::design::DesignToJson(design);
    return answer.c_str();
  } catch (const std::exception& error) {
    return Answer({{"error", error.what()}});
  }
}

}  // extern "C"
