/*
 * Plots the designs of a front as a scatter of two counts chosen in the combo boxes. Show,
 * Retranslate and a change of either box all end in Draw, which builds the series and axes afresh
 * from front_, format_ and the two indexes. Designs lacking either count are left out, so
 * designOfPoint_ leads from a point back to its design, both for the tooltip and for the click
 * handed to `taken`.
 */
#include "front_chart.h"

#include <QComboBox>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>
#include <optional>

#include "report.h"

namespace kevris::app {
namespace {

// A count of a design the axes can show: its heading and its value (none: not drawn).
struct Count {
  const char* key;
  std::optional<double> (*value)(const design::FoundDesign&);
};

// The position in this table is also the combo index and the argument of CountName, so all three
// must keep one order. The key goes only into the item data.
const Count kCounts[] = {
    {"mass", [](const design::FoundDesign& d) -> std::optional<double> { return d.mass_kg; }},
    {"insertion_loss",
     [](const design::FoundDesign& d) -> std::optional<double> {
       return d.circuit.insertionLoss_db;
     }},
    {"band_width",
     [](const design::FoundDesign& d) -> std::optional<double> {
       // A width of zero or less is no band, so the design is not drawn on this axis.
       return d.BandWidth() > 0 ? std::optional<double>(d.BandWidth()) : std::nullopt;
     }},
    {"distortion",
     [](const design::FoundDesign& d) { return d.circuit.magnetics.thdFullPower_pct; }},
    {"copper_loss",
     [](const design::FoundDesign& d) -> std::optional<double> { return d.circuit.copperLoss_w; }},
    {"f_high", [](const design::FoundDesign& d) { return d.circuit.fHigh1dB_hz; }},
};

QString CountName(std::size_t i) {
  switch (i) {
    case 0:
      return FrontChart::tr("Масса, кг");
    case 1:
      return FrontChart::tr("Вносимое затухание, дБ");
    case 2:
      return FrontChart::tr("Ширина полосы по −1 дБ, раз");
    case 3:
      return FrontChart::tr("КНИ на нижней частоте, %");
    case 4:
      return FrontChart::tr("Потери в меди, Вт");
    // Serves index 5; a count added to the table would bear this heading until it has its own
    // case.
    default:
      return FrontChart::tr("−1 дБ до, Гц");
  }
}

}  // namespace

FrontChart::FrontChart(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("frontChart"));
  x_ = new QComboBox;
  x_->setObjectName(QStringLiteral("frontX"));
  y_ = new QComboBox;
  y_->setObjectName(QStringLiteral("frontY"));
  view_ = new QChartView(new QChart);
  view_->setObjectName(QStringLiteral("frontView"));
  view_->setRenderHint(QPainter::Antialiasing);
  view_->chart()->legend()->hide();
  auto* axes = new QHBoxLayout;
  axes->addWidget(y_, 1);
  axes->addWidget(new QLabel(QStringLiteral("↔")));
  axes->addWidget(x_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(axes);
  layout->addWidget(view_, 1);
  // Fills the boxes, so it comes before the choice of indexes, and view_ must exist by now because
  // Draw runs inside. The signals are connected last, so that setting the first pair draws
  // nothing.
  Retranslate();
  x_->setCurrentIndex(0);
  y_->setCurrentIndex(1);
  for (QComboBox* box : {x_, y_})
    QObject::connect(box, &QComboBox::currentIndexChanged, this, [this] { Draw(); });
}

void FrontChart::Retranslate() {
  for (QComboBox* box : {x_, y_}) {
    // A box not yet filled has index -1, which becomes 0.
    const int chosen = std::max(0, box->currentIndex());
    // Clearing and refilling change the current index; unblocked, each change would call Draw
    // halfway through.
    const QSignalBlocker quiet(box);
    box->clear();
    for (std::size_t i = 0; i < std::size(kCounts); ++i)
      box->addItem(CountName(i), QString::fromLatin1(kCounts[i].key));
    box->setCurrentIndex(chosen);
  }
  Draw();
}

void FrontChart::Show(const std::vector<design::FoundDesign>* front, NumberFormat format) {
  // Only the pointer is kept, and the tooltip reads through it later: the vector must stay alive
  // and unchanged until the next Show. Null empties the chart.
  front_ = front;
  format_ = format;
  Draw();
}

void FrontChart::Draw() {
  QChart* chart = view_->chart();
  // This deletes the series, hence the reset of points_ below. An axis removed from the chart
  // passes to the caller and has to be deleted by hand.
  chart->removeAllSeries();
  for (QAbstractAxis* axis : chart->axes()) {
    chart->removeAxis(axis);
    delete axis;
  }
  points_ = nullptr;
  designOfPoint_.clear();
  if (!front_ || front_->empty() || x_->currentIndex() < 0 || y_->currentIndex() < 0) return;
  const Count& xs = kCounts[static_cast<std::size_t>(x_->currentIndex())];
  const Count& ys = kCounts[static_cast<std::size_t>(y_->currentIndex())];
  points_ = new QScatterSeries;
  points_->setObjectName(QStringLiteral("frontPoints"));
  points_->setMarkerSize(9);
  double xLow = INFINITY, xHigh = -INFINITY, yLow = INFINITY, yHigh = -INFINITY;
  for (std::size_t i = 0; i < front_->size(); ++i) {
    const std::optional<double> x = xs.value((*front_)[i]), y = ys.value((*front_)[i]);
    if (!x || !y || !std::isfinite(*x) || !std::isfinite(*y)) continue;
    points_->append(*x, *y);
    // With four designs of which the second lacks a count, this becomes 0, 2, 3, so point 1 is
    // design 2.
    designOfPoint_.push_back(i);
    xLow = std::min(xLow, *x), xHigh = std::max(xHigh, *x);
    yLow = std::min(yLow, *y), yHigh = std::max(yHigh, *y);
  }
  chart->addSeries(points_);
  const auto axis = [&](double low, double high, const QString& title) {
    auto* a = new QValueAxis;
    // The margin is 8% of the span on each side: 2 to 7 gives 1.6 to 7.4. When all values are
    // equal it is 5% of the value, 2 giving 1.9 to 2.1, and 1e-9 keeps the range from closing at
    // zero.
    const double pad = high > low ? (high - low) * 0.08 : std::max(std::abs(low) * 0.05, 1e-9);
    // Counts that cannot go below zero keep their axis from it.
    a->setRange(low >= 0 ? std::max(0.0, low - pad) : low - pad, high + pad);
    a->setTitleText(title);
    a->setLabelFormat(QStringLiteral("%.3g"));
    return a;
  };
  // Without a point the limits are still infinite and give no range for an axis.
  if (designOfPoint_.empty()) return;
  QValueAxis* xAxis = axis(xLow, xHigh, x_->currentText());
  QValueAxis* yAxis = axis(yLow, yHigh, y_->currentText());
  chart->addAxis(xAxis, Qt::AlignBottom);
  chart->addAxis(yAxis, Qt::AlignLeft);
  points_->attachAxis(xAxis);
  points_->attachAxis(yAxis);
  chart->setLocale(LocaleOf(format_));
  chart->setLocalizeNumbers(true);
  // The point nearest where the pointer is: its design.
  const auto nearest = [this](const QPointF& at) {
    // Distance is in the axes' units, not scaled to the screen. Of points that coincide the first
    // wins, since only a smaller distance replaces it. Starting from 0 is valid because the
    // handlers are connected only when there is a point.
    std::size_t best = 0;
    double distance = INFINITY;
    const QList<QPointF> shown = points_->points();
    for (qsizetype i = 0; i < shown.size(); ++i) {
      const double d = std::hypot(shown[i].x() - at.x(), shown[i].y() - at.y());
      if (d < distance) distance = d, best = static_cast<std::size_t>(i);
    }
    return designOfPoint_[best];
  };
  QObject::connect(
      points_, &QScatterSeries::hovered, this, [this, nearest](const QPointF& at, bool inside) {
        if (!inside) return QToolTip::hideText();
        const design::FoundDesign& d = (*front_)[nearest(at)];
        const FigureText figures(format_);
        QToolTip::showText(
            QCursor::pos(),
            tr("%1 кг: %2, набор %3 мм, %4, %5 : %6 витков")
                .arg(figures.Fixed(d.mass_kg, 3),
                     QString::fromStdString(
                         d.inputs.core->lamination.empty() ? "—" : d.inputs.core->lamination),
                     figures.Figure(d.inputs.core->stack_mm, 4),
                     QString::fromStdString(design::PlanText(d.inputs.plan)))
                .arg(d.circuit.coil.primaryTurns)
                .arg(d.circuit.coil.secondaryTurns));
      });
  QObject::connect(points_, &QScatterSeries::clicked, this, [this, nearest](const QPointF& at) {
    // An unset std::function would throw when called.
    if (taken) taken(nearest(at));
  });
}

}  // namespace kevris::app
