/*
 * Keeps its own copy of a circuit, the choices behind it and the number format, and paints from
 * that copy. SetCircuit stores the three and asks for a repaint; paintEvent then draws the section
 * inside an 8-pixel border, or a centred notice when no circuit is set.
 */
#include "coil_view.h"

#include <QPainter>

#include "coil_drawing.h"

namespace kevris::app {

CoilView::CoilView() {
  setObjectName(QStringLiteral("coilView"));
  setMinimumHeight(120);
}

void CoilView::SetCircuit(const std::optional<design::Circuit>& circuit,
                          const design::DesignChoices& inputs, NumberFormat format) {
  circuit_ = circuit;
  inputs_ = inputs;
  format_ = format;
  update();
}

void CoilView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  if (!circuit_) {
    painter.drawText(rect(), Qt::AlignCenter, tr("Катушка появится, когда выбран сердечник"));
    return;
  }
  DrawCoilCrossSection(painter, QRectF(rect()).adjusted(8, 8, -8, -8), *circuit_, inputs_, format_,
                       palette().text().color());
}

}  // namespace kevris::app
