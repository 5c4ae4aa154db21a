// The design a command works on: the window's start texts, or a --design file, with the fields
// and choices given on the command line laid over it.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "kevris/design/design_file.h"
#include "kevris/design/sheet.h"
#include "options.h"

namespace kevris::cli {

struct LoadedDesign {
  design::Design design;  // field texts with a decimal comma
  // A file's text that is no number where it was written keeps being none with a comma by the
  // two separators swapped ("0,95" under a point reads "0.95"): the text as the file has it,
  // for the messages that quote it.
  std::vector<std::pair<std::string, std::string>> asInFile;  // (with a comma, in the file)
  // A calculation's message that quotes such a text, quoting it as the file has it.
  std::string AsInFile(std::string message) const;
};

// A design file that cannot be used, or a bad choice, ends the program with status 2.
LoadedDesign LoadDesign(const Options& options);

// Writes the design; a failure ends the program with status 3.
void SaveDesign(const std::string& path, design::Design design);

// The sheet for the design, or false after printing the calculation's failure as the window
// shows it (status 1). Input to mend ends the program with its message and status 2. Either
// way the design is saved first where --save asks.
bool MakeSheetOrReport(const Options& options, LoadedDesign& input, design::DesignSheet& sheet);

// With --save, writes the design with the fields the sheet's calculations wrote.
void SaveAfterRun(const Options& options, LoadedDesign& input, const design::DesignSheet& sheet);

}  // namespace kevris::cli
