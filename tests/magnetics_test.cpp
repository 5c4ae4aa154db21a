// The core as a material, worked by hand through the definitions: the curve, the path with its
// gap, L1 at three levels, the single-ended load line and smallest gap, loss, heat and
// distortion; material files refused with their reasons; a published gapped design.
#include "kevris/design/magnetics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "kevris/design/material.h"

namespace {

using namespace kevris::design;
constexpr double kPi = std::numbers::pi;
constexpr double kMu0 = 4e-7 * kPi;

// Two points, a decade apart in B: mu = 1000 at 0.1 T, 4000 at 1 T, so ln mu rises by ln 4 a
// decade and mu(0.316 T) = 2000.
Material TwoPoint() {
  Material m;
  m.name = "two";
  m.permeability = {{0.1, 1000}, {1.0, 4000}};
  m.bMax_t = 1.0;
  m.incrementalPermeability = 300;
  m.loss = {{0.5, 1.0}, {1.0, 3.0}};
  m.lossFrequency_hz = 50;
  m.thickness_mm = 0.35;
  m.resistivity_ohm_m = 0.5e-6;
  m.density_kg_m3 = 7650;
  return m;
}

TEST(Material, TheCurveIsLinearInLogLogAndEndsAtItsLastPoint) {
  const Material m = TwoPoint();
  EXPECT_NEAR(*PermeabilityAt(m, std::sqrt(0.1)), 2000.0, 1e-9);
  EXPECT_EQ(*PermeabilityAt(m, 0.01), 1000.0);  // below the first point: the first point's
  EXPECT_EQ(*PermeabilityAt(m, 1.0), 4000.0);
  EXPECT_FALSE(PermeabilityAt(m, 1.0001));  // above the last: saturated
  EXPECT_NEAR(*FieldAt(m, -0.5), -0.5 / (kMu0 * *PermeabilityAt(m, 0.5)), 1e-9);
  // Loss: ln-ln in the table, p_end (B / B_end)^2 outside; the classical eddy part scales
  // with f^2, the rest with f.
  const double eddy50 = kPi * kPi * 0.35e-3 * 0.35e-3 * 0.25 * 2500 / (6 * 0.5e-6 * 7650);
  EXPECT_NEAR(LossAt(m, 0.5, 50), 1.0, 1e-12);
  EXPECT_NEAR(LossAt(m, 0.5, 100), (1.0 - eddy50) * 2 + eddy50 * 4, 1e-12);
  EXPECT_NEAR(LossAt(m, 0.25, 50), 0.25, 1e-12);
  EXPECT_NEAR(LossAt(m, 2.0, 50), 12.0, 1e-12);
  EXPECT_NEAR(LossAt(m, std::sqrt(0.5), 50), std::sqrt(3.0), 1e-12);
}

TEST(Material, FilesThatBreakTheRulesAreRefusedByName) {
  const std::string good =
      R"({"name": "x", "permeability": [[0.1, 1000], [1, 4000]], "b_max_t": 1,)"
      R"( "incremental_permeability": 300})";
  EXPECT_EQ(MaterialFromJson(good, "x.json").permeability.size(), 2u);
  const struct {
    std::string text, says;
  } cases[] = {
      {R"({"name": "x", "permeability": [[0.1, 1000]], "b_max_t": 0.1,)"
       R"( "incremental_permeability": 300})",
       "at least 2 points"},
      {R"({"name": "x", "permeability": [[1, 1000], [0.1, 4000]], "b_max_t": 0.1,)"
       R"( "incremental_permeability": 300})",
       "B must be ascending"},
      {R"({"name": "x", "permeability": [[0, 1000], [0.1, 4000]], "b_max_t": 0.1,)"
       R"( "incremental_permeability": 300})",
       "out of range"},
      {R"({"name": "x", "permeability": [[0.1, -5], [1, 4000]], "b_max_t": 1,)"
       R"( "incremental_permeability": 300})",
       "out of range"},
      {R"({"name": "x", "permeability": [[0.1, 1000], [0.2, 4000]], "b_max_t": 0.2,)"
       R"( "incremental_permeability": 300})",
       "H = B / (mu0 mu) must rise"},
      {R"({"name": "x", "permeability": [[0.1, 1000], [1, 4000]], "b_max_t": 1.5,)"
       R"( "incremental_permeability": 300})",
       "beyond the last point"},
      {R"({"name": "x", "permeability": [[0.1, 1000], [1, 4000]], "b_max_t": 1})",
       "\"incremental_permeability\" is missing"},
      {R"({"name": "x", "permeability": [[0.1, 1000], [1, 4000]], "b_max_t": 1,)"
       R"( "incremental_permeability": 300, "loss": [[1, 2]]})",
       "a loss table needs"},
      {"{\"name\": ", "not JSON"},
      // Each number in the range a core material can have, stated in the refusal.
      {R"({"name": "x", "permeability": [[0.1, 1000], [1, 4000]], "b_max_t": 1,)"
       R"( "incremental_permeability": 300, "resistivity_ohm_m": 1e-300})",
       "resistivity_ohm_m is out of range (from 1e-08 to 1e+06)"},
      {R"({"name": "x", "permeability": [[0.1, 0.5], [1, 4000]], "b_max_t": 1,)"
       R"( "incremental_permeability": 300})",
       "is out of range (from 1 to 1e+07)"},
      {R"({"name": "x", "permeability": [[0.1, 1000], [1, 4000]], "b_max_t": 1,)"
       R"( "incremental_permeability": 300, "density_kg_m3": 1e-9})",
       "density_kg_m3 is out of range (from 1000 to 25000)"},
      {R"({"name": "x", "permeability": [[0.1, 1000], [40, 4000]], "b_max_t": 1,)"
       R"( "incremental_permeability": 300})",
       "is out of range (above 0, at most 3)"},
      // A name is one line of a list; a source is a citation, not a book.
      {R"({"name": ")" + std::string(101, 'n') +
           R"(", "permeability": [[0.1, 1000], [1, 4000]], "b_max_t": 1,)"
           R"( "incremental_permeability": 300})",
       "the name is longer than 100 characters"},
      {R"({"name": "x", "source": ")" + std::string(1'000'001, 's') +
           R"(", "permeability": [[0.1, 1000], [1, 4000]], "b_max_t": 1,)"
           R"( "incremental_permeability": 300})",
       "the source is longer than 1000000 characters"},
  };
  for (const auto& c : cases) {
    try {
      MaterialFromJson(c.text, "bad.json");
      ADD_FAILURE() << c.text;
    } catch (const MaterialError& error) {
      const std::string message = error.what();
      EXPECT_EQ(message.rfind("'bad.json': ", 0), 0u) << message;
      EXPECT_NE(message.find(c.says), std::string::npos) << message;
    }
  }
  // The library's entries keep the rules and go through their own JSON unchanged.
  for (const Material& material : MaterialLibrary())
    EXPECT_EQ(MaterialFromJson(MaterialJson(material), "library"), material) << material.name;
}

// A core 30 x 30 mm (window 15 x 45 mm, path 180 mm), 1000 turns, 27 W into 3 kOhm at 50 Hz:
// I1 = sqrt(27 / 2700) = 0.1 A, V1 = 300 V.
MagneticsConditions Core(const Material* material) {
  MagneticsConditions in;
  in.material = material;
  in.turns = 1000;
  in.ironArea_m2 = 30e-3 * 30e-3;
  in.path_m = 0.18;
  in.tongue_mm = in.stack_mm = 30;
  in.windowWidth_mm = 15;
  in.windowHeight_mm = 45;
  in.power_w = 27;
  in.valveLoad_ohm = 3000;
  in.lowestFrequency_hz = 50;
  in.loadReflected_ohm = 3000;
  in.copperLoss_w = 1;
  in.bobbinWall_mm = 1.5;
  in.buildNeeded_mm = 12;
  return in;
}

TEST(Magnetics, PushPullOnAGradeWorkedByHand) {
  const Material m = TwoPoint();
  MagneticsConditions in = Core(&m);
  in.plateResistance_ohm = 3000;
  const Magnetics out = EvaluateMagnetics(in);
  const double ae = 9e-4, bAc = std::sqrt(2.0) * 300 / (2 * kPi * 50 * 1000 * ae);
  EXPECT_NEAR(out.bAc_t, bAc, 1e-12);  // 1.5005 T: past the curve at full power
  const double geff = 0.0254e-3;       // the default joints, 2 x 12.7 um, no air gap
  const auto L = [&](double mu) { return kMu0 * 1e6 * ae / (0.18 / mu + geff); };
  EXPECT_NEAR(*out.l1Initial_h / L(1000), 1, 1e-12);
  const double b1w = bAc / std::sqrt(27.0);  // 0.2888 T
  const double mu1w = 1000 * std::pow(b1w / 0.1, std::log(4.0) / std::log(10.0));
  EXPECT_NEAR(*out.l1OneWatt_h / L(mu1w), 1, 1e-12);
  EXPECT_EQ(out.l1_h, *out.l1OneWatt_h);
  EXPECT_FALSE(out.l1FullPower_h);
  EXPECT_TRUE(out.saturates);
  EXPECT_NEAR(*out.fSat_hz, 50 * bAc / 1.0, 1e-9);
  EXPECT_NEAR(*out.pMax_w, 27 / (bAc * bAc), 1e-9);
  EXPECT_FALSE(out.thdFullPower_pct);  // the flux leaves the curve
  ASSERT_TRUE(out.thdOneWatt_pct);
  EXPECT_GT(*out.thdOneWatt_pct, 0.0);
  // Loss, mass, efficiency, heat.
  const double mass = 7650 * ae * 0.18;
  EXPECT_NEAR(*out.coreMass_kg, mass, 1e-12);
  EXPECT_NEAR(*out.coreLoss_w, mass * LossAt(m, bAc, 50), 1e-12);
  const double b1k = bAc * 50 / 1000;
  EXPECT_NEAR(*out.coreLoss1kHz_w, mass * LossAt(m, b1k, 1000), 1e-12);
  EXPECT_NEAR(*out.coreLossResistance_ohm,
              300.0 * 300 / 27 / (mass * LossAt(m, b1k / std::sqrt(27.0), 1000)), 1e-6);
  EXPECT_NEAR(*out.efficiency, 27 / (27 + 1 + *out.coreLoss1kHz_w), 1e-12);
  const double a = 9, b = 7.5, c = (30 + 2 * (1.5 + 12)) / 10.0;  // cm
  EXPECT_NEAR(*out.temperatureRise_c,
              450 * std::pow((1 + *out.coreLoss1kHz_w) / (2 * (a * b + b * c + c * a)), 0.826),
              1e-9);
}

TEST(Magnetics, AConstantPermeabilityIsLinearAndLossless) {
  MagneticsConditions in = Core(nullptr);
  in.muR = 1000;
  in.plateResistance_ohm = 3000;
  const Magnetics out = EvaluateMagnetics(in);
  EXPECT_EQ(out.jointGap_mm, 0.0);
  EXPECT_EQ(out.bMax_t, 1.5);
  EXPECT_NEAR(*out.l1Initial_h, kMu0 * 1e6 * 9e-4 / (0.18 / 1000), 1e-9);
  EXPECT_EQ(*out.l1Initial_h, *out.l1FullPower_h);
  EXPECT_LT(*out.thdFullPower_pct, 1e-9);  // a linear core adds no harmonics
  EXPECT_FALSE(out.coreLoss_w);
  EXPECT_FALSE(out.efficiency);
  EXPECT_EQ(EnglishText(out.missing.at("core_loss_w")), "a constant mu_r has no loss data");
}

TEST(Magnetics, SingleEndedLoadLineAndSmallestGap) {
  const Material m = TwoPoint();
  MagneticsConditions in = Core(&m);
  in.singleEnded = true;
  in.dcCurrent_a = 0.1;
  in.gap_mm = 0.5;
  in.power_w = 0.27;  // V1 = 30 V, B ac = 0.15 T
  const Magnetics out = EvaluateMagnetics(in);
  const double F = 1 + 0.5 / 30 * std::log(90 / 0.5);
  EXPECT_NEAR(out.fringingFactor, F, 1e-12);
  const double geff = (0.0254 + 0.5 / F) * 1e-3;
  ASSERT_TRUE(out.bDc_t);
  // The load line holds: N I0 = H(B) le + B g_eff / mu0.
  EXPECT_NEAR(*FieldAt(m, *out.bDc_t) * 0.18 + *out.bDc_t * geff / kMu0, 100.0, 1e-9);
  // mu_Delta: the curve's slope is above the material's incremental 300, so 300 counts.
  EXPECT_EQ(*out.muDelta, 300.0);
  EXPECT_NEAR(out.l1_h, kMu0 * 1e6 * 9e-4 / (0.18 / 300 + geff), 1e-12);
  // The smallest gap: joint + g / F(g) = mu0 (N I0 - H(B*) le) / B*, B* = B max - B ac.
  ASSERT_TRUE(out.gapMin_mm);
  const double bStar = 1.0 - out.bAc_t;
  const double need = kMu0 * (100 - *FieldAt(m, bStar) * 0.18) / bStar * 1e3;
  const double g = *out.gapMin_mm;
  EXPECT_NEAR(0.0254 + g / (1 + g / 30 * std::log(90 / g)), need, 1e-9);
  EXPECT_FALSE(out.saturates);
  EXPECT_NEAR(*out.bPeakFullPower_t, *out.bDc_t + out.bAc_t, 1e-15);

  // Saturated by the standing current: no B dc, no peak, no most power, saturates.
  in.dcCurrent_a = 10;
  in.gap_mm = 0;
  const Magnetics saturated = EvaluateMagnetics(in);
  EXPECT_TRUE(saturated.dcSaturates);
  EXPECT_TRUE(saturated.saturates);
  EXPECT_FALSE(saturated.bDc_t);
  EXPECT_EQ(*saturated.pMax_w, 0.0);
  EXPECT_EQ(EnglishText(saturated.missing.at("b_dc_t")),
            "the quiescent current saturates the core");
}

// A maker's published gapped choke (Magnetic Metals' Hanna-curve example: Superperm 49 cut core,
// 10 H at 0.1 A, N = 2837, V = 71.02 cm^3, l = 17.62 cm, total gap 0.035 cm) through these
// definitions. The chart gives no incremental permeability; 3000 is assumed for Superperm 49
// at that bias (the incremental permeability the example needs: the curve's own slope there is
// higher, so mu_Delta = 3000), and the cut core's two joints count as no further gap. L comes
// within the chart's reading accuracy of 10 H, and the smallest gap for a flux of 1.2 T stays below
// 0.35 mm.
TEST(Magnetics, APublishedGappedDesign) {
  Material superperm;
  superperm.name = "Superperm 49 (assumed)";
  superperm.permeability = {{0.01, 5000}, {1.5, 20000}};
  superperm.bMax_t = 1.5;
  superperm.incrementalPermeability = 3000;
  MagneticsConditions in = Core(&superperm);
  in.turns = 2837;
  in.path_m = 0.1762;
  in.ironArea_m2 = 71.02e-6 / 0.1762;
  in.tongue_mm = in.stack_mm = std::sqrt(in.ironArea_m2) * 1e3;
  in.windowHeight_mm = 60;
  in.singleEnded = true;
  in.dcCurrent_a = 0.1;
  in.gap_mm = 0.35;
  in.jointGap_mm = 0;
  const Magnetics out = EvaluateMagnetics(in);
  EXPECT_EQ(*out.muDelta, 3000.0);
  EXPECT_NEAR(out.l1_h, 10.0, 1.0);
  // Exactly 10 H needs an incremental permeability of about 1960 under that bias.
  const double needed =
      in.path_m / (kMu0 * 2837.0 * 2837.0 * in.ironArea_m2 / 10.0 - out.effectiveGap_m);
  EXPECT_NEAR(needed, 1960, 20);
}

// Three points: ln mu rises by ln 4 over the first decade of B and falls by ln 2 over the next
// segment; mu_d = mu / (1 - k) with the segment's slope k, the segment above at a point, below
// at the last, k = 0 below the first, none above the last.
TEST(Material, TheDifferentialPermeabilityIsTheCurvesOwnSlope) {
  Material m = TwoPoint();
  m.permeability = {{0.1, 1000}, {1.0, 4000}, {1.5, 2000}};
  m.bMax_t = 1.5;
  const double k1 = std::log(4.0) / std::log(10.0), k2 = std::log(0.5) / std::log(1.5);
  const struct {
    double b, mu;
  } cases[] = {{0.05, 1000},
               {0.1, 1000 / (1 - k1)},
               {0.5, 1000 * std::pow(5.0, k1) / (1 - k1)},
               {1.0, 4000 / (1 - k2)},
               {1.2, 4000 * std::pow(1.2, k2) / (1 - k2)},
               {1.5, 2000 / (1 - k2)}};
  for (const auto& c : cases) {
    ASSERT_TRUE(DifferentialPermeabilityAt(m, c.b)) << c.b;
    EXPECT_NEAR(*DifferentialPermeabilityAt(m, c.b) / c.mu, 1, 1e-12) << c.b;
    // 1 / (mu0 dH/dB) by a central difference, away from the points.
    if (c.b == 0.5 || c.b == 1.2) {
      const double d = 1e-6, slope = (*FieldAt(m, c.b + d) - *FieldAt(m, c.b - d)) / (2 * d);
      EXPECT_NEAR(1 / (kMu0 * slope) / c.mu, 1, 1e-6) << c.b;
    }
  }
  EXPECT_FALSE(DifferentialPermeabilityAt(m, 1.6));
}

// A single-ended stage on M400-50A at a fixed gap: as the standing current rises towards
// saturation, B dc rises and L1 falls, once the curve's slope drops below the incremental
// permeability. The best gap gives at least the smallest gap's L1 and the most of a fine grid.
TEST(Magnetics, SingleEndedL1FollowsTheBiasAndTheBestGap) {
  const Material& steel = *FindMaterial("M400-50A");
  MagneticsConditions in = Core(&steel);
  in.singleEnded = true;
  in.power_w = 0.27;
  in.gap_mm = 0.175;
  double before = HUGE_VAL, bBefore = 0;
  std::vector<double> l1s;
  for (const double current : {0.001, 0.02, 0.05, 0.1, 0.2, 0.3, 0.4}) {
    in.dcCurrent_a = current;
    const Magnetics out = EvaluateMagnetics(in);
    ASSERT_TRUE(out.bDc_t) << current;
    EXPECT_GT(*out.bDc_t, bBefore);
    EXPECT_LE(out.l1_h, before * (1 + 1e-12)) << current;
    EXPECT_NEAR(
        *out.muDelta,
        std::min(steel.incrementalPermeability, *DifferentialPermeabilityAt(steel, *out.bDc_t)),
        1e-9);
    const double geff = (0.0254 + 0.175 / out.fringingFactor) * 1e-3;
    EXPECT_NEAR(out.l1_h, kMu0 * 1e6 * 9e-4 / (0.18 / *out.muDelta + geff), 1e-9);
    before = out.l1_h;
    bBefore = *out.bDc_t;
    l1s.push_back(out.l1_h);
  }
  EXPECT_LT(l1s.back(), 0.9 * l1s.front());  // near saturation the slope, not mu_inc, rules

  // Without a gap the stage takes the best one, and says so.
  in.dcCurrent_a = 0.3;
  in.gap_mm.reset();
  const Magnetics best = EvaluateMagnetics(in);
  ASSERT_TRUE(best.gapMin_mm && best.gapBest_mm && best.l1BestGap_h);
  EXPECT_FALSE(best.gapGiven);
  EXPECT_EQ(best.gap_mm, *best.gapBest_mm);
  EXPECT_EQ(best.l1_h, *best.l1BestGap_h);
  EXPECT_GE(*best.gapBest_mm, *best.gapMin_mm);
  EXPECT_LE(*best.gapBest_mm, in.windowHeight_mm);
  in.gap_mm = *best.gapMin_mm;
  const Magnetics smallest = EvaluateMagnetics(in);
  EXPECT_GE(*best.l1BestGap_h, smallest.l1_h);
  EXPECT_TRUE(smallest.gapGiven);
  EXPECT_EQ(*smallest.l1BestGap_h, *best.l1BestGap_h);  // shown beside a gap given
  for (int i = 0; i <= 200; ++i) {
    in.gap_mm = *best.gapMin_mm + (in.windowHeight_mm - *best.gapMin_mm) * i / 200;
    EXPECT_LE(EvaluateMagnetics(in).l1_h, *best.l1BestGap_h * (1 + 1e-9)) << *in.gap_mm;
  }
}

// Push-pull with the halves' currents apart by dI: (N1 / 2) dI = H(B) le + B g_eff / mu0, and
// the flux, f_sat and the most power follow as in single-ended. At the tolerance itself the
// peak flux at full power and f_L is exactly B max.
TEST(Magnetics, PushPullUnbalanceAndTheMostItStands) {
  const Material m = TwoPoint();
  MagneticsConditions in = Core(&m);
  in.power_w = 2.7;  // V1 = 94.9 V, B ac = 0.47 T
  const Magnetics balanced = EvaluateMagnetics(in);
  EXPECT_EQ(*balanced.bDc_t, 0.0);
  ASSERT_TRUE(balanced.unbalanceTolerance_a);
  const double bStar = 1.0 - balanced.bAc_t, geff = 0.0254e-3;
  EXPECT_NEAR(*balanced.unbalanceTolerance_a,
              2 * (*FieldAt(m, bStar) * 0.18 + bStar * geff / kMu0) / 1000, 1e-12);
  in.unbalance_a = 0.005;
  const Magnetics out = EvaluateMagnetics(in);
  ASSERT_TRUE(out.bDc_t);
  EXPECT_NEAR(*FieldAt(m, *out.bDc_t) * 0.18 + *out.bDc_t * geff / kMu0, 500 * 0.005, 1e-9);
  EXPECT_NEAR(*out.pMax_w, 2.7 * std::pow((1.0 - *out.bDc_t) / out.bAc_t, 2), 1e-9);
  EXPECT_EQ(out.l1_h, balanced.l1_h);  // L1 at 1 W keeps the amplitude permeability
  in.unbalance_a = *balanced.unbalanceTolerance_a;
  EXPECT_NEAR(*EvaluateMagnetics(in).bPeakFullPower_t, 1.0, 1e-9);
  // Where B ac alone reaches B max the core stands no unbalance at all.
  in.power_w = 27;
  in.unbalance_a = 0;
  EXPECT_FALSE(EvaluateMagnetics(in).unbalanceTolerance_a);
}

// The signal's efficiency leaves out the standing current's copper loss; the heat counts it.
TEST(Magnetics, EfficiencyOfTheSignalAndTheStandingCurrentsLoss) {
  const Material m = TwoPoint();
  MagneticsConditions in = Core(&m);
  in.singleEnded = true;
  in.dcCurrent_a = 0.05;
  in.power_w = 0.27;
  in.copperLoss_w = 2;
  in.dcCopperLoss_w = 0.8;
  const Magnetics out = EvaluateMagnetics(in);
  EXPECT_NEAR(*out.efficiency, 0.27 / (0.27 + 1.2 + *out.coreLoss1kHz_w), 1e-12);
  EXPECT_EQ(*out.dcCopperLoss_w, 0.8);
  in.dcCopperLoss_w = 0;
  EXPECT_GT(*EvaluateMagnetics(in).temperatureRise_c * 0.999, 0.0);
  EXPECT_EQ(*EvaluateMagnetics(in).temperatureRise_c, *out.temperatureRise_c);
}

}  // namespace
