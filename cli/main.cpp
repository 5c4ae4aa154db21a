// kevris-cli: the window's calculations from the command line, one case or a batch, and the
// design sheet built on them.
//
//   kevris-cli core --power 100 --frequency 50 --steel-fill 0,95 --copper-fill 0,25
//                   --flux-density 1
//   Edit6	Требуемая мощность:165,067916255101
//   Edit9	120
//   Edit17	2,54823595718813

#include <new>

#include "commands.h"
#include "io.h"
#include "options.h"

namespace {

int Run(int argc, char** argv) {
  using namespace kevris::cli;
  const Options options = ParseOptions(argc, argv);
  return RowOf(options.command).run(options);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kevris::cli;
  HoldClosedStandardDescriptors();
  EndOnResourceLimits();
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    OutOfMemory();
  }
}
