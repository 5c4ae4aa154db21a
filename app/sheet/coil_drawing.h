// The coil in cross-section, to scale: one side of the window, the tongue at the left, the
// cheeks above and below, each section's layers from the bobbin outward and the insulation
// between them; a key beside it names the sections. The sheet window and the report draw it.
#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

#include "kevris/design/circuit.h"
#include "kevris/number_text.h"

namespace kevris::app {

void DrawCoilCrossSection(QPainter& painter, const QRectF& area, const design::Circuit& circuit,
                          const design::DesignChoices& inputs, NumberFormat format,
                          const QColor& ink);

}  // namespace kevris::app
