// The window program's command line: `kevris [DESIGN.kevris]` opens a design (a double-click
// on a design file), `kevris --pdf OUT.pdf DESIGN.kevris` writes its report without showing a
// window, for scripts and tests.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class TMainWindow;

namespace kevris::app {

struct CommandLine {
  QString design;              // to open, or empty
  std::optional<QString> pdf;  // --pdf OUT.pdf: the report only
  QString problem;             // a usage error, or empty
  bool help = false;           // --help or -h: the usage, and nothing else
};

CommandLine ReadCommandLine(const QStringList& arguments);

// Writes the report of `line.design` to `*line.pdf` through `window` (never shown); 0 on
// success, else 1 for a design that cannot be read or a report that cannot be written, each
// with a line on standard error.
int WriteReport(TMainWindow& window, const CommandLine& line);

}  // namespace kevris::app
