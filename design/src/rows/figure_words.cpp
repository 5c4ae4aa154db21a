// Figures in a language's words: the same rules the window's and the page's own formatting
// keep (report.cpp's FigureText, i18n.js).
#include <cmath>
#include <cstdio>

#include "kevris/design/sheet_rows.h"
#include "kevris/design/si_prefix.h"

namespace kevris::design {
namespace {

// Works on its own copy of the text and swaps the decimal point for the format's separator; no
// thousands separator is added. A format that uses the point gets the text back unchanged.
std::string Separated(std::string text, NumberFormat format) {
  if (format.decimalSeparator != '.')
    for (char& c : text)
      if (c == '.') c = format.decimalSeparator;
  return text;
}

}  // namespace

std::string FigureWords(double value, NumberFormat format, int digits) {
  if (!std::isfinite(value)) return "—";
  // Zero has no logarithm, so its exponent is set to 0 by hand; log10 would give minus infinity,
  // which cannot be cast to int.
  const int exponent = value == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(value))));
  char text[64];
  // Here %g would switch to exponent form, so the value is rounded to its significant digits and
  // written out in full. With 4 digits 12346 has exponent 4 and unit 10, and becomes 12350. From
  // 1e15 up the exponent form is kept.
  if (exponent >= digits && exponent < 15) {
    const double unit = std::pow(10.0, exponent - digits + 1);
    std::snprintf(text, sizeof text, "%.0f", std::round(value / unit) * unit);
  } else {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
  }
  return Separated(text, format);
}

std::string FixedWords(double value, int decimals, NumberFormat format) {
  if (!std::isfinite(value)) return "—";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return Separated(text, format);
}

std::string SiWords(double value, SiUnit unit, const Language& language) {
  if (!std::isfinite(value)) return "—";
  static constexpr const char* kRussianPrefixes[] = {"Г", "М", "к", "", "м", "мк", "н", "п"};
  static constexpr const char* kEnglishPrefixes[] = {"G", "M", "k", "", "m", "µ", "n", "p"};
  static constexpr const char* kRussianUnits[] = {"Гн", "Гц", "Вт", "А", "В", "Ом", "Ф"};
  static constexpr const char* kEnglishUnits[] = {"H", "Hz", "W", "A", "V", "Ω", "F"};
  // The prefix found below indexes these tables, so they must run in step with kSiPrefixes.
  static_assert(std::size(kRussianPrefixes) == kSiPrefixes.size());
  const bool english = language.words == ResultLanguage::English;
  const std::size_t prefix = SiPrefixOf(value);
  const auto u = static_cast<std::size_t>(unit);
  return FigureWords(value / kSiPrefixes[prefix].scale, language.format) + " " +
         (english ? kEnglishPrefixes : kRussianPrefixes)[prefix] +
         (english ? kEnglishUnits : kRussianUnits)[u];
}

}  // namespace kevris::design
