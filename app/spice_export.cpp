/*
 * Turns field texts and design choices into a sheet, the sheet into model text and the text into a
 * file, so a failed calculation leaves before any write.
 */
#include "spice_export.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <stdexcept>

#include "kevris/design/design_file.h"
#include "kevris/design/sheet.h"
#include "kevris/design/spice.h"

namespace kevris::app {

QString SpiceFilePath(const QString& chosen) {
  // Only the part after the file name's last dot counts: "amp.v2" stays as it is, "out.d/amp"
  // becomes "out.d/amp.cir".
  return QFileInfo(chosen).suffix().isEmpty() ? chosen + QStringLiteral(".cir") : chosen;
}

void ExportSpice(const design::FieldTexts& fields, const design::DesignChoices& choices,
                 const QString& path, bool curveCore) {
  const design::DesignSheet sheet = design::MakeSheet(fields, choices);
  if (sheet.badInput) throw design::BadInput(sheet.circuitMissing.value_or(""));
  // Not const: a note may go in after the first line, or at the very start without a newline, as
  // npos + 1 wraps to 0.
  std::string model =
      design::SpiceModel(sheet, {.bench = false,
                                 .curveCore = curveCore,
                                 .date = QDate::currentDate().toString(Qt::ISODate).toStdString()});
  // The model follows the fields as they are now; a form left behind them is said so.
  if (!design::ResultsFollowFields(fields))
    model.insert(model.find('\n') + 1,
                 "* The form's results were out of date: this model follows its fields as they"
                 " are now.\n");
  design::WriteExportFile(QFile::encodeName(path).toStdString(), model);
}

}  // namespace kevris::app
