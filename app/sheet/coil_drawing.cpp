/*
 * Paints half of a coil's cross-section to scale, with a key beside it. One scale, taken from the
 * window's build and height, turns millimetres into painter units for the steel, the bobbin, the
 * sections and the line that marks the available room. The sections are painted after the bobbin
 * and the line after the sections, so that each stays visible. The key then lists the sections in
 * the same order and colours.
 */
#include "coil_drawing.h"

#include <QCoreApplication>
#include <algorithm>

#include "report.h"

namespace kevris::app {
namespace {

// Only lends its name as the translation context, since the drawing function is free and has no tr
// of its own.
class CoilDrawing {
  Q_DECLARE_TR_FUNCTIONS(CoilDrawing)
};

const QColor kPrimary(0xd9, 0x8c, 0x3a), kSecondary(0x3a, 0x7c, 0xd9);
const QColor kBobbin(0xc8, 0xc8, 0xc8), kSteel(0x70, 0x70, 0x78);

// One section's layers, each as wide as the section's build over its layers (the interlayer
// insulation shared out), the last one as high as its turns fill the winding width.
void DrawSection(QPainter& painter, const design::Section& s, double left, double top,
                 double height, double scale, const QColor& ink) {
  // At least 1, so that a section without layers does not divide by zero; it then gets only its
  // outline.
  const double layers = static_cast<double>(std::max<long long>(s.layers, 1));
  // A build of 3 mm at 20 units per mm over 4 layers gives 15 units a layer.
  const double pitch = s.build_mm * scale / layers;
  const QColor fill = s.winding == 'P' ? kPrimary : kSecondary;
  for (long long layer = 0; layer < s.layers; ++layer) {
    const bool last = layer + 1 == s.layers && s.turnsPerLayer > 0;
    // The last layer is filled from the top in proportion to its turns: 30 of 120 turns in a
    // height of 200 reach down 50. The test for turnsPerLayer above prevents a division by zero.
    const double filled =
        last ? height * static_cast<double>(s.lastLayerTurns) / static_cast<double>(s.turnsPerLayer)
             : height;
    // At least half a unit wide, so that very thin layers do not vanish.
    const QRectF band(left + static_cast<double>(layer) * pitch, top, std::max(pitch, 0.5), filled);
    painter.fillRect(band, fill);
    // In narrower layers the outlines would cover the colour.
    if (pitch >= 3) {
      painter.setPen(QPen(fill.darker(150), 0.5));
      painter.drawRect(band);
    }
  }
  painter.setPen(QPen(ink, 1));
  painter.drawRect(QRectF(left, top, s.build_mm * scale, height));
}

}  // namespace

void DrawCoilCrossSection(QPainter& painter, const QRectF& area, const design::Circuit& circuit,
                          const design::DesignChoices& inputs, NumberFormat format,
                          const QColor& ink) {
  const FigureText figures(format);
  const design::Circuit& c = circuit;
  // The window's side to scale: the build across (the bobbin wall, the coil's room, the
  // clearance), the winding width and the two cheeks up.
  const double across = inputs.bobbinWall_mm +
                        std::max(c.coil.availableBuild_mm, c.coil.neededBuild_mm) +
                        inputs.clearance_mm;
  const double up = c.coil.windingWidth_mm + 2 * inputs.cheek_mm;
  // Half the width is kept for the key and 12 units for the space between: of 400 units the
  // drawing gets 188.
  const double keyWidth = area.width() * 0.5;
  const double drawingWidth = area.width() - keyWidth - 12;
  // Stands before the divisions and before save, so leaving here needs no restore.
  if (across <= 0 || up <= 0 || drawingWidth <= 0) return;
  // The smaller scale fits both ways and keeps the proportions: 20 by 40 mm in 188 by 300 units
  // allows 9.4 and 7.5, so 7.5 is used.
  const double scale = std::min(drawingWidth / across, area.height() / up);
  const QPointF origin(area.left(), area.top());
  const auto x = [&](double mm) { return origin.x() + mm * scale; };
  const auto y = [&](double mm) { return origin.y() + mm * scale; };
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // The tongue, the bobbin (wall and cheeks), the outer leg's edge.
  painter.fillRect(QRectF(x(0) - 4, y(0), 4, up * scale), kSteel);
  painter.fillRect(QRectF(x(0), y(0), inputs.bobbinWall_mm * scale, up * scale), kBobbin);
  const double coilLeft = inputs.bobbinWall_mm;
  // Holds the larger of the available and the needed build, plus the clearance, so a coil too
  // thick for its window is still drawn whole.
  const double room = across - inputs.bobbinWall_mm;
  painter.fillRect(QRectF(x(coilLeft), y(0), room * scale, inputs.cheek_mm * scale), kBobbin);
  painter.fillRect(
      QRectF(x(coilLeft), y(up - inputs.cheek_mm), room * scale, inputs.cheek_mm * scale), kBobbin);
  painter.fillRect(QRectF(x(across), y(0), 4, up * scale), kSteel);
  // inner_mm is counted from the outside of the bobbin wall, hence the shift by coilLeft.
  for (const design::Section& s : c.coil.sections)
    DrawSection(painter, s, x(coilLeft + s.inner_mm), y(inputs.cheek_mm),
                c.coil.windingWidth_mm * scale, scale, ink);
  // The room the window leaves for the coil.
  const double limit = x(coilLeft + c.coil.availableBuild_mm);
  painter.setPen(QPen(c.coil.fits ? Qt::darkGreen : Qt::red, 1, Qt::DashLine));
  painter.drawLine(QPointF(limit, y(0)), QPointF(limit, y(up)));

  // The key: each section from the bobbin outward.
  painter.setPen(ink);
  const QFontMetricsF metrics(painter.font());
  double line = area.top() + metrics.ascent();
  // The key follows the drawing at 20 units but starts no later than the middle of the area, so it
  // keeps its half.
  const double keyLeft = std::min(area.right() - keyWidth, x(across) + 20);
  int number = 0;
  for (const design::Section& s : c.coil.sections) {
    painter.fillRect(QRectF(keyLeft, line - metrics.ascent() + 1, 10, metrics.ascent() - 2),
                     s.winding == 'P' ? kPrimary : kSecondary);
    // Four layers of 120 with 30 turns in the last read "3 × 120 + 30"; with the last one full, "4
    // × 120".
    const bool partial = s.lastLayerTurns < s.turnsPerLayer;
    const QString layers = partial ? QStringLiteral("%1 × %2 + %3")
                                         .arg(s.layers - 1)
                                         .arg(s.turnsPerLayer)
                                         .arg(s.lastLayerTurns)
                                   : QStringLiteral("%1 × %2").arg(s.layers).arg(s.turnsPerLayer);
    painter.drawText(
        QPointF(keyLeft + 14, line),
        CoilDrawing::tr("%1 %2: %3, %4 мм")
            .arg(++number)
            .arg(s.winding == 'P' ? CoilDrawing::tr("первичная") : CoilDrawing::tr("вторичная"),
                 layers, figures.Fixed(s.build_mm, 2)));
    line += metrics.lineSpacing();
  }
  painter.drawText(QPointF(keyLeft, line),
                   CoilDrawing::tr("слои × витков + в последнем; толщина секции"));
  line += metrics.lineSpacing();
  painter.setPen(c.coil.fits ? Qt::darkGreen : Qt::red);
  painter.drawText(QPointF(keyLeft, line), CoilDrawing::tr("пунктир: место в окне, %1 мм")
                                               .arg(figures.Fixed(c.coil.availableBuild_mm, 2)));
  painter.restore();
}

}  // namespace kevris::app
