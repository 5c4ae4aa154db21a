// Any byte string as a field text: TextToWholeNumber agrees with a plain reference reading of
// spaces, sign and decimal digits, and fails with EConvertError quoting the text otherwise.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "kevris/failures.h"
#include "kevris/number_text.h"

namespace {

std::optional<std::int64_t> Reference(std::string_view text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string_view::npos) return std::nullopt;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  if (i == text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    if (value > 3'000'000'000) return std::nullopt;
  }
  value = negative ? -value : value;
  if (value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::optional<std::int64_t> expected = Reference(text);
  try {
    const std::int32_t value = kevris::TextToWholeNumber(text);
    if (!expected || *expected != value) std::abort();
  } catch (const kevris::EConvertError& e) {
    if (expected) std::abort();
    if (e.Message() != "'" + std::string(text) + "' is not a valid integer value") std::abort();
  }
  return 0;
}
