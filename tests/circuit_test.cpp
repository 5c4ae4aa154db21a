// The circuit estimates on a coil worked by hand, and the response's -3 dB points.
#include "kevris/design/circuit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <tuple>

#include "coil/round_wire_capacitance.h"
#include "coil/section_currents.h"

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
  // The drive the magnetics take: I1 = sqrt(P / (0.9 Ra)) = 0.1 A.
  w.power_w = 27;
  w.valveLoad_ohm = 3000;
  w.frequency_hz = 50;
  return w;
}

// A core of constant mu_r 1000, so that L1 is worked by hand too.
DesignChoices HandInputs() {
  DesignChoices in;
  in.core = CoreChoice{"", 30, 30};
  in.materialKind = DesignChoices::MaterialKind::ConstantMu;
  return in;
}

TEST(Circuit, CoilWorkedByHand) {
  const Circuit c = EvaluateCircuit(HandInputs(), HandCoil());
  ASSERT_EQ(c.coil.sections.size(), 2u);
  EXPECT_EQ(c.coil.primaryTurns, 1000);
  EXPECT_EQ(c.coil.secondaryTurns, 50);
  EXPECT_EQ(c.coil.sections[0].turnsPerLayer, 74);
  EXPECT_EQ(c.coil.sections[0].layers, 14);
  EXPECT_EQ(c.coil.sections[1].turnsPerLayer, 19);
  EXPECT_EQ(c.coil.sections[1].layers, 3);
  EXPECT_NEAR(c.coil.sections[0].build_mm, 8.574, 1e-12);
  EXPECT_NEAR(c.coil.sections[1].inner_mm, 8.774, 1e-12);
  EXPECT_NEAR(c.coil.neededBuild_mm, 12.456, 1e-12);
  EXPECT_DOUBLE_EQ(c.coil.availableBuild_mm, 12.5);
  EXPECT_TRUE(c.coil.fits);

  EXPECT_NEAR(c.coil.sections[0].meanTurn_mm, 158.936015411879, 1e-9);
  EXPECT_NEAR(c.coil.r1_ohm, 13.9561117175891, 1e-9);
  EXPECT_NEAR(c.coil.r2_ohm, 0.108529146510794, 1e-12);
  EXPECT_NEAR(c.r2Reflected_ohm, 400 * 0.108529146510794, 1e-9);
  EXPECT_NEAR(c.copperLoss_w, 0.01 * 13.9561117175891 + 4 * 0.108529146510794, 1e-9);
  EXPECT_NEAR(c.l1_h, 2e6 * std::numbers::pi * 1e-6, 1e-9);  // mu0 N^2 Ae mu_r / le = 2 pi H
  // Leakage and capacitances from the definitions, evaluated apart by midpoint integration of
  // F(x)^2 MLT(x) over the layers (2000 points a layer) and the energy of each layer pair: with
  // flat plates at the enamel's and tape's distance C1 1.3962126103586e-10 F and C2
  // 1.6662273549177e-10 F; round wire scales each pair by its cell's figure against the plate's.
  EXPECT_NEAR(c.parasitics.leakage_h / 0.0203923715316, 1.0, 1e-8);
  const auto roundOverFlat = [](RoundWire lower, RoundWire upper, double tape) {
    const double enamel = (lower.overall_mm - lower.bare_mm + upper.overall_mm - upper.bare_mm) / 2;
    return LayerToLayerCapacitance(lower, upper, tape, 3.0) /
           (3.0 * 8.8541878128e-12 / ((tape + enamel) * 1e-3));
  };
  const RoundWire primary{0.5, 0.566}, secondary{1.0, 1.094};
  // The innermost layer, A1's end, runs from -0.5 V to -0.5 + 74/1000 V against the core.
  const double v0 = -0.5, v1 = -0.5 + 0.074;
  const double toCore = LayerToPlaneCapacitance(primary, 0.283 + 1.5, 3.0) *
                        ((2 * 33 + 2 * 33) + 2 * (30 + 30)) / 2 * 42e-6 *
                        (v0 * v0 + v0 * v1 + v1 * v1) / 3;
  EXPECT_EQ(c.parasitics.innermost, 'P');
  EXPECT_NEAR(c.parasitics.toCore_f / toCore, 1.0, 1e-12);
  EXPECT_NEAR(
      (c.parasitics.c1_f - toCore) / (1.3962126103586e-10 * roundOverFlat(primary, primary, 0.05)),
      1.0, 1e-10);
  const double ps = roundOverFlat(primary, secondary, 0.2),
               ss = roundOverFlat(secondary, secondary, 0.05);
  EXPECT_GT(c.parasitics.c2_f, 1.6662273549177e-10 * std::min(ps, ss));
  EXPECT_LT(c.parasitics.c2_f, 1.6662273549177e-10 * std::max(ps, ss));
  EXPECT_DOUBLE_EQ(c.parasitics.capacitance_f, c.parasitics.c1_f + c.parasitics.c2_f);
  EXPECT_NEAR(
      c.parasitics.rogowski,
      1 - (1 - std::exp(-std::numbers::pi * 42 / 12.156)) * 12.156 / (std::numbers::pi * 42),
      1e-12);
  // No plate resistance: no response, and the insertion loss is against an ideal source.
  EXPECT_FALSE(c.fLow_hz);
  EXPECT_TRUE(c.response.empty());
  EXPECT_NEAR(c.insertionLoss_db,
              20 * std::log10((13.9561117175891 + 400 * (0.108529146510794 + 8)) / 3200), 1e-9);
}

TEST(Circuit, InterleavingSplitsTheWindingsAndCutsTheLeakage) {
  DesignChoices in = HandInputs();
  const double ps = EvaluateCircuit(in, HandCoil()).parasitics.leakage_h;
  in.arrangement = Arrangement::PSP;
  const Circuit psp = EvaluateCircuit(in, HandCoil());
  ASSERT_EQ(psp.coil.sections.size(), 3u);
  EXPECT_EQ(psp.coil.sections[0].turns, 500);
  EXPECT_EQ(psp.coil.sections[2].turns, 500);
  EXPECT_LT(psp.parasitics.leakage_h, ps / 3);
  // P-S-P puts the centre tap beside the secondary, where P-S puts the anode end: less
  // voltage across the primary-secondary layers, less capacitance across the load.
  EXPECT_LT(psp.parasitics.c2_f, EvaluateCircuit(HandInputs(), HandCoil()).parasitics.c2_f);

  in.arrangement = Arrangement::PSPSP;
  WindingData odd = HandCoil();
  odd.primaryTurns = 1003;
  odd.secondaryTurns = 51;
  const Circuit five = EvaluateCircuit(in, odd);
  ASSERT_EQ(five.coil.sections.size(), 5u);
  // Shares 1/4-1/2-1/4 and halves by the largest remainder, ties to the earlier section.
  const long long expected[] = {251, 26, 501, 25, 251};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(five.coil.sections[i].turns, expected[i]) << i;
}

TEST(Circuit, BandEdgesLieOnTheExactResponseNearTheOnePoleEstimates) {
  DesignChoices in = HandInputs();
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
    void (*change)(DesignChoices&, WindingData&);
    const char* reason;
  };
  const Case cases[] = {
      {"no core", [](DesignChoices& in, WindingData&) { in.core.reset(); }, "no core chosen"},
      {"no secondary turns", [](DesignChoices&, WindingData& w) { w.secondaryTurns = 0.2; },
       "a winding has no turns"},
      {"wire wider than the bobbin",
       [](DesignChoices&, WindingData& w) { w.primaryOverall_mm = 50; },
       "the primary's wire, 1 side by side, is wider than the winding width"},
      {"a thousand windings side by side",
       [](DesignChoices&, WindingData& w) { w.parallel = 1000; },
       "the secondary's wire, 1000 side by side, is wider than the winding width"},
      {"cheeks wider than the window", [](DesignChoices& in, WindingData&) { in.cheek_mm = 30; },
       "the bobbin's cheeks leave no winding width on this core"},
      {"a huge cheek", [](DesignChoices& in, WindingData&) { in.cheek_mm = 1e30; },
       "cheek_mm must be from 0 to 100 (a bobbin cheek), not 1e+30"},
      {"a 1 mm core",
       [](DesignChoices& in, WindingData&) {
         in.core = CoreChoice{"", 1, 1};
       },
       "the bobbin's cheeks leave no winding width on this core"},
      {"a huge core",
       [](DesignChoices& in, WindingData&) {
         in.core = CoreChoice{"", 1e200, 1e200};
       },
       "tongue_mm must be from 1 to 1000 (a lamination's tongue), not 1e+200"},
      {"wall and clearance fill the window",
       [](DesignChoices& in, WindingData&) { in.bobbinWall_mm = 14; },
       "the bobbin wall and the clearance leave no room for a winding on this core"},
      {"below the copper model",
       [](DesignChoices& in, WindingData&) { in.temperature_c = -273.15; },
       "temperature_c must be from -60 to 250 (the copper model), not -273.15"},
      {"mu_r beyond steel", [](DesignChoices& in, WindingData&) { in.muR = 1e308; },
       "mu_r must be from 1 to 1000000 (an assembled core's relative permeability), not 1e+308"},
      {"interlayer of a metre", [](DesignChoices& in, WindingData&) { in.interlayer_mm = 1e308; },
       "interlayer_mm must be from 0 to 10 (insulation between layers), not 1e+308"},
      {"turns beyond any coil", [](DesignChoices&, WindingData& w) { w.primaryTurns = 1e300; },
       "no coil can be wound with that many primary turns"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DesignChoices in = HandInputs();
    in.plateResistance_ohm = 2000;
    WindingData w = HandCoil();
    c.change(in, w);
    try {
      EvaluateCircuit(in, w);
      ADD_FAILURE() << "no failure";
    } catch (const MessageError& failure) {
      EXPECT_STREQ(failure.what(), c.reason);
    }
  }
}

TEST(WindingPlan, TextsSharesAndTurns) {
  EXPECT_EQ(PlanText(ParsePlan("P-S-P")), "P S P");
  EXPECT_EQ(PlanText(ParsePlan("P:1 S  P:2 S P:1")), "P:1 S P:2 S P:1");
  struct Bad {
    const char* plan;
    const char* reason;
  };
  for (const Bad& bad :
       {Bad{"P X", "has 'X' where a section P or S belongs"},
        Bad{"S S", "needs at least one P and one S section"}, Bad{"P", "needs 2 to 15 sections"},
        Bad{"P S P S P S P S P S P S P S P S", "needs 2 to 15 sections"},
        Bad{"P:0 S", "gives a share that is not a whole number from 1 to 99"},
        Bad{"P:100 S", "gives a share that is not a whole number from 1 to 99"},
        Bad{"PS", "needs a space between its sections"}}) {
    try {
      ParsePlan(bad.plan);
      ADD_FAILURE() << bad.plan;
    } catch (const MessageError& e) {
      EXPECT_EQ(std::string(e.what()), std::string("the plan '") + bad.plan + "' " + bad.reason);
    }
  }
  // Default shares: each interface carries the same ampere-turns.
  DesignChoices in = HandInputs();
  in.plan = ParsePlan("S P S P S");
  const Circuit c = EvaluateCircuit(in, HandCoil());
  const long long turns[] = {13, 500, 25, 500, 12};  // 50 as 1/4 1/2 1/4, 1000 as 1/2 1/2
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(c.coil.sections[i].turns, turns[i]) << i;
  // A section left with no turns is refused.
  WindingData few = HandCoil();
  few.secondaryTurns = 2;
  try {
    EvaluateCircuit(in, few);
    ADD_FAILURE();
  } catch (const MessageError& e) {
    EXPECT_STREQ(e.what(), "section 5 (S) is left with no turns");  // 2 as 1, 1, 0
  }
}

// With the same C0 for every pair of layers, one primary section of L layers stores
// (4/3) C0 (L - 1) / L^2 and two equal sections the series combination of theirs. On the
// largest bobbin the ranges allow, the pairs' MLT differ by under 1 %.
// GCC 12 takes the string inside an optional core, copied whole into the choices, for one that
// may be used uninitialised here (a false positive of -Wmaybe-uninitialized on std::optional).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
TEST(Capacitance, LayerWindingsAsTheTextbookGivesThem) {
  DesignChoices in;
  in.core = CoreChoice{"", 900, 900};
  in.bobbinWall_mm = 0;
  in.cheek_mm = 0;
  WindingData w = HandCoil();
  w.primaryTurns = 5 * 2385;  // 5 full layers: 1350 mm / 0.566 mm
  w.secondaryTurns = 10;
  const Circuit one = EvaluateCircuit(in, w);
  const Section& p = one.coil.sections[0];
  const double b = one.coil.windingWidth_mm;
  const double c0 = LayerToLayerCapacitance({0.5, 0.566}, {0.5, 0.566}, in.interlayer_mm, 3.0) *
                    (4 * 900 + 2 * std::numbers::pi * 0.3) * 1e-3 * b * 1e-3;
  const double L = static_cast<double>(p.layers);
  ASSERT_EQ(p.turns % p.turnsPerLayer, 0) << "full layers";
  EXPECT_NEAR(
      (one.parasitics.c1_f - one.parasitics.toCore_f) / (4.0 / 3.0 * c0 * (L - 1) / (L * L)), 1.0,
      1e-2);

  in.plan = ParsePlan("P S P");
  w.primaryTurns = 2 * 5 * 2385;
  const Circuit two = EvaluateCircuit(in, w);
  const double each = 4.0 / 3.0 * c0 * (L - 1) / (L * L);
  EXPECT_NEAR((two.parasitics.c1_f - two.parasitics.toCore_f) / (each * each / (each + each)), 1.0,
              1e-2);
}
#pragma GCC diagnostic pop

// Section currents worked by hand: S P S, one layer of 10 turns each, 1 mm thick, side by side,
// the secondaries in parallel; a bobbin so large that every turn is as long. Half A alone
// is driven with 1 A. By the symmetry each secondary carries -0.5 A and F runs 0, -5, 5, 0 At:
// the integral of F^2 over the build is 3 x 25/3 = 25 At^2 mm. With one secondary open (its
// resistance a million times the other's) the other carries all: F 0, 0, 10, 0 At, 200/3.
// The bobbin is a kilometre round, so that a turn's growth across the build (2 pi x) is lost.
TEST(Leakage, SectionsShareTheLoadByTheirImpedance) {
  CoilLayers coil;
  coil.bobbinPerimeter = 1e6;
  std::vector<Section> sections(3);
  for (std::size_t i = 0; i < 3; ++i) {
    Layer layer{};
    layer.section = i;
    layer.winding = i == 1 ? 'P' : 'S';
    layer.turns = 10;
    layer.halfA = i == 1 ? 10 : 0;  // the centre tap at the primary's end: all of it is half A
    layer.bottom_mm = static_cast<double>(i);
    layer.overall_mm = 1;
    coil.layers.push_back(layer);
    sections[i].winding = layer.winding;
    sections[i].turns = 10;
  }
  const double perAt2 = 4e-7 * std::numbers::pi * 1e-3 / 1.0 * 1e6;  // mu0 K / h_w * MLT
  const SectionField field(coil, sections, true, 10, 1.0, 1.0);
  EXPECT_NEAR(field.Leakage(1, 0, 20e3) / (25 * perAt2), 1.0, 1e-4);
  sections[0].resistance_ohm = 1e6;
  sections[2].resistance_ohm = 1;
  const SectionField open(coil, sections, true, 10, 1.0, 1.0);
  EXPECT_NEAR(open.Leakage(1, 0, 1) / (200.0 / 3.0 * perAt2), 1.0, 1e-4);
}

TEST(Leakage, HalvesOfAPushPullPrimary) {
  DesignChoices in = HandInputs();
  const Circuit ps = EvaluateCircuit(in, HandCoil());
  ASSERT_TRUE(ps.parasitics.leakageHalfA_h && ps.parasitics.leakageHalfB_h);
  // P-S: half A is the inner half, farther from the secondary.
  EXPECT_GT(*ps.parasitics.leakageHalfA_h, *ps.parasitics.leakageHalfB_h);
  EXPECT_GT(*ps.parasitics.leakageHalfA_h, ps.parasitics.leakage_h);
  // P-S-P: the halves are the two sections, mirror images but for their mean turns.
  in.plan = ParsePlan("P S P");
  const Circuit psp = EvaluateCircuit(in, HandCoil());
  EXPECT_NEAR(*psp.parasitics.leakageHalfA_h / *psp.parasitics.leakageHalfB_h, 1.0, 0.2);
  in.singleEnded = true;
  WindingData w = HandCoil();
  w.valveLoad_ohm = 3000;
  w.frequency_hz = 50;
  EXPECT_FALSE(EvaluateCircuit(in, w).parasitics.leakageHalfA_h);
}

TEST(SingleEnded, GapFluxAndTheSmallestGap) {
  DesignChoices in = HandInputs();
  in.singleEnded = true;
  in.dcCurrent_a = 0.2;
  in.gap_mm = 0.2;
  WindingData w = HandCoil();
  w.valveLoad_ohm = 3000;
  w.frequency_hz = 100;
  const Circuit c = EvaluateCircuit(in, w);
  ASSERT_TRUE(c.singleEnded);
  const double mu0 = 4e-7 * std::numbers::pi, ae = 30e-3 * 30e-3, le = 0.18;
  // McLyman's fringing with the tongue's area (30 x 30 mm) and the window height (45 mm).
  const auto fringing = [](double g) { return 1 + g / 30.0 * std::log(2 * 45.0 / g); };
  const double path = 0.2e-3 / fringing(0.2) + le / 1000;
  EXPECT_NEAR(c.l1_h / (mu0 * 1e6 * ae / path), 1.0, 1e-12);
  EXPECT_NEAR(*c.singleEnded->bDc_t / (mu0 * 1000 * 0.2 / path), 1.0, 1e-12);
  const double bAc = std::sqrt(2.0) * 0.1 * 3000 / (2 * std::numbers::pi * 100 * 1000 * ae);
  EXPECT_NEAR(c.singleEnded->bAc_t / bAc, 1.0, 1e-12);
  ASSERT_TRUE(c.singleEnded->gapMin_mm);
  const double gapMin = *c.singleEnded->gapMin_mm;
  EXPECT_NEAR(gapMin / fringing(gapMin), (mu0 * 1000 * 0.2 / (1.5 - bAc) - le / 1000) * 1e3, 1e-9);
  EXPECT_EQ(c.singleEnded->saturates, *c.singleEnded->bPeak_t > 1.5);
  // The quiescent current's loss in the primary.
  EXPECT_NEAR(c.copperLoss_w - (0.01 * c.coil.r1_ohm + 4 * c.coil.r2_ohm), 0.04 * c.coil.r1_ohm,
              1e-12);
  // A small current needs no gap at all.
  in.dcCurrent_a = 0.01;
  EXPECT_EQ(*EvaluateCircuit(in, w).singleEnded->gapMin_mm, 0.0);
  in.dcCurrent_a = 0.2;
  // No gap is enough when the signal alone reaches the limit.
  in.bMax_t = bAc / 2;
  EXPECT_FALSE(EvaluateCircuit(in, w).singleEnded->gapMin_mm);
}

TEST(BuilderFigures, TapsScreenTapMaterialAndTheInductanceNeeded) {
  DesignChoices in = HandInputs();
  in.plateResistance_ohm = 2000;
  in.ultralinear_percent = 43;
  WindingData w = HandCoil();
  w.frequency_hz = 30;
  const Circuit c = EvaluateCircuit(in, w);
  // Taps at N2 sqrt(R_tap / RL) from the secondary's start: by default the standard loads at
  // or below the load, so the 8 Ohm tap is the whole winding and no more is wound.
  ASSERT_EQ(c.builder.taps.size(), 2u);
  EXPECT_EQ(c.builder.taps[0].turns, std::llround(50 * std::sqrt(4.0 / 8)));
  EXPECT_EQ(c.builder.taps[1].turns, 50);
  EXPECT_EQ(c.builder.secondaryWoundTurns, 50);
  // 43 % of each 500-turn half from the centre tap at turn 500.
  ASSERT_TRUE(c.builder.ultralinear);
  EXPECT_EQ(c.builder.ultralinear->turnsFromCentreTap, 215);
  EXPECT_EQ(c.builder.ultralinear->turnA, 285);
  EXPECT_EQ(c.builder.ultralinear->turnB, 715);
  // Wire: turns x mean turn, times the windings in hand; copper 8.89 g/cm^3.
  const Section& p = c.coil.sections[0];
  EXPECT_NEAR(c.builder.primaryMaterial.length_m, 1000 * p.meanTurn_mm / 1000, 1e-9);
  EXPECT_NEAR(c.builder.secondaryMaterial.wireLength_m, 2 * c.builder.secondaryMaterial.length_m,
              1e-9);
  EXPECT_NEAR(c.builder.primaryMaterial.copperMass_kg,
              8.89 * (std::numbers::pi * 0.25 / 4) * c.builder.primaryMaterial.length_m / 1000,
              1e-12);
  // L1 for -3 dB at the lowest frequency: the resistance across it over 2 pi f.
  const double across = (2000 + c.coil.r1_ohm) * (c.r2Reflected_ohm + c.loadReflected_ohm) /
                        (2000 + c.coil.r1_ohm + c.r2Reflected_ohm + c.loadReflected_ohm);
  ASSERT_TRUE(c.builder.l1Needed_h);
  EXPECT_NEAR(*c.builder.l1Needed_h, across / (2 * std::numbers::pi * 30), 1e-9);
}

// A tap above the load is wound: the secondary's chain runs to it through the sections in
// series, its last turns carrying no load current (no share in R2, none in the leakage's
// ampere-turns); every tap says where it lands.
TEST(BuilderFigures, TapsAboveTheLoadAreWoundAndLocated) {
  DesignChoices in = HandInputs();
  in.plan = ParsePlan("S P S");
  in.taps_ohm = {4, 8, 16};
  WindingData w = HandCoil();
  w.parallel = 1;
  const Circuit c = EvaluateCircuit(in, w);
  const long long top = std::llround(50 * std::sqrt(2.0));  // 71
  ASSERT_EQ(c.builder.taps.size(), 3u);
  EXPECT_EQ(c.builder.secondaryWoundTurns, top);
  EXPECT_EQ(c.coil.sections[0].turns + c.coil.sections[2].turns, top);
  // The 8 Ohm tap (turn 50) and the 16 Ohm tap (turn 71), located on the bobbin.
  const auto located = [&](const TapPosition& at) {
    const Section& s = c.coil.sections[static_cast<std::size_t>(at.section - 1)];
    long long before = at.section == 3 ? c.coil.sections[0].turns : 0;
    return before + (at.layer - 1) * s.turnsPerLayer + at.turn;
  };
  EXPECT_EQ(located(c.builder.taps[1].at), 50);
  EXPECT_EQ(located(c.builder.taps[2].at), top);
  EXPECT_EQ(c.builder.taps[2].at.section, 3);
  // R2: the 50 carrying turns only, at each section's mean turn.
  const double rho = 1.0 / 58.0, area = std::numbers::pi / 4;  // 1.0 mm wire
  const Section& inner = c.coil.sections[0];
  const Section& outer = c.coil.sections[2];
  const double expected = rho *
                          (static_cast<double>(inner.turns) * inner.meanTurn_mm +
                           static_cast<double>(50 - inner.turns) * outer.meanTurn_mm) *
                          1e-3 / area;
  EXPECT_NEAR(c.coil.r2_ohm, expected, 1e-12);
  // The centre tap after half the primary.
  ASSERT_TRUE(c.builder.centreTap);
  EXPECT_EQ(c.builder.centreTap->section, 2);
  EXPECT_EQ((c.builder.centreTap->layer - 1) * c.coil.sections[1].turnsPerLayer +
                c.builder.centreTap->turn,
            500);
}

TEST(AsBuilt, ConflictingInputsAreRefused) {
  DesignChoices in = HandInputs();
  in.dcCurrent_a = 0.05;
  EXPECT_THROW(EvaluateCircuit(in, HandCoil()), MessageError);
  in.dcCurrent_a = 0;
  in.singleEnded = true;
  in.pushPullClass = PushPullClass::B;
  EXPECT_THROW(EvaluateCircuit(in, HandCoil()), MessageError);
  in.pushPullClass = PushPullClass::A;
  in.gap_mm = -1;
  EXPECT_THROW(EvaluateCircuit(in, HandCoil()), MessageError);
}

}  // namespace

namespace {

// Dowell's m-layer formula for a winding of m full layers wound one way, from zero to its full
// ampere-turns: F = Delta [G1 + 2 (m^2 - 1) / 3 (G1 - 2 G2)].
double DowellWinding(double delta, int m) {
  const double den = std::cosh(2 * delta) - std::cos(2 * delta);
  const double g1 = (std::sinh(2 * delta) + std::sin(2 * delta)) / den;
  const double g2 = (std::sinh(delta) * std::cos(delta) + std::cosh(delta) * std::sin(delta)) / den;
  return delta * (g1 + 2.0 * (m * m - 1) / 3.0 * (g1 - 2 * g2));
}

TEST(BuilderFigures, ResistanceAt20kHzIsDowellsAndTheHalvesLeakToEachOther) {
  DesignChoices in = HandInputs();
  WindingData w = HandCoil();
  w.primaryTurns = 14 * 74;  // fourteen full layers of 74 turns
  const Circuit c = EvaluateCircuit(in, w);
  ASSERT_EQ(c.coil.sections[0].layers, 14);
  // Delta = (h / delta) sqrt(eta): h = (sqrt(pi)/2) 0.5 mm, eta = 74 h / 42 mm, copper at 20 degC.
  const double h = std::sqrt(std::numbers::pi) / 2 * 0.5e-3;
  const double rho = 1.0 / 58.0 * 1e-6;
  const double skin = std::sqrt(rho / (std::numbers::pi * 20e3 * 4e-7 * std::numbers::pi));
  const double delta = h / skin * std::sqrt(74 * h / 42e-3);
  EXPECT_NEAR(c.coil.sections[0].acFactor20kHz, DowellWinding(delta, 14), 1e-9);
  EXPECT_NEAR(c.coil.r1Ac20kHz_ohm, c.coil.r1_ohm * DowellWinding(delta, 14), 1e-9);
  EXPECT_GT(c.coil.r2Ac20kHz_ohm, c.coil.r2_ohm);
  // One half driven, the other shorted, the secondary open.
  ASSERT_TRUE(c.parasitics.leakageHalfToHalf_h);
  EXPECT_NEAR(
      *c.parasitics.leakageHalfToHalf_h,
      (*c.parasitics.leakageHalfA_h + *c.parasitics.leakageHalfB_h) / 2 - c.parasitics.leakage_h,
      1e-15);
}

TEST(Circuit, TheMinusOneDecibelPointsAndAWantedBand) {
  DesignChoices in = HandInputs();
  in.plateResistance_ohm = 2000;
  in.band = DesignChoices::Band{30, 20000, 1};
  const Circuit c = EvaluateCircuit(in, HandCoil());
  ASSERT_TRUE(c.fLow1dB_hz && c.fHigh1dB_hz);
  const double oneDb = std::pow(10.0, -1.0 / 20);
  EXPECT_NEAR(RelativeGain(c, *c.fLow1dB_hz), oneDb, 1e-9);
  EXPECT_NEAR(RelativeGain(c, *c.fHigh1dB_hz), oneDb, 1e-9);
  EXPECT_LT(*c.fLow_hz, *c.fLow1dB_hz);
  EXPECT_GT(*c.fHigh_hz, *c.fHigh1dB_hz);
  EXPECT_FALSE(c.dipsInsideBand);
  ASSERT_TRUE(c.bandMet && c.bandWorst_db);
  EXPECT_EQ(*c.bandMet, *c.fLow1dB_hz <= 30 && *c.fHigh1dB_hz >= 20000 && !c.peak_db);
  // A band past the response's edge is not met, by the gain there.
  in.band = DesignChoices::Band{1, 1e6, 1};
  const Circuit wide = EvaluateCircuit(in, HandCoil());
  EXPECT_FALSE(*wide.bandMet);
  EXPECT_LT(*wide.bandWorst_db, -3.0);
}

// The bass by level. On a constant mu_r L1 is the same at every level, so the 1 mW and 1 W
// points are the linear response's; on a steel each level's points lie where the gain with L1
// following the flux reaches -1 and -3 dB, never below the level's stop, and a full-power point
// that would lie below f_sat is none, limited by saturation.
TEST(Circuit, TheBassByLevel) {
  DesignChoices in = HandInputs();
  in.plateResistance_ohm = 2000;
  const Circuit linear = EvaluateCircuit(in, HandCoil());
  ASSERT_EQ(linear.levels.size(), 3u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(*linear.levels[i].fLow_hz / *linear.fLow_hz, 1, 1e-9) << linear.levels[i].key;
    EXPECT_NEAR(*linear.levels[i].fLow1dB_hz / *linear.fLow1dB_hz, 1, 1e-9);
  }
  in.materialKind = DesignChoices::MaterialKind::Library;
  in.materialName = "M400-50A";
  for (const double power : {27.0, 2.0}) {
    WindingData w = HandCoil();
    w.power_w = power;
    const Circuit c = EvaluateCircuit(in, w);
    for (const LevelResponse& level : c.levels) {
      SCOPED_TRACE(level.key);
      const BassLevel& drive =
          *std::find_if(c.magnetics.levels.begin(), c.magnetics.levels.end(),
                        [&](const BassLevel& b) { return level.key == b.key; });
      const auto gain = [&](double f) {
        return RelativeGainWithL1(c, f, c.magnetics.levelInductance.At(f, drive.v1_v));
      };
      for (const auto& [hz, db, key] :
           {std::tuple{level.fLow1dB_hz, std::pow(10.0, -1.0 / 20), "f_low_1db_hz"},
            std::tuple{level.fLow_hz, 1 / std::sqrt(2.0), "f_low_hz"}}) {
        if (hz) {
          EXPECT_NEAR(gain(*hz), db, 1e-9);
          EXPECT_GE(*hz, level.stop_hz.value_or(0.0));
        } else {
          ASSERT_TRUE(level.missing.count(key));
          // Below the stop, or never reached above it; at full power the stop is f_sat.
          const MessageId why = level.missing.at(key).id;
          if (why == MessageId::LevelLimitedBySaturation || why == MessageId::LevelBelowStop) {
            EXPECT_EQ(why == MessageId::LevelLimitedBySaturation, level.key == "full_power");
            EXPECT_GE(gain(*level.stop_hz), db);
          } else if (why == MessageId::LevelNeverReached) {
            EXPECT_LT(gain(level.stop_hz.value_or(1.0)), db);
          }
        }
      }
    }
    EXPECT_EQ(*c.levels.back().stop_hz, *c.magnetics.fSat_hz);
  }
}

}  // namespace

namespace {

// The loop's margins against the same words worked out apart: T = T0 A H on a grid of 2000
// points a decade, H from the circuit's own gain and phase, each crossing interpolated
// linearly in log f between the grid's points on either side of it.
TEST(Feedback, MarginsAndTheMostFeedbackFollowTheirWords) {
  DesignChoices in;
  in.core = CoreChoice{"EI-96", 32, 48};
  in.plateResistance_ohm = 1500;
  in.feedback_db = 14;
  in.ampPoles_hz = {40000, 150000};
  in.ampLfPoles_hz = {2};
  const Circuit c = EvaluateCircuit(in, HandCoil());
  ASSERT_TRUE(c.feedback);
  const Circuit::Feedback& fb = *c.feedback;
  const double t0 = std::pow(10.0, 14.0 / 20.0) - 1.0;
  const double fm = std::sqrt(*c.fLow_hz * *c.fHigh_hz), mid = PhaseDegrees(c, fm);
  struct Point {
    double f, magnitude, phase;
  };
  const auto at = [&](double f, double near) {
    std::complex<double> a = 1.0;
    for (double p : in.ampPoles_hz) a /= std::complex<double>(1.0, f / p);
    for (double p : in.ampLfPoles_hz)
      a *= std::complex<double>(0.0, f / p) / std::complex<double>(1.0, f / p);
    double phase = PhaseDegrees(c, f) - mid + std::arg(a) * 180.0 / std::numbers::pi;
    phase += 360.0 * std::round((near - phase) / 360.0);
    return Point{f, RelativeGain(c, f) * std::abs(a), phase};
  };
  // Outward from mid band, the first point past `crossed`, interpolated from the last before.
  const auto crossing = [&](int step, auto value, double level) {
    Point last = at(fm, 0.0);
    for (int i = 1; i < 2000 * 8; ++i) {
      const Point here = at(fm * std::pow(10.0, step * i / 2000.0), last.phase);
      if ((value(last) - level) * (value(here) - level) <= 0) {
        const double t = (level - value(last)) / (value(here) - value(last));
        const double f = last.f * std::pow(here.f / last.f, t);
        return std::optional<Point>(at(f, last.phase));
      }
      last = here;
    }
    return std::optional<Point>();
  };
  const auto magnitude = [&](const Point& p) { return std::log(t0 * p.magnitude); };
  const auto phase = [](const Point& p) { return p.phase; };
  const std::optional<Point> unityHigh = crossing(+1, magnitude, 0.0);
  const std::optional<Point> unityLow = crossing(-1, magnitude, 0.0);
  const std::optional<Point> halfHigh = crossing(+1, phase, -180.0);
  const std::optional<Point> keptHigh = crossing(+1, phase, -135.0);
  const std::optional<Point> keptLow = crossing(-1, phase, 135.0);
  ASSERT_TRUE(unityHigh && unityLow && halfHigh && keptHigh && keptLow);
  EXPECT_NEAR(*fb.crossoverHigh_hz, unityHigh->f, 1e-4 * unityHigh->f);
  EXPECT_NEAR(*fb.phaseMarginHigh_deg, 180.0 - std::fabs(unityHigh->phase), 0.01);
  EXPECT_NEAR(*fb.phaseMarginLow_deg, 180.0 - std::fabs(unityLow->phase), 0.01);
  EXPECT_NEAR(*fb.gainMarginHigh_db, -20.0 * std::log10(t0 * halfHigh->magnitude), 0.001);
  const double most = std::min({1.0 / keptHigh->magnitude, 1.0 / keptLow->magnitude,
                                std::pow(10.0, -0.5) / halfHigh->magnitude});
  EXPECT_NEAR(*fb.most_db, 20.0 * std::log10(1.0 + most), 0.001);
  // The closed loop: (1 + T0) A H / (1 + T) stands where the margin is thin.
  ASSERT_TRUE(fb.closedPeak_db && fb.closedPeak_hz);
  EXPECT_GT(*fb.closedPeak_hz, 10000);
}

}  // namespace
