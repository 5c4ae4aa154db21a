// The core as a material in the sheet and the report: its material and source, the flux at the
// lowest frequency against the limit, L1 at three levels, the single-ended gap, loss, heat and
// distortion, and the assumptions behind them.
#pragma once

#include <QString>
#include <vector>

#include "kevris/design/circuit.h"
#include "kevris/design/sheet_rows.h"
#include "report.h"

namespace kevris::app {

// Table rows (<tr>…</tr>) for the sheet's circuit table; the printed report names the material
// without its sources (the sheet and kevris-cli materials give them).
// The core's assumptions, for the sheet's line of assumptions.
// Both drawn from the design library's rows (sheet_rows.h).
QString MagneticsAssumptions(const design::Circuit& circuit, const design::Language& language);
// The design library's rows as table rows, but for kevris-cli's detail rows.
QString DrawnRows(const std::vector<design::SheetRow>& rows, bool withNotes,
                  design::ResultLanguage words);
// `dcCurrent_a`: a single-ended stage's standing current.
QString MagneticsRows(const design::Circuit& circuit, double dcCurrent_a, bool withSource,
                      const design::Language& language);

}  // namespace kevris::app
