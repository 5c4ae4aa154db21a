// The one reader of a design's choices, and the texts it reads back.
#include "kevris/design/choices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

#include "choice_reading.h"
#include "kevris/design/choice_rules.h"

namespace kevris::design {
namespace {

// The words of a list ("4 8 16"), split at spaces and tabs.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // The added space ends the last word, which would otherwise be lost.
  for (char c : text + ' ') {
    if (c == ' ' || c == '\t') {
      // Runs of separators give no empty words: "4  8" is two. A line break is no separator here,
      // so it stays in its word and the figure reader refuses it.
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

}  // namespace

[[noreturn]] void Refuse(std::string_view key, ChoiceProblem problem, std::string text,
                         MessageId conflict, std::vector<std::string> with) {
  throw Refusal{{std::string(key), problem, std::move(text), conflict, std::move(with), {}}};
}

[[noreturn]] void RefuseInvalid(std::string_view key, std::string text, Message reason) {
  throw Refusal{
      {std::string(key), ChoiceProblem::Invalid, std::move(text), {}, {}, std::move(reason)}};
}

ChoiceReading::ChoiceReading(std::span<const ChoiceText> texts, NumberFormat format)
    : format_(format) {
  for (const ChoiceText& given : texts) {
    if (ChoiceOfKey(given.key) == nullptr) Refuse(given.key, ChoiceProblem::Unknown, given.text);
    // emplace keeps the first text and reports the second, so a key given twice is refused even
    // when both texts are equal.
    if (!texts_.emplace(given.key, given.text).second)
      Refuse(given.key, ChoiceProblem::Repeated, given.text);
  }
}

const std::string* ChoiceReading::Given(std::string_view key) const {
  const auto found = texts_.find(std::string(key));
  return found == texts_.end() ? nullptr : &found->second;
}

bool ChoiceReading::Named(std::string_view key) const {
  const std::string* text = Given(key);
  return text != nullptr && !text->empty();
}

double ChoiceReading::Figure(const ChoiceRow& row, const std::string& text) const {
  const std::optional<double> value = ReadFigureIn(text, format_);
  // Unreadable text is refused before the range is looked at, and Refuse does not return, so the
  // value exists below.
  if (!value) Refuse(row.key, ChoiceProblem::NotNumber, text);
  if (!InRange(row, *value)) Refuse(row.key, ChoiceProblem::OutOfRange, text);
  return *value;
}

long long ChoiceReading::Whole(const ChoiceRow& row, const std::string& text) const {
  const auto least = static_cast<long long>(row.least), most = static_cast<long long>(row.most);
  long long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') Refuse(row.key, ChoiceProblem::NotWhole, text);
    // Stops adding once the value has passed `most`, so a long row of digits cannot overflow, yet
    // the loop still checks the rest. With most = 1000, "10000000" stays at 10000 and is out of
    // range, while "10000x" is not whole.
    if (value <= most) value = value * 10 + (c - '0');
  }
  // An empty text passes the loop untouched and would otherwise be reported as 0 out of range.
  if (text.empty()) Refuse(row.key, ChoiceProblem::NotWhole, text);
  if (value < least || value > most) Refuse(row.key, ChoiceProblem::WholeOutOfRange, text);
  return value;
}

std::string ChoiceReading::OneOf(const ChoiceRow& row, const std::string& text) const {
  for (std::string_view name : NamesOf(row))
    if (text == name) return text;
  Refuse(row.key, ChoiceProblem::NotOneOf, text);
}

std::vector<double> ChoiceReading::List(const ChoiceRow& row, const std::string& text) const {
  std::vector<double> figures;
  for (const std::string& word : Words(text)) {
    const std::optional<double> value = ReadFigureIn(word, format_);
    // The refusal quotes the whole list, not just the word that failed.
    if (!value) Refuse(row.key, ChoiceProblem::NotList, text);
    figures.push_back(*value);
  }
  return figures;
}

namespace {

// A row the table gives no reader of its own: a figure or whole number of the design.
void ReadMember(const ChoiceReading& r, const ChoiceRow& row, const std::string& text,
                DesignChoices& in) {
  // An empty text restores DesignChoices' own initial value, not the one in the base design.
  // Optional members become unset instead.
  const DesignChoices defaults;
  if (row.member != nullptr)
    in.*row.member = text.empty() ? defaults.*row.member : r.Figure(row, text);
  else if (row.optionalMember != nullptr)
    in.*row.optionalMember = text.empty() ? std::nullopt : std::optional(r.Figure(row, text));
  else if (row.wholeMember != nullptr)
    in.*row.wholeMember = text.empty() ? std::nullopt : std::optional(r.Whole(row, text));
}

}  // namespace

Message RangeMessage(const ChoiceRow& row, NumberFormat format) {
  return Message(row.leastExcluded ? MessageId::RangeAbove : MessageId::RangeFromTo,
                 {FigureText(row.least, format), FigureText(row.most, format)});
}

std::string RangeText(const ChoiceRow& row) {
  return EnglishText(RangeMessage(row, kDecimalPoint));
}

// Where the point is the separator, a comma is refused, so "1,500" is not taken for 1.5. With a
// comma separator both "1,5" and "1.5" are read.
std::optional<double> ReadFigureIn(std::string_view text, NumberFormat format) {
  if (format.decimalSeparator == '.' && text.find(',') != std::string_view::npos)
    return std::nullopt;
  return ReadFigure(text);
}

std::string FigureText(double value, NumberFormat format) {
  // The fewest significant digits that read back to the same double (at most 17 do), written
  // without an exponent where one is not needed ("100", not "1e+02"). The C locale kevris runs
  // in writes '.'.
  char text[400];
  int digits = 1;
  for (; digits < 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  // Written again because a loop that ran out leaves the 16-digit text in the buffer, while
  // `digits` is now 17.
  std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
  // Needs a finite value: "inf" has no exponent to find. Taking it from the rounded text keeps it
  // in step with the digits.
  const int exponent = std::atoi(std::strchr(text, 'e') + 1);
  // For 1234.5 the digits are 5 and the exponent 3, so 5 - 1 - 3 = 1 decimal. For 100 the count
  // would be -2 and is raised to 0. 1e-6 and 1e17 keep their exponent.
  if (exponent >= -5 && exponent < 17)
    std::snprintf(text, sizeof text, "%.*f", std::max(0, digits - 1 - exponent), value);
  std::string written(text);
  // Comes last, because strtod above needs the point.
  for (char& c : written)
    if (c == '.') c = format.decimalSeparator;
  return written;
}

std::string FiguresText(const std::vector<double>& figures, NumberFormat format) {
  std::string text;
  for (double figure : figures) text += (text.empty() ? "" : " ") + FigureText(figure, format);
  return text;
}

std::variant<DesignChoices, ChoiceError> ReadChoiceTexts(std::span<const ChoiceText> texts,
                                                         NumberFormat format,
                                                         const DesignChoices& base) {
  try {
    const ChoiceReading r(texts, format);
    DesignChoices in = base;
    // The core is read before the rows, whatever the order of the texts.
    ReadCore(r, in);
    // Goes by table order, not the order given, so with several bad rows the earliest in the table
    // is the one refused.
    for (const ChoiceRow& row : ChoiceRows())
      if (const std::string* text = r.Given(row.key))
        (row.read ? row.read : ReadMember)(r, row, *text, in);
    // Checked after every row is read, on the finished design, so a value inherited from `base`
    // can conflict with a text given now. The refusal then names a key the caller may not have
    // sent.
    if (!in.singleEnded && in.dcCurrent_a != 0)
      Refuse("dc_current_a", ChoiceProblem::Conflict, FigureText(in.dcCurrent_a, format),
             MessageId::ConflictGoesWith, {"single_ended"});
    if (in.singleEnded && in.unbalance_a != 0)
      Refuse("unbalance_current_a", ChoiceProblem::Conflict, FigureText(in.unbalance_a, format),
             MessageId::ConflictNotWith, {"single_ended"});
    if (in.singleEnded && in.pushPullClass != PushPullClass::A)
      Refuse("class", ChoiceProblem::Conflict, ClassName(in.pushPullClass),
             MessageId::ConflictPushPullOnly, {"single_ended"});
    return in;
  } catch (const Refusal& refusal) {
    // The half-filled copy is dropped here; `base` was not touched.
    return refusal.error;
  }
}

}  // namespace kevris::design
