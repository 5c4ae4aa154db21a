// The design search: every design it returns is the sheet's own for its options and keeps every
// limit; a brute-force sweep with the sheet's default wires finds nothing lighter; with nothing
// to find it says which limit stopped the designs; and kevris-cli's options reproduce a design.
#include "kevris/design/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>

#include "kevris/design/core.h"
#include "kevris/design/sheet.h"
#include "process.h"
#include "search/search_space.h"

namespace {

using namespace kevris::design;
using kevris::Field;
using kevris::kDecimalComma;

// Values are text with a decimal comma, as typed into the form. The four parameters are what
// differs between designs; a test that needs another fixed value overwrites the entry afterwards,
// as the published design does with Edit5.
FieldTexts Fields(const char* power, const char* frequency, const char* valveLoad,
                  const char* load) {
  FieldTexts f;
  f[Field::Edit1] = power;
  f[Field::Edit2] = frequency;
  f[Field::Edit3] = "0,95";
  f[Field::Edit4] = "0,22";
  f[Field::Edit5] = "0,8";
  f[Field::Edit7] = "12";
  f[Field::Edit8] = "10";
  f[Field::Edit10] = valveLoad;
  f[Field::Edit11] = load;
  f[Field::Edit12] = "1";
  return f;
}

struct Spec {
  const char* name;
  SearchRequest request;
};

std::vector<Spec> Specs() {
  // A push-pull 2 x EL34 with taps and ultralinear, and a single-ended 300B.
  SearchRequest pushPull{Fields("35", "30", "3400", "8"), {}, {}};
  pushPull.fixed.plateResistance_ohm = 1500;
  pushPull.fixed.ultralinear_percent = 43;
  pushPull.fixed.band = DesignChoices::Band{30, 30000, 1};
  SearchRequest singleEnded{Fields("8", "30", "3000", "8"), {}, {}};
  singleEnded.fixed.singleEnded = true;
  singleEnded.fixed.dcCurrent_a = 0.08;
  singleEnded.fixed.plateResistance_ohm = 700;
  // The same push-pull held tighter: less loss and distortion, and a limit on the open peak.
  SearchRequest tight = pushPull;
  tight.limits.insertionLoss_db = 0.35;
  tight.limits.thd_pct = 0.5;
  tight.limits.openPeak_db = 6;
  tight.limits.most = 4;
  return {{"push-pull", pushPull}, {"single-ended", singleEnded}, {"push-pull, limits set", tight}};
}

bool MeetsEverything(const Circuit& c, const SearchLimits& limits) {
  return c.coil.fits && !c.magnetics.saturates && !c.magnetics.dcSaturates && c.bandMet &&
         *c.bandMet && c.magnetics.temperatureRise_c &&
         *c.magnetics.temperatureRise_c <= limits.temperatureRise_c &&
         c.insertionLoss_db <= limits.insertionLoss_db && c.magnetics.thdFullPower_pct &&
         *c.magnetics.thdFullPower_pct <= limits.thd_pct &&
         (limits.openPeak_db == 0 || !c.openPeak_db || *c.openPeak_db <= limits.openPeak_db);
}

// Mass, band width, insertion loss and distortion, each less is better.
std::array<double, 4> Counts(const FoundDesign& d) {
  return {d.mass_kg, -d.BandWidth(), d.circuit.insertionLoss_db,
          *d.circuit.magnetics.thdFullPower_pct};
}

bool Beats(const std::array<double, 4>& a, const std::array<double, 4>& b) {
  bool better = false;
  for (std::size_t i = 0; i < 4; ++i) {
    if (a[i] > b[i]) return false;
    better = better || a[i] < b[i];
  }
  return better;
}

// The core mass must be present, as it is dereferenced unchecked. The result is compared for exact
// equality with the search's mass, and adding the parts in another order could change the last
// bit.
double MassOf(const Circuit& c) {
  return *c.magnetics.coreMass_kg + c.builder.primaryMaterial.copperMass_kg +
         c.builder.secondaryMaterial.copperMass_kg;
}

TEST(Search, EveryDesignIsTheSheetsOwnAndKeepsEveryLimit) {
  for (const Spec& spec : Specs()) {
    SCOPED_TRACE(spec.name);
    const SearchResult result = SearchDesigns(spec.request);
    ASSERT_FALSE(result.front.empty()) << result.reason;
    EXPECT_LE(result.front.size(), static_cast<std::size_t>(spec.request.limits.most));
    for (std::size_t i = 0; i < result.front.size(); ++i) {
      const FoundDesign& found = result.front[i];
      const DesignSheet sheet = MakeSheet(spec.request.fields, found.inputs);
      ASSERT_TRUE(sheet.circuit) << EnglishText(sheet.circuitMissing.value_or(""));
      EXPECT_EQ(sheet.circuit->fLow1dB_hz, found.circuit.fLow1dB_hz);
      EXPECT_EQ(sheet.circuit->fHigh1dB_hz, found.circuit.fHigh1dB_hz);
      EXPECT_EQ(MassOf(*sheet.circuit), found.mass_kg);
      EXPECT_TRUE(MeetsEverything(*sheet.circuit, spec.request.limits))
          << "loss " << sheet.circuit->insertionLoss_db << " dB, distortion "
          << sheet.circuit->magnetics.thdFullPower_pct.value_or(-1) << " %, open peak "
          << sheet.circuit->openPeak_db.value_or(0) << " dB, band "
          << sheet.circuit->bandMet.value_or(false);
      EXPECT_LE(found.primaryCurrentDensity_a_mm2, spec.request.limits.currentDensity_a_mm2);
      EXPECT_LE(found.secondaryCurrentDensity_a_mm2, spec.request.limits.currentDensity_a_mm2);
      // The flux at the lowest frequency at full power within the form's 0,8 T.
      EXPECT_LE(*sheet.circuit->magnetics.bPeakFullPower_t, 0.8 + 1e-9);
      // A front, lightest first: no design on it beats another on all four counts.
      if (i > 0) {
        EXPECT_GE(found.mass_kg, result.front[i - 1].mass_kg);
      }
      for (const FoundDesign& other : result.front)
        EXPECT_FALSE(Beats(Counts(other), Counts(found)));
    }
    EXPECT_GT(result.skipped, 0);  // the bounds rule designs out before the circuit is built
  }
}

// Catalogue cores lighter than the search's lightest, every plan, primary turns on a 0.5 %
// grid from the fewest that hold B_max, the secondary from the ratio, the sheet's own wires.
TEST(Search, ABruteForceSweepFindsNothingLighter) {
  for (const Spec& spec : Specs()) {
    SCOPED_TRACE(spec.name);
    const SearchResult result = SearchDesigns(spec.request);
    ASSERT_FALSE(result.front.empty()) << result.reason;
    const double lightest = result.front.front().mass_kg;
    const FieldTexts& fields = spec.request.fields;
    const DesignSheet form = MakeSheet(fields, {});
    const double ratio = form.windings.primaryTurns / form.windings.secondaryTurns;
    const double steelFill = 0.95;
    const DesignChoices::Band band = WantedBand(spec.request);
    int tried = 0;
    for (const CoreFigures& core : Catalogue(1.0, kDecimalComma)) {
      if (SteelMass_kg(core.tongue_mm, core.stack_mm, steelFill) >= lightest) continue;
      const double area = core.tongue_mm * core.stack_mm * steelFill * 1e-6;
      // Within the form's 0,8 T, below the material's 1,5 T.
      const double fewest =
          std::sqrt(2.0) * form.windings.primaryVoltage / (2 * M_PI * 30.0 * area * 0.8);
      for (int sections = 2; sections <= 9; ++sections) {
        for (bool parallel : {false, true}) {
          if (parallel && sections < 4) continue;
          std::vector<PlanSection> plan;
          for (int i = 0; i < sections; ++i) plan.push_back({i % 2 ? 'S' : 'P', 0});
          for (double turns = std::ceil(fewest); turns < 4 * fewest; turns *= 1.005) {
            DesignChoices in = spec.request.fixed;
            in.core = CoreChoice{core.name, core.tongue_mm, core.stack_mm};
            in.plan = plan;
            in.secondaryParallel = parallel;
            in.primaryTurns = std::llround(turns);
            in.secondaryTurns = std::max(1LL, std::llround(turns / ratio));
            in.band = band;
            in.bMax_t = 0.8;
            const DesignSheet sheet = MakeSheet(fields, in);
            ++tried;
            if (!sheet.circuit || !sheet.circuit->coil.fits) break;
            // A single-ended core takes the gap that gives the most L1, as the sheet does.
            const DesignSheet& gapped = sheet;
            if (!gapped.circuit) continue;
            const double density =
                std::max(gapped.primary.iec->currentDensity, gapped.secondary.iec->currentDensity);
            if (MeetsEverything(*gapped.circuit, spec.request.limits) &&
                density <= spec.request.limits.currentDensity_a_mm2) {
              EXPECT_GE(MassOf(*gapped.circuit), lightest)
                  << core.name << " " << core.stack_mm << " " << PlanText(plan) << " "
                  << *in.primaryTurns;
            }
            if (MassOf(*gapped.circuit) >= lightest) break;
          }
        }
      }
    }
    EXPECT_GT(tried, 0);
  }
}

TEST(Search, WithNothingToFindItSaysWhichLimitStoppedTheDesigns) {
  SearchRequest request = Specs().front().request;
  request.fixed.band = DesignChoices::Band{2, 20000, 0.05};  // no coil holds this
  const SearchResult result = SearchDesigns(request);
  EXPECT_TRUE(result.front.empty());
  EXPECT_EQ(result.reason.rfind("no design meets every limit; ", 0), 0u) << result.reason;
  EXPECT_NE(result.reason.find("the band stopped"), std::string::npos) << result.reason;
  EXPECT_NE(result.reason.find("nearest: the band is missed by"), std::string::npos)
      << result.reason;
  // Each limit that stopped designs, the most first, with its nearest miss.
  ASSERT_FALSE(result.misses.empty());
  const auto band = std::find_if(result.misses.begin(), result.misses.end(),
                                 [](const LimitMiss& m) { return m.limit == LimitMiss::Band; });
  ASSERT_NE(band, result.misses.end());
  EXPECT_GT(band->excess, 0);
  EXPECT_GT(band->turns, 0);
  for (std::size_t i = 1; i < result.misses.size(); ++i)
    EXPECT_GE(result.misses[i - 1].stopped, result.misses[i].stopped);
  // The same reasons in the window's and the page's Russian, figures with their comma.
  const std::string russian =
      MessageText(MissesMessage(result, kDecimalComma), ResultLanguage::Russian);
  EXPECT_EQ(russian.rfind("Ни один проект не выдерживает всех ограничений. ", 0), 0u) << russian;
  EXPECT_NE(russian.find("полоса — остановлено вариантов: "), std::string::npos) << russian;
  EXPECT_NE(russian.find("ближе всего: полоса не выдержана на "), std::string::npos) << russian;
  EXPECT_EQ(EnglishText(MissesMessage(result, kevris::kDecimalPoint)), result.reason);

  request.fixed.plateResistance_ohm.reset();
  try {
    SearchDesigns(request);
    ADD_FAILURE() << "a search without the plate resistance";
  } catch (const MessageError& reason) {
    // The window's words name no command-line option; kevris-cli's do (below).
    EXPECT_STREQ(reason.what(),
                 "the search needs the valves' plate resistance: the band is found with it");
  }
}

// A published design (README): on its own core, asked for the band kevris computes for it and
// held to its wires' current density, the search finds a wider -3 dB band for no more copper
// loss.
TEST(Search, OnAPublishedDesignsCoreItFindsAWiderBandForNoMoreCopperLoss) {
  FieldTexts fields = Fields("75", "25", "8000", "3,9");
  fields[Field::Edit5] = "1,6";  // as published; the search holds it to the material's 1,5 T
  DesignChoices published;
  published.core = CoreChoice{"", 44, 62};
  published.core->windowWidth_mm = 22;
  published.core->windowHeight_mm = 66;
  published.cheek_mm = 3;
  published.plateResistance_ohm = 5000;
  DesignChoices built = published;
  built.plan = ParsePlan("P S P S P S P S P");
  built.secondaryParallel = true;
  built.primaryTurns = 2320;
  built.secondaryTurns = 51;
  built.primaryWire_mm = 0.355;
  built.secondaryWire_mm = 1.06;
  const DesignSheet sheet = MakeSheet(fields, built);
  ASSERT_TRUE(sheet.circuit && sheet.circuit->fLow1dB_hz && sheet.circuit->fHigh1dB_hz);
  const Circuit& c = *sheet.circuit;
  published.band = DesignChoices::Band{*c.fLow1dB_hz, *c.fHigh1dB_hz, 1};
  SearchRequest request{fields, published, {}};
  request.limits.currentDensity_a_mm2 = 1.1;
  const SearchResult result = SearchDesigns(request);
  bool better = false;
  for (const FoundDesign& found : result.front)
    better =
        better || (*found.circuit.fHigh_hz / *found.circuit.fLow_hz >= *c.fHigh_hz / *c.fLow_hz &&
                   found.circuit.copperLoss_w <= c.copperLoss_w);
  EXPECT_TRUE(better);
}

// A search keeps thousands of designs: they share the one material the builder gave (a file's
// curve and source can be a megabyte), rather than each holding a copy.
TEST(Search, EveryDesignSharesTheOneMaterial) {
  SearchRequest request = Specs()[1].request;
  Material material = *FindMaterial("M400-50A");
  material.name = "my steel";
  material.source = std::string(100000, 's');
  request.fixed.materialKind = DesignChoices::MaterialKind::File;
  request.fixed.materialFile = material;
  const SearchResult result = SearchDesigns(request);
  ASSERT_FALSE(result.front.empty()) << result.reason;
  const Material* given = &*request.fixed.materialFile;
  for (const FoundDesign& found : result.front) {
    EXPECT_EQ(&*found.inputs.materialFile, given);
    EXPECT_EQ(&found.circuit.magnetics.source.str(), &given->source.str());
  }
}

// A search in three shares, each run apart as the page's workers run them and joined round by
// round, is the one search: the same designs with the same figures, or the same misses where
// none is found.
TEST(Search, SharesJoinedAreTheOneSearch) {
  SearchRequest hot = Specs()[1].request;
  hot.limits.temperatureRise_c = 1;  // nothing keeps it: the misses are joined too
  for (const SearchRequest& request : {Specs()[1].request, hot}) {
    const SearchResult one = SearchDesigns(request);
    JoinedRound round;
    int rounds = 0;
    while (!round.result) {
      std::vector<std::string> shares;
      for (std::size_t part = 0; part < 3; ++part)
        shares.push_back(SearchShareJson(request, {nullptr, nullptr, {part, 3}}, round.walks));
      round = JoinRound(request, round.state, shares);
      ++rounds;
    }
    EXPECT_GT(rounds, request.limits.temperatureRise_c > 1 ? 1 : 0);
    // The join holding its state between the rounds, as the page's first worker does.
    SearchJoin held(request);
    std::string walks;
    for (bool more = true; more;) {
      std::vector<std::string> shares;
      for (std::size_t part = 0; part < 3; ++part)
        shares.push_back(SearchShareJson(request, {nullptr, nullptr, {part, 3}}, walks));
      more = held.Join(shares);
      walks = held.Walks();
    }
    const SearchResult kept = held.Result();
    ASSERT_EQ(kept.front.size(), one.front.size());
    for (std::size_t i = 0; i < one.front.size(); ++i)
      EXPECT_EQ(FiguresJson(kept.front[i]), FiguresJson(one.front[i])) << i;
    EXPECT_EQ(MissesJson(kept), MissesJson(one));
    const SearchResult& joined = *round.result;
    ASSERT_EQ(joined.front.size(), one.front.size());
    for (std::size_t i = 0; i < one.front.size(); ++i)
      EXPECT_EQ(FiguresJson(joined.front[i]), FiguresJson(one.front[i])) << i;
    EXPECT_EQ(MissesJson(joined), MissesJson(one));
    EXPECT_EQ(joined.evaluated, one.evaluated);
    EXPECT_EQ(joined.skipped, one.skipped);
  }
}

// A search keeps each single-ended core and turns' gap once: every plan and wire after the
// first takes it from there, and gets what working it out again gives.
TEST(Search, AGapKeptForACoreIsTheGapWorkedOut) {
  const SearchRequest request = Specs()[1].request;
  DesignChoices in = request.fixed;
  in.core = CoreChoice{"EI-96", 32, 32};
  const DesignSheet sheet = MakeSheet(request.fields, in);
  MagneticsMemo memo;
  // Other turns are another core's gap, never the one kept.
  for (const auto& [plan, turns] : {std::pair{"P S", 2600}, std::pair{"P S P S P", 2600},
                                    std::pair{"S P S", 2900}, std::pair{"P S", 2900}}) {
    SCOPED_TRACE(testing::Message() << plan << ", " << turns << " turns");
    in.plan = ParsePlan(plan);
    in.primaryTurns = turns;
    in.secondaryTurns = turns / 19;
    const WindingData w = CircuitWindingData(sheet, in);
    const Circuit kept = EvaluateCircuit(in, w, CircuitDetail::Limits, &memo);
    const Circuit fresh = EvaluateCircuit(in, w, CircuitDetail::Limits);
    ASSERT_TRUE(fresh.magnetics.gapBest_mm && fresh.magnetics.gapMin_mm);
    EXPECT_EQ(kept.magnetics.gapBest_mm, fresh.magnetics.gapBest_mm);
    EXPECT_EQ(kept.magnetics.gapMin_mm, fresh.magnetics.gapMin_mm);
    EXPECT_EQ(kept.magnetics.l1_h, fresh.magnetics.l1_h);
    EXPECT_EQ(kept.fHigh1dB_hz, fresh.fHigh1dB_hz);
  }
}

TEST(Search, TheCancelFlagStopsTheSearch) {
  std::atomic<bool> cancel{true};
  const SearchResult result = SearchDesigns(Specs().front().request, {nullptr, &cancel, {}});
  EXPECT_TRUE(result.cancelled);
  EXPECT_TRUE(result.front.empty());
  EXPECT_EQ(result.reason, "the search was cancelled");
}

// kevris-cli design --json: the options of each design, given to kevris-cli sheet, give the
// figures the search reported.
TEST(Search, TheCommandLineOptionsReproduceEachDesign) {
  using kevris::testing::Cli;
  const std::vector<std::string> spec = {
      "--power",       "35",        "--frequency",        "30",   "--steel-fill", "0,95",
      "--copper-fill", "0,22",      "--flux-density",     "0,8",  "--valve-load", "3400",
      "--load",        "8",         "--plate-resistance", "1500", "--taps",       "4 8",
      "--band",        "30 30000 1"};
  std::vector<std::string> args = {"design", "--json"};
  args.insert(args.end(), spec.begin(), spec.end());
  const auto r = Cli(args);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const nlohmann::json designs = nlohmann::json::parse(r.out);
  ASSERT_FALSE(designs.empty());
  for (const nlohmann::json& design : designs) {
    std::vector<std::string> again = {"sheet", "--json"};
    // The options come as separate words, so a value with spaces such as "4 8" stays one argument.
    // Nothing else is passed, so they must carry the electrical specification too.
    for (const auto& word : design["options"]) again.push_back(word);
    const auto s = Cli(again);
    ASSERT_EQ(s.exitCode, 0) << s.err;
    const nlohmann::json sheet = nlohmann::json::parse(s.out);
    // Compared without a tolerance: the options have to hold their numbers in enough digits to
    // lead to the same result.
    EXPECT_EQ(sheet["f_low_1db_hz"], design["figures"]["f_low_1db_hz"]);
    EXPECT_EQ(sheet["f_high_1db_hz"], design["figures"]["f_high_1db_hz"]);
    EXPECT_EQ(sheet["copper_loss_w"], design["figures"]["copper_loss_w"]);
    EXPECT_EQ(sheet["band_met"], true);
  }
  // The same request without --plate-resistance: the library's message arrives on standard error
  // behind the program's name, with status 2.
  const auto none =
      Cli({"design", "--power", "35", "--frequency", "30", "--steel-fill", "0,95", "--copper-fill",
           "0,22", "--flux-density", "0,8", "--valve-load", "3400", "--load", "8"});
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_EQ(none.err,
            "kevris-cli: the search needs the valves' plate resistance (--plate-resistance): the "
            "band is found with it\n");
}

// Nothing to find, or a limit past its range: kevris-cli says which, in its range's words, and
// --json gives the reasons as an object rather than nothing.
TEST(Search, TheCommandLineNamesWhatStoppedTheSearch) {
  using kevris::testing::Cli;
  const std::vector<std::string> spec = {
      "design", "--power",       "35",   "--frequency",        "30",  "--steel-fill",
      "0,95",   "--copper-fill", "0,22", "--flux-density",     "0,8", "--valve-load",
      "3400",   "--load",        "8",    "--plate-resistance", "1500"};
  const auto with = [&](std::vector<std::string> extra) {
    std::vector<std::string> args = spec;
    args.insert(args.end(), extra.begin(), extra.end());
    return Cli(args);
  };
  const struct {
    std::vector<std::string> extra;
    int exitCode;
    std::string err;
  } cases[] = {
      {{"--max-current-density", "1e9"},
       2,
       "kevris-cli: --max-current-density needs a number from 0.1 to 20, not '1e9'\n"},
      {{"--max-temperature-rise", "0,5"},
       2,
       "kevris-cli: --max-temperature-rise needs a number from 1 to 500, not '0,5'\n"},
      {{"--bobbin-wall", "50"},
       1,
       "kevris-cli: no design found: no design was tried: the bobbin wall (50 mm), its cheeks "
       "(1.5 mm) and the clearance to the outer leg (1 mm) leave no room to wind on any core "
       "searched\n"},
      // A plan's sections in parallel share the current: 1 Ohm asks more than four do carry.
      {{"--power", "300", "--valve-load", "800", "--load", "1", "--max-current-density", "0,1"},
       1,
       "kevris-cli: no design found: no design was tried: no IEC 60317 wire in 1 to 4 strands "
       "carries the secondary's current"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"design"};
    for (std::size_t i = 1; i < spec.size(); i += 2) {
      bool replaced = false;
      for (std::size_t k = 0; k < c.extra.size(); k += 2) replaced |= c.extra[k] == spec[i];
      if (!replaced) args.insert(args.end(), {spec[i], spec[i + 1]});
    }
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const auto r = Cli(args);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_EQ(r.err.substr(0, c.err.size()), c.err);
  }
  const auto json = with({"--bobbin-wall", "50", "--json"});
  EXPECT_EQ(json.exitCode, 1);
  const nlohmann::json none = nlohmann::json::parse(json.out);
  EXPECT_TRUE(none["designs"].empty());
  EXPECT_EQ(none["nothing_tried"],
            "the bobbin wall (50 mm), its cheeks (1.5 mm) and the clearance to the outer leg "
            "(1 mm) leave no room to wind on any core searched");
  EXPECT_EQ(none["reason"], "no design was tried: " + none["nothing_tried"].get<std::string>());
}

// The walks beside a design on the front: each other EI grade with a loss table, the stacks
// every 5 mm from 0.8 to 2 tongues (and the catalogue's) nearest either way, equal shares where
// the default ones differ, a wire a size either way, wider gaps for a single-ended stage, and
// the design's own turns 1-3 % either way.
TEST(Search, TheNeighboursOfADesignOnTheFrontAreEachOneStepAway) {
  const SearchRequest request = Specs()[1].request;  // single-ended, on the default grade
  const SearchSpace space(request);
  DesignChoices seed = request.fixed;
  seed.core = CoreChoice{"EI-96", 32, 32};
  seed.plan = {{'P', 0}, {'S', 0}, {'P', 0}, {'S', 0}};
  seed.primaryTurns = 2000;
  seed.secondaryTurns = 109;
  seed.primaryWire_mm = 0.315;
  seed.primaryStrands = 1;
  seed.secondaryWire_mm = 1.25;
  seed.secondaryStrands = 1;
  std::set<std::string> materials;
  std::set<double> stacks, gaps, primaries, secondaries;
  std::set<long long> turns;
  bool equalShares = false;
  for (const Walk& walk : space.Neighbours(seed)) {
    materials.insert(walk.material);
    stacks.insert(walk.core.stack_mm);
    gaps.insert(walk.gapFactor);
    primaries.insert(walk.primary.nominal_mm);
    secondaries.insert(walk.secondary.nominal_mm);
    if (walk.onlyTurns) turns.insert(walk.onlyTurns);
    equalShares = equalShares || walk.plan.sections.front().share == 1;
    EXPECT_EQ(walk.core.tongue_mm, 32);
  }
  EXPECT_EQ(materials, (std::set<std::string>{"", "M530-50A"}));
  // Two each way among 30, 35 ... 60 (25.6 to 64 mm) and the catalogue's 32, 40, 48 and 64.
  EXPECT_EQ(stacks, (std::set<double>{30, 32, 35, 40}));
  EXPECT_EQ(gaps, (std::set<double>{1, 1.5, 2.5, 4}));
  EXPECT_EQ(primaries, (std::set<double>{0.3, 0.315, 0.335}));
  EXPECT_EQ(secondaries, (std::set<double>{1.12, 1.25, 1.4}));
  EXPECT_EQ(turns, (std::set<long long>{1940, 1960, 1980, 2020, 2040, 2060}));
  EXPECT_TRUE(equalShares);  // P S P S: 1 2 and 2 1 by default
}

}  // namespace
