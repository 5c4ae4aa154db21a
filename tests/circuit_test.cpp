// The circuit estimates on a coil worked by hand, and the response's -3 dB points.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "kevris/design/circuit.h"

namespace {

using namespace kevris::design;

// T = h = 30 mm; 1000 turns of 0,5 mm (grade 2: 0,566) and 2 x 50 turns of 1,0 mm (1,094).
// By hand: b = 45 - 3 = 42 mm; primary 74 a layer, 14 layers, 8,574 mm; secondary 19 a layer,
// 3 layers, 3,382 mm; with 0,2 between and a 0,3 wrap, 12,456 of 12,5 mm.
WindingData HandCoil() {
  WindingData w;
  w.primaryTurns = 999.6;  // rounds to 1000
  w.secondaryTurns = 50.2;
  w.parallel = 2;
  w.primaryBare_mm = 0.5;
  w.primaryOverall_mm = 0.566;
  w.secondaryBare_mm = 1.0;
  w.secondaryOverall_mm = 1.094;
  w.primaryCurrent_a = 0.1;
  w.secondaryCurrent_a = 2.0;
  w.load_ohm = 8;
  w.steelFill = 1;
  return w;
}

CircuitInputs HandInputs() {
  CircuitInputs in;
  in.core = CoreChoice{"", 30, 30};
  return in;
}

TEST(Circuit, CoilWorkedByHand) {
  const Circuit c = EvaluateCircuit(HandInputs(), HandCoil());
  ASSERT_EQ(c.sections.size(), 2u);
  EXPECT_EQ(c.primaryTurns, 1000);
  EXPECT_EQ(c.secondaryTurns, 50);
  EXPECT_EQ(c.sections[0].turnsPerLayer, 74);
  EXPECT_EQ(c.sections[0].layers, 14);
  EXPECT_EQ(c.sections[1].turnsPerLayer, 19);
  EXPECT_EQ(c.sections[1].layers, 3);
  EXPECT_NEAR(c.sections[0].build_mm, 8.574, 1e-12);
  EXPECT_NEAR(c.sections[1].inner_mm, 8.774, 1e-12);
  EXPECT_NEAR(c.neededBuild_mm, 12.456, 1e-12);
  EXPECT_DOUBLE_EQ(c.availableBuild_mm, 12.5);
  EXPECT_TRUE(c.fits);

  EXPECT_NEAR(c.sections[0].meanTurn_mm, 158.936015411879, 1e-9);
  EXPECT_NEAR(c.r1_ohm, 13.9561117175891, 1e-9);
  EXPECT_NEAR(c.r2_ohm, 0.108529146510794, 1e-12);
  EXPECT_NEAR(c.r2Reflected_ohm, 400 * 0.108529146510794, 1e-9);
  EXPECT_NEAR(c.copperLoss_w, 0.01 * 13.9561117175891 + 4 * 0.108529146510794, 1e-9);
  EXPECT_NEAR(c.l1_h, 2e6 * std::numbers::pi * 1e-6, 1e-9);  // mu0 N^2 Ae mu_r / le = 2 pi H
  EXPECT_NEAR(c.leakage_h, 0.0213119222701130, 1e-12);
  EXPECT_NEAR(c.capacitance_f, 1.35179122897338e-10, 1e-21);
  // No plate resistance: no response, and the insertion loss is against an ideal source.
  EXPECT_FALSE(c.fLow_hz);
  EXPECT_TRUE(c.response.empty());
  EXPECT_NEAR(c.insertionLoss_db,
              20 * std::log10((13.9561117175891 + 400 * (0.108529146510794 + 8)) / 3200), 1e-9);
}

TEST(Circuit, InterleavingSplitsTheWindingsAndCutsTheLeakage) {
  CircuitInputs in = HandInputs();
  const double ps = EvaluateCircuit(in, HandCoil()).leakage_h;
  in.arrangement = Arrangement::PSP;
  const Circuit psp = EvaluateCircuit(in, HandCoil());
  ASSERT_EQ(psp.sections.size(), 3u);
  EXPECT_EQ(psp.sections[0].turns, 500);
  EXPECT_EQ(psp.sections[2].turns, 500);
  EXPECT_LT(psp.leakage_h, ps / 3);

  in.arrangement = Arrangement::PSPSP;
  WindingData odd = HandCoil();
  odd.primaryTurns = 1003;
  odd.secondaryTurns = 51;
  const Circuit five = EvaluateCircuit(in, odd);
  ASSERT_EQ(five.sections.size(), 5u);
  const long long expected[] = {250, 25, 503, 26, 250};  // quarters 1/4-1/2-1/4, halves
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(five.sections[i].turns, expected[i]) << i;
  EXPECT_EQ(five.interfaces, 4);
}

TEST(Circuit, BandEdgesLieOnTheExactResponseNearTheOnePoleEstimates) {
  CircuitInputs in = HandInputs();
  in.plateResistance_ohm = 2000;
  const Circuit c = EvaluateCircuit(in, HandCoil());
  ASSERT_TRUE(c.fLow_hz && c.fHigh_hz);
  EXPECT_NEAR(RelativeGain(c, *c.fLow_hz), std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(RelativeGain(c, *c.fHigh_hz), std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(*c.fLow_hz / *c.fLowEstimate_hz, 1.0, 0.05);
  EXPECT_NEAR(*c.fHigh_hz / *c.fHighEstimate_hz, 1.0, 0.25);
  EXPECT_NEAR(RelativeGain(c, std::sqrt(*c.fLow_hz * *c.fHigh_hz)), 1.0, 0.01);
  ASSERT_EQ(c.response.size(), 301u);
  EXPECT_DOUBLE_EQ(c.response.front().frequency_hz, 1.0);
  EXPECT_NEAR(c.response.back().frequency_hz, 1e6, 1e-6);
}

// Inputs no coil can be built from, or out of the models' ranges, give a reason and no circuit:
// never an infinite build, a NaN response or a turn count cast from a double out of range.
TEST(Circuit, CoilsThatCannotBeBuiltSaySo) {
  struct Case {
    const char* what;
    void (*change)(CircuitInputs&, WindingData&);
    const char* reason;
  };
  const Case cases[] = {
      {"no core", [](CircuitInputs& in, WindingData&) { in.core.reset(); }, "no core chosen"},
      {"no secondary turns", [](CircuitInputs&, WindingData& w) { w.secondaryTurns = 0.2; },
       "a winding has no turns"},
      {"wire wider than the bobbin", [](CircuitInputs&, WindingData& w) { w.primaryOverall_mm = 50; },
       "the primary's wire, 1 side by side, is wider than the winding width"},
      {"a thousand windings side by side",
       [](CircuitInputs&, WindingData& w) { w.parallel = 1000; },
       "the secondary's wire, 1000 side by side, is wider than the winding width"},
      {"cheeks wider than the window", [](CircuitInputs& in, WindingData&) { in.cheek_mm = 30; },
       "the bobbin's cheeks leave no winding width on this core"},
      {"a huge cheek", [](CircuitInputs& in, WindingData&) { in.cheek_mm = 1e30; },
       "cheek_mm must be from 0 to 100 (a bobbin cheek), not 1e+30"},
      {"a 1 mm core", [](CircuitInputs& in, WindingData&) { in.core = CoreChoice{"", 1, 1}; },
       "the bobbin's cheeks leave no winding width on this core"},
      {"a huge core", [](CircuitInputs& in, WindingData&) { in.core = CoreChoice{"", 1e200, 1e200}; },
       "tongue_mm must be above 0, at most 1000 (a lamination's tongue), not 1e+200"},
      {"wall and clearance fill the window",
       [](CircuitInputs& in, WindingData&) { in.bobbinWall_mm = 14; },
       "the bobbin wall and the clearance leave no room for a winding on this core"},
      {"below the copper model", [](CircuitInputs& in, WindingData&) { in.temperature_c = -273.15; },
       "temperature_c must be from -60 to 250 (the copper model), not -273.15"},
      {"mu_r beyond steel", [](CircuitInputs& in, WindingData&) { in.muR = 1e308; },
       "mu_r must be from 1 to 1000000 (an assembled core's relative permeability), not 1e+308"},
      {"interlayer of a metre",
       [](CircuitInputs& in, WindingData&) { in.interlayer_mm = 1e308; },
       "interlayer_mm must be from 0 to 10 (insulation between layers), not 1e+308"},
      {"turns beyond any coil", [](CircuitInputs&, WindingData& w) { w.primaryTurns = 1e300; },
       "no coil can be wound with that many primary turns"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CircuitInputs in = HandInputs();
    in.plateResistance_ohm = 2000;
    WindingData w = HandCoil();
    c.change(in, w);
    try {
      EvaluateCircuit(in, w);
      ADD_FAILURE() << "no failure";
    } catch (const std::invalid_argument& failure) {
      EXPECT_STREQ(failure.what(), c.reason);
    }
  }
}

}  // namespace
