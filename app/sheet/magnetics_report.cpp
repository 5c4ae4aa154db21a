#include "magnetics_report.h"

#include <QCoreApplication>
#include <functional>

#include "kevris/design/choice_rules.h"
#include "library_messages.h"

namespace kevris::app {
namespace {

struct SheetReport {
  Q_DECLARE_TR_FUNCTIONS(SheetReport)
};

QString Row(const QString& name, const QString& value) {
  return QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(name, value);
}

// A figure, or why it is not estimated.
QString Or(const std::optional<double>& value, const design::Magnetics& m, const char* key,
           const std::function<QString(double)>& show, design::ResultLanguage words) {
  if (value) return show(*value);
  const auto why = m.missing.find(key);
  return SheetReport::tr("не оценено") +
         (why == m.missing.end()
              ? QString()
              : QStringLiteral(": ") + LibraryMessage(why->second, words).toHtmlEscaped());
}

// A level's low point, or why there is none ("ограничено насыщением на 15,2 Гц").
QString LevelPoint(const design::LevelResponse& level, const std::optional<double>& hz,
                   const char* key, const FigureText& figures, design::ResultLanguage words) {
  if (hz) return figures.Si(*hz, "Гц");
  const auto why = level.missing.find(key);
  if (why == level.missing.end()) return SheetReport::tr("не оценено");
  if (why->second.id == design::MessageId::LevelLimitedBySaturation && level.stop_hz)
    return SheetReport::tr("ограничено насыщением на %1").arg(figures.Si(*level.stop_hz, "Гц"));
  return LibraryMessage(why->second, words).toHtmlEscaped();
}

QString LevelsRow(const design::Circuit& c, const FigureText& figures,
                  design::ResultLanguage words) {
  static const char* const kNames[] = {QT_TRANSLATE_NOOP("SheetReport", "1 мВт"),
                                       QT_TRANSLATE_NOOP("SheetReport", "1 Вт"),
                                       QT_TRANSLATE_NOOP("SheetReport", "полная мощность")};
  QStringList parts;
  for (std::size_t i = 0; i < c.levels.size() && i < std::size(kNames); ++i) {
    const design::LevelResponse& level = c.levels[i];
    const QString oneDb = LevelPoint(level, level.fLow1dB_hz, "f_low_1db_hz", figures, words);
    const QString threeDb = LevelPoint(level, level.fLow_hz, "f_low_hz", figures, words);
    // Both points none for one reason: the reason once.
    parts << (!level.fLow1dB_hz && oneDb == threeDb
                  ? SheetReport::tr("%1: %2").arg(SheetReport::tr(kNames[i]), oneDb)
                  : SheetReport::tr("%1: −1 дБ %2, −3 дБ %3")
                        .arg(SheetReport::tr(kNames[i]), oneDb, threeDb));
  }
  return parts.isEmpty() ? QString()
                         : Row(SheetReport::tr("Низкие по уровню (L1 по индукции)"),
                               parts.join(QStringLiteral("; ")));
}

}  // namespace

QString MagneticsAssumptions(const design::Circuit& c, const FigureText& figures) {
  return SheetReport::tr(
             "стыки пакета — зазор %1 мм (пластины EI вперекрышку: два стыка по %3 мм; обычно "
             "10–30 мкм на стык; 12,7 мкм — эквивалентный зазор стыка при 1,05 Тл по таблице "
             "намагничивающей мощности стыков); выпучивание поля в зазоре F = %2 "
             "(McLyman); кривая 50 Гц на всех частотах; основная кривая "
             "намагничивания без гистерезиса")
      .arg(figures.Fixed(c.magnetics.jointGap_mm, 4), figures.Fixed(c.magnetics.fringingFactor, 3),
           figures.Fixed(c.magnetics.jointGap_mm / 2.0, 4));
}

QString MagneticsRows(const design::Circuit& c, double dcCurrent_a, const FigureText& figures,
                      bool withSource, design::ResultLanguage words) {
  const design::Magnetics& m = c.magnetics;
  const auto si = [&](const char* unit) {
    return [&figures, unit](double v) { return figures.Si(v, unit); };
  };
  const auto fixed = [&](int decimals, const QString& unit) {
    return [&figures, decimals, unit](double v) { return figures.Fixed(v, decimals) + unit; };
  };
  QString html;
  html +=
      Row(SheetReport::tr("Материал сердечника"),
          QString::fromStdString(design::PrintableWhole(m.material)).toHtmlEscaped() +
              (withSource
                   ? QStringLiteral("<br><small>") +
                         Breakable(QString::fromStdString(design::PrintableWhole(m.source.str())))
                             .toHtmlEscaped() +
                         QStringLiteral("</small>")
                   : QString()));
  const QString verdict = m.saturates
                              ? QStringLiteral("<b style=\"color:#b00020\">") +
                                    SheetReport::tr(
                                        "НАСЫЩАЕТСЯ: сердечник не выдержит полную мощность на "
                                        "нижней частоте") +
                                    QStringLiteral("</b>")
                              : SheetReport::tr("в пределах");
  html += Row(
      SheetReport::tr("Индукция на нижней частоте"),
      SheetReport::tr("%1 Тл при полной мощности из предельных %2 Тл: %3; полная "
                      "мощность от %4, на нижней частоте не более %5")
          .arg(Or(m.bPeakFullPower_t, m, "b_peak_full_power_t", fixed(3, QString()), words),
               figures.Fixed(m.bMax_t, 2), verdict, Or(m.fSat_hz, m, "f_sat_hz", si("Гц"), words),
               Or(m.pMax_w, m, "p_max_w", si("Вт"), words)));
  if (c.singleEnded) {
    const design::SingleEnded& se = *c.singleEnded;
    html += Row(SheetReport::tr("Однотактный каскад"),
                SheetReport::tr("ток покоя %1, зазор %2 мм (прокладка %3 мм в каждом керне); "
                                "индукция постоянная %4 Тл и переменная %5 Тл на нижней частоте "
                                "при полной мощности")
                        .arg(figures.Si(dcCurrent_a, "А"), figures.Fixed(se.gap_mm, 3),
                             figures.Fixed(se.gap_mm / 2.0, 3),
                             Or(se.bDc_t, m, "b_dc_t", fixed(3, QString()), words),
                             figures.Fixed(se.bAc_t, 3)) +
                    (m.gapGiven ? SheetReport::tr("; зазор задан")
                                : SheetReport::tr("; зазор наилучший: наибольшая L1")));
    html += Row(SheetReport::tr("L1 (по приращению)"),
                SheetReport::tr("%1 при проницаемости приращения %2")
                    .arg(figures.Si(m.l1_h, "Гн"),
                         Or(m.muDelta, m, "mu_delta", fixed(0, QString()), words)));
    html += Row(SheetReport::tr("Наилучший зазор"),
                m.gapBest_mm && m.l1BestGap_h
                    ? SheetReport::tr("%1 мм: L1 %2")
                          .arg(figures.Fixed(*m.gapBest_mm, 3), figures.Si(*m.l1BestGap_h, "Гн"))
                    : Or(m.gapBest_mm, m, "gap_best_mm", fixed(3, QString()), words));
    const QString gap =
        m.gapMin_mm ? SheetReport::tr("%1 мм (прокладка %2 мм в каждом керне)")
                          .arg(figures.Fixed(*m.gapMin_mm, 3), figures.Fixed(*m.gapMin_mm / 2.0, 3))
                    : Or(m.gapMin_mm, m, "gap_min_mm", fixed(3, QString()), words);
    html += Row(SheetReport::tr("Наименьший зазор"), gap);
    html += Row(SheetReport::tr("Падение напряжения покоя"),
                SheetReport::tr("%1; потери в меди от тока покоя %2 (в нагреве, не в КПД)")
                    .arg(figures.Si(c.singleEnded->dcDrop_v, "В"),
                         Or(m.dcCopperLoss_w, m, "dc_copper_loss_w", si("Вт"), words)));
  } else {
    html += Row(SheetReport::tr("L1"),
                SheetReport::tr("начальная %1, при 1 Вт %2, при полной мощности %3")
                    .arg(Or(m.l1Initial_h, m, "l1_initial_h", si("Гн"), words),
                         Or(m.l1OneWatt_h, m, "l1_1w_h", si("Гн"), words),
                         Or(m.l1FullPower_h, m, "l1_full_power_h", si("Гн"), words)));
    const QString tolerance =
        Or(m.unbalanceTolerance_a, m, "unbalance_tolerance_a", si("А"), words);
    html += Row(SheetReport::tr("Разбаланс токов плеч"),
                m.unbalance_a > 0
                    ? SheetReport::tr("%1, постоянная индукция %2 Тл; сердечник выдержит не более "
                                      "%3 при полной мощности на нижней частоте")
                          .arg(figures.Si(m.unbalance_a, "А"),
                               Or(m.bDc_t, m, "b_dc_t", fixed(3, QString()), words), tolerance)
                    : SheetReport::tr("не задан; сердечник выдержит не более %1 при полной "
                                      "мощности на нижней частоте")
                          .arg(tolerance));
  }
  html += LevelsRow(c, figures, words);
  html +=
      Row(SheetReport::tr("Потери в стали"),
          SheetReport::tr("%1 на нижней частоте, %2 на 1 кГц; масса стали %3; КПД сигнала %4; "
                          "перегрев %5")
              .arg(Or(m.coreLoss_w, m, "core_loss_w", si("Вт"), words),
                   Or(m.coreLoss1kHz_w, m, "core_loss_1khz_w", si("Вт"), words),
                   Or(m.coreMass_kg, m, "core_mass_kg", fixed(3, SheetReport::tr(" кг")), words),
                   Or(
                       m.efficiency, m, "efficiency",
                       [&](double v) { return figures.Fixed(100.0 * v, 1) + " %"; }, words),
                   Or(m.temperatureRise_c, m, "temperature_rise_c", fixed(0, QStringLiteral(" °C")),
                      words)));
  html += Row(SheetReport::tr("Искажения на нижней частоте"),
              SheetReport::tr("%1 при полной мощности, %2 при 1 Вт")
                  .arg(Or(m.thdFullPower_pct, m, "thd_full_power_pct", fixed(3, " %"), words),
                       Or(m.thdOneWatt_pct, m, "thd_1w_pct", fixed(3, " %"), words)));
  return html;
}

}  // namespace kevris::app
