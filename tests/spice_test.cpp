// The SPICE model against an independent simulator: ngspice runs the exported bench, and its
// gain and -3 dB points must be kevris's response; with the secondary shorted, the inductances
// between the primary's pins must be the sheet's three leakages.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "process.h"
#include "published_design.h"

namespace {

using kevris::testing::Cli;
using kevris::testing::ProcessResult;
using kevris::testing::RunProcess;
using kevris::testing::TemporaryFolder;
using Json = nlohmann::json;
using Args = std::vector<std::string>;

// The worked example on an EI-96 core.
const Args kExample = {"--power",       "100",  "--frequency",    "50",   "--steel-fill", "0,95",
                       "--copper-fill", "0,25", "--flux-density", "1",    "--valve-load", "5000",
                       "--load",        "8",    "--core",         "EI-96"};

// The example with `extra` options and a plate resistance.
Args With(const std::string& command, const Args& extra, const char* plateResistance = "2000") {
  // Later tests rely on this order: the command word, the shared example, then the case's own
  // options. A null plateResistance leaves that option out altogether, which is how
  // NoModelFromAGuess asks for a bench without one.
  Args args = {command};
  args.insert(args.end(), kExample.begin(), kExample.end());
  args.insert(args.end(), extra.begin(), extra.end());
  if (plateResistance != nullptr) args.insert(args.end(), {"--plate-resistance", plateResistance});
  return args;
}

std::string CliOut(const Args& args) {
  const ProcessResult r = Cli(args);
  // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that returns
  // a value. After a failed run the output is still handed back, so a caller that parses it as
  // JSON may then throw as well.
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return r.out;
}

// ngspice on a netlist; a netlist it cannot read fails the test.
std::string Ngspice(const std::string& netlist) {
  std::string program;
  std::istringstream path(std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin");
  // Folders are tried in PATH order and the emptiness test comes before getline, so the first
  // executable match ends the search, as in a shell.
  for (std::string folder; program.empty() && std::getline(path, folder, ':');)
    if (::access((folder + "/ngspice").c_str(), X_OK) == 0) program = folder + "/ngspice";
  if (program.empty()) throw std::runtime_error("ngspice is not installed (install-deps.sh test)");
  TemporaryFolder folder;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before ngspice opens it. A named stream would need an explicit close here.
  std::ofstream(folder.Path("bench.cir")) << netlist;
  const ProcessResult r = RunProcess(program, {"-b", folder.Path("bench.cir")});
  EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
  // The exit code is not relied on alone: both output streams are searched for telltale words.
  // "nknown" matches "Unknown" and "unknown" alike.
  for (const char* fault : {"Error", "error", "failed", "singular", "nknown"})
    EXPECT_EQ((r.out + r.err).find(fault), std::string::npos) << fault << " in\n" << r.out << r.err;
  return r.out;
}

// Rows "index<TAB>frequency<TAB>value..." of ngspice's .print, columns after the index.
std::vector<std::vector<double>> PrintedRows(const std::string& output) {
  std::vector<std::vector<double>> rows;
  std::istringstream lines(output);
  // Only lines that start with digits and a tab count as data, so titles, column headings, rulers
  // and measurement results drop out. For example "3<TAB>1.148154<TAB>-2.5" becomes {1.148154,
  // -2.5}. Reading stops at the first field that is not a number, so callers check the row's
  // length.
  static const std::regex kRow(R"(^\d+\t.*)");
  for (std::string line; std::getline(lines, line);) {
    if (!std::regex_match(line, kRow)) continue;
    std::istringstream fields(line);
    double index = 0, value = 0;
    fields >> index;
    std::vector<double> row;
    while (fields >> value) row.push_back(value);
    rows.push_back(row);
  }
  return rows;
}

double Measured(const std::string& output, const std::string& name) {
  // The name goes into the pattern unescaped, so it must hold no regex metacharacters. Only spaces
  // may stand between it and the equals sign, which keeps "f_low" from matching a line for
  // "f_low_1db".
  const std::regex pattern(name + R"(\s*=\s*([-+0-9.eE]+))");
  std::smatch match;
  if (!std::regex_search(output, match, pattern)) {
    ADD_FAILURE() << "no " << name << " in\n" << output;
    // NaN makes any EXPECT_NEAR on the result fail too, so a missing measurement cannot pass as a
    // number.
    return std::nan("");
  }
  return std::stod(match[1]);
}

std::string InsertBeforeEnd(std::string netlist, const std::string& lines) {
  // The newline in the search text keeps ".ends" of a subcircuit from matching, and rfind takes
  // the last ".end". The inserted text must end in a newline of its own. A netlist without ".end"
  // makes insert throw std::out_of_range.
  const std::size_t end = netlist.rfind(".end\n");
  return netlist.insert(end, lines);
}

// One case of the parameterised test: options are added to kExample, and name becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
struct Design {
  const char* name;
  Args options;
  const char* plateResistance = "2000";
};
// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in Design's
// namespace; without it a failing case is printed as raw bytes.
void PrintTo(const Design& design, std::ostream* out) { *out << design.name; }

class SpiceResponse : public ::testing::TestWithParam<Design> {};

TEST_P(SpiceResponse, NgspiceGivesKevrisResponseAndBandEdges) {
  Args options = GetParam().options;
  const char* rp = GetParam().plateResistance;
  const std::string model = CliOut(With(
      "spice",
      [&] {
        Args a = options;
        a.push_back("--bench");
        return a;
      }(),
      rp));
  options.push_back("--json");
  const Json sheet = Json::parse(CliOut(With("sheet", options, rp)));
  options.pop_back();
  const std::vector<double> kevris = [&] {
    std::vector<double> gains;
    std::istringstream lines(CliOut(With("response", options, rp)));
    for (double f = 0, db = 0; lines >> f >> db;) gains.push_back(db);
    return gains;
  }();

  const std::string output = Ngspice(InsertBeforeEnd(model, ".print ac vdb(out)\n"));
  const double midband_db =
      20.0 * std::log10(sheet["midband_gain"].get<double>() / sheet["ratio"].get<double>());
  const std::vector<std::vector<double>> rows = PrintedRows(output);
  ASSERT_EQ(rows.size(), kevris.size()) << output;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 2u);
    EXPECT_NEAR(rows[i][0], std::pow(10.0, static_cast<double>(i) / 50), rows[i][0] * 1e-5);
    EXPECT_NEAR(rows[i][1] - midband_db, kevris[i], 0.01) << "at " << rows[i][0] << " Hz";
  }
  // Each edge the sheet finds, ngspice finds; one the sheet says is not there has no measure,
  // and the bench says none.
  for (const char* edge : {"f_low", "f_high", "f_low_1db", "f_high_1db"}) {
    const Json& hz = sheet[std::string(edge) + "_hz"];
    if (hz.is_number()) {
      EXPECT_NEAR(Measured(output, edge), hz.get<double>(), 0.005 * hz.get<double>()) << edge;
    } else {
      EXPECT_NE(model.find(std::string("* ") + edge + ": none from 1 Hz to 1 MHz"),
                std::string::npos)
          << model;
      EXPECT_FALSE(std::regex_search(output, std::regex(std::string("\\b") + edge + R"(\s*=)")))
          << output;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Designs, SpiceResponse,
    ::testing::Values(
        Design{"WorkedExample", {}}, Design{"PSP", {"--arrangement", "P-S-P"}},
        // A pentode's high plate resistance: the band edges found on the response, not from a
        // one-pole estimate that ignores the capacitance.
        Design{"HighPlateResistance", {}, "300000"},
        Design{"PSPSP", {"--arrangement", "P-S-P-S-P"}},
        Design{"SevenSections", {"--plan", "P S P:2 S P:2 S P", "--stack", "60"}},
        Design{"ParallelSecondaries", {"--plan", "S P S", "--secondary-sections", "parallel"}},
        Design{"CoreLoss", {"--arrangement", "P-S-P", "--core-loss-resistance", "100000"}},
        // Class B: the bench drives the half whose high end falls first, the other open.
        Design{"ClassB", {"--plan", "P S P S", "--class", "B"}},
        Design{"SingleEndedGap",
               {"--single-ended", "--dc-current", "0,08", "--gap", "0,2", "--mu-r", "2000"}},
        Design{"SingleEndedCoreLoss",
               {"--single-ended", "--dc-current", "0,08", "--gap", "0,3", "--core-loss-resistance",
                "50000", "--arrangement", "P-S-P"}},
        // No low edge from 1 Hz: the gain is within 3 dB of mid-band there already (a vast
        // L1), or the band's top falls below where a rising edge would be looked for.
        Design{"NoLowEdge", {"--mu-r", "1e6"}},
        Design{"NoLowEdgeCoreLoss", {"--core-loss-resistance", "1e-6"}}),
    [](const ::testing::TestParamInfo<Design>& param) { return param.param.name; });

// The subcircuit's pins past the five (screen and secondary taps), each to a node of its own
// that nothing else touches.
std::string OpenPins(const std::string& model) {
  std::smatch pins;
  if (!std::regex_search(model, pins, std::regex(R"(\.subckt KEVRIS_OT(( \S+)*)\n)"))) return "";
  std::istringstream names(pins[1].str());
  std::string open;
  int count = 0;
  for (std::string name; names >> name;)
    if (++count > 5) open += " open_" + name;
  return open;
}

// The model without L1, the core loss and the capacitances, the secondary shorted, driven by
// 1 A at 1 kHz between two primary pins: the imaginary part of the voltage over omega.
double ShortedInductance(const std::string& model, const std::string& pins) {
  std::string stripped;
  std::istringstream lines(model);
  for (std::string line; std::getline(lines, line);) {
    const std::string name = line.substr(0, line.find(' '));
    if (name == "L1" || name == "RCORE" || name == "C1" || name == "C2") continue;
    stripped += line + "\n";
  }
  const std::string output =
      Ngspice(stripped + "I1 0 p AC 1\nXOT " + pins + " 0 0" + OpenPins(model) +
              " KEVRIS_OT\n.ac lin 1 1k 1k\n.print ac imag(v(p))\n.end\n");
  const std::vector<std::vector<double>> rows = PrintedRows(output);
  if (rows.size() != 1 || rows[0].size() != 2) {
    ADD_FAILURE() << output;
    return std::nan("");
  }
  return rows[0][1] / (2.0 * std::numbers::pi * 1000.0);
}

TEST(Spice, ShortedSecondaryShowsTheThreeLeakages) {
  for (const char* arrangement : {"P-S", "P-S-P", "P-S-P-S-P"}) {
    SCOPED_TRACE(arrangement);
    const Args options = {"--arrangement", arrangement};
    const std::string model = CliOut(With("spice", options));
    Args json = options;
    json.push_back("--json");
    const Json sheet = Json::parse(CliOut(With("sheet", json)));
    const double l = sheet["leakage_h"], la = sheet["leakage_half_h"]["a"],
                 lb = sheet["leakage_half_h"]["b"];
    // The pin list is in the order A1, CT, A2: p is driven, 0 is grounded, and any other name is a
    // node left open. A half winding has half the turns and inductance goes with their square, so
    // the sheet's half figures are divided by 4: 20 mH there must measure 5 mH.
    EXPECT_NEAR(ShortedInductance(model, "p ct 0"), l, 0.005 * l);            // A1-A2
    EXPECT_NEAR(ShortedInductance(model, "p 0 a2"), la / 4, 0.005 * la / 4);  // A1-CT
    EXPECT_NEAR(ShortedInductance(model, "a1 p 0"), lb / 4, 0.005 * lb / 4);  // CT-A2
  }
}

TEST(Spice, ModelNamesItsSourcesWithAPointWhateverTheLanguage) {
  const std::string model = CliOut(With("spice", {"--arrangement", "P-S-P"}));
  EXPECT_NE(model.find(".subckt KEVRIS_OT A1 CT A2 S+ S- T4\n"), std::string::npos);
  EXPECT_NE(model.find("* C1 across the primary\nC1 ia ib "), std::string::npos);
  EXPECT_NE(model.find("* kevris "), std::string::npos);
  // Every element line has its comment line before it; values never take a comma.
  std::istringstream lines(model);
  std::string previous;
  for (std::string line; std::getline(lines, line); previous = line) {
    if (line.empty() || line[0] == '*' || line[0] == '.') continue;
    EXPECT_EQ(previous.substr(0, 1), "*") << line;
    EXPECT_EQ(line.find(','), std::string::npos) << line;
  }
  const std::string single = CliOut(With("spice", {"--single-ended", "--gap", "0,2"}));
  EXPECT_NE(single.find(".subckt KEVRIS_OT A B+ S+ S- T4\n"), std::string::npos);
}

// Every terminal a pin: the screen taps and each secondary tap. With the secondary open, the
// taps stand at their turns' share of the volts; with the load on a tap, the band's top is that
// tap's on the sheet (to 2 %: the primary's legs of the leakage star are the load's, and only
// the tap's own leg makes its whole-primary leakage the sheet's).
TEST(Spice, EveryTapIsAPin) {
  const Args options = {"--stack", "48", "--taps", "4 8 16", "--ultralinear", "43"};
  Args bench = options, json = options;
  bench.push_back("--bench");
  json.push_back("--json");
  const std::string model = CliOut(With("spice", bench, "1500"));
  const Json sheet = Json::parse(CliOut(With("sheet", json, "1500")));
  ASSERT_NE(model.find(".subckt KEVRIS_OT A1 CT A2 S+ S- G2A G2B T4 T16\n"), std::string::npos);
  const std::string pins = "XOT p1 0 p2 out 0 g2a g2b t4 t16 KEVRIS_OT\n";
  ASSERT_NE(model.find(pins), std::string::npos);
  const auto withLoad = [&](const std::string& node, const std::string& load, const char* print) {
    std::string netlist = model.substr(0, model.find(".ac "));
    netlist.replace(netlist.find("RL out 0 8\n"), 11,
                    load.empty() ? "" : "RL " + node + " 0 " + load + "\n");
    return Ngspice(netlist + print + ".end\n");
  };
  const double n1 = sheet["primary_turns"], n2 = sheet["secondary_turns"];
  // Each on its own .print: ngspice puts each of several vectors in a table of its own.
  std::string prints = ".ac lin 1 1k 1k\n";
  for (const char* node : {"t4", "out", "t16", "g2a", "g2b", "p1"})
    prints += std::string(".print ac vm(") + node + ")\n";
  const std::vector<std::vector<double>> open = PrintedRows(withLoad("out", "", prints.c_str()));
  ASSERT_EQ(open.size(), 6u);
  std::vector<double> v;  // t4, out, t16, g2a, g2b, p1
  for (const auto& row : open) v.push_back(row.at(1));
  const Json& taps = sheet["taps"];
  EXPECT_NEAR(v[0] / v[1], taps[0]["turns"].get<double>() / n2, 1e-3);  // C2 draws a little
  EXPECT_NEAR(v[2] / v[1], taps[2]["turns"].get<double>() / n2, 1e-3);
  const double screen = sheet["ultralinear"]["turns_from_centre_tap"].get<double>() / (n1 / 2);
  EXPECT_NEAR(v[3] / v[5], screen, 1e-3);
  EXPECT_NEAR(v[4] / v[5], screen, 1e-3);
  for (const Json& tap : taps) {
    const std::string node = tap["turns"] == sheet["secondary_turns"]
                                 ? "out"
                                 : "t" + std::to_string(tap["load_ohm"].get<int>());
    SCOPED_TRACE(node);
    const std::vector<std::vector<double>> rows =
        PrintedRows(withLoad(node, std::to_string(tap["load_ohm"].get<int>()),
                             (".ac dec 200 100 100k\n.print ac vdb(" + node + ")\n").c_str()));
    double top = -1e9;
    for (const auto& row : rows)
      if (row[0] < 1000) top = std::max(top, row[1]);
    double edge = 0;
    for (std::size_t i = 1; i < rows.size(); ++i)
      if (rows[i - 1][1] >= top - 1 && rows[i][1] < top - 1 && rows[i][0] > 1000)
        edge =
            rows[i - 1][0] * std::pow(rows[i][0] / rows[i - 1][0],
                                      (rows[i - 1][1] - (top - 1)) / (rows[i - 1][1] - rows[i][1]));
    const double sheetEdge = tap["f_high_1db_hz"];
    EXPECT_NEAR(edge, sheetEdge, 0.02 * sheetEdge);
  }
}

// The core from the material's curve in ngspice's transient at the lowest frequency at full
// power: the output's distortion (harmonics 2-15) within 10 % of the sheet's, for push-pull
// designs whose distortion is above 0.3 %; a single-ended bench runs with its standing current.
TEST(Spice, TheCurveCoreDistortsAsTheSheetSays) {
  const Args& kt88 = kevris::testing::kPublishedKt88;
  const Args el34 = {"--power",
                     "35",
                     "--frequency",
                     "30",
                     "--steel-fill",
                     "0,95",
                     "--copper-fill",
                     "0,22",
                     "--flux-density",
                     "0,8",
                     "--valve-load",
                     "3400",
                     "--load",
                     "8",
                     "--plate-resistance",
                     "1500",
                     "--core",
                     "EI-96",
                     "--stack",
                     "48",
                     "--plan",
                     "P S P S P",
                     "--primary-turns",
                     "2000",
                     "--secondary-turns",
                     "98",
                     "--primary-wire",
                     "0.3",
                     "--secondary-wire",
                     "1.0",
                     "--b-max",
                     "1.5"};
  const Args singleEnded = {"--power",
                            "8",
                            "--frequency",
                            "30",
                            "--steel-fill",
                            "0,95",
                            "--copper-fill",
                            "0,22",
                            "--flux-density",
                            "0,8",
                            "--valve-load",
                            "3000",
                            "--load",
                            "8",
                            "--parallel",
                            "1",
                            "--single-ended",
                            "--dc-current",
                            "0,08",
                            "--plate-resistance",
                            "700",
                            "--core",
                            "EI-96",
                            "--stack",
                            "64",
                            "--plan",
                            "P S P S"};
  const auto run = [](const std::string& command, Args options) {
    options.insert(options.begin(), command);
    return CliOut(options);
  };
  const std::regex thd(R"(THD: ([-+0-9.eE]+) %)");
  for (const Args& design : {kt88, el34, singleEnded}) {
    Args json = design, spice = design;
    json.push_back("--json");
    spice.insert(spice.end(), {"--core-model", "curve", "--bench-transient"});
    const Json sheet = Json::parse(run("sheet", json));
    const std::string model = run("spice", spice);
    ASSERT_NE(model.find("BCORE "), std::string::npos);
    const std::string out = Ngspice(model);
    std::smatch match;
    ASSERT_TRUE(std::regex_search(out, match, thd)) << out;
    const double simulated = std::stod(match[1]);
    const double expected = sheet["magnetics"]["thd_full_power_pct"];
    SCOPED_TRACE(expected);
    if (!sheet["single_ended"].is_null()) {
      EXPECT_GT(simulated, 0.1);  // shown beside the sheet's: another centre of the flux
    } else {
      ASSERT_GT(expected, 0.3);
      EXPECT_NEAR(simulated, expected, 0.1 * expected);
    }
  }
}

TEST(Spice, NoModelFromAGuess) {
  const struct {
    Args args;
    const char* message;
  } cases[] = {
      {[] {
         Args noCore = {"spice"};
         // Cuts the last two entries of kExample, so "--core" and its value must stay at the end
         // of that list.
         noCore.insert(noCore.end(), kExample.begin(), kExample.end() - 2);  // without --core
         return noCore;
       }(),
       "kevris-cli: no model: no core chosen"},
      {With("spice", {"--plan", "P S P S P", "--primary-turns", "2"}),
       "kevris-cli: section 5 (P) is left with no turns"},
      {With("spice", {"--primary-turns", "1", "--mu-r", "1000"}),
       "kevris-cli: a push-pull primary needs at least 2 turns"},
      {With("spice", {"--bench"}, nullptr),
       "kevris-cli: the test bench needs the plate resistance"},
  };
  for (const auto& c : cases) {
    const ProcessResult r = Cli(c.args);
    EXPECT_EQ(r.exitCode, 2) << r.err;
    // rfind with position 0 matches only at the start, so text may follow the expected message.
    // The empty standard output checked next shows that a refused design does not leave part of a
    // model behind.
    EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_EQ(Cli({"sheet", "--bench"}).exitCode, 2);
}

TEST(Spice, EngineeringNotationSpiceReads) {
  // Through the model's header: rp 1.5 MOhm must read "1.5Meg", never "1.5M" (milli).
  const std::string model = CliOut(With("spice", {}, "1500000"));
  EXPECT_NE(model.find("rp 1.5Meg"), std::string::npos) << model;
}

}  // namespace
