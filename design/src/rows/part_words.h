// What the sheet's parts share in writing their rows: figures and messages in one language.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kevris/design/sheet_parts.h"

namespace kevris::design {

// Binds the row writers to one language, so a part's rows cannot mix number formats or wording.
// SheetParts and PreviewParts each make one and hand it by const reference to the functions that
// fill the parts. Numbers follow the language's format, messages its words, and Si is given both.
// The results are plain strings, worded at once.
class PartWords {
 public:
  explicit PartWords(const Language& language) : language_(language) {}
  const Language& language() const { return language_; }

  std::string Figure(double value, int digits = 4) const {
    return FigureWords(value, language_.format, digits);
  }
  std::string Fixed(double value, int decimals) const {
    return FixedWords(value, decimals, language_.format);
  }
  std::string Si(double value, SiUnit unit) const { return SiWords(value, unit, language_); }
  std::string Text(const Message& message) const { return MessageText(message, language_.words); }
  // Words the message immediately, so a result can be nested as a part of another message, as
  // Where's is in the tap rows.
  std::string Say(MessageId id, std::vector<Message> parts = {}) const {
    return Text(Message(id, std::move(parts)));
  }
  std::string Whole(long long n) const { return std::to_string(n); }
  // "(section 2, layer 3, turn 21)"
  std::string Where(const TapPosition& at) const {
    return Say(MessageId::Position, {Whole(at.section), Whole(at.layer), Whole(at.turn)});
  }

 private:
  // Held by value, so the object does not depend on how long the caller's Language lives.
  Language language_;
};

// A row with its label, value and, where given, its raw figure.
inline SheetRow Row(std::string key, MessageId label, std::string value,
                    std::optional<double> raw = std::nullopt) {
  // Fields not set here keep SheetRow's defaults; a caller that needs one, such as detail, sets it
  // on the returned row.
  SheetRow row;
  row.key = std::move(key);
  row.label = label;
  row.value = Message(std::move(value));
  row.raw = raw;
  return row;
}

std::vector<SheetRow> CircuitRows(const DesignSheet& sheet, const PartWords& w);
std::vector<SheetRow> EstimateRows(const DesignSheet& sheet, const PartWords& w);
std::vector<SheetRow> WireRows(const DesignSheet& sheet, const PartWords& w);
std::vector<SheetRow> ScheduleRows(const DesignSheet& sheet, const PartWords& w);

}  // namespace kevris::design
