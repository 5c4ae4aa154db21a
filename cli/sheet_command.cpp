// sheet and response: the design sheet as readable text or JSON, and its frequency response.
#include <cmath>
#include <cstdio>
#include <string>

#include "commands.h"
#include "design_input.h"
#include "io.h"
#include "kevris/design/sheet.h"
#include "kevris/failures.h"
#include "sheet_text.h"
#include "text_format.h"

namespace kevris::cli {
namespace {

// The sheet for the design, or the calculation's failure as the window shows it (status 1).
bool MakeSheetOrReport(const DesignInput& input, design::DesignSheet& sheet) {
  try {
    sheet = design::MakeSheet(input.design.fields, input.design.choices);
    // Input to mend gives its message and status 2, never a sheet without its circuit.
    if (sheet.badInput) Refuse(sheet.circuitMissing);
    return true;
  } catch (const Exception& failure) {
    std::fprintf(stderr, "%s\n", FailureDisplayText(failure.Message()).c_str());
    return false;
  }
}

void SaveAfterRun(const Options& options, DesignInput& input, const design::DesignSheet& sheet) {
  if (!options.savePath) return;
  input.design.fields = sheet.fields;
  SaveDesign(*options.savePath, input.design);
}

}  // namespace

int RunSheet(const Options& options) {
  DesignInput input = LoadDesignInput(options);
  design::DesignSheet sheet;
  if (!MakeSheetOrReport(input, sheet)) return kExitCalculationFailed;
  Output& out = StandardOutput();
  out.Write(options.json ? design::SheetJson(sheet) : SheetText(sheet));
  out.Flush();
  SaveAfterRun(options, input, sheet);
  return kExitSuccess;
}

int RunResponse(const Options& options) {
  DesignInput input = LoadDesignInput(options);
  design::DesignSheet sheet;
  if (!MakeSheetOrReport(input, sheet)) return kExitCalculationFailed;
  if (!sheet.circuit) Refuse("response needs the circuit, not estimated: " + sheet.circuitMissing);
  if (sheet.circuit->response.empty()) Refuse("response needs --plate-resistance");
  Output& out = StandardOutput();
  for (const design::ResponsePoint& point : sheet.circuit->response)
    out.Write(Format("%.6g\t%.6f\n", point.frequency_hz, point.gain_db));
  out.Flush();
  SaveAfterRun(options, input, sheet);
  return kExitSuccess;
}

}  // namespace kevris::cli
