#include "report.h"

#include <QCoreApplication>
#include <algorithm>
#include <cmath>

#include "kevris/design/sheet_parts.h"
#include "kevris/design/si_prefix.h"
#include "kevris/number_text.h"
#include "library_messages.h"
#include "magnetics_report.h"

namespace kevris::app {
namespace {

// Exists for its tr() and for its name, which is the translation context. The literal context in
// the QT_TRANSLATE_NOOP entries of this file must stay the same as this name, or Tr finds nothing
// for them.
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

// Translates a text chosen at run time. The extraction tool sees only literals, so such a text is
// translated only if the same literal is marked somewhere in this context; without a translation
// tr() returns it unchanged.
QString Tr(const char* text) { return SheetReport::tr(text); }

}  // namespace

QLocale LocaleOf(NumberFormat format) {
  // A comma selects the Russian locale; any other separator selects the English one.
  QLocale locale = format.decimalSeparator == ','
                       ? QLocale(QLocale::Russian, QLocale::Russia)
                       : QLocale(QLocale::English, QLocale::UnitedStates);
  // The two options cover both directions: no group separators are written, and none are accepted
  // when reading. Under the English locale "1,234" is therefore refused rather than read as 1234.
  locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
  return locale;
}

QString FigureText::Separated(QString text) const {
  // QString::number writes a point whatever the system's locale and never groups digits, so
  // exchanging that one character is all the conversion needed.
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
  // Unlike Figure this keeps trailing zeros, so 0.5 at three decimals prints as 0.500 and wire
  // diameters stay the same width down a column.
  return Separated(QString::number(value, 'f', decimals));
}

QString FigureText::Si(double value, const char* unit) const {
  if (!std::isfinite(value)) return QStringLiteral("—");
  // The symbols of design::kSiPrefixes in the window's words.
  static constexpr const char* kWords[] = {"Г", "М", "к", "", "м", "мк", "н", "п"};
  // kWords runs parallel to design::kSiPrefixes, and one index serves both. The assertion catches
  // a difference in length only; the order of the two must be kept in step by hand.
  static_assert(std::size(kWords) == design::kSiPrefixes.size());
  // The prefix is chosen from the value, the value is divided by that prefix's scale, and the
  // prefix and unit are translated separately and joined without a space. With the scale 0.001, an
  // inductance of 0.0047 H prints as 4.7 and "мГн".
  const std::size_t prefix = design::SiPrefixOf(value);
  return Figure(value / design::kSiPrefixes[prefix].scale) + QStringLiteral(" ") +
         Tr(kWords[prefix]) + Tr(unit);
}

namespace {

QString Escape(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped(); }

// Items two to a row with a gap between: the report's short lists take half the height. Each
// item is its cells ("<td>label</td><td>value</td>", or one "<td>text</td>").
QString TwoToARow(const QStringList& items) {
  QString rows;
  // Takes the items in steps of two and fills the missing partner of an odd last one with an empty
  // cell: seven items make four rows, the last holding one item. An empty list gives an empty
  // string.
  for (qsizetype i = 0; i < items.size(); i += 2)
    rows += QStringLiteral("<tr>%1<td width=\"16\"></td>%2</tr>")
                .arg(items[i], i + 1 < items.size() ? items[i + 1] : QStringLiteral("<td></td>"));
  return rows;
}

// The sections of the coil for the bench: each from the bobbin outward with its wire, turns,
// layers and the insulation after it. The schedule's rows under it say the rest.
QString SectionTable(const design::Circuit& c, const FigureText& figures) {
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
  return html + QStringLiteral("</table>");
}

constexpr std::size_t kReportCandidates = 3;

// The candidate cores, read across: numbers to the right, Sc and So to two places; the report
// lists the first three, so that a whole design keeps to two pages.
QString CandidateTable(const design::DesignSheet& sheet, bool forReport,
                       const FigureText& figures) {
  if (sheet.candidates.empty()) return {};
  QString html = QStringLiteral(
                     "<table cellspacing=\"0\" cellpadding=\"1\"><tr><th align=\"left\">%1</th>"
                     "<th align=\"right\">%2</th><th align=\"right\">%3</th>"
                     "<th align=\"right\">%4</th><th align=\"right\">%5</th></tr>")
                     .arg(SheetReport::tr("Сердечник"), SheetReport::tr("Набор, мм"),
                          SheetReport::tr("Sc, см²"), SheetReport::tr("So, см²"),
                          SheetReport::tr("Мощность, Вт"));
  std::size_t shown = 0;
  for (const design::CoreFigures& core : sheet.candidates) {
    if (forReport && ++shown > kReportCandidates) break;
    html += QStringLiteral(
                "<tr><td>%1</td><td align=\"right\">%2</td><td align=\"right\">%3</td>"
                "<td align=\"right\">%4</td><td align=\"right\">%5</td></tr>")
                .arg(Escape(core.name), figures.Millimetres(core.stack_mm),
                     figures.Fixed(core.sc_cm2, 2), figures.Fixed(core.so_cm2, 2),
                     figures.Power(core.offeredPower));
  }
  return html + QStringLiteral("</table>");
}

// A part of the design library's sheet: its title, its lead, the table it draws from the
// sheet's figures, and its rows. The report keeps the form's results two to a row.
QString PartHtml(const design::DesignSheet& sheet, const design::SheetPart& part, bool forReport,
                 const design::Language& language, const QString& titleStyle = {}) {
  const FigureText figures(sheet.fields.format);
  const design::ResultLanguage words = language.words;
  QString html = QStringLiteral("<h3%1>").arg(titleStyle) +
                 LibraryMessage(part.title, words).toHtmlEscaped() + QStringLiteral("</h3>");
  if (part.lead)
    html += QStringLiteral("<p>") + LibraryMessage(*part.lead, words).toHtmlEscaped() +
            QStringLiteral("</p>");
  if (part.id == "candidates") html += CandidateTable(sheet, forReport, figures);
  if (part.id == "schedule" && sheet.circuit) html += SectionTable(*sheet.circuit, figures);
  std::vector<design::SheetRow> rows, results;
  for (const design::SheetRow& row : part.rows)
    (forReport && row.key.starts_with("fields.") ? results : rows).push_back(row);
  if (!results.empty()) {
    QStringList items;
    for (const design::SheetRow& row : results) {
      const QString label = LibraryMessage(design::Message(row.label), words).toHtmlEscaped();
      const QString value = LibraryMessage(row.value, words).toHtmlEscaped();
      items << QStringLiteral("<td>%1</td>")
                   .arg(label.isEmpty() ? value : label + QStringLiteral(": ") + value);
    }
    html += QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">") + TwoToARow(items) +
            QStringLiteral("</table>");
  }
  if (rows.empty()) return html;
  // On paper the schedule's rows run on as one paragraph under its table, so that the coil, the
  // table and the plot share a page.
  if (forReport && part.id == "schedule") {
    QStringList sentences;
    for (const design::SheetRow& row : rows)
      if (!row.detail && row.printed)
        sentences << LibraryMessage(design::Message(row.label), words).toHtmlEscaped() +
                         QStringLiteral(": ") + LibraryMessage(row.value, words).toHtmlEscaped();
    // The rows are sentences of one paragraph; each ends where the next begins.
    return html + QStringLiteral("<p>") + sentences.join(QStringLiteral(". ")) +
           QStringLiteral(".</p>");
  }
  return html + QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"1\">") +
         DrawnRows(rows, forReport, words) + QStringLiteral("</table>");
}

}  // namespace

QString PreviewHtml(const design::DesignSheet& preview, design::Language language) {
  QString html;
  for (const design::SheetPart& part : design::PreviewParts(preview, language))
    html += PartHtml(preview, part, false, language);
  return html;
}

QString WindingInstructionHtml(const design::DesignSheet& sheet, const QString& coilImage,
                               int coilWidth, design::Language language) {
  if (!sheet.circuit) return {};
  for (const design::SheetPart& part : design::SheetParts(sheet, language)) {
    if (part.id != "schedule") continue;
    QString html = PartHtml(sheet, part, true, language,
                            QStringLiteral(" style=\"page-break-before: always\""));
    if (coilImage.isEmpty()) return html;
    // The coil in cross-section under the title, above the table.
    const qsizetype after = html.indexOf(QStringLiteral("</h3>")) + 5;
    return html.insert(
        after,
        QStringLiteral("<p><img src=\"%1\" width=\"%2\"></p>").arg(coilImage).arg(coilWidth));
  }
  return {};
}

QString ReportHeaderHtml(const design::DesignSheet& sheet, const QString& designName,
                         const QDate& date) {
  const FigureText figures(sheet.fields.format);
  QString core = SheetReport::tr("сердечник не выбран");
  if (sheet.chosenCore) {
    const design::CoreFigures& c = *sheet.chosenCore;
    // The name "custom" marks a core entered by its dimensions. It has no catalogue name to print,
    // so its tongue width is given beside the stack; a catalogue core shows its name and stack.
    core = c.name == "custom"
               ? SheetReport::tr("свой сердечник: керн %1 мм, набор %2 мм")
                     .arg(figures.Millimetres(c.tongue_mm), figures.Millimetres(c.stack_mm))
               : SheetReport::tr("сердечник %1, набор %2 мм")
                     .arg(Escape(c.name), figures.Millimetres(c.stack_mm));
  }
  // The design's name is free text, so it is escaped for HTML and put in by a single arg() call
  // with the others: a name containing "%2" stays as typed and does not swallow the date.
  return QStringLiteral("<p><b>%1</b> · %2 · %3</p>")
      .arg(designName.toHtmlEscaped(), date.toString(Qt::ISODate), core);
}

namespace {

// The form's inputs in the report's words.
constexpr struct {
  // One table serves both the report's list of inputs and FieldLabel. Its order is the order in
  // which the report prints the inputs, two to a row.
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
  // Whatever field is not in kInputs ends here with the label for current density. That suits
  // Edit17, which the results table labels the same way, but a new input needs its own row in
  // kInputs to get its own name.
  return SheetReport::tr("Плотность тока, А/мм²");
}

QString OutOfDateHtml(const design::FieldTexts& shown) {
  // Nothing is added while the form's results still belong to its fields, so the caller can insert
  // the return value unconditionally.
  if (design::ResultsFollowFields(shown)) return {};
  return QStringLiteral("<p style=\"color:#b00020\"><b>") +
         SheetReport::tr("Результаты в форме устарели.") + QStringLiteral("</b> ") +
         SheetReport::tr(
             "Поля изменены после расчёта; здесь всё рассчитано по полям, как они "
             "сейчас. Нажмите кнопки расчёта, чтобы обновить форму.") +
         QStringLiteral("</p>");
}

QString SheetHtml(const design::DesignSheet& sheet, bool forReport, design::Language language) {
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
  const bool built = design::LeadsAsBuilt(sheet);
  for (const design::SheetPart& part : design::SheetParts(sheet, language)) {
    // The report gives the schedule a page of its own, and a design built on its core needs no
    // other core offered.
    if (forReport && (part.id == "schedule" || (built && part.id == "candidates"))) continue;
    html += PartHtml(sheet, part, forReport, language);
  }
  return html;
}

}  // namespace kevris::app
