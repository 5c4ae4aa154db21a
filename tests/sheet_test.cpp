// The design sheet through kevris-cli, as scripts use it: the worked example's parts and
// circuit, failures, design files on the command line, and the tables.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "process.h"
#include "published_design.h"
#include "sheet_designs.h"

namespace {

using kevris::testing::Cli;
using kevris::testing::ProcessResult;
using kevris::testing::Shell;
using Json = nlohmann::json;

// Strictly option and value in turn. Tests below rely on that: one steps through it in twos,
// another replaces a value by its position.
const std::vector<std::string> kExample = {"--power",        "100",  "--frequency",   "50",
                                           "--steel-fill",   "0,95", "--copper-fill", "0,25",
                                           "--flux-density", "1",    "--valve-load",  "5000",
                                           "--load",         "8"};

// Runs the worked example with `extra` appended and returns the parsed sheet. A failed run is
// reported with its standard error first; parsing its output then throws if it is not JSON, which
// ends the test.
Json Sheet(std::vector<std::string> extra) {
  std::vector<std::string> args = {"sheet", "--json"};
  args.insert(args.end(), kExample.begin(), kExample.end());
  args.insert(args.end(), extra.begin(), extra.end());
  const ProcessResult r = Cli(args);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  return Json::parse(r.out);
}

TEST(Sheet, WorkedExampleInParts) {
  const Json j = Sheet({});
  // Field texts are compared whole, so the caption, the decimal comma and the last digit all
  // count.
  EXPECT_EQ(j["fields"]["Edit6"], "Требуемая мощность:165,067916255101");
  EXPECT_EQ(j["fields"]["Edit16"], "Диаметр вторички: 0,859172773422827 мм");
  EXPECT_EQ(j["primary_wire"]["iec"]["nominal_mm"], 0.315);
  EXPECT_EQ(j["primary_wire"]["alternative"]["nominal_mm"], 0.300);
  EXPECT_EQ(j["primary_wire"]["awg"]["gauge"], 28);
  EXPECT_EQ(j["secondary_wire"]["iec"]["nominal_mm"], 0.900);
  EXPECT_EQ(j["secondary_wire"]["alternative"]["nominal_mm"], 0.800);
  EXPECT_NEAR(j["core_power"]["required"].get<double>(), 165.067916255101, 1e-12);
  EXPECT_EQ(j["core_power"]["offered"], 120.0);
  // 120 offered is less than the 165.07 required.
  EXPECT_EQ(j["core_power"]["sufficient"], false);
  // Bare copper of all turns over the window: N1 A(0,315) + N2 2 A(0,9) over 1000 mm2.
  const double copper = 2942.19470723657 * 0.0779311 + 124.053821260798 * 2 * 0.636173;
  // That is 229.29 + 157.84 = 387.13 mm2 of copper, a fraction of about 0.387.
  EXPECT_NEAR(j["copper_fill"]["fraction"].get<double>(), copper / 1000, 1e-6);
  bool ei105 = false;
  for (const Json& core : j["candidate_cores"]) {
    // The EI-96 is too small: at a 37.5 mm stack it has 12 cm2 of core and 7.68 cm2 of window, a
    // product of 92.16 against the 165.07 required.
    EXPECT_NE(core["name"], "EI-96");
    // The 53 mm stack has a core area of 18.55 cm2, and its 170.43 lies just above the 165.07
    // required, so it has to be listed.
    if (core["name"] == "EI-105" && core["stack_mm"] == 53.0) {
      ei105 = true;
      EXPECT_NEAR(core["offered"].get<double>(), 170.43, 0.01);
      EXPECT_EQ(core["sc_cm2"], 18.55);
    }
  }
  EXPECT_TRUE(ei105);
  // The fields alone choose no core, so there is no coil to lay out and the circuit gives its
  // reason instead of figures.
  EXPECT_TRUE(j["build"].is_null());
  EXPECT_NE(j["circuit_missing"].get<std::string>().find("no core"), std::string::npos);
}

TEST(Sheet, CircuitOfTheWorkedExampleOnAnEI96With37and5mmStack) {
  const std::vector<std::string> core = {"--tongue",           "32",   "--stack", "37.5",
                                         "--plate-resistance", "2000", "--mu-r",  "2000"};
  const Json ps = Sheet(core);
  // 32 mm * 37.5 mm = 1200 mm2, that is 12 cm2. The areas of the core given by its dimensions are
  // written back into the form's fields.
  EXPECT_EQ(ps["fields"]["Edit7"], "12");  // the core's Sc, the same as the example's
  EXPECT_EQ(ps["fields"]["Edit8"], "7,68");
  // About 17 mm of winding does not go into 13.5 mm, yet the circuit is still estimated: the
  // resistances, inductances and band limits below come from a coil that does not fit.
  EXPECT_EQ(ps["build"]["fits"], false);
  EXPECT_NEAR(ps["build"]["needed_mm"].get<double>(), 17, 0.5);
  EXPECT_DOUBLE_EQ(ps["build"]["available_mm"].get<double>(), 13.5);
  EXPECT_NEAR(ps["r1_ohm"].get<double>(), 120, 10);
  EXPECT_NEAR(ps["l1_h"].get<double>(), 130, 5);
  EXPECT_NEAR(ps["leakage_h"].get<double>(), 0.3, 0.05);
  EXPECT_GT(ps["f_low_hz"].get<double>(), 1);
  EXPECT_LT(ps["f_low_hz"].get<double>(), 5);
  EXPECT_NEAR(ps["f_high_hz"].get<double>(), 4000, 300);

  std::vector<std::string> interleaved = core;
  interleaved.insert(interleaved.end(), {"--arrangement", "P-S-P"});
  const Json psp = Sheet(interleaved);
  // Leakage falls with the square of the number of faces between primary and secondary: P-S has
  // one and P-S-P two, so about a quarter is left.
  EXPECT_NEAR(psp["leakage_h"].get<double>() / ps["leakage_h"].get<double>(), 0.25, 0.03);
  // The upper limit is set by the leakage here, so a quarter of it moves 4 kHz to about 16 kHz.
  EXPECT_NEAR(psp["f_high_hz"].get<double>(), 16000, 1000);

  std::vector<std::string> args = {"response"};
  args.insert(args.end(), kExample.begin(), kExample.end());
  args.insert(args.end(), core.begin(), core.end());
  const ProcessResult response = Cli(args);
  EXPECT_EQ(response.exitCode, 0);
  // Counting newlines counts rows, provided the last row ends with one too. The table starts at 1,
  // with a tab after the frequency.
  EXPECT_EQ(std::count(response.out.begin(), response.out.end(), '\n'), 301);
  EXPECT_EQ(response.out.substr(0, 2), "1\t");
}

TEST(Sheet, AFailureGivesItsMessageAndNoSheet) {
  // A field value that is not a number fails with status 1 and the bare message, without the
  // program's name in front; an unknown core is a refused option and gives status 2.
  const ProcessResult r = Cli({"sheet", "--power", "abc"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "'abc' is not a valid floating point value.\n");
  const ProcessResult core = Cli({"sheet", "--core", "EI-999"});
  EXPECT_EQ(core.exitCode, 2);
  EXPECT_NE(core.err.find("no core 'EI-999'"), std::string::npos);
}

TEST(Sheet, DesignFilesOnTheCommandLine) {
  const kevris::testing::TemporaryFolder folder;
  const std::string path = folder.Path("sheet.kevris");
  std::vector<std::string> save = {"both", "--save", path, "--edit12", "1"};
  save.insert(save.end(), kExample.begin(), kExample.end());
  const ProcessResult saved = Cli(save);
  ASSERT_EQ(saved.exitCode, 0) << saved.err;

  // Fields from the file; an option still overrides one.
  const ProcessResult again = Cli({"both", "--design", path});
  EXPECT_EQ(again.out, saved.out);
  const ProcessResult other = Cli({"windings", "--design", path, "--edit12", "2"});
  EXPECT_NE(other.out.find("Диаметр вторички: 0,859172773422827 мм"), std::string::npos);
  const Json j = Json::parse(Cli({"sheet", "--json", "--design", path}).out);
  EXPECT_EQ(j["fields"]["Edit16"], "Диаметр вторички: 1,21505378859627 мм");
  std::remove(path.c_str());

  const ProcessResult missing = Cli({"core", "--design", path});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("'" + path + "'"), std::string::npos) << missing.err;

  // A file written with a point holding "0,95", which is no number there: the failure quotes
  // it as the file has it, and as typed where the command line gives the field.
  const std::string point = folder.Path("point.kevris");
  std::ofstream(point) << R"({"format": "kevris-design", "version": 2, "decimal_separator": ".",)"
                       << R"( "fields": {"Edit1": "100", "Edit2": "50", "Edit3": "0,95",)"
                       << R"( "Edit4": "0.25", "Edit5": "1", "Edit6": "", "Edit7": "12",)"
                       << R"( "Edit8": "10", "Edit9": "", "Edit10": "5000", "Edit11": "8",)"
                       << R"( "Edit12": "1", "Edit13": "", "Edit14": "", "Edit15": "",)"
                       << R"( "Edit16": "", "Edit17": ""}})";
  EXPECT_EQ(Cli({"core", "--design", point}).err, "'0,95' is not a valid floating point value.\n");
  EXPECT_EQ(Cli({"sheet", "--design", point}).err, "'0,95' is not a valid floating point value.\n");
  EXPECT_EQ(Cli({"core", "--design", point, "--edit3", "0.95"}).err,
            "'0.95' is not a valid floating point value.\n");
  std::remove(point.c_str());
}

// Every figure the sheet prints is finite, or its part says why it is not estimated; options
// out of their ranges, or not decimal numbers, are refused with status 2 and no output.
TEST(Sheet, HostileOptionsGiveAReasonNeverNanOrInf) {
  struct Case {
    std::vector<std::string> options;
    int exitCode;
    std::string says;  // on standard error for a refusal, in the sheet otherwise
  };
  const std::vector<Case> cases = {
      {{"--tongue", "1e200", "--stack", "1e200"},
       2,
       "option --tongue: “1e200” is out of range: from 1 to 1000"},
      {{"--core", "EI-96", "--cheek", "1e30"}, 2, "option --cheek: “1e30” is out of range"},
      {{"--tongue", "1", "--stack", "1"},
       0,
       "Equivalent circuit: not estimated: the bobbin's cheeks leave no winding width on this "
       "core"},
      {{"--core", "EI-96", "--edit12", "1000"},
       0,
       "Equivalent circuit: not estimated: the secondary's wire, 1000 side by side, is wider than "
       "the "
       "winding width"},
      {{"--core", "EI-96", "--mu-r", "1e308"}, 2, "option --mu-r: “1e308” is out of range"},
      {{"--core", "EI-96", "--temperature", "1e308"},
       2,
       "option --temperature: “1e308” is out of range"},
      {{"--core", "EI-96", "--temperature", "-273,15"},
       2,
       "option --temperature: “-273,15” is out of range: from -60 to 250"},
      {{"--core", "EI-96", "--interlayer", "1e308"},
       2,
       "option --interlayer: “1e308” is out of range"},
      {{"--core", "EI-96", "--between-windings", "1e308"},
       2,
       "option --between-windings: “1e308” is out of range"},
      {{"--core", "EI-96", "--mu-r", "0x10"}, 2, "option --mu-r: “0x10” is not a number"},
      {{"--core", "EI-96", "--mu-r", "0x1p4"}, 2, "option --mu-r: “0x1p4” is not a number"},
      {{"--core", "EI-96", "--mu-r", "inf"}, 2, "option --mu-r: “inf” is not a number"},
      {{"--core", "EI-96", "--mu-r", "1e-320"}, 2, "option --mu-r: “1e-320” is out of range"},
      {{"--core", "EI-96", "--mu-r", "2,5e3"}, 0, "mu_r 2500"},
      // Each tap on a turn of its own: not on the secondary's start, not on the centre tap.
      {{"--core", "EI-96", "--secondary-turns", "1", "--taps", "1 8"},
       0,
       "Equivalent circuit: not estimated: the 1 Ohm tap would land on no turn of the secondary"},
      {{"--core", "EI-96", "--mu-r", "1000", "--primary-turns", "20", "--ultralinear", "1"},
       0,
       "Equivalent circuit: not estimated: a screen tap at 1 % of a half-primary of 10 turns lands "
       "on the "
       "centre tap"},
      {{"--core", "EI-96", "--taps", "1e-300"},
       2,
       "option --taps: “1e-300” are not loads (up to 16 figures"},
      {{"--core", "EI-96", "--ultralinear", "0,0001"},
       2,
       "option --ultralinear: “0,0001” is out of range: from 1 to 100"},
      // A tiny core wants so many turns that the coil would have ~120 000 layers: refused at
      // once instead of seconds and gigabytes of layer-by-layer estimates.
      {{"--tongue", "3", "--stack", "1", "--bobbin-wall", "0,2", "--cheek", "0,2", "--clearance",
        "0,1"},
       0,
       "Equivalent circuit: not estimated: the coil would have more than 100000 layers"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"sheet"};
    args.insert(args.end(), kExample.begin(), kExample.end());
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"--plate-resistance", "2000"});
    const ProcessResult r = Cli(args);
    SCOPED_TRACE(c.options[1]);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
    EXPECT_NE((c.exitCode == 0 ? r.out : r.err).find(c.says), std::string::npos) << r.out << r.err;
    for (const char* bad : {"nan", "inf ", "inf\n", "-nan"})
      EXPECT_EQ(r.out.find(bad), std::string::npos) << bad << " in\n" << r.out;
  }
  // The flux density of a millionth of a tesla: turns no wire reaches, so no fill and no
  // circuit, each with its reason.
  std::vector<std::string> args = {"sheet"};
  args.insert(args.end(), kExample.begin(), kExample.end());
  args[10] = "1e-6";  // --flux-density
  const ProcessResult low = Cli(args);
  EXPECT_EQ(low.exitCode, 0) << low.err;
  EXPECT_NE(low.out.find("Copper fill: not estimated: no standard wire for a winding"),
            std::string::npos);
}

// Inputs that take a figure past the range of numbers: each says it is not estimated, in the
// text and in the JSON (null), and no verdict is drawn from it.
TEST(Sheet, FiguresBeyondNumbersAreNotEstimated) {
  struct Case {
    std::map<std::string, std::string> options;  // over the worked example's
    std::string says;
  };
  const std::vector<Case> cases = {
      {{{"--core", "EI-96"},
        {"--load", "1E-300"},
        {"--secondary-turns", "100"},
        {"--secondary-wire", "1"},
        {"--taps", "4"}},
       "Equivalent circuit: not estimated: the 4 Ohm tap would need more turns than any coil has"},
      {{{"--window-area", "1,5E307"}, {"--core-area", "1"}},
       "Copper fill: not estimated: the window area (Edit8) is beyond the range of numbers"},
      {{{"--parallel", "1E-320"}},
       "wire not estimated: the winding's current is beyond the range of numbers"},
      {{{"--steel-fill", "1E308"}, {"--tongue", "1"}, {"--stack", "1"}},
       "Masses: not estimated: the steel fill (Edit3) is not a fraction of the stack"},
      {{{"--core", "EI-96"}, {"--load", "1E-300"}, {"--plate-resistance", "2000"}, {"--taps", "8"}},
       "Equivalent circuit: not estimated:"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"sheet"};
    for (std::size_t i = 0; i < kExample.size(); i += 2)
      if (!c.options.contains(kExample[i])) args.insert(args.end(), {kExample[i], kExample[i + 1]});
    for (const auto& [option, value] : c.options) args.insert(args.end(), {option, value});
    SCOPED_TRACE(c.says);
    const ProcessResult text = Cli(args);
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find(c.says), std::string::npos) << text.out;
    for (const char* bad : {"nan", "inf ", "inf\n", " inf", "-9223372036854775808"})
      EXPECT_EQ(text.out.find(bad), std::string::npos) << bad << " in\n" << text.out;
    args.push_back("--json");
    const ProcessResult json = Cli(args);
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(json.out.find("-9223372036854775808"), std::string::npos);
    EXPECT_TRUE(Json::accept(json.out));
  }
}

// The core's material through the command line: a library grade, a material file, the
// constant mu_r; kept in design files so the design opens elsewhere.
TEST(Sheet, TheCoresMaterialFromTheLibraryAFileOrAConstantMu) {
  kevris::testing::TemporaryFolder folder;
  const ProcessResult library = Cli({"materials", "--json"});
  ASSERT_EQ(library.exitCode, 0) << library.err;
  const Json materials = Json::parse(library.out);
  // A lower bound, so the library can grow without a change here.
  ASSERT_GE(materials.size(), 8u);
  // A library entry saved as a file is read back as a material of one's own, with the same
  // figures as the entry by name.
  const std::string file = folder.Path("m6.json");
  // The entry is written exactly as the program listed it, so the listing has to be in the format
  // --material reads.
  for (const Json& m : materials)
    if (m["name"] == "M6") std::ofstream(file) << m.dump();
  // Given by name here and by path in the next run; everything else is the same, so any difference
  // comes from reading the file.
  const Json byName = Sheet({"--core", "EI-96", "--plate-resistance", "2000", "--material", "M6"});
  const Json byFile = Sheet({"--core", "EI-96", "--plate-resistance", "2000", "--material", file});
  EXPECT_EQ(byName["magnetics"]["material"], "M6");
  for (const char* key : {"l1_1w_h", "core_loss_w", "thd_full_power_pct", "temperature_rise_c"})
    EXPECT_EQ(byName["magnetics"][key], byFile["magnetics"][key]) << key;
  // New designs take the default grade; --mu-r a constant permeability without loss data.
  EXPECT_EQ(Sheet({"--core", "EI-96"})["magnetics"]["material"], "M400-50A");
  // A constant permeability is named after its value. It has no loss curve, so core loss is null,
  // not 0, while the joint gap is a true 0.
  const Json constant = Sheet({"--core", "EI-96", "--mu-r", "1000"});
  EXPECT_EQ(constant["magnetics"]["material"], "mu_r 1000");
  EXPECT_TRUE(constant["magnetics"]["core_loss_w"].is_null());
  EXPECT_EQ(constant["magnetics"]["joint_gap_mm"], 0.0);

  // Kept in the design file: a file's whole content, so it opens without the file.
  const std::string saved = folder.Path("with-material.kevris");
  std::vector<std::string> args = {"sheet", "--core", "EI-96", "--material", file, "--save", saved};
  args.insert(args.end(), kExample.begin(), kExample.end());
  ASSERT_EQ(Cli(args).exitCode, 0);
  // With the material file gone, the reopened design can only get M6 from its own content.
  std::remove(file.c_str());
  const ProcessResult reopened = Cli({"sheet", "--json", "--design", saved});
  ASSERT_EQ(reopened.exitCode, 0) << reopened.err;
  EXPECT_EQ(Json::parse(reopened.out)["magnetics"]["material"], "M6");

  // A file that breaks the rules: its name and why, status 2.
  const std::string bad = folder.Path("bad.json");
  // One permeability point where at least two are required.
  std::ofstream(bad) << R"({"name": "x", "permeability": [[0.1, 1000]], "b_max_t": 0.1,
                           "incremental_permeability": 300})";
  args = {"sheet", "--core", "EI-96", "--material", bad};
  args.insert(args.end(), kExample.begin(), kExample.end());
  const ProcessResult refused = Cli(args);
  EXPECT_EQ(refused.exitCode, 2);
  // The path in quotes comes first and the reason after it, so the user sees which file to mend.
  EXPECT_NE(refused.err.find("'" + bad + "': \"permeability\" must be a list of at least 2"),
            std::string::npos)
      << refused.err;
}

TEST(Sheet, ResponseWithoutACircuitSaysWhatIsMissing) {
  std::vector<std::string> args = {"response"};
  args.insert(args.end(), kExample.begin(), kExample.end());
  const ProcessResult r = Cli(args);
  // A refusal leaves standard output empty, so a script that redirects it gets no partial table.
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err,
            "kevris-cli: response needs the circuit, not estimated: no core chosen (a catalogue "
            "core, or a custom tongue and stack)\n");
  // Appended to the same arguments: a core is now chosen, so the first reason no longer applies.
  // Two cheeks of 30 mm take 60 mm, more than the 48 mm length of an EI-96 window, and this
  // becomes the reason.
  args.insert(args.end(), {"--core", "EI-96", "--cheek", "30", "--plate-resistance", "2000"});
  const ProcessResult cheek = Cli(args);
  EXPECT_EQ(cheek.exitCode, 2);
  EXPECT_EQ(cheek.out, "");
  EXPECT_NE(cheek.err.find("no winding width"), std::string::npos) << cheek.err;
}

TEST(Sheet, DesignFileWithANumberBeyondADoubleIsRefusedByName) {
  const kevris::testing::TemporaryFolder folder;
  const std::string path = folder.Path("huge.kevris");
  FILE* file = std::fopen(path.c_str(), "w");
  // Well-formed as JSON but too large for a double. The file holds nothing else, so the number has
  // to be reported before the missing design structure is.
  std::fputs("1e400", file);
  // Closing flushes the buffer; before that the program might read an empty file.
  std::fclose(file);
  const ProcessResult r = Cli({"sheet", "--design", path});
  std::remove(path.c_str());
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_EQ(r.err,
            "kevris-cli: '" + path + "': a number beyond the range of a double (about 1.8e308)\n");
}

// Text that came from input never reaches the terminal as a command: ESC, BEL, CR, NUL and the
// right-to-left override in a material's name and source, in a field the calculation quotes,
// and in a path a message names, are shown as escapes; other bytes the field holds stay.
TEST(Sheet, TextFromInputReachesTheTerminalEscaped) {
  const std::string material = "/tmp/kevris-escapes-" + std::to_string(getpid()) + ".json";
  std::ofstream(material) << R"({"name": "a\u0000b\u001b[2J\u202e", "source": "s\u0007\r",)"
                          << R"( "permeability": [[0.1, 1000], [1, 4000]], "b_max_t": 1,)"
                          << R"( "incremental_permeability": 300})";
  std::vector<std::string> sheet = {"sheet"};
  sheet.insert(sheet.end(), kExample.begin(), kExample.end());
  sheet.insert(sheet.end(), {"--core", "EI-96", "--material", material});
  const struct {
    std::vector<std::string> args;
    std::string shown;
  } cases[] = {
      {sheet, "Core material: a\\0b\\x1b[2J\\u202e\n    source: s\\x07\\r\n"},
      {{"core", "--power", "1\x1b[2J"}, "'1\\x1b[2J' is not a valid floating point value.\n"},
      {{"core", "--power", "\xe9"}, "'\xe9' is not a valid floating point value.\n"},
      {{"sheet", "--design", "/tmp/\x1b[2J\x07"}, "Cannot open '/tmp/\\x1b[2J\\x07'"},
  };
  for (const auto& c : cases) {
    // node hands a program its arguments as Unicode: a byte that is no UTF-8 never arrives.
    if (std::getenv("KEVRIS_CLI_ON_NODE") && c.args[2] == "\xe9") continue;
    const ProcessResult r = Cli(c.args);
    const std::string all = r.out + r.err;
    EXPECT_NE(all.find(c.shown), std::string::npos) << all;
    for (const char* command : {"\x1b", "\x07", "\r", "\xe2\x80\xae"})
      EXPECT_EQ(all.find(command), std::string::npos) << all;
  }
  std::remove(material.c_str());
}

// The text and the JSON draw one description: every row of the JSON's parts, but for none, is
// in the text under its part's title, in the same order, label and value alike.
TEST(Sheet, TheTextAndTheJsonAreTheSameRows) {
  for (const kevris::testing::SheetDesign& design : kevris::testing::SheetDesigns()) {
    SCOPED_TRACE(design.name);
    std::vector<std::string> args = {"sheet"};
    args.insert(args.end(), design.options.begin(), design.options.end());
    const ProcessResult text = Cli(args);
    args.push_back("--json");
    const ProcessResult json = Cli(args);
    ASSERT_EQ(text.exitCode, 0) << text.err;
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const Json parts = Json::parse(json.out)["parts"];
    ASSERT_GE(parts.size(), 3u);
    std::size_t at = 0;
    for (const Json& part : parts) {
      at = text.out.find("\n" + part["title"].get<std::string>() + "\n", at);
      ASSERT_NE(at, std::string::npos) << part["title"] << " in\n" << text.out;
      for (const Json& row : part["rows"]) {
        const std::string label = row["label"], value = row["value"];
        at = text.out.find("  " + (label.empty() ? "" : label + ": ") + value + "\n", at);
        ASSERT_NE(at, std::string::npos) << row["key"] << ": " << value << " in\n" << text.out;
      }
    }
  }
}

// Every tap gets its band with the load on it, the turns past it idle: an EL34 push-pull with
// 4, 8 and 16 Ohm taps whose 8 Ohm winding meets 30 Hz - 10 kHz within 1 dB and whose 4 Ohm tap,
// with the idle turns' leakage, does not. The sheet says the band is missed and on which tap.
TEST(Sheet, TheBandIsCheckedOnEveryTap) {
  const ProcessResult r = Cli({"sheet",
                               "--power",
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
                               "--core",
                               "EI-96",
                               "--stack",
                               "37,5",
                               "--plate-resistance",
                               "1500",
                               "--taps",
                               "4 8 16",
                               "--plan",
                               "P S P S P S P S",
                               "--band",
                               "30 10000 1",
                               "--json"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json j = Json::parse(r.out);
  ASSERT_EQ(j["taps"].size(), 3u);
  const Json& main = j["taps"][1];
  EXPECT_EQ(main["load_ohm"], 8);
  EXPECT_EQ(main["f_high_1db_hz"], j["f_high_1db_hz"]);  // the load's own tap is the sheet's
  EXPECT_EQ(main["leakage_h"], j["leakage_h"]);
  EXPECT_EQ(main["band_met"], true);
  EXPECT_EQ(j["taps"][0]["band_met"], false);
  EXPECT_GT(j["taps"][0]["leakage_h"].get<double>(), main["leakage_h"].get<double>());
  EXPECT_EQ(j["band_met"], false);
  EXPECT_EQ(j["band_worst_tap_ohm"], 4);
  EXPECT_EQ(j["band_worst_db"], j["taps"][0]["band_worst_db"]);
  // Class A drives both halves in antiphase; one generator across the primary stays beside it.
  EXPECT_EQ(j["drive"], "antiphase");
  EXPECT_TRUE(j["bench_floating"]["f_high_1db_hz"].is_number());
}

// Class AB: the antiphase drive's figures, and the half alone of class B beside them; the band
// holds only where both hold it. Kept in design files as "AB".
TEST(Sheet, ClassABHoldsTheBandInBothDrives) {
  const std::string path = "/tmp/kevris-ab-" + std::to_string(getpid()) + ".kevris";
  std::vector<std::string> args = {"sheet", "--core", "EI-96",     "--plate-resistance",
                                   "1500",  "--plan", "P S",       "--class",
                                   "AB",    "--band", "30 20000 1"};
  args.insert(args.begin() + 1, kExample.begin(), kExample.end());
  std::vector<std::string> json = args;
  json.insert(json.end(), {"--json", "--save", path});
  const ProcessResult r = Cli(json);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json j = Json::parse(r.out);
  EXPECT_EQ(j["drive"], "antiphase");
  ASSERT_TRUE(j["class_b_half"].is_object());
  EXPECT_LT(j["class_b_half"]["f_high_hz"].get<double>(), j["f_high_hz"].get<double>());
  EXPECT_EQ(j["class_b_half"]["band_met"], false);
  EXPECT_EQ(j["band_met"], false);
  const Json again = Json::parse(Cli({"sheet", "--design", path, "--json"}).out);
  EXPECT_EQ(again["circuit_inputs"]["class"], "AB");
  std::remove(path.c_str());
}

TEST(Sheet, TheCoreTableRefusesASteelFillThatIsNone) {
  // The range excludes 0 and includes 1. The message quotes the text as typed, with its comma, so
  // "1,5" is not turned into 1.5.
  for (const char* fill : {"-1", "0", "1e300", "1,5"}) {
    const ProcessResult r = Cli({"cores", "--steel-fill", fill});
    EXPECT_EQ(r.exitCode, 2) << fill;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("must be above 0 and at most 1, not '" + std::string(fill) + "'"),
              std::string::npos)
        << r.err;
  }
  // A valid fill shows that the refusals above come from the values and not from the option.
  EXPECT_EQ(Cli({"cores", "--steel-fill", "0,9"}).exitCode, 0);
}

// A published push-pull design entered as it was wound: 44 mm tongue, 62 mm stack, 2320 : 51
// turns, 0.355 mm primary wire, four 1.06 mm secondary windings in parallel.
TEST(Sheet, APublishedDesignAsBuilt) {
  std::vector<std::string> built = {
      "--tongue",          "44", "--stack",        "62",        "--primary-turns",    "2320",
      "--secondary-turns", "51", "--primary-wire", "0,355",     "--secondary-wire",   "1,06",
      "--edit12",          "4",  "--plan",         "P S P S P", "--plate-resistance", "2000",
      "--class",           "B"};
  const Json j = Sheet(built);
  EXPECT_EQ(j["primary_turns"], 2320);
  EXPECT_EQ(j["secondary_turns"], 51);
  const Json& sections = j["build"]["sections"];
  ASSERT_EQ(sections.size(), 5u);
  EXPECT_EQ(sections[0]["turns"], 580);
  EXPECT_EQ(sections[2]["turns"], 1160);
  EXPECT_EQ(sections[1]["turns"].get<int>() + sections[3]["turns"].get<int>(), 51);
  EXPECT_NEAR(j["r1_ohm"].get<double>(), 117, 15);  // the builder measured 117 Ohm
  for (const char* key :
       {"leakage_h", "c1_f", "c2_f", "capacitance_f", "f_low_hz", "f_high_hz", "copper_loss_w"})
    EXPECT_TRUE(j[key].is_number()) << key;
  EXPECT_TRUE(j["leakage_half_h"]["a"].is_number());
  EXPECT_TRUE(j["single_ended"].is_null());
  EXPECT_EQ(j["circuit_inputs"]["plan"], "P S P S P");
  for (const char* key : {"l1_needed_h", "l1_enough", "taps", "windings"})
    EXPECT_FALSE(j[key].is_null()) << key;
  EXPECT_EQ(j["circuit_inputs"]["class"], "B");
  // Class B: one half at a time, the one whose high end falls first.
  EXPECT_TRUE(j["drive"] == "half_a" || j["drive"] == "half_b") << j["drive"];
  // The sheet is of the design as built: it leads, and the form's results follow as the
  // starting estimate, their core verdict saying so.
  EXPECT_EQ(j["as_built"], true);
  std::vector<std::string> text = {"sheet"};
  text.insert(text.end(), kExample.begin(), kExample.end());
  text.insert(text.end(), built.begin(), built.end());
  const std::string sheet = Cli(text).out;
  EXPECT_EQ(sheet.rfind("kevris design sheet\n\nCoil and equivalent circuit\n"
                        "  Core: custom, tongue 44 mm",
                        0),
            0u)
      << sheet;
  EXPECT_NE(sheet.find("\nThe form's starting estimate\n"), std::string::npos);
  EXPECT_NE(sheet.find("\n  Core: by the form's starting estimate, required power "),
            std::string::npos);
  EXPECT_EQ(sheet.find("Coil and equivalent circuit", 40), std::string::npos)
      << "the circuit drawn twice";
  EXPECT_EQ(Sheet({"--core", "EI-96"})["as_built"], false);
  // More interleaving, less leakage; the capacitance follows which voltages face each other.
  built[built.size() - 5] = "P S";
  EXPECT_GT(Sheet(built)["leakage_h"].get<double>(), 5 * j["leakage_h"].get<double>());
}

// A published KT88 design (P S P S P S P S P, the four secondaries in parallel): its half A
// alone, referred to the whole primary, as an independent solution of its sections' currents in
// the same field gives it: 9.7 mH at 1 kHz and 3.99 mH at 20 kHz, where each parallel section's
// share follows its impedance rather than I2/4.
TEST(Sheet, AKT88DesignsHalfAloneFollowsItsSectionsCurrents) {
  std::vector<std::string> args = {"sheet", "--json"};
  args.insert(args.end(), kevris::testing::kPublishedKt88.begin(),
              kevris::testing::kPublishedKt88.end());
  const ProcessResult r = Cli(args);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const Json j = Json::parse(r.out);
  EXPECT_NEAR(j["leakage_half_h"]["a"].get<double>(), 3.99e-3, 0.05 * 3.99e-3);
  EXPECT_NEAR(j["leakage_1khz"]["leakage_half_h"]["a"].get<double>(), 9.7e-3, 0.05 * 9.7e-3);
}

TEST(Sheet, SingleEndedThroughTheCommandLine) {
  // Direct current and gap are given together with --single-ended; without it --dc-current is
  // refused.
  const Json j = Sheet({"--core", "EI-96", "--single-ended", "--dc-current", "0,1", "--gap", "0,2",
                        "--plate-resistance", "2000"});
  const Json& se = j["single_ended"];
  ASSERT_TRUE(se.is_object());
  for (const char* key : {"b_dc_t", "b_ac_t", "b_peak_t", "b_max_t", "gap_mm", "gap_min_mm"})
    EXPECT_TRUE(se[key].is_number()) << key;
  // The expected verdict is worked out from the reported peak, so the check holds on whichever
  // side of 1.5 T it falls.
  EXPECT_EQ(se["saturates"], se["b_peak_t"].get<double>() > 1.5);
  EXPECT_TRUE(j["leakage_half_h"].is_null());
}

// Bad as-built input: one clear message, status 2, never a sheet from a guess.
TEST(Sheet, BadAsBuiltInputIsRefused) {
  struct Case {
    std::vector<std::string> options;
    std::string says;
  };
  const std::vector<Case> cases = {
      {{"--plan", "P X"},
       "kevris-cli: option --plan: the plan 'P X' has 'X' where a section P or S belongs\n"},
      {{"--plan", "S S"},
       "kevris-cli: option --plan: the plan 'S S' needs at least one P and one S section\n"},
      {{"--plan", "P S P S P S P S P S P S P S P S"}, "needs 2 to 15 sections"},
      {{"--plan", "P:0 S"}, "gives a share that is not a whole number from 1 to 99"},
      {{"--gap", "-1"}, "option --gap: “-1” is out of range: from 0 to 100"},
      {{"--dc-current", "0,1"},
       "kevris-cli: option --dc-current: “0,1” goes with --single-ended\n"},
      {{"--single-ended", "--class", "B"},
       "kevris-cli: option --class: “B” is for push-pull, not --single-ended\n"},
      {{"--window-width", "20"},
       "kevris-cli: option --window-width: “20” goes with --tongue (a catalogue core has its own "
       "window and path)\n"},
      {{"--primary-turns", "12,5"}, "option --primary-turns: “12,5” is not a whole number"},
      {{"--secondary-sections", "both"},
       "option --secondary-sections: “both” must be series or parallel"},
      {{"--plan", "P S", "--arrangement", "P-S-P"}, "give --plan or --arrangement, not both"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"sheet"};
    args.insert(args.end(), kExample.begin(), kExample.end());
    args.insert(args.end(), {"--core", "EI-96"});
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ProcessResult r = Cli(args);
    EXPECT_EQ(r.exitCode, 2) << c.options[0];
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // A section left with no turns.
  std::vector<std::string> args = {"sheet"};
  args.insert(args.end(), kExample.begin(), kExample.end());
  args.insert(args.end(),
              {"--core", "EI-96", "--plan", "S P S P S", "--secondary-turns", "2", "--json"});
  const ProcessResult few = Cli(args);
  EXPECT_EQ(few.exitCode, 2);
  EXPECT_EQ(few.out, "");
  EXPECT_EQ(few.err, "kevris-cli: section 5 (S) is left with no turns\n");
}

TEST(Sheet, AsBuiltInputsKeptInTheDesignFile) {
  const kevris::testing::TemporaryFolder folder;
  const std::string path = folder.Path("built.kevris");
  std::vector<std::string> args = {"sheet"};
  args.insert(args.end(), kExample.begin(), kExample.end());
  // One option for each as-built input to be kept, in a combination the program accepts: custom
  // core, plan with shares, single-ended with its current and gap.
  const std::vector<std::string> built = {"--tongue",
                                          "40",
                                          "--stack",
                                          "50",
                                          "--window-width",
                                          "22",
                                          "--window-height",
                                          "66",
                                          "--path-length",
                                          "250",
                                          "--plan",
                                          "P:1 S P:2 S P:1",
                                          "--secondary-sections",
                                          "parallel",
                                          "--primary-turns",
                                          "2000",
                                          "--secondary-wire",
                                          "0,9",
                                          "--secondary-strands",
                                          "2",
                                          "--single-ended",
                                          "--dc-current",
                                          "0,08",
                                          "--gap",
                                          "0,3",
                                          "--b-max",
                                          "1,4",
                                          "--core-loss-resistance",
                                          "80000",
                                          "--save",
                                          path};
  args.insert(args.end(), built.begin(), built.end());
  const ProcessResult saved = Cli(args);
  ASSERT_EQ(saved.exitCode, 0) << saved.err;
  // The saved file is itself JSON and carries a format version.
  const Json file = Json::parse(std::ifstream(path));
  EXPECT_EQ(file["version"], 2);
  const ProcessResult again = Cli({"sheet", "--design", path});
  // The second run gets nothing but the file, so an input that was not saved, and that the printed
  // sheet depends on, would make the two outputs differ.
  EXPECT_EQ(again.out, saved.out);
}

TEST(Sheet, Tables) {
  const ProcessResult wires = Cli({"wires"});
  EXPECT_EQ(wires.exitCode, 0);
  // Table rows use tabs and a decimal point, unlike the form's fields with their comma.
  EXPECT_NE(wires.out.find("0.315\t0.349\t0.367\tR20"), std::string::npos);
  const Json cores = Json::parse(Cli({"cores", "--json"}).out);
  // A 40 mm stack on a 40 mm tongue is 16 cm2 of core, and the window has 12 cm2: 16 * 12 = 192.
  bool ei120 = false;
  for (const Json& core : cores)
    ei120 =
        ei120 || (core["name"] == "EI-120" && core["stack_mm"] == 40.0 && core["offered"] == 192.0);
  EXPECT_TRUE(ei120);
}

}  // namespace
