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

#include "files/circuit_inputs_json.h"
#include "files/file_io.h"
#include "files/json_shape.h"
#include "kevris/design/core.h"
#include "kevris/design/inputs.h"
#include "kevris/failures.h"
#include "kevris/number_text.h"
#include "files/utf8.h"

namespace kevris::design {
namespace {

using Json = nlohmann::ordered_json;

std::string Quoted(const std::string& name) { return "'" + name + "'"; }

// Reads the design's choices, checking each value's type and range.
class ChoicesReader {
 public:
  ChoicesReader(const Json& json, const std::string& file) : json_(json), file_(file) {}

  [[noreturn]] void Fail(const std::string& problem) const {
    throw DesignFileError(Quoted(file_) + ": " + problem);
  }
  bool Has(const char* key) const { return json_.contains(key); }
  // A figure in its input's range.
  double Number(const char* key) const {
    const Json& value = json_.at(key);
    if (!value.is_number()) Fail(std::string("choice \"") + key + "\" must be a number");
    const double number = value.get<double>();
    const InputRange& range = *RangeOfKey(key);
    if (!InRange(range, number))
      Fail(std::string("choice \"") + key + "\" is out of range (" + RangeText(range) + ")");
    return number;
  }
  std::string Text(const char* key) const {
    const Json& value = json_.at(key);
    if (!value.is_string()) Fail(std::string("choice \"") + key + "\" must be a text");
    return value.get<std::string>();
  }

 private:
  const Json& json_;
  const std::string& file_;
};

CircuitInputs ReadChoices(const Json& json, const std::string& file) {
  ChoicesReader r(json, file);
  if (!json.is_object()) r.Fail("\"choices\" must be an object");
  static const char* const kOtherKeys[] = {
      "core",         "arrangement", "grade", "plan", "secondary_sections", "single_ended",
      "class",        "taps_ohm",    "material",  "band"};
  for (const auto& item : json.items()) {
    bool known = false;
    for (const char* key : kOtherKeys) known = known || item.key() == key;
    for (const InputRange& figure : InputRanges())
      known = known || (item.key() == figure.key && figure.key != "tap_ohm");
    for (const WholeInput& whole : WholeInputs()) known = known || item.key() == whole.key;
    if (!known) r.Fail("unknown choice \"" + Printable(item.key()) + "\"");
  }
  CircuitInputs in;
  const bool window =
      r.Has("window_width_mm") || r.Has("window_height_mm") || r.Has("path_length_mm");
  if (r.Has("core") || r.Has("tongue_mm") || r.Has("stack_mm")) {
    CoreChoice core;
    if (r.Has("core")) {
      if (r.Has("tongue_mm")) r.Fail("give \"core\" or \"tongue_mm\", not both");
      if (window)
        r.Fail("a catalogue core has its own window and path; they go with \"tongue_mm\"");
      const Lamination* lamination = FindLamination(r.Text("core"));
      if (lamination == nullptr)
        r.Fail("no core \"" + Printable(r.Text("core")) + "\" in the catalogue");
      core.lamination = lamination->name;
      core.tongue_mm = lamination->tongue_mm;
      core.stack_mm = r.Has("stack_mm") ? r.Number("stack_mm") : lamination->stacks_mm.front();
    } else {
      if (!r.Has("tongue_mm") || !r.Has("stack_mm"))
        r.Fail("a custom core needs \"tongue_mm\" and \"stack_mm\"");
      core.tongue_mm = r.Number("tongue_mm");
      core.stack_mm = r.Number("stack_mm");
      if (r.Has("window_width_mm")) core.windowWidth_mm = r.Number("window_width_mm");
      if (r.Has("window_height_mm")) core.windowHeight_mm = r.Number("window_height_mm");
      if (r.Has("path_length_mm")) core.pathLength_mm = r.Number("path_length_mm");
    }
    in.core = core;
  } else if (window) {
    r.Fail("a window and path go with a custom core's \"tongue_mm\"");
  }
  if (r.Has("arrangement")) {
    const auto arrangement = ArrangementNamed(r.Text("arrangement"));
    if (!arrangement) r.Fail("choice \"arrangement\" must be P-S, P-S-P or P-S-P-S-P");
    in.arrangement = *arrangement;
  }
  if (r.Has("plan")) {
    try {
      in.plan = ParsePlan(r.Text("plan"));
    } catch (const std::invalid_argument& reason) {
      r.Fail(std::string("choice \"plan\": ") + Printable(reason.what()));
    }
  }
  if (r.Has("grade")) {
    const Json& grade = json.at("grade");
    if (grade != 1 && grade != 2) r.Fail("choice \"grade\" must be 1 or 2");
    in.grade = grade.get<int>();
  }
  for (const InputRange& figure : InputRanges()) {
    const std::string key(figure.key);
    if (figure.member != nullptr && r.Has(key.c_str())) in.*figure.member = r.Number(key.c_str());
  }
  if (r.Has("plate_resistance_ohm")) in.plateResistance_ohm = r.Number("plate_resistance_ohm");
  if (r.Has("b_max_t")) in.bMax_t = r.Number("b_max_t");
  if (r.Has("joint_gap_mm")) in.jointGap_mm = r.Number("joint_gap_mm");
  // The material: by name from the library, a material file's content, or (a design written
  // before materials, which names only mu_r) the constant mu_r it was computed with.
  if (r.Has("material")) {
    const Json& material = json.at("material");
    if (material.is_string()) {
      if (FindMaterial(material.get<std::string>()) == nullptr)
        r.Fail("no material \"" + Printable(material.get<std::string>()) + "\" in the library");
      in.materialName = material.get<std::string>();
    } else if (material.is_object()) {
      try {
        in.materialKind = CircuitInputs::MaterialKind::File;
        in.materialFile = MaterialFromJson(material.dump(), "material");
      } catch (const MaterialError& error) {
        r.Fail(std::string("choice ") + error.what());
      }
    } else {
      r.Fail("choice \"material\" must be a material's name or a material");
    }
  } else if (r.Has("mu_r")) {
    in.materialKind = CircuitInputs::MaterialKind::ConstantMu;
  }
  if (r.Has("core_loss_resistance_ohm"))
    in.coreLossResistance_ohm = r.Number("core_loss_resistance_ohm");
  if (r.Has("primary_wire_mm")) in.primaryWire_mm = r.Number("primary_wire_mm");
  if (r.Has("ultralinear_percent")) in.ultralinear_percent = r.Number("ultralinear_percent");
  if (r.Has("taps_ohm")) {
    const Json& taps = json.at("taps_ohm");
    const InputRange& tap = *RangeOfKey("tap_ohm");
    if (!taps.is_array() || taps.size() > 16)
      r.Fail("choice \"taps_ohm\" must be a list of at most 16 loads");
    for (const Json& load : taps) {
      if (!load.is_number() || !InRange(tap, load.get<double>()))
        r.Fail("choice \"taps_ohm\" holds a load out of range (" + RangeText(tap) + ")");
      in.taps_ohm.push_back(load.get<double>());
    }
  }
  if (r.Has("secondary_wire_mm")) in.secondaryWire_mm = r.Number("secondary_wire_mm");
  if (r.Has("band")) {
    const Json& band = json.at("band");
    const auto part = [&](const char* key, double least, double most) {
      if (!band.is_object() || !band.contains(key) || !band[key].is_number() ||
          !(band[key].get<double>() > least && band[key].get<double>() <= most))
        r.Fail("choice \"band\" must be {\"from_hz\", \"to_hz\", \"db\"}: 1 Hz to 1 MHz, "
               "and decibels above 0, at most 20");
      return band[key].get<double>();
    };
    CircuitInputs::Band wanted{part("from_hz", 0, 1e6), part("to_hz", 0, 1e6), part("db", 0, 20)};
    if (band.size() != 3 || !(wanted.from_hz < wanted.to_hz))
      r.Fail("choice \"band\" must run from a lower frequency to a higher one");
    in.band = wanted;
  }
  for (const WholeInput& whole : WholeInputs()) {
    const std::string key(whole.key);
    if (!r.Has(key.c_str())) continue;
    const Json& value = json.at(key);
    if (!value.is_number_integer() || value < whole.least || value > whole.most)
      r.Fail("choice \"" + key + "\" must be a whole number from " + std::to_string(whole.least) +
             " to " + std::to_string(whole.most));
    in.*whole.member = value.get<long long>();
  }
  if (r.Has("secondary_sections")) {
    const std::string sections = r.Text("secondary_sections");
    if (sections != "series" && sections != "parallel")
      r.Fail("choice \"secondary_sections\" must be series or parallel");
    in.secondaryParallel = sections == "parallel";
  }
  if (r.Has("single_ended")) {
    if (!json.at("single_ended").is_boolean())
      r.Fail("choice \"single_ended\" must be true or false");
    in.singleEnded = json.at("single_ended").get<bool>();
  }
  if (r.Has("class")) {
    const std::string kind = r.Text("class");
    if (kind != "A" && kind != "B") r.Fail("choice \"class\" must be A or B");
    in.pushPullClass = kind == "B" ? PushPullClass::B : PushPullClass::A;
  }
  if (const std::string problem = AsBuiltConflict(in); !problem.empty()) r.Fail(problem);
  return in;
}

Json ChoicesJson(const CircuitInputs& in) {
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
  PutCircuitInputs(j, in);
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
