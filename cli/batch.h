// kevris-cli --batch: tab-separated cases on standard input, one row of results per case.
#pragma once

#include "fields.h"

namespace kevris::cli {

// Runs every case; `base` holds the texts of the fields no column names. Returns the exit
// status; malformed input ends the program with kExitUsage and its line number.
int RunBatch(Buttons buttons, const FieldTexts& base);

}  // namespace kevris::cli
