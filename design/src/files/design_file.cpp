#include "kevris/design/design_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <nlohmann/json.hpp>
#include <vector>

#include "files/choices_json.h"
#include "files/file_io.h"
#include "files/json_shape.h"
#include "kevris/design/choices.h"
#include "kevris/design/core.h"
#include "kevris/design/choice_rules.h"
#include "kevris/failures.h"
#include "kevris/number_text.h"
#include "files/utf8.h"

namespace kevris::design {
namespace {

using Json = nlohmann::ordered_json;

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

// A choice's JSON value as the text the choices' reader takes. A value of the wrong JSON type
// is passed as its JSON text, which the reader refuses with the value quoted; only the texts'
// own kinds (a name, a plan) are refused here.
std::string ChoiceTextOf(const ChoiceRow& row, const Json& value, const std::string& file) {
  const auto fail = [&](const std::string& problem) -> std::string {
    throw DesignFileError(Quoted(file) + ": choice \"" + std::string(row.key) + "\" " + problem);
  };
  switch (row.kind) {
    case ChoiceKind::Figure:
      return value.is_number() ? FigureText(value.get<double>(), kDecimalPoint) : value.dump();
    case ChoiceKind::Whole:
      return value.dump();
    case ChoiceKind::Enum:
    case ChoiceKind::Flag:
      return value.is_string() ? value.get<std::string>() : value.dump();
    case ChoiceKind::Text:
      if (row.key == "material" && value.is_object()) return value.dump();
      if (!value.is_string())
        return fail(row.key == "material" ? "must be a material's name or a material"
                                          : "must be a text");
      return value.get<std::string>();
    case ChoiceKind::List:
      if (row.key == "band" && value.is_object() && value.size() == 3 &&
          value.contains("from_hz") && value.contains("to_hz") && value.contains("db") &&
          value["from_hz"].is_number() && value["to_hz"].is_number() && value["db"].is_number())
        return FiguresText({value["from_hz"].get<double>(), value["to_hz"].get<double>(),
                            value["db"].get<double>()},
                           kDecimalPoint);
      if (row.key == "taps_ohm" && value.is_array()) {
        std::vector<double> loads;
        for (const Json& load : value) {
          if (!load.is_number()) return value.dump();
          loads.push_back(load.get<double>());
        }
        return FiguresText(loads, kDecimalPoint);
      }
      return value.dump();
  }
  return value.dump();
}

DesignChoices ReadChoices(const Json& json, const std::string& file) {
  if (!json.is_object())
    throw DesignFileError(Quoted(file) + ": \"choices\" must be an object");
  std::vector<ChoiceText> texts;
  for (const auto& item : json.items()) {
    const ChoiceRow* row = ChoiceOfKey(item.key());
    texts.push_back({item.key(), row ? ChoiceTextOf(*row, item.value(), file) : ""});
  }
  auto read = ReadChoiceTexts(texts, kDecimalPoint);
  if (const ChoiceError* error = std::get_if<ChoiceError>(&read))
    throw DesignFileError(Quoted(file) + ": " + ChoiceMessage(*error, ChoiceNaming::FileKey));
  return std::get<DesignChoices>(std::move(read));
}

Json ChoicesJson(const DesignChoices& in) {
  Json j = Json::object();
  if (in.core) {
    if (in.core->lamination.empty()) {
      j["tongue_mm"] = in.core->tongue_mm;
    } else {
      j["core"] = in.core->lamination;
    }
    j["stack_mm"] = in.core->stack_mm;
    if (in.core->windowWidth_mm) j["window_width_mm"] = *in.core->windowWidth_mm;
    if (in.core->windowHeight_mm) j["window_height_mm"] = *in.core->windowHeight_mm;
    if (in.core->pathLength_mm) j["path_length_mm"] = *in.core->pathLength_mm;
  }
  PutChoices(j, in);
  if (in.plateResistance_ohm) j["plate_resistance_ohm"] = *in.plateResistance_ohm;
  PutAsBuiltInputs(j, in, false);
  return j;
}

// Line and column (from 1) of a byte offset.
std::pair<std::size_t, std::size_t> LineAndColumn(std::string_view text, std::size_t offset) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return {line, column};
}

}  // namespace

std::string TooLargeMessage(const std::string& name) {
  return Quoted(name) + ": larger than 1 MiB, not a design file";
}

std::string DesignToJson(const Design& design) {
  Json j;
  j["format"] = kDesignFormat;
  j["version"] = kDesignVersion;
  j["decimal_separator"] = std::string(1, design.fields.format.decimalSeparator);
  Json fields = Json::object();
  for (const FieldInfo& info : FieldTable()) {
    const std::string& text = design.fields[info.field];
    if (InvalidUtf8At(text) != std::string_view::npos)
      throw DesignFileError("the text of " + std::string(info.name) + " is not UTF-8");
    fields[std::string(info.name)] = text;
  }
  j["fields"] = fields;
  j["choices"] = ChoicesJson(design.choices);
  if (InvalidUtf8At(design.note) != std::string_view::npos)
    throw DesignFileError("the note is not UTF-8");
  j["note"] = design.note;
  return j.dump(2) + "\n";
}

namespace {

Json Parse(std::string_view text, const std::function<DesignFileError(const std::string&)>& fail) {
  // JSON has no NUL byte outside a string's escapes; the parser would take one for the end.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    const auto [line, column] = LineAndColumn(text, nul);
    throw fail("a NUL byte at line " + std::to_string(line) + ", column " + std::to_string(column) +
               ": not a design file");
  }
  // Keys met twice in one object are refused: JSON leaves them to the reader, and taking the
  // last would drop what the first said without a word.
  if (const auto shape = CheckJsonShape(text); shape && !shape->syntax) throw fail(shape->problem);
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& error) {
    const auto [line, column] = LineAndColumn(text, error.byte == 0 ? 0 : error.byte - 1);
    std::string reason = error.what();
    if (const std::size_t colon = reason.find(": "); colon != std::string::npos)
      reason = reason.substr(colon + 2);
    throw fail("invalid JSON at line " + std::to_string(line) + ", column " +
               std::to_string(column) + ": " + reason);
  } catch (const Json::out_of_range&) {
    throw fail("a number beyond the range of a double (about 1.8e308)");
  } catch (const Json::exception& error) {
    throw fail(std::string("invalid JSON: ") + error.what());
  }
}

Design DesignFromParsed(Json& j, const std::string& name,
                        const std::function<DesignFileError(const std::string&)>& fail) {
  if (!j.is_object() || !j.contains("format") || j["format"] != kDesignFormat)
    throw fail("not a kevris design file");
  if (!j.contains("version") || !j["version"].is_number_integer() || j["version"] < 1)
    throw fail("\"version\" must be a whole number from 1");
  if (j["version"] > kDesignVersion) {
    throw fail("written by a newer kevris (design file version " + j["version"].dump() +
               "; this one reads version " + std::to_string(kDesignVersion) + ")");
  }
  for (const auto& item : j.items()) {
    static const char* const kKeys[] = {"format", "version", "decimal_separator",
                                        "fields", "choices", "note"};
    bool known = false;
    for (const char* key : kKeys) known = known || item.key() == key;
    if (!known) throw fail("unknown key \"" + Printable(item.key()) + "\"");
  }

  Design design;
  const Json& separator = j.contains("decimal_separator") ? j["decimal_separator"] : Json(",");
  if (separator != "," && separator != ".")
    throw fail("\"decimal_separator\" must be \",\" or \".\"");
  design.fields.format = NumberFormat{separator.get<std::string>()[0]};

  if (!j.contains("fields") || !j["fields"].is_object())
    throw fail("\"fields\" must be an object of the seventeen field texts");
  const Json& fields = j["fields"];
  for (const auto& item : fields.items()) {
    bool known = false;
    for (const FieldInfo& info : FieldTable()) known = known || item.key() == info.name;
    if (!known) throw fail("unknown field \"" + Printable(item.key()) + "\"");
  }
  for (const FieldInfo& info : FieldTable()) {
    const std::string key(info.name);
    if (!fields.contains(key)) throw fail("field \"" + key + "\" is missing");
    if (!fields[key].is_string()) throw fail("field \"" + key + "\" must be a text");
    design.fields[info.field] = fields[key].get<std::string>();
  }
  if (j.contains("choices")) design.choices = ReadChoices(j["choices"], name);
  if (j.contains("note")) {
    if (!j["note"].is_string()) throw fail("\"note\" must be a text");
    design.note = j["note"].get<std::string>();
  }
  return design;
}

}  // namespace

Design DesignFromJson(std::string_view text, const std::string& name) {
  const std::function<DesignFileError(const std::string&)> fail = [&](const std::string& problem) {
    return DesignFileError(Quoted(name) + ": " + problem);
  };
  if (text.size() > kMaxDesignFileBytes) throw DesignFileError(TooLargeMessage(name));
  if (const std::size_t bad = InvalidUtf8At(text); bad != std::string_view::npos) {
    const auto [line, column] = LineAndColumn(text, bad);
    throw fail("not UTF-8 text (line " + std::to_string(line) + ", column " +
               std::to_string(column) + ")");
  }
  Json j = Parse(text, fail);
  try {
    return DesignFromParsed(j, name, fail);
  } catch (const Json::exception& error) {
    throw fail(std::string("unexpected content: ") + error.what());
  }
}

Design ReadDesignFile(const std::string& path) {
  std::string text;
  try {
    text = ReadWholeFile(path, kMaxDesignFileBytes);
  } catch (const FileError& error) {
    throw DesignFileError("Cannot open " + Quoted(path) + ": " + error.what());
  } catch (const TooLarge&) {
    throw DesignFileError(TooLargeMessage(path));
  }
  return DesignFromJson(text, path);
}

void WriteDesignFile(const std::string& path, const Design& design) {
  try {
    WriteWholeFile(path, DesignToJson(design));
  } catch (const std::runtime_error& error) {  // FileError, or DesignFileError of the texts
    throw DesignFileError("Cannot save " + Quoted(path) + ": " + error.what());
  }
}

}  // namespace kevris::design
