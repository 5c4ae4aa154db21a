// The design sheet through kevris-cli, as scripts use it: the worked example's parts and
// circuit, failures, design files on the command line, and the tables.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "process.h"

namespace {

using kevris::testing::ProcessResult;
using Json = nlohmann::json;

ProcessResult Cli(std::vector<std::string> args) {
  const char* program = std::getenv("KEVRIS_CLI");
  if (program == nullptr) throw std::runtime_error("KEVRIS_CLI is not set");
  return kevris::testing::RunProcess(program, args);
}

const std::vector<std::string> kExample = {
    "--power", "100", "--frequency", "50", "--steel-fill", "0,95", "--copper-fill", "0,25",
    "--flux-density", "1", "--valve-load", "5000", "--load", "8"};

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
  EXPECT_EQ(j["fields"]["Edit6"], "Требуемая мощность:165,067916255101");
  EXPECT_EQ(j["fields"]["Edit16"], "Диаметр вторички: 0,859172773422827 мм");
  EXPECT_EQ(j["primary_wire"]["iec"]["nominal_mm"], 0.315);
  EXPECT_EQ(j["primary_wire"]["alternative"]["nominal_mm"], 0.300);
  EXPECT_EQ(j["primary_wire"]["awg"]["gauge"], 28);
  EXPECT_EQ(j["secondary_wire"]["iec"]["nominal_mm"], 0.900);
  EXPECT_EQ(j["secondary_wire"]["alternative"]["nominal_mm"], 0.800);
  EXPECT_NEAR(j["core_power"]["required"].get<double>(), 165.067916255101, 1e-12);
  EXPECT_EQ(j["core_power"]["offered"], 120.0);
  EXPECT_EQ(j["core_power"]["sufficient"], false);
  // Bare copper of all turns over the window: N1 A(0,315) + N2 2 A(0,9) over 1000 mm2.
  const double copper = 2942.19470723657 * 0.0779311 + 124.053821260798 * 2 * 0.636173;
  EXPECT_NEAR(j["copper_fill"]["fraction"].get<double>(), copper / 1000, 1e-6);
  bool ei105 = false;
  for (const Json& core : j["candidate_cores"]) {
    EXPECT_NE(core["name"], "EI-96");
    if (core["name"] == "EI-105" && core["stack_mm"] == 53.0) {
      ei105 = true;
      EXPECT_NEAR(core["offered"].get<double>(), 170.43, 0.01);
      EXPECT_EQ(core["sc_cm2"], 18.55);
    }
  }
  EXPECT_TRUE(ei105);
  EXPECT_TRUE(j["build"].is_null());
  EXPECT_NE(j["circuit_missing"].get<std::string>().find("no core"), std::string::npos);
}

TEST(Sheet, CircuitOfTheWorkedExampleOnAnEI96With37and5mmStack) {
  const std::vector<std::string> core = {"--tongue", "32", "--stack", "37.5", "--plate-resistance",
                                         "2000", "--mu-r", "2000"};
  const Json ps = Sheet(core);
  EXPECT_EQ(ps["fields"]["Edit7"], "12");  // the core's Sc, the same as the example's
  EXPECT_EQ(ps["fields"]["Edit8"], "7,68");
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
  EXPECT_NEAR(psp["leakage_h"].get<double>() / ps["leakage_h"].get<double>(), 0.25, 0.03);
  EXPECT_NEAR(psp["f_high_hz"].get<double>(), 15000, 1000);

  std::vector<std::string> args = {"response"};
  args.insert(args.end(), kExample.begin(), kExample.end());
  args.insert(args.end(), core.begin(), core.end());
  const ProcessResult response = Cli(args);
  EXPECT_EQ(response.exitCode, 0);
  EXPECT_EQ(std::count(response.out.begin(), response.out.end(), '\n'), 301);
  EXPECT_EQ(response.out.substr(0, 2), "1\t");
}

TEST(Sheet, AFailureGivesItsMessageAndNoSheet) {
  const ProcessResult r = Cli({"sheet", "--power", "abc"});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "'abc' is not a valid floating point value.\n");
  const ProcessResult core = Cli({"sheet", "--core", "EI-999"});
  EXPECT_EQ(core.exitCode, 2);
  EXPECT_NE(core.err.find("no core 'EI-999'"), std::string::npos);
}

TEST(Sheet, DesignFilesOnTheCommandLine) {
  const std::string path = "/tmp/kevris-sheet-" + std::to_string(::getpid()) + ".kevris";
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
}

TEST(Sheet, Tables) {
  const ProcessResult wires = Cli({"wires"});
  EXPECT_EQ(wires.exitCode, 0);
  EXPECT_NE(wires.out.find("0.315\t0.349\t0.367\tR20"), std::string::npos);
  const Json cores = Json::parse(Cli({"cores", "--json"}).out);
  bool ei120 = false;
  for (const Json& core : cores)
    ei120 = ei120 || (core["name"] == "EI-120" && core["stack_mm"] == 40.0 &&
                      core["offered"] == 192.0);
  EXPECT_TRUE(ei120);
}

}  // namespace
