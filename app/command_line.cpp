/*
 * Turns the arguments into a CommandLine, stopping at the first usage error or help request, and
 * writes a report by loading the design into a window and exporting from there. Parsing problems
 * go back as text for the caller to print; WriteReport prints its own failures and returns the
 * exit status.
 */
#include "command_line.h"

#include <QFile>
#include <cstdio>
#include <exception>

#include "kevris/design/choice_rules.h"
#include "kevris/design/design_file.h"
#include "main_window.h"

namespace kevris::app {

CommandLine ReadCommandLine(const QStringList& arguments) {
  CommandLine line;
  for (qsizetype i = 1; i < arguments.size(); ++i) {
    const QString& argument = arguments[i];
    if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
      line.help = true;
      return line;
    }
    if (argument == QLatin1String("--pdf")) {
      if (i + 1 >= arguments.size()) {
        line.problem = QStringLiteral("--pdf needs the PDF file to write");
        return line;
      }
      // Taking the next argument here keeps the loop from reading it as a design or option; a
      // repeated --pdf replaces the earlier path.
      line.pdf = arguments[++i];
    } else if (argument.startsWith(QLatin1String("--"))) {
      line.problem = QStringLiteral("unknown option '%1'").arg(argument);
      return line;
    } else if (line.design.isEmpty()) {
      line.design = argument;
    } else {
      line.problem = QStringLiteral("one design at a time");
      return line;
    }
  }
  // Checked after the loop because the design may come before or after --pdf.
  if (line.pdf && line.design.isEmpty()) line.problem = QStringLiteral("--pdf needs a design file");
  return line;
}

int WriteReport(TMainWindow& window, const CommandLine& line) {
  const auto fail = [](const std::string& why) {
    std::fprintf(stderr, "kevris: %s\n", design::Printable(why, 2000).c_str());
    return 1;
  };
  try {
    // False keeps a scripted report out of the user's recent files.
    window.ShowDesign(design::ReadDesignFile(QFile::encodeName(line.design).toStdString()),
                      line.design, false);
    window.Module()->ExportPdf(*line.pdf);
  } catch (const std::exception& failure) {
    return fail(failure.what());
  }
  return 0;
}

}  // namespace kevris::app
