#include "coil_view.h"

#include <QPainter>
#include <algorithm>

namespace kevris::app {

CoilView::CoilView() {
  setObjectName(QStringLiteral("coilView"));
  setMinimumHeight(120);
}

void CoilView::SetCircuit(const std::optional<design::Circuit>& circuit) {
  circuit_ = circuit;
  update();
}

void CoilView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().base());
  if (!circuit_) {
    painter.drawText(rect(), Qt::AlignCenter, tr("Катушка появится, когда выбран сердечник"));
    return;
  }
  const design::Circuit& c = *circuit_;
  // The build runs from the bottom (the bobbin) up; the window's room is the full height.
  const QRectF area = QRectF(rect()).adjusted(8, 8, -8, -8);
  const double room = std::max(c.availableBuild_mm, c.neededBuild_mm);
  const double scale = area.height() / room;
  const double bandLeft = area.left(), bandWidth = area.width() * 0.45;
  const QColor primary(0xd9, 0x8c, 0x3a), secondary(0x3a, 0x7c, 0xd9);
  for (const design::Section& s : c.sections) {
    const QRectF band(bandLeft, area.bottom() - s.outer_mm * scale, bandWidth,
                      std::max(1.0, (s.outer_mm - s.inner_mm) * scale));
    painter.fillRect(band, s.winding == 'P' ? primary : secondary);
    painter.setPen(palette().text().color());
    painter.drawRect(band);
    const QString label = tr("%1: %2 вит., %3 сл. по %4")
                              .arg(s.winding == 'P' ? tr("первичная") : tr("вторичная"))
                              .arg(s.turns)
                              .arg(s.layers)
                              .arg(s.turnsPerLayer);
    painter.drawText(QRectF(bandLeft + bandWidth + 6, band.top(), area.width() - bandWidth - 6,
                            std::max(band.height(), 14.0)),
                     Qt::AlignVCenter | Qt::AlignLeft, label);
  }
  // The room the window leaves: a line at the available build.
  const double limit = area.bottom() - c.availableBuild_mm * scale;
  painter.setPen(QPen(c.fits ? Qt::darkGreen : Qt::red, 1, Qt::DashLine));
  painter.drawLine(QPointF(bandLeft, limit), QPointF(bandLeft + bandWidth, limit));
}

}  // namespace kevris::app
