// The commands of kevris-cli, one row each: its name, its lines in --help, what goes with it
// and the function that runs it (one file each; every one returns the exit status). The help,
// the checks of what goes with what and the dispatch all read these rows.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "options.h"

namespace kevris::cli {

int RunButtons(const Options& options);    // core, windings, both (buttons_command.cpp)
int RunSheet(const Options& options);      // sheet_command.cpp
int RunResponse(const Options& options);   // sheet_command.cpp
int RunSpice(const Options& options);      // spice_command.cpp
int RunDesign(const Options& options);     // design_command.cpp
int RunWires(const Options& options);      // tables_command.cpp
int RunCores(const Options& options);      // tables_command.cpp
int RunMaterials(const Options& options);  // materials_command.cpp

struct CommandRow {
  std::string_view name;
  Command command;
  const char* help;  // its lines in --help after the name, continued lines indented
  int (*run)(const Options&);
  // What goes with it: --batch, --json, --bench, --save, the core and circuit options, the
  // search's limits.
  bool batch = false, json = false, bench = false, save = false, settings = false, limits = false;
};

// In the order --help lists them.
std::span<const CommandRow> CommandRows();
const CommandRow* CommandNamed(std::string_view name);
const CommandRow& RowOf(Command command);
// "a, b or c": the commands a flag of the rows goes with, in the rows' order.
std::string CommandsWith(bool CommandRow::*accepts);

}  // namespace kevris::cli
