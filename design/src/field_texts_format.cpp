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

std::string Convert(const std::string& text, NumberFormat from, NumberFormat to) {
  if (!IsNumber(text, from)) return text;
  std::string converted = text;
  for (char& c : converted)
    if (c == from.decimalSeparator) c = to.decimalSeparator;
  return converted;
}

}  // namespace

FieldTexts FieldTexts::WithFormat(NumberFormat to) const {
  FieldTexts converted = *this;
  converted.format = to;
  if (format == to) return converted;
  for (const FieldInfo& info : FieldTable()) {
    std::string& field = converted[info.field];
    const std::size_t words = info.prefix.size() + info.suffix.size();
    if (info.result && words > 0 && field.size() >= words && field.starts_with(info.prefix) &&
        field.ends_with(info.suffix)) {
      const std::string number = field.substr(info.prefix.size(), field.size() - words);
      field = std::string(info.prefix) + Convert(number, format, to) + std::string(info.suffix);
    } else {
      field = Convert(field, format, to);
    }
  }
  return converted;
}

}  // namespace kevris::design
