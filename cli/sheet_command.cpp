// sheet and response: the design sheet as readable text or JSON, and its frequency response.
#include <cmath>
#include <cstdio>
#include <string>

#include "commands.h"
#include "io.h"
#include "kevris/design/sheet.h"
#include "loaded_design.h"
#include "sheet_text.h"
#include "text_format.h"

namespace kevris::cli {

// The sheet is written and flushed before SaveAfterRun, so the result is already out when the
// design is saved; a failed calculation returns earlier and saves nothing.
int RunSheet(const Options& options) {
  LoadedDesign input = LoadDesign(options);
  design::DesignSheet sheet;
  if (!MakeSheetOrReport(options, input, sheet)) return kExitCalculationFailed;
  Output& out = StandardOutput();
  out.Write(options.json ? design::SheetJson(sheet) : SheetText(sheet));
  out.Flush();
  SaveAfterRun(options, input, sheet);
  return kExitSuccess;
}

// Prints one tab-separated line per point, frequency in Hz and gain in dB relative to mid-band,
// leaving out the phase. Both refusals come before the first write, so a refused run prints no
// partial table.
int RunResponse(const Options& options) {
  LoadedDesign input = LoadDesign(options);
  design::DesignSheet sheet;
  if (!MakeSheetOrReport(options, input, sheet)) return kExitCalculationFailed;
  // Refuse never returns, so the code below may dereference sheet.circuit.
  if (!sheet.circuit)
    Refuse("response needs the circuit, not estimated: " +
           design::EnglishText(sheet.circuitMissing.value_or("")));
  if (sheet.circuit->response.empty()) Refuse("response needs --plate-resistance");
  Output& out = StandardOutput();
  for (const design::ResponsePoint& point : sheet.circuit->response)
    out.Write(PrintfText("%.6g\t%.6f\n", point.frequency_hz, point.gain_db));
  out.Flush();
  SaveAfterRun(options, input, sheet);
  return kExitSuccess;
}

}  // namespace kevris::cli
