#include <QCoreApplication>
#include <QLibrary>
#include <stdexcept>

#include "sheet_module.h"

namespace kevris::app {

SheetModule* LoadSheetModule(DesignHost* host) {
  // Beside the program in the build tree; in the package, in its library folder.
  // KEVRIS_SHEET_MODULE names another file (the test programs live in another folder).
  const QString folder = QCoreApplication::applicationDirPath();
  const QString candidates[] = {
      qEnvironmentVariable("KEVRIS_SHEET_MODULE"), folder + QStringLiteral("/libkevris_sheet.so"),
      folder + QStringLiteral("/" KEVRIS_MODULE_DIR "/libkevris_sheet.so")};
  QString problems;
  for (const QString& path : candidates) {
    if (path.isEmpty()) continue;
    QLibrary library(path);
    if (auto create =
            reinterpret_cast<CreateSheetModule>(library.resolve(kCreateSheetModuleSymbol)))
      return create(host);
    problems += QStringLiteral("\n") + library.errorString();
  }
  throw std::runtime_error(("Cannot load the design sheet module:" + problems).toStdString());
}

}  // namespace kevris::app
