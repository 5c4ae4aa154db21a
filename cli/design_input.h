// The design a command works on: the window's start texts, or a --design file, with the fields
// and choices given on the command line laid over it.
#pragma once

#include <string>

#include "kevris/design/design_file.h"
#include "options.h"

namespace kevris::cli {

struct DesignInput {
  design::Design design;  // field texts with a decimal comma
};

// A design file that cannot be used, or a bad choice, ends the program with status 2.
DesignInput LoadDesignInput(const Options& options);

// Writes the design; a failure ends the program with status 3.
void SaveDesign(const std::string& path, design::Design design);

}  // namespace kevris::cli
