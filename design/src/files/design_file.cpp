/*
 * Turns a design into the JSON text of its file and back, and moves that text to and from disk.
 * Writing runs from the choices through the whole document to DesignToJson, which reads its own
 * text again before handing it out. Reading checks size, UTF-8, shape and syntax in that order,
 * then the content key by key, so each step can rely on the ones before it. Refusals leave as
 * DesignFileError, except in WriteExportFile, which throws a plain MessageError. Writer and reader
 * name the keys separately, so a new key of the document has to be added to both.
 */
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
#include "files/utf8.h"
#include "kevris/design/choice_rules.h"
#include "kevris/design/choices.h"
#include "kevris/design/core.h"
#include "kevris/failures.h"
#include "kevris/number_text.h"

namespace kevris::design {
namespace {

using Json = nlohmann::ordered_json;

// A choice's JSON value as the text the choices' reader takes. A value of the wrong JSON type
// is passed as its JSON text, which the reader refuses with the value quoted; only the texts'
// own kinds (a name, a plan) are refused here.
std::string ChoiceTextOf(const ChoiceRow& row, const Json& value, const std::string& file) {
  // Declared to return a string only so that a case can say "return fail(...)"; it always throws.
  const auto fail = [&](MessageId problem) -> std::string {
    throw DesignFileError(
        Message(MessageId::InFile, {file, Message(problem, {std::string(row.key)})}));
  };
  switch (row.kind) {
    case ChoiceKind::Figure:
      // The figure is written with kDecimalPoint because ReadChoices has the texts read with the
      // same separator; the two must change together.
      return value.is_number() ? FigureText(value.get<double>(), kDecimalPoint) : value.dump();
    case ChoiceKind::Whole:
      // The dump keeps what the file said: 12 arrives as 12 and 12.5 as 12.5, while a string "12"
      // keeps its quotes and so does not pass for the number.
      return value.dump();
    case ChoiceKind::Enum:
    case ChoiceKind::Flag:
      // A string loses its quotes here, so the flag true and the string "true" reach the reader as
      // the same text.
      return value.is_string() ? value.get<std::string>() : value.dump();
    case ChoiceKind::Text:
      // An embedded material is an object and goes on as its own JSON text; a library grade is a
      // string and goes on as its bare name.
      if (row.json == ChoiceJsonForm::Material && value.is_object()) return value.dump();
      if (!value.is_string())
        return fail(row.json == ChoiceJsonForm::Material ? MessageId::ChoiceNotMaterial
                                                         : MessageId::ChoiceNotText);
      return value.get<std::string>();
    case ChoiceKind::List:
      // Size 3 together with the three names proves that there is no other key. The figures go out
      // as from, to, dB whatever their order in the file; a band with a fourth key falls through
      // to the dump below.
      if (row.json == ChoiceJsonForm::Band && value.is_object() && value.size() == 3 &&
          value.contains("from_hz") && value.contains("to_hz") && value.contains("db") &&
          value["from_hz"].is_number() && value["to_hz"].is_number() && value["db"].is_number())
        return FiguresText({value["from_hz"].get<double>(), value["to_hz"].get<double>(),
                            value["db"].get<double>()},
                           kDecimalPoint);
      if (row.json == ChoiceJsonForm::Loads && value.is_array()) {
        std::vector<double> loads;
        for (const Json& load : value) {
          // One entry that is no number sends the whole list on as JSON, so [4,"8"] is judged as
          // it stands and not as a list of one load.
          if (!load.is_number()) return value.dump();
          loads.push_back(load.get<double>());
        }
        return FiguresText(loads, kDecimalPoint);
      }
      return value.dump();
  }
  // The cases above all return; this serves a kind outside them.
  return value.dump();
}

// Only turns members into pairs of key and text. Judging the values is left to ReadChoiceTexts,
// whose answer is either the choices or one error.
DesignChoices ReadChoices(const Json& json, const std::string& file) {
  if (!json.is_object())
    throw DesignFileError(Message(MessageId::InFile, {file, Message(MessageId::ChoicesObject)}));
  std::vector<ChoiceText> texts;
  for (const auto& item : json.items()) {
    // A key without a row is not dropped: it goes on with an empty text, so that the reader still
    // gets to see it.
    const ChoiceRow* row = ChoiceOfKey(item.key());
    texts.push_back({item.key(), row ? ChoiceTextOf(*row, item.value(), file) : ""});
  }
  auto read = ReadChoiceTexts(texts, kDecimalPoint);
  // The error has to be looked for first, since std::get would throw std::bad_variant_access if
  // the variant held one.
  if (const ChoiceError* error = std::get_if<ChoiceError>(&read))
    throw DesignFileError(Message(MessageId::InFile, {file, Message::Refused(*error)}));
  return std::get<DesignChoices>(std::move(read));
}

// Keys stay in the order they are put, so the order of the steps here is the order in the file.
// What is not given is left out, where the sheet writes null.
Json ChoicesJson(const DesignChoices& in) {
  Json j = Json::object();
  if (in.core) {
    // An empty lamination name marks a core given by its own tongue width; otherwise the name
    // stands for it. Exactly one of the two keys is written.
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

// Shared by the size check on a text in memory and the one on a file being read, so both say the
// same.
Message TooLargeMessage(const std::string& name) {
  return Message(MessageId::DesignTooLarge, {name});
}

namespace {

// The document as people read it, indented, with an embedded material's curves compact: a
// material file indented line by line would make a design larger than the largest that opens.
std::string Indented(Json j) {
  // Works on its own copy of the document, because the material in it is swapped for a mark. A
  // library grade is a string, not an object, and takes the plain way out.
  Json* material = j["choices"].contains("material") && j["choices"]["material"].is_object()
                       ? &j["choices"]["material"]
                       : nullptr;
  if (material == nullptr) return j.dump(2) + "\n";
  // Dumped before the mark is assigned, which destroys the object.
  const std::string compact = material->dump();
  // A mark no text of the design can dump to: a string made of NUL bytes and the letters.
  const std::string mark = std::string("\0kevris-material\0", 17);
  *material = mark;
  std::string text = j.dump(2) + "\n";
  // The search is for the mark as it appears in the output, with quotes and with its NUL bytes
  // escaped, not for its 17 raw bytes.
  const std::string dumped = Json(mark).dump();
  const std::size_t at = text.find(dumped);
  if (at == std::string::npos || text.find(dumped, at + 1) != std::string::npos) {
    *material = Json::parse(compact);
    // Without exactly one place to put the material, the whole document is written compact: the
    // same content, only not indented.
    return j.dump() + "\n";
  }
  // The quotes are replaced along with the mark, so an object stands where the string stood.
  return text.replace(at, dumped.size(), compact);
}

}  // namespace

// Leaves out the size check and the reading back that DesignToJson adds. Texts that are not UTF-8
// are still refused here, by field name, because dump would otherwise throw the library's own
// error.
std::string DesignJsonUnchecked(const Design& design) {
  Json j;
  j["format"] = kDesignFormat;
  const bool limits = design.searchLimits != SearchLimits{};
  // kDesignVersion is claimed only when search_limits is written; any other design says 2, so a
  // reader that stops at version 2 still opens it.
  j["version"] = limits ? kDesignVersion : 2;
  j["decimal_separator"] = std::string(1, design.fields.format.decimalSeparator);
  Json fields = Json::object();
  // Empty fields are written too: the reader refuses a file in which one of the table's fields is
  // missing.
  for (const FieldInfo& info : FieldTable()) {
    const std::string& text = design.fields[info.field];
    if (InvalidUtf8At(text) != std::string_view::npos)
      throw DesignFileError(Message(MessageId::FieldNotUtf8, {std::string(info.name)}));
    fields[std::string(info.name)] = text;
  }
  j["fields"] = fields;
  j["choices"] = ChoicesJson(design.choices);
  if (InvalidUtf8At(design.note) != std::string_view::npos)
    throw DesignFileError(Message(MessageId::NoteNotUtf8));
  j["note"] = design.note;
  if (limits) {
    // Only limits that differ from their defaults are kept. The reader starts from a fresh
    // SearchLimits, so those left out come back from there.
    Json kept = Json::object();
    for (const SearchLimitRow& row : SearchLimitRows())
      if (design.searchLimits.*row.member != row.Default())
        kept[row.key] = design.searchLimits.*row.member;
    j["search_limits"] = kept;
  }
  return Indented(std::move(j));
}

std::string DesignToJson(const Design& design) {
  std::string text = DesignJsonUnchecked(design);
  // A file kevris writes always opens again: what the reader would refuse is never written.
  if (text.size() > kMaxDesignFileBytes)
    throw DesignFileError(Message(MessageId::WouldNotOpen, {Message(MessageId::DesignOverLimit)}));
  // Only whether the reading throws matters; the design it gives is dropped. There is no file yet,
  // hence the empty name.
  try {
    (void)DesignFromJson(text, "");
  } catch (const MessageError& error) {
    const Message& why = error.message();
    // The reader wraps most problems as InFile with the name and the problem. The second part is
    // taken out, so the message does not speak of a file with an empty name; any other message
    // passes whole.
    throw DesignFileError(
        Message(MessageId::WouldNotOpen,
                {why.id == MessageId::InFile && why.parts.size() == 2 ? why.parts[1] : why}));
  }
  return text;
}

namespace {

// Here fail makes the exception and the caller throws it, so the compiler sees that control ends
// there.
Json Parse(std::string_view text, const std::function<DesignFileError(Message)>& fail) {
  // JSON has no NUL byte outside a string's escapes; the parser would take one for the end.
  if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
    const auto [line, column] = LineAndColumn(text, nul);
    throw fail(Message(MessageId::NulByte, {std::to_string(line), std::to_string(column)}));
  }
  // Keys met twice in one object are refused: JSON leaves them to the reader, and taking the
  // last would drop what the first said without a word.
  if (const auto shape = CheckJsonShape(text); shape && !shape->syntax) throw fail(shape->problem);
  try {
    return Json::parse(text);
  } catch (const Json::parse_error& error) {
    // The parser counts bytes from 1 and LineAndColumn takes an offset from 0. A byte of 0 is kept
    // at 0, as taking one from it would wrap round to a huge offset.
    const auto [line, column] = LineAndColumn(text, error.byte == 0 ? 0 : error.byte - 1);
    std::string reason = error.what();
    // The library's text opens with its own error number and position, up to the first ": "; only
    // the reason after it is kept, since the position is already given.
    if (const std::size_t colon = reason.find(": "); colon != std::string::npos)
      reason = reason.substr(colon + 2);
    throw fail(Message(MessageId::InvalidJsonAt,
                       {std::to_string(line), std::to_string(column), std::move(reason)}));
  } catch (const Json::out_of_range&) {
    // 1e999 is well-formed JSON but no double. This catch has to stand before the general one,
    // which would also take it.
    throw fail(Message(MessageId::NumberBeyondDouble));
  } catch (const Json::exception& error) {
    throw fail(Message(MessageId::InvalidJson, {error.what()}));
  }
}

// Each limit by its key, in its range; a key no limit has is refused.
SearchLimits ReadSearchLimits(const Json& j, const std::function<DesignFileError(Message)>& fail) {
  if (!j.is_object()) throw fail(Message(MessageId::SearchLimitsObject));
  SearchLimits limits;
  for (const auto& item : j.items()) {
    const SearchLimitRow* found = nullptr;
    // The pointer is used after the loop, so the rows must outlive it.
    for (const SearchLimitRow& row : SearchLimitRows())
      if (item.key() == row.key) found = &row;
    if (!found) throw fail(Message(MessageId::UnknownKey, {Printable(item.key())}));
    if (!item.value().is_number()) throw fail(Message(MessageId::SearchLimitsObject));
    try {
      // The limit is read from the number's JSON text. The error thrown there has no file name, so
      // it is wrapped by fail.
      limits.*found->member = ReadSearchLimit(*found, item.value().dump());
    } catch (const MessageError& error) {
      throw fail(error.message());
    }
  }
  return limits;
}

// The document is not const, so j["key"] on a missing key would add it as null; keep a contains
// before each such access.
Design DesignFromParsed(Json& j, const std::string& name,
                        const std::function<DesignFileError(Message)>& fail) {
  if (!j.is_object() || !j.contains("format") || j["format"] != kDesignFormat)
    throw fail(Message(MessageId::NotDesignFile));
  if (!j.contains("version") || !j["version"].is_number_integer() || j["version"] < 1)
    throw fail(Message(MessageId::VersionNotWhole));
  // Checked before the keys, so a newer file with a key unknown here is refused as newer and not
  // for that key.
  if (j["version"] > kDesignVersion) {
    throw fail(
        Message(MessageId::NewerVersion, {j["version"].dump(), std::to_string(kDesignVersion)}));
  }
  for (const auto& item : j.items()) {
    static const char* const kKeys[] = {"format",  "version", "decimal_separator", "fields",
                                        "choices", "note",    "search_limits"};
    bool known = false;
    for (const char* key : kKeys) known = known || item.key() == key;
    if (!known) throw fail(Message(MessageId::UnknownKey, {Printable(item.key())}));
  }

  Design design;
  // A file without the key is read with a comma. The reference may hold a temporary, which lives
  // as long as the reference does.
  const Json& separator = j.contains("decimal_separator") ? j["decimal_separator"] : Json(",");
  if (separator != "," && separator != ".") throw fail(Message(MessageId::SeparatorChoice));
  // The check above leaves only "," or ".", so there is a first character to take.
  design.fields.format = NumberFormat{separator.get<std::string>()[0]};

  if (!j.contains("fields") || !j["fields"].is_object())
    throw fail(Message(MessageId::FieldsObject));
  const Json& fields = j["fields"];
  // Two passes make the file's fields exactly the table's: this one refuses names the table lacks,
  // the next one asks for each name it has.
  for (const auto& item : fields.items()) {
    bool known = false;
    for (const FieldInfo& info : FieldTable()) known = known || item.key() == info.name;
    if (!known) throw fail(Message(MessageId::UnknownField, {Printable(item.key())}));
  }
  for (const FieldInfo& info : FieldTable()) {
    const std::string key(info.name);
    if (!fields.contains(key)) throw fail(Message(MessageId::FieldMissing, {key}));
    if (!fields[key].is_string()) throw fail(Message(MessageId::FieldNotText, {key}));
    design.fields[info.field] = fields[key].get<std::string>();
  }
  // Choices, note and limits may be absent and then keep the defaults of a new Design. ReadChoices
  // takes the name, not fail, because it wraps its own errors.
  if (j.contains("choices")) design.choices = ReadChoices(j["choices"], name);
  if (j.contains("note")) {
    if (!j["note"].is_string()) throw fail(Message(MessageId::NoteNotText));
    design.note = j["note"].get<std::string>();
  }
  if (j.contains("search_limits")) design.searchLimits = ReadSearchLimits(j["search_limits"], fail);
  return design;
}

}  // namespace

// The name serves only the messages; nothing is opened here.
Design DesignFromJson(std::string_view text, const std::string& name) {
  const std::function<DesignFileError(Message)> fail = [&](Message problem) {
    return DesignFileError(Message(MessageId::InFile, {name, std::move(problem)}));
  };
  if (text.size() > kMaxDesignFileBytes) throw DesignFileError(TooLargeMessage(name));
  if (const std::size_t bad = InvalidUtf8At(text); bad != std::string_view::npos) {
    const auto [line, column] = LineAndColumn(text, bad);
    throw fail(Message(MessageId::NotUtf8At, {std::to_string(line), std::to_string(column)}));
  }
  Json j = Parse(text, fail);
  try {
    return DesignFromParsed(j, name, fail);
  } catch (const Json::exception& error) {
    // Gives a library error that the checks did not foresee the file's name too. The refusals
    // thrown by fail are of another type and pass by this catch.
    throw fail(Message(MessageId::UnexpectedContent, {error.what()}));
  }
}

// The errors of ReadWholeFile do not carry the path, so it is added here.
Design ReadDesignFile(const std::string& path) {
  std::string text;
  try {
    text = ReadWholeFile(path, kMaxDesignFileBytes);
  } catch (const FileError& error) {
    throw DesignFileError(Message(MessageId::CannotOpen, {path, error.message()}));
  } catch (const TooLarge&) {
    throw DesignFileError(TooLargeMessage(path));
  }
  return DesignFromJson(text, path);
}

void WriteDesignFile(const std::string& path, const Design& design) {
  try {
    // The text is complete before WriteWholeFile is entered, so a design that is refused leaves
    // the file on disk untouched.
    WriteWholeFile(path, DesignToJson(design));
  } catch (const MessageError& error) {  // FileError, or DesignFileError of the texts
    throw DesignFileError(Message(MessageId::CannotSave, {path, error.message()}));
  } catch (const std::runtime_error& error) {
    throw DesignFileError(Message(MessageId::CannotSave, {path, error.what()}));
  }
}

// The content goes out as given, without the reading back that a design gets.
void WriteExportFile(const std::string& path, std::string_view content) {
  try {
    WriteWholeFile(path, content);
  } catch (const MessageError& error) {
    throw MessageError(Message(MessageId::CannotWrite, {path, error.message()}));
  }
}

}  // namespace kevris::design
