// kevris-cli's command line: the command, the field texts, and the design options.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fields.h"

namespace kevris::cli {

enum class Command {
  Core,
  Windings,
  Both,
  Sheet,
  Response,
  Spice,
  Design,
  Wires,
  Cores,
  Materials
};

struct Options {
  Command command = Command::Core;
  bool batch = false;
  bool json = false;
  bool bench = false;                     // spice: a test bench beside the model
  bool benchTransient = false;            // spice: a transient bench at the lowest frequency
  bool curveCore = false;                 // spice: the core from the material's curve
  std::optional<std::string> designPath;  // --design FILE: fields and choices from a file
  std::optional<std::string> savePath;    // --save FILE: the design after the run
  // Field texts given on the command line; they override a design file's.
  std::vector<std::pair<Field, std::string>> fieldTexts;
  // Circuit and core options (--core, --mu-r, ...) by name, as given.
  std::vector<std::pair<std::string, std::string>> settings;
  // design: the limits a design must keep (--max-temperature-rise, --max-current-density).
  std::vector<std::pair<std::string, std::string>> limits;
};

// Reads the command line; --help prints the help and exits, a usage error exits with status 2.
Options ParseOptions(int argc, char** argv);

[[noreturn]] void UsageError(const std::string& problem);
// Input the command cannot use, though the command line itself is right: the message alone,
// status 2.
[[noreturn]] void Refuse(const std::string& problem);

}  // namespace kevris::cli
