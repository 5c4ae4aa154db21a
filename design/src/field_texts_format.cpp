// Field texts rewritten from one number format into another (a design saved in English opened
// in Russian, the window's language switched).
#include "kevris/design/fields.h"
#include "kevris/failures.h"
#include "kevris/number_text.h"

namespace kevris::design {
namespace {

bool IsNumber(const std::string& text, NumberFormat format) {
  try {
    TextToNumber(text, format);
    return true;
  } catch (const EOverflow&) {
    return true;  // well formed, only too large
  } catch (const Exception&) {
    return false;
  }
}

// A number takes the new separator. A text that is no number where it was written must not
// become one ("5,000" under a decimal point is no number; kept as it is, a comma would read it
// as 5): it has the two separators swapped, which keeps it no number, since the number rules
// treat the two characters alike but for which one is the separator.
std::string Convert(const std::string& text, NumberFormat from, NumberFormat to) {
  const bool number = IsNumber(text, from);
  if (!number && !IsNumber(text, to)) return text;
  std::string converted = text;
  for (char& c : converted) {
    if (c == from.decimalSeparator)
      c = to.decimalSeparator;
    else if (!number && c == to.decimalSeparator)
      c = from.decimalSeparator;
  }
  return converted;
}

// The number between a result's words, in either language; false for a text without them.
bool SplitResult(const FieldInfo& info, const std::string& text, std::string& prefix,
                 std::string& number, std::string& suffix) {
  const std::pair<std::string_view, std::string_view> languages[] = {
      {info.prefix, info.suffix}, {info.englishPrefix, info.englishSuffix}};
  for (const auto& [before, after] : languages) {
    const std::size_t words = before.size() + after.size();
    if (info.result && words > 0 && text.size() >= words && text.starts_with(before) &&
        text.ends_with(after)) {
      prefix = before;
      suffix = after;
      number = text.substr(before.size(), text.size() - words);
      return true;
    }
  }
  return false;
}

}  // namespace

FieldTexts FieldTexts::WithFormat(NumberFormat to) const {
  FieldTexts converted = *this;
  converted.format = to;
  if (format == to) return converted;
  for (const FieldInfo& info : FieldTable()) {
    std::string& field = converted[info.field];
    std::string prefix, number, suffix;
    if (SplitResult(info, field, prefix, number, suffix))
      field = prefix + Convert(number, format, to) + suffix;
    else
      field = Convert(field, format, to);
  }
  return converted;
}

std::string ResultWordsIn(Field field, const std::string& text, ResultLanguage language) {
  const FieldInfo& info = InfoOf(field);
  std::string prefix, number, suffix;
  if (!SplitResult(info, text, prefix, number, suffix)) return text;
  return language == ResultLanguage::English
             ? std::string(info.englishPrefix) + number + std::string(info.englishSuffix)
             : std::string(info.prefix) + number + std::string(info.suffix);
}

FieldTexts FieldTexts::WithResultWords(ResultLanguage language) const {
  FieldTexts converted = *this;
  for (const FieldInfo& info : FieldTable())
    converted[info.field] = ResultWordsIn(info.field, converted[info.field], language);
  return converted;
}

}  // namespace kevris::design
