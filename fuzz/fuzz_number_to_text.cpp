// Any finite double: its text has the general format's shape, at most 15 significant digits,
// reads back within the 15-digit rounding, and is a fixed point of reading and writing. (The
// largest doubles are the exception: their 15-digit text lies past the double range.)
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kevris/failures.h"
#include "kevris/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size != sizeof(double)) return 0;
  double value;
  std::memcpy(&value, data, sizeof value);
  if (!std::isfinite(value)) return 0;
  const std::string text = kevris::NumberToText(value, kevris::kDecimalComma);

  // Shape: [-]digits[,digits][E[-]digits], no leading zero digit before an exponent.
  std::size_t digits = 0;
  bool separator = false, exponent = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      if (!exponent) ++digits;
    } else if (c == '-' && (i == 0 || text[i - 1] == 'E')) {
    } else if (c == ',' && !separator && !exponent) {
      separator = true;
    } else if (c == 'E' && !exponent) {
      exponent = true;
    } else {
      std::abort();
    }
  }
  if (exponent && (text[0] == '0' || text.rfind("-0", 0) == 0)) std::abort();
  // At most 15 significant digits.
  std::string significant;
  for (char c : text.substr(0, text.find('E')))
    if (c >= '0' && c <= '9') significant += c;
  significant.erase(0, significant.find_first_not_of('0'));
  if (significant.size() > 15) std::abort();
  if (digits == 0) std::abort();

  double back;
  try {
    back = kevris::TextToNumber(text, kevris::kDecimalComma);
  } catch (const kevris::EOverflow&) {
    // Only the largest doubles round up, at 15 digits, past the largest double.
    if (std::fabs(value) < 1.797693134862315e308) std::abort();
    return 0;
  }
  if (value != 0 && std::fabs(back - value) > std::fabs(value) * 1e-14) std::abort();
  if (kevris::NumberToText(back, kevris::kDecimalComma) != text) std::abort();
  return 0;
}
