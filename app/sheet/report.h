// The design sheet as a document: HTML for the sheet window and the printed report, and the
// response plot.
#pragma once

#include <QString>

#include "kevris/design/sheet.h"

class QChart;

namespace kevris::app {

// `forReport` adds the inputs and the title block of the printed report.
QString SheetHtml(const design::DesignSheet& sheet, bool forReport);

// A number with `decimals` places and the window's decimal separator.
QString Fixed(double value, int decimals);

// The frequency response with its -3 dB points marked; empty without a response.
QChart* ResponseChart(const design::Circuit& circuit);

}  // namespace kevris::app
