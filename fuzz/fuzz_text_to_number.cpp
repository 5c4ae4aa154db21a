// Any byte string as a field text: TextToNumber gives a finite double or fails with
// EConvertError or EOverflow, and a value's 15-digit text reads back to itself.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kevris/failures.h"
#include "kevris/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  double value;
  try {
    value = kevris::TextToNumber(text, kevris::kDecimalComma);
  } catch (const kevris::EConvertError& e) {
    if (e.Message() != "'" + std::string(text) + "' is not a valid floating point value")
      std::abort();
    return 0;
  } catch (const kevris::EOverflow&) {
    return 0;
  }
  if (!std::isfinite(value)) std::abort();
  // Spaces around a number change nothing.
  if (kevris::TextToNumber(" " + std::string(text) + " ", kevris::kDecimalComma) != value)
    std::abort();
  const std::string shown = kevris::NumberToText(value, kevris::kDecimalComma);
  if (kevris::NumberToText(kevris::TextToNumber(shown, kevris::kDecimalComma),
                           kevris::kDecimalComma) != shown)
    std::abort();
  return 0;
}
