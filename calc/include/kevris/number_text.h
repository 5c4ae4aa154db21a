// Field text <-> number. Numbers are IEEE doubles; the conversions work in 80-bit extended
// precision internally so that every machine produces the same bits.
//
// Worked examples, in kDecimalComma (checked by the test suite):
//   TextToNumber("0,95")   == 0.95          TextToNumber("  12  ") == 12
//   TextToNumber("-,5")    == -0.5          TextToNumber("1E")     == 1
//   TextToNumber("0.95")   throws EConvertError "'0.95' is not a valid floating point value"
//   TextToNumber("1E400")  throws EOverflow "Floating point overflow"
//   TextToWholeNumber("+50") == 50;  TextToWholeNumber("50 ") throws
//                                    EConvertError "'50 ' is not a valid integer value"
//   NumberToText(1.0 / 3)  == "0,333333333333333"
//   NumberToText(0.00001)  == "1E-5"
//   NumberToText(1e15)     == "1E15"
//   NumberToText(INFINITY) == "INF"        NumberToText(NAN) == "NAN"
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kevris {

// How numbers are written in texts. It travels with the texts as a value (as double-conversion's
// converters take their exponent character and fmt its locale), never as process-wide state:
// the window writes a decimal comma whatever the machine's locale, its English a point.
struct NumberFormat {
  char decimalSeparator;
  bool operator==(const NumberFormat&) const = default;
};
inline constexpr NumberFormat kDecimalComma{','};
inline constexpr NumberFormat kDecimalPoint{'.'};

// Reads a decimal number with optional sign, fraction (after format's separator) and exponent,
// surrounded by spaces.
// Throws EConvertError for anything else and EOverflow beyond the double range.
double TextToNumber(std::string_view text, NumberFormat format);

// Reads a 32-bit signed whole number (leading spaces and a sign allowed, nothing after it).
// Throws EConvertError otherwise.
std::int32_t TextToWholeNumber(std::string_view text);

// General format with at most 15 significant digits; scientific beyond 1E15 and below 1E-4.
// A value that is not finite is "INF", "-INF" or "NAN", never digits.
std::string NumberToText(double value, NumberFormat format);

}  // namespace kevris
