/*
 * Pins the exact texts, their order and the failure messages of the core selection and the winding
 * calculation, and then the failure classes themselves. Each case is a struct of field texts with
 * working defaults. Outcome runs the calculation that belongs to the struct's type and keeps both
 * what was written and the failure message, so a test can see what had been handed over before a
 * failure. The core selection may leave its first text behind when it fails, whereas the windings
 * must leave none.
 */
#include "kevris/calculations.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "kevris/failures.h"
#include "kevris/number_text.h"

namespace kevris {
namespace {

using Written = std::vector<std::pair<Field, std::string>>;

// The seven texts of the core selection; defaults are the first worked example.
struct CoreCase {
  // The texts use a decimal comma, as the runs pass kDecimalComma. The order of the members
  // matters, because the all-empty case fills them by position.
  std::string power = "100", frequency = "50", steelFill = "0,95", copperFill = "0,25",
              fluxDensity = "1", coreArea = "12", windowArea = "10";
};

// The default current density is the very text the core selection writes to Edit17 in its first
// example, so the two worked examples follow on from each other.
struct WindingCase {
  std::string currentDensity = "2,54823595718813", valveLoad = "5000", load = "8", parallel = "2",
              coreArea = "12", steelFill = "0,95", fluxDensity = "1", frequency = "50",
              power = "100";
};

// Runs a calculation, recording every text handed over and the failure message, if any.
struct Outcome {
  Written written;
  std::string failure;

  // The type of the case picks the calculation. The texts are passed by position and are all
  // strings, so two swapped ones would still compile and only change the results.
  explicit Outcome(const CoreCase& c) {
    Capture([&](const FieldWriter& write) {
      CalculateCore({c.power, c.frequency, c.steelFill, c.copperFill, c.fluxDensity, c.coreArea,
                     c.windowArea},
                    write, kDecimalComma);
    });
  }
  explicit Outcome(const WindingCase& c) {
    Capture([&](const FieldWriter& write) {
      CalculateWindings({c.currentDensity, c.valveLoad, c.load, c.parallel, c.coreArea, c.steelFill,
                         c.fluxDensity, c.frequency, c.power},
                        write, kDecimalComma);
    });
  }

 private:
  // A template, so each constructor can pass its own lambda. Capture supplies the writer and the
  // lambda supplies the inputs.
  template <class F>
  void Capture(F calculate) {
    try {
      // Texts are stored as they arrive, so those written before a throw stay in written. An
      // exception that is not a kevris Exception is not caught here and fails the test.
      calculate([&](Field f, const std::string& text) { written.emplace_back(f, text); });
    } catch (const Exception& e) {
      failure = e.Message();
    }
  }
};

TEST(CalculateCore, WorkedExamples) {
  // The two areas keep their defaults, so Edit9 is again 12 x 10 = 120 while the other two texts
  // change.
  CoreCase second;
  second.power = "50";
  second.frequency = "80";
  second.steelFill = "0,9";
  second.copperFill = "0,22";
  second.fluxDensity = "0,8";
  // Power enters only the required power, in proportion and with its sign: 100 gives 165,07, 0
  // gives 0 and -100 gives -165,07. Edit9 and Edit17 stay as in the first example, and neither
  // case is a failure.
  CoreCase zeroPower, negativePower;
  zeroPower.power = "0";
  negativePower.power = "-100";
  const struct {
    const char* name;
    CoreCase input;
    Written expected;
  } cases[] = {
      {"first",
       CoreCase{},
       {{Field::Edit6, "Требуемая мощность:165,067916255101"},
        {Field::Edit9, "120"},
        {Field::Edit17, "2,54823595718813"}}},
      {"second",
       second,
       {{Field::Edit6, "Требуемая мощность:122,29005257281"},
        {Field::Edit9, "120"},
        {Field::Edit17, "2,57863348488122"}}},
      {"zero power",
       zeroPower,
       {{Field::Edit6, "Требуемая мощность:0"},
        {Field::Edit9, "120"},
        {Field::Edit17, "2,54823595718813"}}},
      {"negative power",
       negativePower,
       {{Field::Edit6, "Требуемая мощность:-165,067916255101"},
        {Field::Edit9, "120"},
        {Field::Edit17, "2,54823595718813"}}},
  };
  for (const auto& c : cases) {
    // Names the row in the output of a failed expectation, which would otherwise show only the
    // shared line.
    SCOPED_TRACE(c.name);
    const Outcome run(c.input);
    EXPECT_EQ(run.failure, "");
    // Comparing the whole list also catches a wrong order and any extra text.
    EXPECT_EQ(run.written, c.expected);
  }
}

TEST(CalculateCore, FailuresStopAtTheFirstFailingStep) {
  // Starts from fresh defaults for every row, so a row differs from the working example only in
  // the fields its lambda sets.
  auto with = [](auto change) {
    CoreCase c;
    change(c);
    return c;
  };
  const std::string notFloat = " is not a valid floating point value";
  // The required power of the first example, for the one row below that fails after a text is out.
  const Written onlyEdit6 = {{Field::Edit6, "Требуемая мощность:165,067916255101"}};
  const struct {
    const char* name;
    CoreCase input;
    std::string failure;
    Written written;
  } cases[] = {
      {"all empty", CoreCase{"", "", "", "", "", "", ""}, "''" + notFloat, {}},
      {"point as separator",
       with([](CoreCase& c) { c.power = "100.5"; }),
       "'100.5'" + notFloat,
       {}},
      {"first bad field in order",
       with([](CoreCase& c) {
         // Both texts are bad, and the message must quote the copper fill, which is read before
         // the window area.
         c.copperFill = "x";
         c.windowArea = "y";
       }),
       "'x'" + notFloat,
       {}},
      {"fractional frequency",
       with([](CoreCase& c) { c.frequency = "50,5"; }),
       "'50,5' is not a valid integer value",
       {}},
      {"frequency with trailing space",
       with([](CoreCase& c) { c.frequency = "50 "; }),
       "'50 ' is not a valid integer value",
       {}},
      {"frequency with exponent",
       with([](CoreCase& c) { c.frequency = "5E1"; }),
       "'5E1' is not a valid integer value",
       {}},
      {"negative frequency: square root before the whole-number check",
       with([](CoreCase& c) { c.frequency = "-50"; }),
       "Invalid floating point operation",
       {}},
      {"zero frequency: 0/0",
       with([](CoreCase& c) { c.frequency = "0"; }),
       "Invalid floating point operation",
       {}},
      {"zero steel fill",
       with([](CoreCase& c) { c.steelFill = "0"; }),
       "Floating point division by zero",
       {}},
      {"zero copper fill",
       with([](CoreCase& c) { c.copperFill = "0"; }),
       "Floating point division by zero",
       {}},
      {"zero flux density",
       with([](CoreCase& c) { c.fluxDensity = "0"; }),
       "Floating point division by zero",
       {}},
      {"zero fill and zero power",
       with([](CoreCase& c) {
         // With power at zero as well the division is 0/0, so the failure is an invalid operation
         // and not the division by zero of the rows above.
         c.steelFill = "0";
         c.power = "0";
       }),
       "Invalid floating point operation",
       {}},
      {"power over 0.91 overflows",
       with([](CoreCase& c) { c.power = "1,7E308"; }),
       "Floating point overflow",
       {}},
      {"required power overflows",
       with([](CoreCase& c) {
         // The product of the two fills, 1E-600, lies below the range of a double and would round
         // to zero. The row expects an overflow, not the division by zero that such a product
         // would give.
         c.steelFill = "1E-300";
         c.copperFill = "1E-300";
       }),
       "Floating point overflow",
       {}},
      {"area product overflows after Edit6", with([](CoreCase& c) {
         // Each area is a valid number, but their product, 1E400, passes the largest double, about
         // 1.8E308. The required power does not depend on the areas, so Edit6 is already written.
         c.coreArea = "1E200";
         c.windowArea = "1E200";
       }),
       "Floating point overflow", onlyEdit6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome run(c.input);
    EXPECT_EQ(run.failure, c.failure);
    EXPECT_EQ(run.written, c.written);
  }
}

TEST(CalculateWindings, WorkedExamples) {
  WindingCase single;
  single.parallel = "1";
  WindingCase fractionalFrequency;
  fractionalFrequency.frequency = "50,5";
  // Turns and diameters are compared to the last digit, so even a change in the order of the
  // arithmetic can show up here.
  const Written first = {{Field::Edit13, "Первичка: 2942,19470723657 Витков"},
                         {Field::Edit14, "Вторичка: 124,053821260798 Витков"},
                         {Field::Edit15, "Диаметр первички: 0,300161534590208 мм"},
                         {Field::Edit16, "Диаметр вторички: 0,859172773422827 мм"}};
  // The number of parallel windings touches only the secondary's diameter. Two windings carry half
  // the current each, so the wire is thinner by sqrt(2): 1,215 / 1,414 = 0,859.
  Written singleWinding = first;
  singleWinding[3].second = "Диаметр вторички: 1,21505378859627 мм";

  EXPECT_EQ(Outcome(WindingCase{}).written, first);
  EXPECT_EQ(Outcome(single).written, singleWinding);
  const Outcome fractional(fractionalFrequency);  // only the core selection demands whole hertz
  EXPECT_EQ(fractional.failure, "");
  // Only the count is checked, as the point is that 50,5 is accepted and not what it gives.
  EXPECT_EQ(fractional.written.size(), 4u);
}

// No row lists expected texts, unlike the core selection's table, because every one must end with
// nothing written.
TEST(CalculateWindings, AnyFailureWritesNothing) {
  auto with = [](auto change) {
    WindingCase c;
    change(c);
    return c;
  };
  const struct {
    const char* name;
    WindingCase input;
    std::string failure;
  } cases[] = {
      {"current density still empty", with([](WindingCase& c) { c.currentDensity = ""; }),
       "'' is not a valid floating point value"},
      {"first bad field in order", with([](WindingCase& c) {
         // The load is read before the power, so its text is the one quoted.
         c.load = "a";
         c.power = "b";
       }),
       "'a' is not a valid floating point value"},
      {"negative power", with([](WindingCase& c) { c.power = "-100"; }),
       "Invalid floating point operation"},
      {"negative valve load", with([](WindingCase& c) { c.valveLoad = "-5000"; }),
       "Invalid floating point operation"},
      {"zero core area", with([](WindingCase& c) { c.coreArea = "0"; }),
       "Floating point division by zero"},
      {"zero steel fill", with([](WindingCase& c) { c.steelFill = "0"; }),
       "Floating point division by zero"},
      {"zero flux density", with([](WindingCase& c) { c.fluxDensity = "0"; }),
       "Floating point division by zero"},
      {"zero frequency", with([](WindingCase& c) { c.frequency = "0"; }),
       "Floating point division by zero"},
      {"zero load", with([](WindingCase& c) { c.load = "0"; }), "Floating point division by zero"},
      {"zero load and zero valve load", with([](WindingCase& c) {
         // Both at zero give 0/0, an invalid operation, where a zero load alone is a division by
         // zero.
         c.load = "0";
         c.valveLoad = "0";
       }),
       "Invalid floating point operation"},
      {"zero current density", with([](WindingCase& c) { c.currentDensity = "0"; }),
       "Floating point division by zero"},
      {"zero parallel windings", with([](WindingCase& c) { c.parallel = "0"; }),
       "Floating point division by zero"},
      {"turns per volt overflow", with([](WindingCase& c) {
         // The product, 1E-320, is tiny but still not zero in a double, so dividing by it
         // overflows instead of failing as a division by zero.
         c.coreArea = "1E-160";
         c.steelFill = "1E-160";
       }),
       "Floating point overflow"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome run(c.input);
    EXPECT_EQ(run.failure, c.failure);
    EXPECT_TRUE(run.written.empty());
  }
}

TEST(Failures, HierarchyAndDisplayText) {
  // Catching by the base class is itself part of the test: an EZeroDivide that were no EMathError
  // would escape and fail it. The cast then shows that it is an EExternal too.
  try {
    throw EZeroDivide();
  } catch (const EMathError& e) {
    EXPECT_NE(dynamic_cast<const EExternal*>(&e), nullptr);
    EXPECT_STREQ(e.what(), "Floating point division by zero");
  }
  EXPECT_STREQ(EInvalidOp().what(), "Invalid floating point operation");
  EXPECT_STREQ(EOverflow().what(), "Floating point overflow");
  // A full stop is added only when the last character sorts after ".", as the letter "e" does
  // here.
  EXPECT_EQ(FailureDisplayText("'' is not a valid floating point value"),
            "'' is not a valid floating point value.");
  EXPECT_EQ(FailureDisplayText("Floating point overflow"), "Floating point overflow.");
  EXPECT_EQ(FailureDisplayText("done."), "done.");  // ends in "." already
  EXPECT_EQ(FailureDisplayText("(1)"), "(1)");      // ")" sorts before "."
  // The last byte of this UTF-8 text is 0xBC, which is negative in a signed char, so the
  // comparison has to be unsigned for the stop to be added.
  EXPECT_EQ(FailureDisplayText("мм"), "мм.");       // bytes above 127 count as above "."
  // An empty text has no last character to compare and stays empty.
  EXPECT_EQ(FailureDisplayText(""), "");
}

}  // namespace
}  // namespace kevris
