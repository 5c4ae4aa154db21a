#include "kevris/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>

#include "extended.h"
#include "kevris/failures.h"

namespace kevris {

using detail::Extended;

// ---- powers of ten -----------------------------------------------------------------------

namespace {

// Powers of ten are applied as 10^(p mod 32), 10^(32 ((p div 32) mod 16)) and 10^(512 (p div 512)),
// each the nearest extended value, so that every conversion rounds the same way everywhere.
struct PowersOfTen {
  std::array<Extended, 32> units;        // 10^0 ... 10^31
  std::array<Extended, 16> thirtyTwos;   // 10^0, 10^32 ... 10^480
  std::array<Extended, 10> fiveTwelves;  // 10^0, 10^512 ... 10^4608, the last finite one
  Extended infinity;

  PowersOfTen() {
    for (unsigned long i = 0; i < units.size(); ++i) units[i] = Extended::PowerOfTen(i);
    for (unsigned long i = 0; i < thirtyTwos.size(); ++i)
      thirtyTwos[i] = Extended::PowerOfTen(32 * i);
    for (unsigned long i = 0; i < fiveTwelves.size(); ++i)
      fiveTwelves[i] = Extended::PowerOfTen(512 * i);
    infinity = Extended::PowerOfTen(512 * fiveTwelves.size());  // past the format: +inf
  }

  const Extended& FiveTwelve(std::uint64_t k) const noexcept {
    return k < fiveTwelves.size() ? fiveTwelves[static_cast<std::size_t>(k)] : infinity;
  }
};

const PowersOfTen& Powers() {
  static const PowersOfTen powers;
  return powers;
}

// value * 10^power (division for a negative power), failures masked.
Extended ScaleByPowerOfTen(Extended value, std::int64_t power) {
  const PowersOfTen& powers = Powers();
  const bool divide = power < 0;
  const std::uint64_t magnitude = divide ? std::uint64_t{0} - static_cast<std::uint64_t>(power)
                                         : static_cast<std::uint64_t>(power);
  auto apply = [&](const Extended& factor) {
    value = divide ? detail::Div(value, factor) : detail::Mul(value, factor);
  };
  if (magnitude % 32 != 0) apply(powers.units[magnitude % 32]);
  if ((magnitude / 32) % 16 != 0) apply(powers.thirtyTwos[(magnitude / 32) % 16]);
  if (magnitude / 512 != 0) apply(powers.FiveTwelve(magnitude / 512));
  return value;
}

inline bool IsDigit(char c) noexcept { return c >= '0' && c <= '9'; }

// The message is built in one allocation, with room for the full stop the display adds: a
// field text can be as long as a line of a batch, and its message must not hold it twice.
[[noreturn]] void ThrowQuoting(std::string_view text, std::string_view problem) {
  std::string message;
  message.reserve(text.size() + problem.size() + 3);
  message += '\'';
  message += text;
  message += '\'';
  message += problem;
  throw EConvertError(std::move(message));
}

[[noreturn]] void ThrowNotFloat(std::string_view text) {
  ThrowQuoting(text, " is not a valid floating point value");
}

[[noreturn]] void ThrowNotInteger(std::string_view text) {
  ThrowQuoting(text, " is not a valid integer value");
}

}  // namespace

// ---- text to number ----------------------------------------------------------------------

double TextToNumber(std::string_view text, NumberFormat format) {
  detail::WorkingPrecisionScope scope;
  const char separator = format.decimalSeparator;
  const std::size_t length = text.size();
  std::size_t i = 0;
  while (i < length && text[i] == ' ') ++i;

  bool negative = false;
  if (i < length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';

  // Every digit goes into one integer, value * 10 + digit, each step rounded to extended. While
  // the integer stays below 2^64 no step rounds, so it is kept in a machine word; past that the
  // extended arithmetic takes over. Once the value has overflowed to infinity it stays there.
  const Extended ten(std::uint64_t{10});
  std::uint64_t exact = 0;
  bool wide = false;
  Extended value;
  bool tookMantissa = false;
  std::int64_t fractionDigits = 0;
  auto takeDigits = [&](bool fraction) {
    for (; i < length && IsDigit(text[i]); ++i) {
      const auto digit = static_cast<std::uint64_t>(text[i] - '0');
      tookMantissa = true;
      if (fraction) ++fractionDigits;
      if (!wide) {
        if (exact <= (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
          exact = exact * 10 + digit;
          continue;
        }
        wide = true;
        value = Extended(exact);
      }
      if (value.IsFinite()) value = detail::Add(detail::Mul(value, ten), Extended(digit));
    }
  };
  takeDigits(false);
  if (i < length && text[i] == separator) {
    ++i;
    tookMantissa = true;  // a lone separator reads as zero
    takeDigits(true);
  }
  if (!tookMantissa) ThrowNotFloat(text);

  std::int64_t exponent = 0;
  if (i < length && (text[i] == 'E' || text[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < length && (text[i] == '+' || text[i] == '-')) negativeExponent = text[i++] == '-';
    // Stop at 500: any larger exponent is out of range anyway, and the digits left over make
    // the text fail below.
    while (i < length && IsDigit(text[i]) && exponent < 500)
      exponent = exponent * 10 + (text[i++] - '0');
    if (negativeExponent) exponent = -exponent;
  }
  while (i < length && text[i] == ' ') ++i;
  if (i != length) ThrowNotFloat(text);

  if (!wide) value = Extended(exact);
  value = ScaleByPowerOfTen(value, exponent - fractionDigits);
  if (!value.IsFinite()) ThrowNotFloat(text);
  if (negative) value = detail::Neg(value);

  const double result = detail::ToDoubleUnchecked(value);
  if (std::isinf(result)) throw EOverflow();
  return result;
}

std::int32_t TextToWholeNumber(std::string_view text) {
  const std::size_t length = text.size();
  std::size_t i = 0;
  while (i < length && text[i] == ' ') ++i;
  bool negative = false;
  if (i < length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == length) ThrowNotInteger(text);

  // Accumulate the magnitude, clamped just past the range so a long text cannot overflow it.
  constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
  std::int64_t magnitude = 0;
  for (; i < length; ++i) {
    if (!IsDigit(text[i])) ThrowNotInteger(text);
    magnitude = std::min<std::int64_t>(magnitude * 10 + (text[i] - '0'), kLimit + 1);
  }
  const std::int64_t value = negative ? -magnitude : magnitude;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max())
    ThrowNotInteger(text);
  return static_cast<std::int32_t>(value);
}

// ---- number to text ----------------------------------------------------------------------

namespace {

constexpr std::uint64_t kTenTo15 = 1'000'000'000'000'000ULL;
constexpr std::uint64_t kTenTo17 = 100'000'000'000'000'000ULL;
constexpr std::uint64_t kTenTo18 = 1'000'000'000'000'000'000ULL;

inline std::int64_t FloorDiv(std::int64_t a, std::int64_t b) noexcept {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace

std::string NumberToText(double value, NumberFormat format) {
  if (value == 0) return "0";
  // Never digits for what is not a number: the runtime library's names for them.
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  detail::WorkingPrecisionScope scope;

  // Decimal exponent E with |v| = 0.d1d2... * 10^E, first estimated from the binary exponent
  // (19728 / 65536 is log10(2) in 16-bit fixed point, slightly low).
  const double magnitude = std::fabs(value);
  int frexpExponent = 0;
  std::frexp(magnitude, &frexpExponent);
  const std::int64_t binaryExponent = frexpExponent - 1;  // |v| = 1.f * 2^binaryExponent
  std::int64_t decimalExponent = FloorDiv(binaryExponent * 19728, 65536) + 1;

  // s = |v| * 10^(18 - E) rounded to an integer: the first 18 significant digits.
  const Extended ten(std::uint64_t{10});
  auto eighteenDigits = [&](std::int64_t& exponent) {
    Extended s = detail::RoundToInteger(ScaleByPowerOfTen(Extended(magnitude), 18 - exponent));
    if (!detail::Less(s, Extended(kTenTo18))) {  // estimate one too low
      s = detail::RoundToInteger(detail::Div(s, ten));
      ++exponent;
    }
    return detail::ToUInt64(s);
  };
  std::uint64_t digits = eighteenDigits(decimalExponent);
  if (digits < kTenTo17) {
    // The estimate can also be one too high (binary exponents -877 and -681 just below a power
    // of ten); the text would then start with a zero digit, so scale again with E one lower.
    --decimalExponent;
    digits = eighteenDigits(decimalExponent);
  }

  // Keep 15 significant digits, rounding on the 16th alone.
  std::uint64_t kept = digits / 1000;
  if ((digits / 100) % 10 >= 5) {
    ++kept;
    if (kept == kTenTo15) {
      kept /= 10;
      ++decimalExponent;
    }
  }
  char digitText[16];
  int digitCount = 15;
  for (int k = 14; k >= 0; --k) {
    digitText[k] = static_cast<char>('0' + kept % 10);
    kept /= 10;
  }
  while (digitCount > 1 && digitText[digitCount - 1] == '0') --digitCount;

  const char separator = format.decimalSeparator;
  const std::string_view significant(digitText, static_cast<std::size_t>(digitCount));
  std::string text;
  if (value < 0) text += '-';
  if (decimalExponent > 15 || decimalExponent < -3) {
    text += significant[0];
    if (significant.size() > 1) {
      text += separator;
      text += significant.substr(1);
    }
    text += 'E';
    text += std::to_string(decimalExponent - 1);
  } else if (decimalExponent <= 0) {
    text += '0';
    text += separator;
    text.append(static_cast<std::size_t>(-decimalExponent), '0');
    text += significant;
  } else {
    const auto wholeDigits = static_cast<std::size_t>(decimalExponent);
    if (significant.size() <= wholeDigits) {
      text += significant;
      text.append(wholeDigits - significant.size(), '0');
    } else {
      text += significant.substr(0, wholeDigits);
      text += separator;
      text += significant.substr(wholeDigits);
    }
  }
  return text;
}

}  // namespace kevris
