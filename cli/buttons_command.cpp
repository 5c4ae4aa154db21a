// core, windings and both: the window's two buttons, one case or a batch.
#include <cstdio>

#include "batch.h"
#include "commands.h"
#include "io.h"
#include "loaded_design.h"

namespace kevris::cli {

int RunButtons(const Options& options) {
  // Commands other than core and windings fall through to Both, so a further command routed here
  // would press both buttons.
  const Buttons buttons = options.command == Command::Core       ? Buttons::Core
                          : options.command == Command::Windings ? Buttons::Windings
                                                                 : Buttons::Both;
  LoadedDesign input = LoadDesign(options);
  if (options.batch) return RunBatch(buttons, input.design.fields);

  Outcome outcome;
  Press(buttons, input.design.fields, outcome);
  Output& out = StandardOutput();
  // The loop runs before the failure is looked at, so texts written ahead of a failure are still
  // printed.
  for (const auto& [field, text] : outcome.written)
    out.Write(design::FieldName(field) + '\t' + text + '\n');
  // Flushed before the message goes to stderr, so the results come first where both streams share
  // a terminal.
  out.Flush();
  if (options.savePath) SaveDesign(*options.savePath, input.design);
  if (outcome.failure) {
    std::fprintf(stderr, "%s\n", input.AsInFile(*outcome.failure).c_str());
    return kExitCalculationFailed;
  }
  return kExitSuccess;
}

}  // namespace kevris::cli
