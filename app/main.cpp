// kevris: output transformer calculator for valve amplifiers.
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "command_line.h"
#include "kevris/design/choice_rules.h"
#include "main_window.h"
#include "toolkit.h"

namespace {

// Qt aborts with a page of advice when there is no display; say it in one line instead.
bool DisplayMissing() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0') return false;
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0');
}

constexpr char kUsage[] =
    "usage: kevris [DESIGN.kevris]\n"
    "       kevris --pdf OUT.pdf DESIGN.kevris\n";

}  // namespace

int main(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const kevris::app::CommandLine line = kevris::app::ReadCommandLine(arguments);
  if (line.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (!line.problem.isEmpty()) {
    std::fprintf(stderr, "kevris: %s\n%s",
                 kevris::design::Printable(line.problem.toStdString(), 2000).c_str(), kUsage);
    return 2;
  }
  // The report alone needs no display.
  if (line.pdf && DisplayMissing()) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (DisplayMissing()) {
    std::fputs(
        "kevris: no display to open the window on (DISPLAY is not set); the "
        "calculations also run without one: kevris-cli --help\n",
        stderr);
    return 1;
  }
  // No floating-point mode to set: every arithmetic step is emulated and checked in software.
  // No number format either: the window's language gives it (a decimal comma in Russian, where
  // the hints are written with one, whatever the locale), and the right button reads back what
  // the left one wrote because both take the form's format, never the locale's.
  // A save past the file size limit fails with a message (EFBIG), not a killed window.
  std::signal(SIGXFSZ, SIG_IGN);
  kevris::toolkit::Application application(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("kevris"));
  QCoreApplication::setApplicationName(QStringLiteral("kevris"));

  application.Initialize();
  if (line.pdf) {
    TMainWindow report;
    return kevris::app::WriteReport(report, line);
  }
  TMainWindow* window = nullptr;
  application.CreateForm(window);
  // A design named on the command line (a double-click on it) opens once the window shows.
  if (!line.design.isEmpty())
    QTimer::singleShot(0, window, [window, design = line.design] { window->OpenDesign(design); });
  return application.Run();
}
