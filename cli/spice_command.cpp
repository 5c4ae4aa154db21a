// spice: the sheet's equivalent circuit as a SPICE3 subcircuit, with a test bench on request.
#include <cstdlib>
#include <ctime>
#include <stdexcept>
#include <string>

#include "commands.h"
#include "io.h"
#include "kevris/design/spice.h"
#include "loaded_design.h"

namespace kevris::cli {
namespace {

// Today's date in UTC, or SOURCE_DATE_EPOCH's, so that a build can write a reproducible model.
std::string Today() {
  std::time_t now = std::time(nullptr);
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    char* end = nullptr;
    const long long seconds = std::strtoll(epoch, &end, 10);
    if (end != epoch && *end == '\0' && seconds >= 0) now = static_cast<std::time_t>(seconds);
  }
  std::tm utc{};
  gmtime_r(&now, &utc);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%d", &utc);
  return date;
}

}  // namespace

int RunSpice(const Options& options) {
  LoadedDesign input = LoadDesign(options);
  design::DesignSheet sheet;
  if (!MakeSheetOrReport(options, input, sheet)) return kExitCalculationFailed;
  std::string model;
  try {
    model = design::SpiceModel(sheet, {.bench = options.bench,
                                       .benchTransient = options.benchTransient,
                                       .curveCore = options.curveCore,
                                       .date = Today()});
  } catch (const design::BadInput& refused) {
    Refuse(refused.what());
  }
  Output& out = StandardOutput();
  out.Write(model);
  out.Flush();
  SaveAfterRun(options, input, sheet);
  return kExitSuccess;
}

}  // namespace kevris::cli
