// Standard wire and the core catalogue: table rows pinned against the standards' figures, the
// wire choice rule, and the catalogue figures a user would type into the window.
#include <gtest/gtest.h>

#include <cmath>

#include "kevris/design/core.h"
#include "kevris/design/wire.h"
#include "kevris/number_text.h"

namespace {

using namespace kevris::design;

TEST(IecWire, TableRowsAsTheStandardGivesThem) {
  const auto sizes = IecWireSizes();
  // Fatal, because the rows below index up to 54, the last entry.
  ASSERT_EQ(sizes.size(), 55u);  // 35 R20 sizes, 20 R40 sizes
  for (std::size_t i = 1; i < sizes.size(); ++i) {
    // Strictly rising, so a duplicated size fails too. Within a row the bare wire must be thinner
    // than grade 1, and grade 1 thinner than grade 2.
    EXPECT_LT(sizes[i - 1].nominal_mm, sizes[i].nominal_mm);
    EXPECT_LT(sizes[i].nominal_mm, sizes[i].grade1_mm);
    EXPECT_LT(sizes[i].grade1_mm, sizes[i].grade2_mm);
  }
  struct Row {
    std::size_t index;
    IecWireSize size;
  };
  for (const Row& row : {Row{0, {0.050, 0.060, 0.066, 20}}, Row{31, {0.300, 0.334, 0.352, 40}},
                         Row{39, {0.475, 0.519, 0.541, 40}}, Row{45, {0.900, 0.959, 0.989, 20}},
                         Row{54, {2.500, 2.578, 2.618, 20}}}) {
    // Exact comparison of doubles: it holds when the table stores the same decimal figures, not
    // ones computed with rounding.
    EXPECT_EQ(sizes[row.index].nominal_mm, row.size.nominal_mm);
    EXPECT_EQ(sizes[row.index].grade1_mm, row.size.grade1_mm);
    EXPECT_EQ(sizes[row.index].grade2_mm, row.size.grade2_mm);
    EXPECT_EQ(sizes[row.index].series, row.size.series);
  }
}

TEST(Awg, DefiningFormulaAndCopperResistance) {
  EXPECT_NEAR(AwgDiameter(20), 0.8118, 5e-5);
  EXPECT_NEAR(AwgDiameter(30), 0.2546, 5e-5);
  // The gauge formula is 0.127 mm x 92^((36 - n) / 39). Gauge 36 makes the exponent zero, and
  // gauge -3 makes it one: 0.127 x 92 = 11.684. Gauges below zero are named by their number of
  // zeros, so -3 is "0000".
  EXPECT_DOUBLE_EQ(AwgDiameter(36), 0.127);
  EXPECT_NEAR(AwgDiameter(-3), 11.684, 5e-4);
  EXPECT_EQ(AwgName(-3), "0000");
  EXPECT_EQ(AwgName(0), "0");
  EXPECT_EQ(AwgName(28), "28");
  EXPECT_NEAR(AwgWire(30).ohmPerMetre20, 0.339, 5e-4);
  EXPECT_NEAR(CopperResistivity(70), (1.0 / 58) * (1 + 0.00393 * 50), 1e-15);
}

TEST(WireChoice, SmallestStandardAtOrAboveAndTheNextBelow) {
  struct Case {
    double required, iec, alternative;  // alternative 0: none
    int strands, awg;
  };
  const Case cases[] = {
      {0.300161534590208, 0.315, 0.300, 1, 28},  // the window's worked example, primary
      {0.859172773422827, 0.900, 0.800, 1, 19},  // and secondary
      {0.300, 0.300, 0.280, 1, 28},              // a standard size is its own choice
      {0.040, 0.050, 0, 1, 44},                  // below the table
      {2.500, 2.500, 2.240, 1, 10},
      {3.000, 2.240, 2.000, 2, 8},  // two strands of 2.24 mm: 7.88 mm2 >= 7.07 mm2
  };
  for (const Case& c : cases) {
    // With a current of 1 the expected density is simply one over the copper area. For 3.000 mm
    // the gauge must be 8, since 9 is only about 2.91 mm thick.
    const WireChoice choice = ChooseWire(c.required, 1.0);
    ASSERT_TRUE(choice.iec) << c.required;
    EXPECT_EQ(choice.iec->nominal_mm, c.iec) << c.required;
    EXPECT_EQ(choice.iec->strands, c.strands) << c.required;
    EXPECT_GE(choice.iec->copper_mm2, CopperArea(c.required)) << c.required;
    // 0.0 stands for no alternative, as for 0.040 mm, where the table has nothing smaller to
    // offer.
    EXPECT_EQ(choice.alternative ? choice.alternative->nominal_mm : 0.0, c.alternative);
    ASSERT_TRUE(choice.awg);
    EXPECT_EQ(choice.awg->awgGauge, c.awg) << c.required;
    EXPECT_GE(choice.awg->nominal_mm, c.required);
    EXPECT_EQ(choice.belowSmallest, c.required < 0.05);
    EXPECT_DOUBLE_EQ(choice.iec->currentDensity, 1.0 / choice.iec->copper_mm2);
  }
  // Nothing standard reaches a diameter of a metre.
  const WireChoice huge = ChooseWire(1000.0, 1.0);
  EXPECT_FALSE(huge.awg);
  EXPECT_FALSE(huge.iec);
}

TEST(CoreCatalogue, FiguresAsTheWindowTakesThem) {
  const CoreFigures ei120 = FiguresOf("EI-120", 40, 40, 0.95, kevris::kDecimalComma);
  // Tongue times stack in square centimetres: 4 x 4 = 16. Multiplied by the window's 12 it gives
  // the offered power of 192.
  EXPECT_EQ(ei120.scText, "16");
  EXPECT_EQ(ei120.soText, "12");
  EXPECT_EQ(ei120.offeredPower, 192);
  EXPECT_NEAR(ei120.steelMass_kg, 7.65 * 6 * 16 * 4 * 0.95 / 1000, 1e-12);

  // Written in lower case on purpose of the check: the lookup must ignore case.
  const Lamination* ei105 = FindLamination("ei-105");
  ASSERT_NE(ei105, nullptr);
  EXPECT_EQ(ei105->stacks_mm, (std::vector<double>{35, 44, 53, 70}));
  const Lamination* inch = FindLamination("EI-150in");
  ASSERT_NE(inch, nullptr);
  // Inch sizes are held in millimetres: 1.5 x 25.4 = 38.1, and a 2.5 inch stack is 63.5.
  EXPECT_DOUBLE_EQ(inch->tongue_mm, 38.1);
  ASSERT_EQ(inch->stacks_mm.size(), 2u);
  EXPECT_DOUBLE_EQ(inch->stacks_mm[0], 38.1);
  EXPECT_DOUBLE_EQ(inch->stacks_mm[1], 63.5);
  // Inch sizes give texts of 15 digits at most, as a user would type them.
  EXPECT_EQ(FiguresOf("EI-75in", 19.05, 19.05, 1, kevris::kDecimalComma).scText, "3,629025");
}

TEST(CoreCatalogue, CandidatesOfferAtLeastTheRequiredPowerSmallestFirst) {
  const std::vector<CoreFigures> cores =
      CandidateCores(165.067916255101, 0.95, kevris::kDecimalComma);
  // Fatal, because front() on an empty vector is undefined.
  ASSERT_FALSE(cores.empty());
  bool ei105at53 = false;
  for (std::size_t i = 0; i < cores.size(); ++i) {
    EXPECT_GE(cores[i].offeredPower, 165.067916255101);
    if (i > 0) {
      EXPECT_LE(cores[i - 1].offeredPower, cores[i].offeredPower);
    }
    // The list must leave out EI-96 in any stack, and must offer EI-105 with a stack of 53 mm.
    EXPECT_NE(cores[i].name, "EI-96");
    ei105at53 = ei105at53 || (cores[i].name == "EI-105" && cores[i].stack_mm == 53);
  }
  EXPECT_TRUE(ei105at53);
  EXPECT_EQ(cores.front().name, "EI-105");
  // Offered power grows with the stack: 170.43 at 53 mm would be about 141.5 at the next smaller
  // 44 mm, short of the required 165.07.
  EXPECT_NEAR(cores.front().offeredPower, 170.43, 0.01);
}

}  // namespace
