/*
 * Builds a chart of L1 against the gap: a line through the computed pairs and one labelled marker
 * at the gap in use, both on the same two axes. The chart has no parent, so it belongs to the
 * caller, while its series and axes belong to it.
 */
#include "gap_chart.h"

#include <QCoreApplication>
#include <QtCharts/QLineSeries>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <algorithm>

#include "report.h"

namespace kevris::app {
namespace {

// Gives the free function below a translation context for tr.
class GapPlot {
  Q_DECLARE_TR_FUNCTIONS(GapPlot)
};

}  // namespace

QChart* GapChart(const design::Magnetics& m, NumberFormat format) {
  // One pair makes no curve, so the caller must be ready for null.
  if (m.l1AgainstGap.size() < 2) return nullptr;
  const FigureText figures(format);
  auto* chart = new QChart();
  chart->setTitle(GapPlot::tr("L1 от зазора"));
  chart->legend()->hide();
  auto* curve = new QLineSeries(chart);
  curve->setObjectName(kGapCurveSeries);
  double highest = 0;
  for (const auto& [gap, l1] : m.l1AgainstGap) {
    curve->append(gap, l1);
    highest = std::max(highest, l1);
  }
  auto* used = new QScatterSeries(chart);
  used->setObjectName(kGapInUseSeries);
  used->setMarkerSize(9);
  used->append(m.gap_mm, m.l1_h);
  used->setPointLabelsVisible(true);
  used->setPointLabelsClipping(false);
  used->setPointLabelsFormat(
      (m.gapGiven ? GapPlot::tr("зазор %1 мм") : GapPlot::tr("наилучший %1 мм"))
          .arg(figures.Fixed(m.gap_mm, 3)));
  auto* x = new QValueAxis(chart);
  // The ends are taken from the first and last pairs, which relies on the pairs running in rising
  // gap order.
  x->setRange(m.l1AgainstGap.front().first, m.l1AgainstGap.back().first);
  x->setTitleText(GapPlot::tr("Зазор, мм"));
  x->setLabelFormat(QStringLiteral("%.2f"));
  auto* y = new QValueAxis(chart);
  // Headroom of 15% above the curve: a highest L1 of 10 gives an axis to 11.5.
  y->setRange(0, highest * 1.15);
  y->setTitleText(GapPlot::tr("L1, Гн"));
  y->setLabelFormat(QStringLiteral("%.3g"));
  chart->addAxis(x, Qt::AlignBottom);
  chart->addAxis(y, Qt::AlignLeft);
  for (QAbstractSeries* series :
       {static_cast<QAbstractSeries*>(curve), static_cast<QAbstractSeries*>(used)}) {
    chart->addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
  }
  // The axes' numbers with the form's separator.
  chart->setLocale(LocaleOf(format));
  chart->setLocalizeNumbers(true);
  return chart;
}

}  // namespace kevris::app
