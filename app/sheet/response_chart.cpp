#include "response_chart.h"

#include <QCoreApplication>
#include <QGraphicsSimpleTextItem>
#include <QTimer>
#include <QtCharts/QAreaSeries>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>
#include <cmath>

#include "report.h"

namespace kevris::app {
namespace {

class ResponsePlot {
  Q_DECLARE_TR_FUNCTIONS(ResponsePlot)
};

constexpr double kHalfPower_db = -3.0102999566398120;  // 20 log10(1/sqrt(2))

double DecadeBelow(double f) { return std::pow(10.0, std::floor(std::log10(f) + 1e-9)); }
double DecadeAbove(double f) { return std::pow(10.0, std::ceil(std::log10(f) - 1e-9)); }

// Round steps: 3 dB where the span is small enough for them to be read, else 5 or 10.
double GainStep(double span_db) { return span_db <= 18 ? 3 : span_db <= 45 ? 5 : 10; }

void Attach(QChart* chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
  chart->addSeries(series);
  series->attachAxis(x);
  series->attachAxis(y);
}

}  // namespace

std::pair<double, double> FrequencyRange(const design::Circuit& circuit) {
  double low = 10, high = 1e5;
  if (circuit.fLow_hz) low = std::min(low, *circuit.fLow_hz / 10);
  if (circuit.fHigh_hz) high = std::max(high, *circuit.fHigh_hz * 10);
  return {std::max(1.0, DecadeBelow(low)), std::min(1e6, DecadeAbove(high))};
}

QChart* ResponseChart(const design::Circuit& circuit, NumberFormat format, bool showPhase) {
  const FigureText figures(format);
  const auto [low, high] = FrequencyRange(circuit);
  auto* chart = new QChart();
  chart->legend()->hide();
  chart->setTitle(ResponsePlot::tr("Частотная характеристика"));

  auto* gain = new QLineSeries(chart);
  gain->setObjectName(kGainSeries);
  // The phase curve is built only when it is shown.
  QLineSeries* phase = showPhase ? new QLineSeries(chart) : nullptr;
  if (phase) phase->setObjectName(kPhaseSeries);
  double lowest = 0, highest = 0, phaseLow = 0, phaseHigh = 0;
  for (const design::ResponsePoint& point : circuit.response) {
    if (point.frequency_hz < low * 0.999 || point.frequency_hz > high * 1.001) continue;
    gain->append(point.frequency_hz, point.gain_db);
    lowest = std::min(lowest, point.gain_db);
    highest = std::max(highest, point.gain_db);
    if (!phase) continue;
    phase->append(point.frequency_hz, point.phase_deg);
    phaseLow = std::min(phaseLow, point.phase_deg);
    phaseHigh = std::max(phaseHigh, point.phase_deg);
  }

  // Frequency: a log axis for the curves and its minor grid (2 to 9 in each decade), labels of
  // its own at the decades in the language's words.
  auto* x = new QLogValueAxis(chart);
  x->setBase(10);
  x->setRange(low, high);
  x->setMinorTickCount(8);
  x->setMinorGridLineVisible(true);
  x->setLabelsVisible(false);
  auto* labels = new QCategoryAxis(chart);
  labels->setObjectName(kFrequencyLabels);
  labels->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  labels->setRange(std::log10(low), std::log10(high));
  labels->setStartValue(std::log10(low));
  for (double f = low; f <= high * 1.001; f *= 10)
    labels->append(figures.Si(f, "").trimmed(), std::log10(f));
  labels->setGridLineVisible(false);
  labels->setLineVisible(false);
  labels->setTitleText(ResponsePlot::tr("Частота, Гц"));

  // Gain: whole steps from 0 (or the peak, rounded up), down to the lowest point or -30 dB.
  const double floor_db = std::max(-30.0, lowest);
  const double step = GainStep(std::max(highest, 0.0) - floor_db + 3);
  auto* y = new QValueAxis(chart);
  y->setRange(std::floor(floor_db / step) * step, std::ceil((highest + 0.5) / step) * step);
  y->setTickType(QValueAxis::TicksDynamic);
  y->setTickAnchor(0);
  y->setTickInterval(step);
  y->setMinorTickCount(step == 3 ? 2 : 4);
  y->setMinorGridLineVisible(true);
  y->setLabelFormat(QStringLiteral("%.0f"));
  y->setTitleText(ResponsePlot::tr("Усиление, дБ"));

  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(labels, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  Attach(chart, gain, x, y);
  // The bass at three levels, L1 following the flux; each from where its curve starts.
  static const char* const kLevelNames[] = {QT_TRANSLATE_NOOP("ResponsePlot", "1 мВт"),
                                            QT_TRANSLATE_NOOP("ResponsePlot", "1 Вт"),
                                            QT_TRANSLATE_NOOP("ResponsePlot", "полная мощность")};
  static const Qt::PenStyle kLevelPens[] = {Qt::DotLine, Qt::DashLine, Qt::DashDotLine};
  if (!circuit.levels.empty()) gain->setName(ResponsePlot::tr("линейная модель"));
  for (std::size_t i = 0; i < circuit.levels.size() && i < std::size(kLevelNames); ++i) {
    const design::LevelResponse& level = circuit.levels[i];
    auto* curve = new QLineSeries(chart);
    curve->setObjectName(QString::fromLatin1(kLevelSeriesPrefix) +
                         QString::fromStdString(level.key));
    curve->setName(ResponsePlot::tr(kLevelNames[i]));
    for (std::size_t k = 0; k < level.gain_db.size() && k < circuit.response.size(); ++k) {
      const double f = circuit.response[k].frequency_hz;
      if (level.gain_db[k] && f >= low * 0.999 && f <= high * 1.001)
        curve->append(f, *level.gain_db[k]);
    }
    QPen pen = curve->pen();
    pen.setStyle(kLevelPens[i]);
    curve->setPen(pen);
    Attach(chart, curve, x, y);
  }

  // A wanted band the response does not meet, shaded across the plot's height.
  if (circuit.wantedBand && circuit.bandMet && !*circuit.bandMet) {
    auto* upper = new QLineSeries(chart);
    auto* lower = new QLineSeries(chart);
    const double from = std::max(low, circuit.wantedBand->from_hz);
    const double to = std::min(high, circuit.wantedBand->to_hz);
    upper->append(from, y->max());
    upper->append(to, y->max());
    lower->append(from, y->min());
    lower->append(to, y->min());
    auto* band = new QAreaSeries(upper, lower);
    band->setObjectName(kWantedBandSeries);
    band->setColor(QColor(176, 0, 32, 40));
    band->setBorderColor(QColor(176, 0, 32, 90));
    band->setName(ResponsePlot::tr("нужная полоса не выполнена"));
    Attach(chart, band, x, y);
  }

  // Each -3 dB and -1 dB point with its frequency written beside it.
  const struct {
    std::optional<double> hz;
    double db;
    const char* format;
  } kEdges[] = {{circuit.fLow_hz, kHalfPower_db, QT_TRANSLATE_NOOP("ResponsePlot", "−3 дБ: %1")},
                {circuit.fHigh_hz, kHalfPower_db, QT_TRANSLATE_NOOP("ResponsePlot", "−3 дБ: %1")},
                {circuit.fLow1dB_hz, -1.0, QT_TRANSLATE_NOOP("ResponsePlot", "−1 дБ: %1")},
                {circuit.fHigh1dB_hz, -1.0, QT_TRANSLATE_NOOP("ResponsePlot", "−1 дБ: %1")}};
  // Each label lies beside its point on the side inside the band and below it: the curve
  // there runs above the point's level, so the text never covers it. The -1 dB labels come
  // first, each lower one moved down past the one before; all are kept inside the plot.
  struct EdgeLabel {
    QGraphicsSimpleTextItem* text;
    QPointF at;
    bool lowSide;
  };
  std::vector<EdgeLabel> edgeLabels;
  for (const auto& edge : kEdges) {
    if (!edge.hz || *edge.hz < low || *edge.hz > high) continue;
    auto* mark = new QScatterSeries(chart);
    mark->setMarkerSize(edge.db == -1.0 ? 6 : 9);
    mark->append(*edge.hz, edge.db);
    mark->setPointLabelsFormat(ResponsePlot::tr(edge.format).arg(figures.Si(*edge.hz, "Гц")));
    Attach(chart, mark, x, y);
    auto* text = new QGraphicsSimpleTextItem(mark->pointLabelsFormat(), chart);
    text->setFont(mark->pointLabelsFont());
    text->setZValue(chart->zValue() + 10);
    const bool lowSide = &edge == &kEdges[0] || &edge == &kEdges[2];
    edgeLabels.push_back({text, QPointF(*edge.hz, edge.db), lowSide});
  }
  std::stable_sort(edgeLabels.begin(), edgeLabels.end(),
                   [](const EdgeLabel& a, const EdgeLabel& b) { return a.at.y() > b.at.y(); });
  const auto placeLabels = [chart, gain, edgeLabels] {
    const QRectF plot = chart->plotArea();
    double lowBottom = plot.top(), highBottom = plot.top();
    constexpr double kGap = 5;
    for (const EdgeLabel& label : edgeLabels) {
      const QPointF point = chart->mapToPosition(label.at, gain);
      const QRectF box = label.text->boundingRect();
      double& below = label.lowSide ? lowBottom : highBottom;
      const double left = label.lowSide ? point.x() + kGap : point.x() - kGap - box.width();
      const double top = std::max(point.y() + kGap, below);
      const QPointF at(
          std::clamp(left, plot.left(), std::max(plot.left(), plot.right() - box.width())),
          std::clamp(top, plot.top(), std::max(plot.top(), plot.bottom() - box.height())));
      label.text->setPos(at);
      below = at.y() + box.height();
    }
  };
  QObject::connect(chart, &QChart::plotAreaChanged, chart, placeLabels);

  if (phase) {
    auto* degrees = new QValueAxis(chart);
    degrees->setRange(std::floor(phaseLow / 45) * 45, std::ceil(phaseHigh / 45) * 45);
    degrees->setTickType(QValueAxis::TicksDynamic);
    degrees->setTickAnchor(0);
    degrees->setTickInterval(phaseHigh - phaseLow > 270 ? 90 : 45);
    degrees->setLabelFormat(QStringLiteral("%.0f"));
    degrees->setGridLineVisible(false);
    degrees->setTitleText(ResponsePlot::tr("Фаза, °"));
    phase->setName(ResponsePlot::tr("Фаза, °"));
    if (gain->name().isEmpty()) gain->setName(ResponsePlot::tr("Усиление, дБ"));
    chart->addAxis(degrees, Qt::AlignRight);
    QPen pen = phase->pen();
    pen.setStyle(Qt::DashLine);
    phase->setPen(pen);
    Attach(chart, phase, x, degrees);
  }
  // The legend names the curves (gain at 1 W and full power, the phase) and a band not met. It
  // is decided by the series' names: the legend makes its markers only later, and each unnamed
  // one (a -3 dB mark) is hidden once it is there.
  int named = 0;
  for (const QAbstractSeries* series : chart->series()) named += series->name().isEmpty() ? 0 : 1;
  chart->legend()->setVisible(named > 1 || (named == 1 && circuit.wantedBand));
  chart->legend()->setAlignment(Qt::AlignBottom);
  const auto hideUnnamed = [chart] {
    for (QLegendMarker* marker : chart->legend()->markers())
      marker->setVisible(!marker->series()->name().isEmpty());
  };
  hideUnnamed();
  QTimer::singleShot(0, chart, hideUnnamed);
  return chart;
}

}  // namespace kevris::app
