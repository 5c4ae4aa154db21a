/*
 * Reads a figure by a strict grammar, checks a filled design, and makes text fit to show on a
 * terminal. OutOfRange takes each figure row's value through ValueOf and holds it to the table's
 * limits, while AsBuiltConflict compares choices with one another; both return the first fault as
 * a message and leave the design unchanged. PrintableWhole asks NeedsEscapes whether Printable has
 * work to do, so those two must agree on which bytes and characters are escaped.
 */
#include "kevris/design/choice_rules.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "files/utf8.h"

namespace kevris::design {
namespace {

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.10g", value);
  return text;
}

}  // namespace

// Copies the text into `dotted` while checking it, with a comma turned into a point: "1,5" becomes
// "1.5". Spaces, a second separator or any other leftover give nullopt, and "1,000" reads as 1.
std::optional<double> ReadFigure(std::string_view text) {
  std::string dotted;
  // `digits` counts both sides of the separator, so ",5" and "5." pass but "." and "-" do not.
  std::size_t i = 0, digits = 0;
  const auto take = [&](char c) {
    dotted += c;
    ++i;
  };
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) take(text[i]);
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') take(text[i]), ++digits;
  if (i < text.size() && (text[i] == '.' || text[i] == ',')) {
    ++i;
    dotted += '.';
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') take(text[i]), ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    take(text[i]);
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) take(text[i]);
    std::size_t exponentDigits = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') take(text[i]), ++exponentDigits;
    // "1e" has to be refused here: strtod would read the 1 and silently stop before the letter.
    if (exponentDigits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  // The grammar above is what strtod reads in the C locale kevris runs in (no setlocale):
  // decimal only, so strtod's hexadecimal, "inf" and "nan" never reach it.
  errno = 0;
  const double value = std::strtod(dotted.c_str(), nullptr);
  // "1e999" overflows to infinity and is refused. A figure too small for a double comes back as
  // zero or nearly so, and passes.
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

// Tries the row's sources in a fixed order and uses the first that is set. An unset optional
// member gives nullopt, which callers take as nothing to check.
std::optional<double> ValueOf(const DesignChoices& in, const ChoiceRow& row) {
  if (row.kind != ChoiceKind::Figure) return std::nullopt;
  if (row.member != nullptr) return in.*row.member;
  if (row.optionalMember != nullptr) return in.*row.optionalMember;
  if (row.value != nullptr) return row.value(in);
  return std::nullopt;
}

std::optional<Message> OutOfRange(const DesignChoices& in) {
  for (const ChoiceRow& row : ChoiceRows()) {
    const std::optional<double> value = ValueOf(in, row);
    if (value && !InRange(row, *value))
      return Message(MessageId::ChoiceOutOfRange,
                     {std::string(row.key), RangeMessage(row, kDecimalPoint), std::string(row.why),
                      Number(*value)});
    // ValueOf gave nothing for a whole-number row, so its limits are compared here as integers,
    // both ends allowed.
    if (row.wholeMember == nullptr) continue;
    const std::optional<long long>& whole = in.*row.wholeMember;
    if (whole &&
        (*whole < static_cast<long long>(row.least) || *whole > static_cast<long long>(row.most)))
      return Message(MessageId::WholeOutOfRange,
                     {std::string(row.key), std::to_string(static_cast<long long>(row.least)),
                      std::to_string(static_cast<long long>(row.most))});
  }
  // Taps are a list, which ValueOf skips, so each load is held to the row's range here. The lookup
  // is not checked for null: the table must keep this key.
  const ChoiceRow& tap = *ChoiceOfKey("taps_ohm");
  for (double load : in.taps_ohm)
    if (!InRange(tap, load))
      return Message(MessageId::TapLoadOutOfRange,
                     {RangeMessage(tap, kDecimalPoint), Number(load)});
  return std::nullopt;
}

// Repeats the three conditions at the end of ReadChoiceTexts for a design already filled; change
// both together. Class A passes with a single-ended stage because it is also the default.
std::optional<Message> AsBuiltConflict(const DesignChoices& in) {
  if (!in.singleEnded && in.dcCurrent_a != 0) return Message(MessageId::DcNeedsSingleEnded);
  if (in.singleEnded && in.unbalance_a != 0) return Message(MessageId::UnbalanceNeedsPushPull);
  if (in.singleEnded && in.pushPullClass != PushPullClass::A)
    return Message(MessageId::SingleEndedNoClass);
  return std::nullopt;
}

namespace {

// Characters that change how a terminal or a line shows what follows: the bidirectional marks,
// embeddings, overrides and isolates, and the line and paragraph separators.
bool IsFormatting(unsigned code) {
  return code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
         (code >= 0x2066 && code <= 0x2069) || code == 0x2028 || code == 0x2029;
}

// Needs one complete, valid character of two to four bytes; callers check that first. E2 80 AE
// gives 0x2000 | 0 | 0x2E = 0x202E, which IsFormatting catches.
unsigned CodeOf(std::string_view utf8) {
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]) & 0x3Fu; };
  const auto lead = static_cast<unsigned char>(utf8[0]);
  if (utf8.size() == 2) return (lead & 0x1Fu) << 6 | at(1);
  if (utf8.size() == 3) return (lead & 0x0Fu) << 12 | at(1) << 6 | at(2);
  return (lead & 0x07u) << 18 | at(1) << 12 | at(2) << 6 | at(3);
}

// Whether `text` has anything Printable would escape.
bool NeedsEscapes(std::string_view text, OtherBytes bytes) {
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x20 || byte == 0x7F) return true;
    if (byte < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    const std::string_view character = text.substr(i, length);
    // substr shortens at the end of the text, so a character cut off there shows up as too few
    // bytes.
    if (character.size() < length || InvalidUtf8At(character) != std::string_view::npos) {
      if (bytes == OtherBytes::Escape) return true;
      // Steps over one byte, not the expected length, so a good character right after a bad byte
      // is still recognised.
      ++i;
      continue;
    }
    const unsigned code = CodeOf(character);
    if ((code >= 0x80 && code < 0xA0) || IsFormatting(code)) return true;
    i += length;
  }
  return false;
}

}  // namespace

std::string PrintableWhole(std::string text, OtherBytes bytes) {
  if (!NeedsEscapes(text, bytes)) return text;
  return Printable(text, std::string_view::npos, bytes);
}

// Control characters (C0, DEL, and C1 written as UTF-8, which terminals take for escape
// sequences too), the formatting characters above and bytes that are no UTF-8 are shown as
// escapes; the rest as it is.
std::string Printable(std::string_view text, std::size_t most, OtherBytes bytes) {
  std::string shown;
  const auto escape = [&](const char* format, unsigned value) {
    char escaped[12];
    std::snprintf(escaped, sizeof escaped, format, value);
    shown += escaped;
  };
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Tested before each character, on bytes already shown, so a character or escape is not split
    // and the result can run past `most`. With most = 3, "abcdef" gives "abc..." while "abc" stays
    // whole.
    if (shown.size() >= most) {
      shown += "...";
      break;
    }
    if (byte >= 0x80) {
      const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
      const std::string_view character = text.substr(i, length);
      if (character.size() < length || InvalidUtf8At(character) != std::string_view::npos) {
        if (bytes == OtherBytes::Keep)
          shown += text[i];
        else
          escape("\\x%02x", byte);
        ++i;
      } else if (const unsigned code = CodeOf(character);
                 (code >= 0x80 && code < 0xA0) || IsFormatting(code)) {
        escape("\\u%04x", code);
        i += length;
      } else {
        shown += character;
        i += length;
      }
      continue;
    }
    if (byte == 0) {
      shown += "\\0";
    } else if (byte == '\n') {
      shown += "\\n";
    } else if (byte == '\t') {
      shown += "\\t";
    } else if (byte == '\r') {
      shown += "\\r";
    } else if (byte < 0x20 || byte == 0x7F) {
      escape("\\x%02x", byte);
    } else {
      shown += text[i];
    }
    ++i;
  }
  return shown;
}

}  // namespace kevris::design
