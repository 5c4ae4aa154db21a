#include "report.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "kevris/design/si_prefix.h"
#include "kevris/number_text.h"
#include "library_messages.h"
#include "magnetics_report.h"

namespace kevris::app {
namespace {

class SheetReport {
  Q_DECLARE_TR_FUNCTIONS(SheetReport)
};

// Texts passed through a variable; listed here for Qt Linguist.
[[maybe_unused]] const char* const kVariableTexts[] = {
    QT_TRANSLATE_NOOP("SheetReport", "Г"),  QT_TRANSLATE_NOOP("SheetReport", "М"),
    QT_TRANSLATE_NOOP("SheetReport", "к"),  QT_TRANSLATE_NOOP("SheetReport", "м"),
    QT_TRANSLATE_NOOP("SheetReport", "мк"), QT_TRANSLATE_NOOP("SheetReport", "н"),
    QT_TRANSLATE_NOOP("SheetReport", "п"),  QT_TRANSLATE_NOOP("SheetReport", "Ом"),
    QT_TRANSLATE_NOOP("SheetReport", "Вт"), QT_TRANSLATE_NOOP("SheetReport", "Гн"),
    QT_TRANSLATE_NOOP("SheetReport", "Ф"),  QT_TRANSLATE_NOOP("SheetReport", "Гц"),
    QT_TRANSLATE_NOOP("SheetReport", "В"),  QT_TRANSLATE_NOOP("SheetReport", "А"),
};

QString Tr(const char* text) { return SheetReport::tr(text); }

// Counts with the noun in the number's form (1 виток, 2 витка, 5 витков): Qt's %n forms, the
// Russian ones from kevris_ru.ts.
int Count(long long n) { return static_cast<int>(std::min<long long>(n, 2'000'000'000)); }
QString Turns(long long n) { return SheetReport::tr("%n витков", nullptr, Count(n)); }
QString Layers(long long n) { return SheetReport::tr("%n слоёв", nullptr, Count(n)); }

}  // namespace

QLocale LocaleOf(NumberFormat format) {
  QLocale locale = format.decimalSeparator == ','
                       ? QLocale(QLocale::Russian, QLocale::Russia)
                       : QLocale(QLocale::English, QLocale::UnitedStates);
  locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  return locale;
}

QString FigureText::Separated(QString text) const {
  if (format_.decimalSeparator != '.') text.replace('.', QChar(format_.decimalSeparator));
  return text;
}

// `digits` significant digits; a whole number of up to 15 digits is written out (43210, not
// 4.321e+04), as people write a frequency or a count.
QString FigureText::Figure(double value, int digits) const {
  if (!std::isfinite(value)) return QStringLiteral("—");
  const int exponent = value == 0 ? 0 : static_cast<int>(std::floor(std::log10(std::fabs(value))));
  if (exponent >= digits && exponent < 15) {
    const double unit = std::pow(10.0, exponent - digits + 1);
    return Separated(QString::number(std::round(value / unit) * unit, 'f', 0));
  }
  return Separated(QString::number(value, 'g', digits));
}

QString FigureText::Fixed(double value, int decimals) const {
  return Separated(QString::number(value, 'f', decimals));
}

QString FigureText::Si(double value, const char* unit) const {
  if (!std::isfinite(value)) return QStringLiteral("—");
  // The symbols of design::kSiPrefixes in the window's words.
  static constexpr const char* kWords[] = {"Г", "М", "к", "", "м", "мк", "н", "п"};
  static_assert(std::size(kWords) == design::kSiPrefixes.size());
  const std::size_t prefix = design::SiPrefixOf(value);
  return Figure(value / design::kSiPrefixes[prefix].scale) + QStringLiteral(" ") +
         Tr(kWords[prefix]) + Tr(unit);
}

namespace {

QString Escape(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped(); }

QString Row(const QString& name, const QString& value) {
  return QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(name, value);
}

// The report keeps the wire wound (the IEC size); the sheet also shows the size below and AWG.
// Items two to a row with a gap between: the report's short lists take half the height. Each
// item is its cells ("<td>label</td><td>value</td>", or one "<td>text</td>").
QString TwoToARow(const QStringList& items) {
  QString rows;
  for (qsizetype i = 0; i < items.size(); i += 2)
    rows += QStringLiteral("<tr>%1<td width=\"16\"></td>%2</tr>")
                .arg(items[i], i + 1 < items.size() ? items[i + 1] : QStringLiteral("<td></td>"));
  return rows;
}

QString WireRows(const QString& winding, const design::WireChoice& wire, const FigureText& figures,
                 bool forReport, design::ResultLanguage words) {
  if (wire.missing)
    return Row(winding, SheetReport::tr("провод не оценён: %1")
                            .arg(LibraryMessage(*wire.missing, words).toHtmlEscaped()));
  QString rows;
  const auto describe = [&](const design::WireOption& w, bool awg) {
    QString size =
        awg ? QStringLiteral("AWG %1 (%2 %3)")
                  .arg(QString::fromStdString(design::AwgName(w.awgGauge)),
                       figures.Figure(w.nominal_mm, 4), SheetReport::tr("мм"))
            : (w.strands > 1
                   ? QStringLiteral("%1 × %2 %3")
                         .arg(w.strands)
                         .arg(figures.Fixed(w.nominal_mm, 3), SheetReport::tr("мм"))
                   : figures.Fixed(w.nominal_mm, 3) + QStringLiteral(" ") + SheetReport::tr("мм"));
    return SheetReport::tr("%1; в изоляции %2 / %3 мм; %4 мм²; %5 Ом/м; %6 А/мм²")
        .arg(size, figures.Fixed(w.grade1_mm, 3), figures.Fixed(w.grade2_mm, 3),
             figures.Figure(w.copper_mm2), figures.Figure(w.ohmPerMetre20),
             figures.Figure(w.currentDensity, 3));
  };
  rows +=
      Row(winding, SheetReport::tr("расчётный диаметр %1 мм при токе %2 А")
                       .arg(figures.Figure(wire.required_mm, 6), figures.Figure(wire.current_a)));
  if (wire.belowSmallest)
    rows += Row(QString(), SheetReport::tr("меньше наименьшего стандартного, 0,050 мм"));
  if (wire.iec) rows += Row(SheetReport::tr("МЭК 60317"), describe(*wire.iec, false));
  if (wire.alternative && !forReport)
    rows += Row(SheetReport::tr("на размер меньше"), describe(*wire.alternative, false));
  if (wire.awg && !forReport) rows += Row(QStringLiteral("AWG"), describe(*wire.awg, true));
  if (!wire.iec)
    rows += Row(QString(), SheetReport::tr("стандартного провода такого диаметра нет"));
  return rows;
}

// The winding schedule for the bench: every section from the bobbin outward with its wire,
// turns, layers and the insulation after it, and how the sections connect.
QString WindingSchedule(const design::DesignSheet& sheet, const FigureText& figures) {
  const design::Circuit& c = *sheet.circuit;
  const design::DesignChoices& in = sheet.circuitInputs;
  QString html =
      QStringLiteral("<table width=\"100%\" border=\"1\" cellspacing=\"0\" cellpadding=\"2\"><tr>");
  for (const QString& heading :
       {SheetReport::tr("№"), SheetReport::tr("Обмотка"), SheetReport::tr("Провод, мм"),
        SheetReport::tr("Витков"), SheetReport::tr("Слоёв"), SheetReport::tr("В слое"),
        SheetReport::tr("В последнем"), SheetReport::tr("Конец у щёчки"),
        SheetReport::tr("Изоляция, мм")})
    html += QStringLiteral("<th>") + heading + QStringLiteral("</th>");
  html += QStringLiteral("</tr>");
  int number = 0;
  for (const design::Section& s : c.coil.sections) {
    // Bare / overall diameter; strands and windings side by side as factors before it.
    QString wire = figures.Fixed(s.wireBare_mm, 3) + QStringLiteral(" / ") +
                   figures.Fixed(s.wireOverall_mm, 3);
    if (s.strands > 1) wire = QStringLiteral("%1 × ").arg(s.strands) + wire;
    if (s.inHand > 1) wire = QStringLiteral("%1 × ").arg(s.inHand) + wire;
    // Every layer runs from one cheek to the other, the first from the left one.
    const QString end = s.layers % 2 == 1 ? SheetReport::tr("правой") : SheetReport::tr("левой");
    html += QStringLiteral(
                "<tr><td>%1</td><td>%2</td><td style=\"white-space: nowrap\">%3</td><td "
                "align=\"right\">%4</td>"
                "<td align=\"right\">%5</td><td align=\"right\">%6</td>"
                "<td align=\"right\">%7</td><td>%8</td><td align=\"right\">%9</td></tr>")
                .arg(++number)
                .arg(s.winding == 'P' ? SheetReport::tr("первичная") : SheetReport::tr("вторичная"))
                .arg(wire)
                .arg(s.turns)
                .arg(s.layers)
                .arg(s.turnsPerLayer)
                .arg(s.lastLayerTurns)
                .arg(end)
                .arg(figures.Figure(s.insulationAfter_mm));
  }
  html += QStringLiteral("</table><p>");
  html += SheetReport::tr(
              "Провод: голый / в изоляции, мм, класс %1; «2 ×» — жилы или провода "
              "рядом; изоляция — после секции. ")
              .arg(in.grade);
  for (std::size_t i = 0; i < c.coil.sections.size(); ++i) {
    const design::Section& s = c.coil.sections[i];
    if (!s.lastLayerShort) continue;
    html += SheetReport::tr(
                "Секция %1: последний слой заполнен меньше чем на четверть (%2 из %3); "
                "целыми слоями — %4 или %5. ")
                .arg(i + 1)
                .arg(s.lastLayerTurns)
                .arg(s.turnsPerLayer)
                .arg((s.layers - 1) * s.turnsPerLayer)
                .arg(Turns(s.layers * s.turnsPerLayer));
  }
  const auto where = [](const design::TapPosition& at) {
    return QStringLiteral(" ") + SheetReport::tr("(секция %1, слой %2, виток %3)")
                                     .arg(at.section)
                                     .arg(at.layer)
                                     .arg(at.turn);
  };
  QStringList terminals;
  for (const design::BuildersFigures::Terminal& t : c.builder.terminals) {
    QString name = QString::fromStdString(t.name);
    name.replace(QStringLiteral("Ohm"), SheetReport::tr("Ом"));
    terminals
        << QStringLiteral("%1 %2/%3/%4").arg(name).arg(t.at.section).arg(t.at.layer).arg(t.at.turn);
  }
  html += SheetReport::tr("Выводы (секция/слой/виток в слое): %1. ")
              .arg(terminals.join(QStringLiteral("; ")));
  html += SheetReport::tr(
      "Все секции мотаются в одну сторону, каждая от левой щёчки; слои идут "
      "поочерёдно к правой щёчке и обратно. ");
  QStringList taps;
  for (const design::SecondaryTap& tap : c.builder.taps)
    taps << SheetReport::tr("%1 Ом — %2").arg(figures.Figure(tap.load_ohm), Turns(tap.turns)) +
                where(tap.at);
  html += SheetReport::tr("Отводы вторичной от начала: %1. ").arg(taps.join(QStringLiteral("; ")));
  if (c.builder.ultralinear) {
    html +=
        SheetReport::tr(
            "Ультралинейные отводы: %1 % каждой половины, %2 от средней "
            "точки (витки %3 и %4). ")
            .arg(figures.Figure(c.builder.ultralinear->percent))
            .arg(Turns(c.builder.ultralinear->turnsFromCentreTap))
            .arg(QString::number(c.builder.ultralinear->turnA) + where(c.builder.ultralinear->atA))
            .arg(QString::number(c.builder.ultralinear->turnB) + where(c.builder.ultralinear->atB));
  }
  html += SheetReport::tr("Провод: первичная %1 м (%2 кг меди), вторичная %3 м (%4 кг меди). ")
              .arg(figures.Figure(c.builder.primaryMaterial.wireLength_m),
                   figures.Figure(c.builder.primaryMaterial.copperMass_kg, 3),
                   figures.Figure(c.builder.secondaryMaterial.wireLength_m),
                   figures.Figure(c.builder.secondaryMaterial.copperMass_kg, 3));
  html += SheetReport::tr("Межслоевая изоляция %1 мм. Секции первичной последовательно")
              .arg(figures.Figure(in.interlayer_mm));
  if (!in.singleEnded)
    html += SheetReport::tr(", средняя точка после %n витков", nullptr,
                            Count(c.coil.primaryTurns / 2)) +
            (c.builder.centreTap ? where(*c.builder.centreTap) : QString());
  html += in.secondaryParallel ? SheetReport::tr("; секции вторичной параллельно.")
                               : SheetReport::tr("; секции вторичной последовательно.");
  return html + QStringLiteral("</p>");
}

}  // namespace

QString CircuitHtml(const design::DesignSheet& sheet, bool forReport,
                    design::ResultLanguage words) {
  const FigureText figures(sheet.fields.format);
  if (!sheet.circuit)
    return QStringLiteral("<p>") + SheetReport::tr("Схема замещения не рассчитана: ") +
           LibraryMessage(sheet.circuitMissing.value_or(""), words).toHtmlEscaped() +
           QStringLiteral("</p>");
  const design::Circuit& c = *sheet.circuit;
  const design::DesignChoices& in = sheet.circuitInputs;
  QString html = QStringLiteral("<h3>") + SheetReport::tr("Катушка и схема замещения") +
                 QStringLiteral("</h3><table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\">");
  html += Row(
      SheetReport::tr("Допущения"),
      SheetReport::tr("намотка %1, изоляция провода класса %2; стенка каркаса %3 мм, щёчка %4 мм, "
                      "зазор %5 мм; межслоевая %6 мм, междуобмоточная %7 мм, наружная %8 мм; "
                      "εr = %9; %10 °C; материал %11; Ri ламп %12")
          .arg(QString::fromStdString(design::PlanText(in.Plan())))
          .arg(in.grade)
          .arg(figures.Figure(in.bobbinWall_mm), figures.Figure(in.cheek_mm),
               figures.Figure(in.clearance_mm), figures.Figure(in.interlayer_mm),
               figures.Figure(in.betweenWindings_mm), figures.Figure(in.wrap_mm),
               figures.Figure(in.permittivity))
          .arg(figures.Figure(in.temperature_c),
               QString::fromStdString(c.magnetics.material).toHtmlEscaped(),
               in.plateResistance_ohm ? figures.Si(*in.plateResistance_ohm, "Ом")
                                      : SheetReport::tr("не задано")));
  html += Row(SheetReport::tr("Допущения магнитопровода"),
              MagneticsAssumptions(c, design::Language{sheet.fields.format, words}));
  html += Row(SheetReport::tr("Витки"),
              QStringLiteral("%1 : %2").arg(c.coil.primaryTurns).arg(c.coil.secondaryTurns));
  for (const design::Section& s : c.coil.sections) {
    html += Row(s.winding == 'P' ? SheetReport::tr("Секция первичной")
                                 : SheetReport::tr("Секция вторичной"),
                SheetReport::tr("%1, %2 в слое, %3, толщина %4 мм, средний виток %5 мм, %6")
                    .arg(Turns(s.turns))
                    .arg(s.turnsPerLayer)
                    .arg(Layers(s.layers))
                    .arg(figures.Figure(s.build_mm), figures.Figure(s.meanTurn_mm),
                         figures.Si(s.resistance_ohm, "Ом")));
  }
  html +=
      Row(SheetReport::tr("Толщина катушки"),
          SheetReport::tr("%1 мм из %2 мм: %3")
              .arg(figures.Figure(c.coil.neededBuild_mm), figures.Figure(c.coil.availableBuild_mm),
                   c.coil.fits ? SheetReport::tr("помещается") : SheetReport::tr("не помещается")));
  html += Row(
      SheetReport::tr("Сопротивления"),
      QStringLiteral("R1 %1, R2 %2")
              .arg(figures.Si(c.coil.r1_ohm, "Ом"), figures.Si(c.coil.r2_ohm, "Ом")) +
          SheetReport::tr("; на 20 кГц (Доуэлл) R1 %1, R2 %2")
              .arg(figures.Si(c.coil.r1Ac20kHz_ohm, "Ом"), figures.Si(c.coil.r2Ac20kHz_ohm, "Ом")));
  html += Row(SheetReport::tr("Потери в меди"),
              figures.Si(c.copperLoss_w, "Вт") + QStringLiteral("; ") +
                  SheetReport::tr("вносимое затухание") + QStringLiteral(" ") +
                  figures.Figure(c.insertionLoss_db, 3) + SheetReport::tr(" дБ"));
  html += Row(SheetReport::tr("Индуктивность рассеяния"), figures.Si(c.parasitics.leakage_h, "Гн"));
  if (c.parasitics.leakageHalfA_h) {
    html += Row(SheetReport::tr("Рассеяние половин первичной"),
                SheetReport::tr("A %1, B %2 (приведено ко всей первичной); половина к половине %3")
                    .arg(figures.Si(*c.parasitics.leakageHalfA_h, "Гн"),
                         figures.Si(*c.parasitics.leakageHalfB_h, "Гн"),
                         figures.Si(*c.parasitics.leakageHalfToHalf_h, "Гн")));
  }
  html += Row(SheetReport::tr("Ёмкости"),
              SheetReport::tr("C1 %1 на первичной, C2 %2 на нагрузке (приведена), всего %3")
                  .arg(figures.Si(c.parasitics.c1_f, "Ф"), figures.Si(c.parasitics.c2_f, "Ф"),
                       figures.Si(c.parasitics.capacitance_f, "Ф")));
  html += MagneticsRows(c, sheet.circuitInputs.dcCurrent_a, !forReport,
                        design::Language{sheet.fields.format, words});
  html += DrawnRows(design::ResponseRows(c, design::Language{sheet.fields.format, words}), false,
                    words);
  html += QStringLiteral("</table>");
  if (forReport) return html;  // the report gives the schedule a page of its own
  return html + QStringLiteral("<h3>") + SheetReport::tr("Намоточная таблица") +
         QStringLiteral("</h3>") + WindingSchedule(sheet, figures);
}

QString WindingInstructionHtml(const design::DesignSheet& sheet, const QString& coilImage,
                               int coilWidth) {
  if (!sheet.circuit) return {};
  QString html = QStringLiteral("<h3 style=\"page-break-before: always\">") +
                 SheetReport::tr("Намоточная таблица") + QStringLiteral("</h3>");
  if (!coilImage.isEmpty())
    html += QStringLiteral("<p><img src=\"%1\" width=\"%2\"></p>").arg(coilImage).arg(coilWidth);
  return html + WindingSchedule(sheet, FigureText(sheet.fields.format));
}

QString ReportHeaderHtml(const design::DesignSheet& sheet, const QString& designName,
                         const QDate& date) {
  const FigureText figures(sheet.fields.format);
  QString core = SheetReport::tr("сердечник не выбран");
  if (sheet.chosenCore) {
    const design::CoreFigures& c = *sheet.chosenCore;
    core = c.name == "custom"
               ? SheetReport::tr("свой сердечник: керн %1 мм, набор %2 мм")
                     .arg(figures.Millimetres(c.tongue_mm), figures.Millimetres(c.stack_mm))
               : SheetReport::tr("сердечник %1, набор %2 мм")
                     .arg(Escape(c.name), figures.Millimetres(c.stack_mm));
  }
  return QStringLiteral("<p><b>%1</b> · %2 · %3</p>")
      .arg(designName.toHtmlEscaped(), date.toString(Qt::ISODate), core);
}

namespace {

// The form's inputs in the report's words.
constexpr struct {
  Field field;
  const char* name;
} kInputs[] = {
    {Field::Edit1, QT_TRANSLATE_NOOP("SheetReport", "Выходная мощность, Вт")},
    {Field::Edit2, QT_TRANSLATE_NOOP("SheetReport", "Нижняя рабочая частота, Гц")},
    {Field::Edit3, QT_TRANSLATE_NOOP("SheetReport", "Коэффициент заполнения сталью")},
    {Field::Edit4, QT_TRANSLATE_NOOP("SheetReport", "Коэффициент заполнения окна медью")},
    {Field::Edit5, QT_TRANSLATE_NOOP("SheetReport", "Индукция, Тл")},
    {Field::Edit7, QT_TRANSLATE_NOOP("SheetReport", "Площадь сечения, см²")},
    {Field::Edit8, QT_TRANSLATE_NOOP("SheetReport", "Площадь окна, см²")},
    {Field::Edit10,
     QT_TRANSLATE_NOOP("SheetReport", "Оптимальное сопротивление нагрузки ламп, Ом")},
    {Field::Edit11, QT_TRANSLATE_NOOP("SheetReport", "Сопротивление нагрузки, Ом")},
    {Field::Edit12, QT_TRANSLATE_NOOP("SheetReport", "Параллельных обмоток")}};

}  // namespace

QString Breakable(const QString& text) {
  constexpr int kLongestRun = 64;
  QString broken;
  broken.reserve(text.size() + text.size() / kLongestRun + 1);
  int run = 0;
  for (const QChar c : text) {
    run = c.isSpace() ? 0 : run + 1;
    if (run > kLongestRun) {
      broken += QChar(0x200B);
      run = 1;
    }
    broken += c;
  }
  return broken;
}

QString FieldLabel(Field field) {
  for (const auto& input : kInputs)
    if (input.field == field) return Tr(input.name);
  return SheetReport::tr("Плотность тока, А/мм²");
}

QString OutOfDateHtml(const design::FieldTexts& shown) {
  if (design::ResultsFollowFields(shown)) return {};
  return QStringLiteral("<p style=\"color:#b00020\"><b>") +
         SheetReport::tr("Результаты в форме устарели.") + QStringLiteral("</b> ") +
         SheetReport::tr(
             "Поля изменены после расчёта; здесь всё рассчитано по полям, как они "
             "сейчас. Нажмите кнопки расчёта, чтобы обновить форму.") +
         QStringLiteral("</p>");
}

QString SheetHtml(const design::DesignSheet& sheet, bool forReport, design::Language language) {
  const FigureText figures(sheet.fields.format);
  QString html;
  if (forReport) {
    html +=
        QStringLiteral("<h2>") + SheetReport::tr("Кеврис — лист проекта") + QStringLiteral("</h2>");
    html += QStringLiteral("<h3>") + SheetReport::tr("Исходные данные") +
            QStringLiteral("</h3><table cellspacing=\"0\" cellpadding=\"1\">");
    QStringList items;
    for (const auto& input : kInputs)
      items << QStringLiteral("<td>%1</td><td>%2</td>")
                   .arg(Tr(input.name), Escape(sheet.fields[input.field]));
    html += TwoToARow(items) + QStringLiteral("</table>");
  }
  // A design with its own turns or wires leads with itself as built; the form's results follow
  // as the starting estimate they are, every verdict saying which design it is of.
  const bool built = sheet.circuitInputs.BuildGiven() && sheet.circuit.has_value();
  if (built) {
    html += CircuitHtml(sheet, forReport, language.words);
    html += QStringLiteral("<h3>") + SheetReport::tr("Начальная оценка формы") +
            QStringLiteral("</h3><p>") +
            SheetReport::tr(
                "Витки и провода проекта заданы, и он рассчитан по ним выше. Здесь — "
                "начальная оценка по полям формы, от которой их выбирают.") +
            QStringLiteral("</p><table cellspacing=\"0\" cellpadding=\"1\">");
  } else {
    html += QStringLiteral("<h3>") + SheetReport::tr("Результаты") +
            QStringLiteral("</h3><table cellspacing=\"0\" cellpadding=\"1\">");
  }
  // The results in the form's own words, never its field names.
  static constexpr std::pair<Field, const char*> kResults[] = {
      {Field::Edit6, QT_TRANSLATE_NOOP("SheetReport", "Требуемая мощность")},
      {Field::Edit9, QT_TRANSLATE_NOOP("SheetReport", "Реальная мощность")},
      {Field::Edit17, QT_TRANSLATE_NOOP("SheetReport", "Плотность тока")},
      {Field::Edit13, QT_TRANSLATE_NOOP("SheetReport", "Первичка")},
      {Field::Edit14, QT_TRANSLATE_NOOP("SheetReport", "Вторичка")},
      {Field::Edit15, QT_TRANSLATE_NOOP("SheetReport", "Диаметр первички")},
      {Field::Edit16, QT_TRANSLATE_NOOP("SheetReport", "Диаметр вторички")}};
  const design::ResultLanguage words = language.words;
  QStringList items;
  for (const auto& [field, label] : kResults) {
    const QString value = Escape(design::ResultWordsIn(field, sheet.fields[field], words));
    // A result as the form writes it, its own words naming it; a text with no words of its
    // own (Edit17) gets its label.
    const design::FieldInfo& info = design::InfoOf(field);
    const bool named =
        !(words == design::ResultLanguage::English ? info.englishPrefix : info.prefix).empty();
    if (forReport)
      items << QStringLiteral("<td>%1</td>")
                   .arg(named ? value : Tr(label) + QStringLiteral(": ") + value);
    else
      html += named ? QStringLiteral("<tr><td colspan=\"2\">%1</td></tr>").arg(value)
                    : Row(Tr(label), value);
  }
  html += TwoToARow(items) + QStringLiteral("</table>");

  // The core's verdict: under the results in the report, a heading of its own on screen.
  html += forReport
              ? QStringLiteral("<p><b>") + SheetReport::tr("Сердечник") + QStringLiteral(":</b> ")
              : QStringLiteral("<h3>") + SheetReport::tr("Сердечник") + QStringLiteral("</h3><p>");
  html +=
      (built ? SheetReport::tr("по начальной оценке формы требуемая мощность %1, реальная %2: %3")
             : SheetReport::tr("Требуемая мощность %1, реальная %2: %3"))
          .arg(figures.Power(sheet.requiredPower), figures.Power(sheet.offeredPower),
               sheet.coreSufficient ? SheetReport::tr("сердечник подходит")
                                    : SheetReport::tr("сердечник мал"));
  html += QStringLiteral("</p>");

  html += QStringLiteral("<h3>") + SheetReport::tr("Провода") +
          QStringLiteral("</h3><table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\">");
  html += WireRows(SheetReport::tr("Первичная"), sheet.primary, figures, forReport, language.words);
  html += WireRows(sheet.parallel > 1 ? SheetReport::tr("Вторичная (каждая из параллельных)")
                                      : SheetReport::tr("Вторичная"),
                   sheet.secondary, figures, forReport, language.words);
  html += QStringLiteral("</table><p>");
  if (!sheet.copperFillMissing) {
    html +=
        SheetReport::tr("Медь выбранных проводов: %1 мм² в окне %2 мм², заполнение %3 (принято %4)")
            .arg(figures.Figure(sheet.copperArea_mm2), figures.Figure(sheet.windowArea_mm2),
                 figures.Figure(sheet.copperFill, 3), figures.Figure(sheet.assumedCopperFill, 3));
  } else {
    html += SheetReport::tr("Заполнение окна медью не оценено: %1")
                .arg(LibraryMessage(*sheet.copperFillMissing, language.words).toHtmlEscaped());
  }
  html += QStringLiteral("</p>");

  // A design built on its core needs no other core offered in the report.
  if (built && forReport) return html;
  html +=
      QStringLiteral("<h3>") + SheetReport::tr("Подходящие сердечники") + QStringLiteral("</h3>");
  if (sheet.candidates.empty()) {
    html +=
        QStringLiteral("<p>") + SheetReport::tr("В каталоге таких нет.") + QStringLiteral("</p>");
  } else {
    html += QStringLiteral(
                "<table cellspacing=\"0\" cellpadding=\"1\"><tr><th align=\"left\">%1</th>"
                "<th align=\"right\">%2</th><th align=\"right\">%3</th>"
                "<th align=\"right\">%4</th><th align=\"right\">%5</th></tr>")
                .arg(SheetReport::tr("Сердечник"), SheetReport::tr("Набор, мм"),
                     SheetReport::tr("Sc, см²"), SheetReport::tr("So, см²"),
                     SheetReport::tr("Мощность, Вт"));
    std::size_t shown = 0;
    for (const design::CoreFigures& core : sheet.candidates) {
      if (forReport && ++shown > 5) break;
      // Numbers to the right, Sc and So to two places: the table is read across, not typed.
      html += QStringLiteral(
                  "<tr><td>%1</td><td align=\"right\">%2</td><td align=\"right\">%3</td>"
                  "<td align=\"right\">%4</td><td align=\"right\">%5</td></tr>")
                  .arg(Escape(core.name), figures.Millimetres(core.stack_mm),
                       figures.Fixed(core.sc_cm2, 2), figures.Fixed(core.so_cm2, 2),
                       figures.Power(core.offeredPower));
    }
    html += QStringLiteral("</table>");
  }
  if (!built) html += CircuitHtml(sheet, forReport, language.words);
  return html;
}

}  // namespace kevris::app
