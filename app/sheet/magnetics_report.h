// The design library's rows as the sheet window and the printed report draw them.
#pragma once

#include <QString>
#include <vector>

#include "kevris/design/circuit.h"
#include "kevris/design/sheet_rows.h"
#include "report.h"

namespace kevris::app {

// The design library's rows (sheet_rows.h) as table rows (<tr>…</tr>), but for kevris-cli's
// detail rows; the printed report leaves out the rows only the screen shows, and the sources.
QString DrawnRows(const std::vector<design::SheetRow>& rows, bool forReport,
                  design::ResultLanguage words);

}  // namespace kevris::app
