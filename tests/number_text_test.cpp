/*
 * Checks the conversions between text and numbers in both directions: which texts are read and to
 * exactly which double or 32-bit integer, which exception and message a refused text gives, and
 * how a double is written out. Most tests loop over a table and name the current row with
 * SCOPED_TRACE, since the rows share the same assertion lines. Two tests generate their doubles
 * instead, from random bit patterns and from the neighbours of powers of ten, and check properties
 * of the written text. Each call involving a decimal separator is handed its format, so the tests
 * share no state and can run in any order.
 */
#include "kevris/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "kevris/failures.h"

namespace kevris {
namespace {

// An empty fixture, aliased below once per direction, so that the tests are reported under two
// suite names while sharing one class.
class CommaSeparator : public ::testing::Test {};

// Lets a comparison tell -0.0 from 0.0 and catch a difference in the last bit; == on doubles would
// treat the two zeros as equal. Copying with memcpy avoids the undefined behaviour of reading a
// double through an integer pointer.
std::uint64_t Bits(double v) {
  std::uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

// ---- TextToNumber ------------------------------------------------------------------------

struct ParsedCase {
  // A C string ends at its first NUL, so a text containing one cannot be a row here and has a test
  // of its own.
  const char* text;
  double value;
};

using TextToNumberTest = CommaSeparator;

TEST_F(TextToNumberTest, ReadsValidTexts) {
  // An exponent mark with no digits after it counts as no exponent ("1E+" is 1), and a lone
  // separator is zero. Leading zeros in an exponent do not count towards its size, so the long
  // "1E000...5" is 1e5.
  const ParsedCase cases[] = {
      {"0,95", 0.95},
      {"  12", 12},
      {"12  ", 12},
      {"  12  ", 12},
      {"+5", 5},
      {"5,", 5},
      {",", 0},
      {"-,5", -0.5},
      {"1E3", 1000},
      {"1e3", 1000},
      {"1e-2", 0.01},
      {"1E", 1},
      {"1E+", 1},
      {"1e-", 1},
      {"1E-400", 0},
      {"1E0000000000000000000000005", 1e5},
      {"0,000001", 1e-6},
      {"100", 100},
      {"0012,50", 12.5},
      {"2,54823595718813", 2.54823595718813},
      {"1,7976931348623157E308", DBL_MAX},
      {"1,7976931348623158E308", DBL_MAX},  // rounds down to the largest double
      {"4,9406564584124654E-324", 4.9406564584124654e-324},
      {"2,2250738585072014E-308", DBL_MIN},
      {"1E-4999", 0},  // underflows extended itself: still no failure
      {"123456789012345678901234567890", 123456789012345678901234567890.0},
  };
  for (const ParsedCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Bits(TextToNumber(c.text, kDecimalComma)), Bits(c.value));
  }
  // EXPECT_EQ against 0 would pass for either zero, so the sign kept from the text is checked
  // directly.
  EXPECT_TRUE(std::signbit(TextToNumber("-0", kDecimalComma)));
}

TEST_F(TextToNumberTest, RejectsTextsThatAreNotNumbers) {
  // Only spaces may surround a number: a tab on either side is refused. "1E4999" is refused as not
  // a number, whereas "1E400" in the overflow test below gives EOverflow: it is too large only for
  // a double.
  const char* cases[] = {"0.95", "",         "   ",      "-",     "+",      "E5",
                         "e",    "1 000",    "1E5000",   "\t1",   "1\t",    "- 1",
                         "+-1",  "1,2,3",    "1E3,5",    "0x10",  "1E4999", "1E+-3",
                         "12 a", "\xd0\x9f", "\xff\xfe", "1\x01", "1e5 5"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // A try block rather than EXPECT_THROW, because the message is checked too. It must quote the
    // text exactly as given, spaces included.
    try {
      TextToNumber(text, kDecimalComma);
      ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid floating point value");
    }
  }
}

TEST_F(TextToNumberTest, TextWithNulByteIsRejectedWhole) {
  // The literal is split because "\03" would be read as one octal escape. The length 4 is passed
  // since the constructor would otherwise stop at the NUL and leave "12", a valid number.
  const std::string text(
      "12\0"
      "3",
      4);
  EXPECT_THROW(TextToNumber(text, kDecimalComma), EConvertError);
}

TEST_F(TextToNumberTest, ValueBeyondTheDoubleRangeOverflows) {
  // "1,7976931348623159E308" is one step in the last digit above the text that still rounds down
  // to DBL_MAX; it lies past the halfway point to the next power of two.
  for (const char* text : {"1E400", "-1E400", "1,7976931348623159E308", "1E0500"}) {
    SCOPED_TRACE(text);
    try {
      TextToNumber(text, kDecimalComma);
      ADD_FAILURE() << "accepted";
    } catch (const EOverflow& e) {
      EXPECT_STREQ(e.what(), "Floating point overflow");
    }
  }
}

// The format travels with each call: two formats side by side never disturb each other.
TEST(NumberFormatTest, EachCallReadsAndWritesItsOwnSeparator) {
  EXPECT_EQ(TextToNumber("0.95", kDecimalPoint), 0.95);
  EXPECT_THROW(TextToNumber("0,95", kDecimalPoint), EConvertError);
  EXPECT_EQ(NumberToText(-1.5, kDecimalPoint), "-1.5");
  // Returns to the comma after calls with the point, so a separator remembered from an earlier
  // call would show here.
  EXPECT_EQ(TextToNumber("0,95", kDecimalComma), 0.95);
  EXPECT_THROW(TextToNumber("0.95", kDecimalComma), EConvertError);
  EXPECT_EQ(NumberToText(-1.5, kDecimalComma), "-1,5");
}

// The lower limit is the delicate row: 2147483648 without its sign does not fit in 32 bits, so
// building the positive value first and then negating it would overflow.
TEST(TextToWholeNumberTest, ReadsThirtyTwoBitWholeNumbers) {
  const struct {
    const char* text;
    std::int32_t value;
  } cases[] = {{"50", 50},
               {" 50", 50},
               {"+50", 50},
               {"-2147483648", std::numeric_limits<std::int32_t>::min()},
               {"2147483647", std::numeric_limits<std::int32_t>::max()},
               {"0007", 7},
               {"-0", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(TextToWholeNumber(c.text), c.value);
  }
}

TEST(TextToWholeNumberTest, RejectsEverythingElseQuotingTheText) {
  // Unlike TextToNumber, trailing spaces are refused here, though leading ones are read. A value
  // one past either limit gives the same error as a malformed text, not an overflow error.
  for (const char* text : {"50 ", "50,5", "5E1", "2147483648", "-2147483649", "", " ", "+", "-",
                           "99999999999999999999999", "\t50", "$1F", "0x10"}) {
    SCOPED_TRACE(text);
    try {
      TextToWholeNumber(text);
      ADD_FAILURE() << "accepted";
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), "'" + std::string(text) + "' is not a valid integer value");
    }
  }
}

// ---- NumberToText ------------------------------------------------------------------------

using NumberToTextTest = CommaSeparator;

TEST_F(NumberToTextTest, WritesGeneralFormatWithFifteenDigits) {
  // The rows pin where the notation changes: 0.0001 is written plainly but 0.00001 as "1E-5", and
  // 999999999999999 fills all fifteen digits while 1e15 needs a sixteenth and becomes "1E15".
  // Negative zero loses its sign when written, although reading "-0" keeps it.
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {120, "120"},
      {-1.5, "-1,5"},
      {1.0 / 3, "0,333333333333333"},
      {2.0 / 3, "0,666666666666667"},
      {0.0001, "0,0001"},
      {0.00001, "1E-5"},
      {1.5e-7, "1,5E-7"},
      {999999999999999, "999999999999999"},
      {1e15, "1E15"},
      {12345678901234568.0, "1,23456789012346E16"},
      // The 18-digit integer is ...15993500: rounding looks at the 16th digit alone.
      {2708452382.159935, "2708452382,15994"},
      {-0.0, "0"},
      {0.0, "0"},
      {0.1, "0,1"},
      {100, "100"},
      {1e100, "1E100"},
      {1234567890123456.0, "1,23456789012346E15"},
      {0.99999999999999989, "1"},  // the carry passes the first digit
      {9.9999999999999995e-5, "0,0001"},
      {-2.5e-10, "-2,5E-10"},
      {DBL_MAX, "1,79769313486232E308"},
      {4.9406564584124654e-324, "4,94065645841247E-324"},
      {165.06791625510138, "165,067916255101"},
      // Binary exponents -877 and -681 just below a power of ten: the exponent estimate is one
      // too high, and the text must still start with a non-zero digit.
      {9.924161033296096e-265, "9,9241610332961E-265"},
      {9.967194951097568e-206, "9,96719495109757E-206"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(NumberToText(c.value, kDecimalComma), c.text);
  }
}

// The worked examples in number_text.h.
TEST_F(NumberToTextTest, HeaderExamplesHold) {
  EXPECT_EQ(TextToNumber("0,95", kDecimalComma), 0.95);
  EXPECT_EQ(TextToNumber("  12  ", kDecimalComma), 12);
  EXPECT_EQ(TextToNumber("-,5", kDecimalComma), -0.5);
  EXPECT_EQ(TextToNumber("1E", kDecimalComma), 1);
  EXPECT_EQ(TextToWholeNumber("+50"), 50);
  EXPECT_THROW(TextToWholeNumber("50 "), EConvertError);
  EXPECT_EQ(NumberToText(1.0 / 3, kDecimalComma), "0,333333333333333");
  EXPECT_EQ(NumberToText(0.00001, kDecimalComma), "1E-5");
  EXPECT_EQ(NumberToText(1e15, kDecimalComma), "1E15");
  EXPECT_EQ(NumberToText(INFINITY, kDecimalComma), "INF");
  EXPECT_EQ(NumberToText(NAN, kDecimalComma), "NAN");
}

// Infinities and NaN never turn into digits (a core area of 1e200 mm x 1e200 mm would
// otherwise reach Edit7 as a plausible number).
TEST_F(NumberToTextTest, WhatIsNotFiniteIsNeverDigits) {
  EXPECT_EQ(NumberToText(-INFINITY, kDecimalComma), "-INF");
  // The sign of a NaN is dropped, unlike that of an infinity.
  EXPECT_EQ(NumberToText(-NAN, kDecimalComma), "NAN");
  EXPECT_EQ(NumberToText(1e200 * 1e200 / 100.0, kDecimalComma), "INF");
}

// Every text NumberToText writes reads back to a double that writes the same text: the text a
// result field shows is a fixed point, whatever the double behind it.
TEST_F(NumberToTextTest, TextIsAFixedPointOfReadingBack) {
  // The fixed seed gives the same doubles on each run, so a failure can be repeated. Drawing bits
  // rather than values spreads the samples over the whole exponent range, where a uniform draw of
  // values would give almost only huge ones.
  std::mt19937_64 random(20261214);
  std::uniform_int_distribution<std::uint64_t> bits;
  for (int i = 0; i < 20000; ++i) {
    double v;
    const std::uint64_t b = bits(random);
    std::memcpy(&v, &b, sizeof v);
    if (!std::isfinite(v)) continue;
    const std::string text = NumberToText(v, kDecimalComma);
    SCOPED_TRACE(text);
    // Compares texts, not doubles: fifteen digits do not always identify a double. 1.0 / 3 is
    // written "0,333333333333333", which reads back as a slightly different value but is written
    // the same way again.
    EXPECT_EQ(NumberToText(TextToNumber(text, kDecimalComma), kDecimalComma), text);
  }
}

// No exponent estimate may leave a leading zero digit: scan every binary exponent just below
// and just above each power of ten.
TEST_F(NumberToTextTest, NoBinaryExponentGivesALeadingZero) {
  // The bounds are the powers of ten a double can hold: 1e-323 is still a nonzero subnormal, and
  // 1e309 would be infinite.
  for (int power = -323; power <= 308; ++power) {
    const double near = std::pow(10.0, power);
    for (double v : {std::nextafter(near, 0.0), near, std::nextafter(near, DBL_MAX)}) {
      if (v == 0 || !std::isfinite(v)) continue;
      const std::string text = NumberToText(v, kDecimalComma);
      SCOPED_TRACE(text);
      // A leading zero is allowed only as the whole part of a plain fraction, such as "0,0001".
      EXPECT_TRUE(text[0] != '0' || text.rfind("0,", 0) == 0) << text;
      // Also catches an untrimmed zero at the end of the digits, as in "1,50E20".
      EXPECT_EQ(text.find("0E"), std::string::npos);
      if (text.find('E') != std::string::npos) {
        EXPECT_NE(text[0], '0');
      }
    }
  }
}

// ---- hostile texts -----------------------------------------------------------------------

TEST_F(TextToNumberTest, LongAndHostileTextsGiveAValueOrAConvertError) {
  const std::size_t mega = 1 << 20;
  const struct {
    std::string text;
    bool valid;
  } cases[] = {
      {std::string(mega, '9'), false},              // overflows extended
      {std::string(mega, '0'), true},               // zero
      {"0," + std::string(mega, '0') + "1", true},  // underflows to zero
      {"0," + std::string(mega, '9'), false},       // inf / inf
      {std::string(mega, ' ') + "1" + std::string(mega, ' '), true},
      {"1E" + std::string(mega, '0'), true},
      {"1E" + std::string(mega, '9'), false},
      {std::string(mega, '\x80'), false},
      {std::string(mega, '\0'), false},
  };
  for (const auto& c : cases) {
    // Shows only the first characters, as the whole text would put a megabyte into each failure
    // report.
    SCOPED_TRACE(c.text.substr(0, 12));
    if (c.valid) {
      EXPECT_NO_THROW(TextToNumber(c.text, kDecimalComma));
    } else {
      EXPECT_THROW(TextToNumber(c.text, kDecimalComma), EConvertError);
    }
    // The added letter makes each text invalid, even the run of zeros, which would otherwise be a
    // valid whole number.
    EXPECT_THROW(TextToWholeNumber(c.text + "x"), EConvertError);
  }
  // With no stray character to stop at, the reader must cope with the digits themselves exceeding
  // 32 bits.
  EXPECT_THROW(TextToWholeNumber(std::string(mega, '9')), EConvertError);
}

}  // namespace
}  // namespace kevris
