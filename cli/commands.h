// The commands of kevris-cli, one file each; every one returns the exit status.
#pragma once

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

}  // namespace kevris::cli
