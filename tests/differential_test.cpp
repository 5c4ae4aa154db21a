// Where the compiler's long double is the x87 80-bit format, the hardware itself is an oracle
// for the MPFR emulation: the same algorithms in native long double must give the same bits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "kevris/calculations.h"
#include "kevris/failures.h"
#include "kevris/number_text.h"

namespace kevris {
namespace {

// A 64-bit significand identifies the x87 format: a long double that is plain double has 53 digits
// and IEEE quad has 113. The fixture skips its tests when this is false, because the native
// results would then be rounded differently.
constexpr bool kX87 = std::numeric_limits<long double>::digits == 64;

// Comparing bit patterns is stricter than comparing doubles: +0 and -0 count as different, and a
// last-bit difference shows. memcpy reads the representation without breaking the aliasing rules.
std::uint64_t Bits(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// ---- the conversions on native extended --------------------------------------------------

const long double kUnits[32] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,
                                1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L,
                                1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L,
                                1e24L, 1e25L, 1e26L, 1e27L, 1e28L, 1e29L, 1e30L, 1e31L};
// Entry k is 10^(32k), just as the table above holds 10^k and the one below 10^(512k). Scale picks
// one entry from each, so the spacing of the tables and its divisors must change together.
const long double kThirtyTwos[16] = {1e0L,   1e32L,  1e64L,  1e96L,  1e128L, 1e160L,
                                     1e192L, 1e224L, 1e256L, 1e288L, 1e320L, 1e352L,
                                     1e384L, 1e416L, 1e448L, 1e480L};
const long double kFiveTwelves[10] = {1e0L,    1e512L,  1e1024L, 1e1536L, 1e2048L,
                                      1e2560L, 1e3072L, 1e3584L, 1e4096L, 1e4608L};

// Multiplies by 10^power in at most three steps, each rounded to extended. For power -1000, m is
// 1000 = 8 + 15*32 + 1*512, so v is divided by 1e8, then 1e480, then 1e512. Merging or reordering
// the steps, or multiplying by a reciprocal, can change the last bits that the tests compare.
long double Scale(long double v, long long power) {
  const bool divide = power < 0;
  // Negating in unsigned arithmetic stays defined even for the smallest long long, whose magnitude
  // does not fit the signed type.
  const unsigned long long m = divide ? 0ULL - static_cast<unsigned long long>(power)
                                      : static_cast<unsigned long long>(power);
  auto apply = [&](long double f) { v = divide ? v / f : v * f; };
  if (m % 32) apply(kUnits[m % 32]);
  if ((m / 32) % 16) apply(kThirtyTwos[(m / 32) % 16]);
  // From 5120 up the table has no entry, so an infinite factor stands in: dividing a finite value
  // by it gives zero, and multiplying a nonzero one gives infinity.
  if (m / 512)
    apply(m / 512 < 10 ? kFiveTwelves[m / 512] : std::numeric_limits<long double>::infinity());
  return v;
}

// Texts the generator makes: [-]digits[,digits][E[-]digits], no spaces.
double NativeTextToNumber(const std::string& text) {
  std::size_t i = 0;
  const bool negative = text[i] == '-';
  if (negative) ++i;
  long double value = 0;
  long long fraction = 0;
  bool inFraction = false;
  for (; i < text.size() && text[i] != 'E'; ++i) {
    if (text[i] == ',') {
      inFraction = true;
      continue;
    }
    // The product and the sum each round to 64 bits, so a long run of digits loses precision digit
    // by digit. This order of operations is part of the result; collecting the digits in an
    // integer first would round differently.
    value = value * 10 + (text[i] - '0');
    if (inFraction) ++fraction;
  }
  long long exponent = 0;
  if (i < text.size()) {
    const bool negativeExponent = text[++i] == '-';
    if (negativeExponent) ++i;
    for (; i < text.size(); ++i) exponent = exponent * 10 + (text[i] - '0');
    if (negativeExponent) exponent = -exponent;
  }
  // The digits were read as one integer, so the decimals are taken off the exponent and a single
  // Scale call does both. "12,34E-5" gives 1234 with exponent -5 and fraction 2, hence 1234 / 1e7.
  value = Scale(value, exponent - fraction);
  // This is a second rounding, from extended to double, and where a value too large for double
  // becomes infinity. Negating the value keeps the sign of a zero, so "-0" gives -0.
  return static_cast<double>(negative ? -value : value);
}

// The 18 significant digits and decimal exponent of a double, on native extended.
void NativeDigits(double v, unsigned long long& digits, long long& exponent) {
  const long double magnitude = std::fabs(v);
  int e2 = 0;
  std::frexp(std::fabs(v), &e2);
  const long long product = (e2 - 1) * 19728LL;
  // Estimates the decimal exponent from the binary one, since 19728/65536 is just under log10(2).
  // The negative branch rounds towards minus infinity, as plain integer division would not. For v
  // = 1000, e2 is 10, the product is 177552, the quotient 2 and the estimate 3, one too low; the
  // steps below correct it.
  exponent = (product >= 0 ? product / 65536 : -((-product + 65535) / 65536)) + 1;
  auto eighteen = [&](long long& e) {
    long double s = std::nearbyint(Scale(magnitude, 18 - e));
    // Reaching 1e18 means 19 digits, from a low estimate or from rounding up. For 1000 with e = 3,
    // s is 1e18, so it becomes 1e17 and e becomes 4.
    if (s >= 1e18L) {
      s = std::nearbyint(s / 10);
      ++e;
    }
    return static_cast<unsigned long long>(s);
  };
  digits = eighteen(exponent);
  // Fewer than 18 digits means the estimate was too high, so the value is scaled again from the
  // original magnitude with an exponent one lower, rather than multiplying the already rounded
  // digits.
  if (digits < 100000000000000000ULL) digits = eighteen(--exponent);
}

// ---- the chains on native extended -------------------------------------------------------

CoreQuantities NativeCore(const CoreInputs& in) {
  CoreQuantities q{};
  // Each quantity is rounded to double when stored, and later formulas read that double back,
  // while the steps inside a formula stay extended. The L suffixes matter too: 0.91 as a double is
  // a different number from 0.91L.
  q.powerOverEfficiency = static_cast<double>(static_cast<long double>(in.power) / 0.91L);
  q.relativeFrequency = static_cast<double>(static_cast<long double>(in.frequency) / 50.0L);
  q.currentDensity = static_cast<double>(std::sqrt(static_cast<long double>(in.frequency) / 7.7L) *
                                         in.fluxDensity);
  // The parentheses fix the order of the multiplications, and each one rounds, so regrouping the
  // factors could change the last bit.
  q.requiredPower = static_cast<double>(
      (static_cast<long double>(q.powerOverEfficiency) * q.relativeFrequency) /
      (((((0.022L * in.frequency) * in.steelFill) * in.copperFill) * in.fluxDensity) *
       q.currentDensity));
  q.offeredPower = static_cast<double>(static_cast<long double>(in.coreArea) * in.windowArea);
  return q;
}

WindingQuantities NativeWindings(const WindingInputs& in) {
  using L = long double;
  WindingQuantities q{};
  q.powerOverEfficiency = static_cast<double>(static_cast<L>(in.power) / 0.9L);
  // Unlike the stored quantities, this root stays in extended precision until it is multiplied
  // into the primary voltage.
  const L rootPower = std::sqrt(static_cast<L>(q.powerOverEfficiency));
  q.primaryVoltage = static_cast<double>(std::sqrt(static_cast<L>(in.valveLoad)) * rootPower);
  q.coreFactor = static_cast<double>(
      ((static_cast<L>(in.coreArea) * in.steelFill) * in.fluxDensity) * in.frequency);
  q.turnsPerVolt = static_cast<double>((2.25L / q.coreFactor) * 1000.0L);
  q.primaryTurns = static_cast<double>(static_cast<L>(q.turnsPerVolt) * q.primaryVoltage);
  q.secondaryTurns = static_cast<double>(static_cast<L>(q.primaryTurns) /
                                         std::sqrt((0.9L * in.valveLoad) / in.load));
  // Multiplying by 20 and then dividing by 100 rounds differently from multiplying by 0.2L. A
  // density of 2.5 gives an allowance of 0.5, which the primary diameter subtracts and the
  // secondary adds.
  q.densityAllowance = static_cast<double>((static_cast<L>(in.currentDensity) * 20.0L) / 100.0L);
  q.primaryDiameter = static_cast<double>(
      std::sqrt(static_cast<L>(q.primaryVoltage) /
                ((static_cast<L>(in.currentDensity) - q.densityAllowance) * in.valveLoad)) *
      1.11L);
  q.secondaryCurrent = static_cast<double>(std::sqrt(static_cast<L>(in.power) / in.load));
  q.secondaryVoltage = static_cast<double>(static_cast<L>(in.load) * q.secondaryCurrent);
  q.secondaryDiameter =
      static_cast<double>(std::sqrt(static_cast<L>(q.secondaryVoltage) /
                                    ((static_cast<L>(in.load) * in.parallel) *
                                     (static_cast<L>(in.currentDensity) + q.densityAllowance))) *
                          1.13L);
  return q;
}

// ---- random texts ------------------------------------------------------------------------

class Texts {
 public:
  // A fixed seed repeats the same cases on each run with one standard library. The distributions
  // are implementation-defined, so another library may draw other texts.
  explicit Texts(std::uint64_t seed) : random_(seed) {}

  // A realistic field value: `whole` integer digits at most, up to `decimals` after the comma.
  std::string Realistic(int low, int high, int decimals) {
    // The integer part lies between low and high inclusive. With low 0 the whole value can be
    // zero, such as "0,00".
    std::string text = std::to_string(std::uniform_int_distribution<int>(low, high)(random_));
    const int n = std::uniform_int_distribution<int>(0, decimals)(random_);
    if (n > 0) {
      text += ',';
      for (int k = 0; k < n; ++k) text += Digit();
    }
    return text;
  }

  // Any shape: up to 40 digits, a comma anywhere, an exponent up to +-499.
  std::string Wild() {
    std::string text;
    if (Coin()) text += '-';
    const int digits = std::uniform_int_distribution<int>(1, 40)(random_);
    // A position of 0 puts the comma before the first digit, and a position equal to the digit
    // count is never reached by the loop, which leaves the text without a comma.
    const int comma = std::uniform_int_distribution<int>(0, digits)(random_);
    for (int k = 0; k < digits; ++k) {
      if (k == comma) text += ',';
      text += Digit();
    }
    if (Coin()) {
      text += 'E';
      if (Coin()) text += '-';
      text += std::to_string(std::uniform_int_distribution<int>(0, 499)(random_));
    }
    return text;
  }

  // Random bits spread the values over all binary exponents, subnormals included. Infinities and
  // NaNs are drawn again, but zeros and negative values can come back, so callers handle those.
  double AnyDouble() {
    for (;;) {
      const std::uint64_t bits = random_();
      double v;
      std::memcpy(&v, &bits, sizeof v);
      if (std::isfinite(v)) return v;
    }
  }

 private:
  char Digit() {
    return static_cast<char>('0' + std::uniform_int_distribution<int>(0, 9)(random_));
  }
  bool Coin() { return (random_() & 1) != 0; }
  std::mt19937_64 random_;
};

// Every named quantity of a chain, bit for bit, reporting which one differs.
template <class Quantities>
void ExpectSameBits(const Quantities& exact, const Quantities& native) {
  // Treats the struct as an array of doubles, so it must hold nothing but doubles. The index in a
  // failure message is the member's position in declaration order.
  constexpr std::size_t kCount = sizeof(Quantities) / sizeof(double);
  double e[kCount], n[kCount];
  std::memcpy(e, &exact, sizeof e);
  std::memcpy(n, &native, sizeof n);
  for (std::size_t i = 0; i < kCount; ++i)
    EXPECT_EQ(Bits(e[i]), Bits(n[i])) << "quantity " << i << ": " << e[i] << " vs " << n[i];
}

template <class Quantities>
bool AllFinite(const Quantities& q) {
  double values[sizeof q / sizeof(double)];
  std::memcpy(values, &q, sizeof q);
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// Where the emulation fails a step, the native chain must have produced an infinity or a NaN.
template <class Exact, class Native>
void ExpectSameQuantities(Exact exactChain, Native nativeChain) {
  const auto native = nativeChain();
  try {
    ExpectSameBits(exactChain(), native);
    // Two matching infinities would pass the bit comparison, so this also requires that a chain
    // which returned normally has only finite quantities.
    EXPECT_TRUE(AllFinite(native));
  } catch (const Exception& failure) {
    EXPECT_FALSE(AllFinite(native)) << failure.what();
  }
}

class Differential : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kX87) GTEST_SKIP() << "long double is not the x87 extended format here";
  }
};

TEST_F(Differential, TextToNumberMatchesNativeExtended) {
  Texts texts(1);
  for (int i = 0; i < 50000; ++i) {
    const std::string text = texts.Wild();
    SCOPED_TRACE(text);
    const double native = NativeTextToNumber(text);
    // Overflow must be reported by throwing. Underflow is finite here, so a tiny value must still
    // return and match, down to the sign of its zero.
    if (!std::isfinite(native)) {
      EXPECT_ANY_THROW(TextToNumber(text, kDecimalComma));
      continue;
    }
    EXPECT_EQ(Bits(TextToNumber(text, kDecimalComma)), Bits(native));
  }
}

TEST_F(Differential, NumberToTextDigitsMatchNativeExtended) {
  Texts texts(2);
  for (int i = 0; i < 50000; ++i) {
    const double v = texts.AnyDouble();
    if (v == 0) continue;
    unsigned long long digits;
    long long exponent;
    NativeDigits(v, digits, exponent);
    // Rebuild the text from the native digits with the same 15-digit rule.
    unsigned long long kept = digits / 1000;
    // Rounds 18 digits to 15 by the first dropped digit alone, half up: 123456789012345678 becomes
    // 123456789012346. Fifteen nines carry into a sixteenth digit, which the division removes.
    if ((digits / 100) % 10 >= 5 && ++kept == 1000000000000000ULL) {
      kept /= 10;
      ++exponent;
    }
    std::string significant = std::to_string(kept);
    while (significant.size() > 1 && significant.back() == '0') significant.pop_back();
    const std::string text = NumberToText(v, kDecimalComma);
    SCOPED_TRACE(text);
    // The text carries exactly those significant digits.
    std::string shown;
    for (char c : text.substr(0, text.find('E')))
      if (c >= '0' && c <= '9') shown += c;
    // Leading zeros only place the comma, as in "0,0012", and trailing zeros may only fill out an
    // integer, so both are dropped before comparing with the trimmed native digits.
    shown.erase(0, shown.find_first_not_of('0'));
    while (shown.size() > 1 && shown.back() == '0') shown.pop_back();
    EXPECT_EQ(shown, significant);
  }
}

TEST_F(Differential, BothChainsMatchNativeExtendedInEveryQuantity) {
  Texts texts(3);
  for (int i = 0; i < 20000; ++i) {
    const std::string power = texts.Realistic(1, 1000, 3), frequency = texts.Realistic(10, 200, 0),
                      steel = "0," + texts.Realistic(80, 99, 0),
                      copper = "0," + texts.Realistic(15, 35, 0), flux = texts.Realistic(0, 1, 3),
                      coreArea = texts.Realistic(1, 100, 2),
                      windowArea = texts.Realistic(1, 100, 2),
                      valveLoad = texts.Realistic(500, 20000, 1), load = texts.Realistic(2, 16, 1),
                      parallel = texts.Realistic(1, 4, 0);
    SCOPED_TRACE(power + " " + frequency + " " + steel + " " + copper + " " + flux);
    const CoreInputs core{
        TextToNumber(power, kDecimalComma),     TextToNumber(frequency, kDecimalComma),
        TextToNumber(steel, kDecimalComma),     TextToNumber(copper, kDecimalComma),
        TextToNumber(flux, kDecimalComma),      TextToNumber(coreArea, kDecimalComma),
        TextToNumber(windowArea, kDecimalComma)};
    EXPECT_EQ(Bits(core.power), Bits(NativeTextToNumber(power)));
    EXPECT_EQ(Bits(core.steelFill), Bits(NativeTextToNumber(steel)));
    ExpectSameQuantities([&] { return EvaluateCore(core); }, [&] { return NativeCore(core); });
    // Zero flux makes the required power a division by zero, a failure the comparison above has
    // already covered; evaluating the core again below would throw outside its handler.
    if (core.fluxDensity == 0) continue;  // no current density to carry over

    // The winding chain reads the current density back from its 15-digit text.
    const WindingInputs windings{
        TextToNumber(NumberToText(EvaluateCore(core).currentDensity, kDecimalComma), kDecimalComma),
        TextToNumber(valveLoad, kDecimalComma),
        TextToNumber(load, kDecimalComma),
        TextToNumber(parallel, kDecimalComma),
        core.coreArea,
        core.steelFill,
        core.fluxDensity,
        core.frequency,
        core.power};
    ExpectSameQuantities([&] { return EvaluateWindings(windings); },
                         [&] { return NativeWindings(windings); });
  }
}

// Extreme but finite inputs: subnormal extended intermediates and results near the double range.
TEST_F(Differential, ChainsMatchNativeExtendedAtTheEdgesOfTheRange) {
  Texts texts(4);
  auto any = [&] {
    // Positive inputs keep the square roots real, and replacing zero by 1 leaves overflow and
    // underflow as the ways to reach an extreme.
    const double v = std::fabs(texts.AnyDouble());
    return v == 0 ? 1.0 : v;
  };
  for (int i = 0; i < 20000; ++i) {
    const CoreInputs core{any(), any(), any(), any(), any(), any(), any()};
    const WindingInputs windings{any(), any(), any(), any(), any(), any(), any(), any(), any()};
    ExpectSameQuantities([&] { return EvaluateCore(core); }, [&] { return NativeCore(core); });
    ExpectSameQuantities([&] { return EvaluateWindings(windings); },
                         [&] { return NativeWindings(windings); });
  }
}

}  // namespace
}  // namespace kevris
