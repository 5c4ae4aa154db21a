/*
 * Lays the figures of a transformer as it will be built out as a form and carries them between its
 * widgets and design::CircuitInputs. Show writes the inputs into the fields, Read parses the
 * fields back into the inputs, and the signal Edited tells the owner that a Read is due. The flag
 * showing_ keeps Show's own changes from being reported as edits. Show and Read each take the
 * number format, which has to be the same for both, since Read parses the very text that Show
 * wrote. An empty text stands for a value not given.
 */
#include "as_built_inputs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <optional>
#include <stdexcept>
#include <vector>

#include "figure_box.h"
#include "report.h"

namespace kevris::app {
namespace {

// The object name lets the field be found by name. The widget has no parent yet; the form layout
// takes it over in the constructor.
QLineEdit* Field(const char* name) {
  auto* edit = new QLineEdit;
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

QDoubleSpinBox* Spin(const char* name, std::string_view key, int decimals) {
  QDoubleSpinBox* spin = FigureBox(key, decimals);
  spin->setObjectName(QString::fromLatin1(name));
  return spin;
}

// Ten significant digits without trailing zeros: 0.35 stays 0.35 and does not become 0.3500000000.
// A value with more digits is rounded in the field, and Read then gets the rounded one. No value
// gives an empty text, which Read turns back into no value.
QString Text(const std::optional<double>& value, NumberFormat format) {
  return value ? LocaleOf(format).toString(*value, 'g', 10) : QString();
}
// Written without a locale, hence without group separators, because Read parses whole numbers with
// the plain toLongLong.
QString Text(const std::optional<long long>& value) {
  return value ? QString::number(*value) : QString();
}

}  // namespace

AsBuiltInputs::AsBuiltInputs() {
  plan_ = Field("plan");
  secondarySections_ = new QComboBox;
  secondarySections_->setObjectName(QStringLiteral("secondarySections"));
  // The items start without text, which Retranslate sets. Read takes the item's data while Show
  // selects by index, so "parallel" must stay at index 1 with the data true.
  secondarySections_->addItem(QString(), false);
  secondarySections_->addItem(QString(), true);
  primaryTurns_ = Field("primaryTurns");
  secondaryTurns_ = Field("secondaryTurns");
  primaryWire_ = Field("primaryWire");
  secondaryWire_ = Field("secondaryWire");
  primaryStrands_ = Field("primaryStrands");
  secondaryStrands_ = Field("secondaryStrands");
  windowWidth_ = Field("windowWidth");
  windowHeight_ = Field("windowHeight");
  pathLength_ = Field("pathLength");
  singleEnded_ = new QCheckBox;
  singleEnded_->setObjectName(QStringLiteral("singleEnded"));
  dcCurrent_ = Spin("dcCurrent", "dc_current_a", 3);
  gap_ = Spin("gap", "gap_mm", 3);
  bMax_ = Field("bMax");
  jointGap_ = Field("jointGap");
  band_ = Field("band");
  taps_ = Field("taps");
  ultralinear_ = Field("ultralinear");
  class_ = new QComboBox;
  class_->setObjectName(QStringLiteral("pushPullClass"));
  // As above, Show relies on the index and Read on the data: class B is 1 in both.
  class_->addItem(QStringLiteral("A"), 0);
  class_->addItem(QStringLiteral("B"), 1);
  coreLoss_ = Field("coreLoss");
  problems_ = new QLabel;
  problems_->setWordWrap(true);
  problems_->setStyleSheet(QStringLiteral("color: #b00020"));

  form_ = new QFormLayout(this);
  // The order here is the order of the labels in Retranslate, which are matched by row number
  // alone. A field added or moved here needs the same change there.
  for (QWidget* field : std::initializer_list<QWidget*>{
           plan_, secondarySections_, primaryTurns_, secondaryTurns_, primaryWire_, secondaryWire_,
           primaryStrands_, secondaryStrands_, windowWidth_, windowHeight_, pathLength_,
           singleEnded_, dcCurrent_, gap_, jointGap_, bMax_, class_, coreLoss_, band_, taps_,
           ultralinear_})
    form_->addRow(new QLabel, field);
  // This row spans both columns and has no label, so it must come after all the labelled rows that
  // Retranslate counts through.
  form_->addRow(problems_);

  // The search works only after the rows are added, since that is what makes the fields children
  // of this widget. It is recursive and so also finds the line edits inside the two spin boxes.
  // editingFinished comes on Return or on leaving the field, so a half-typed number is not
  // reported.
  for (QLineEdit* edit : findChildren<QLineEdit*>())
    QObject::connect(edit, &QLineEdit::editingFinished, this, [this] {
      // setText does not raise this signal, but Show may disable the field that has the focus, and
      // losing the focus does raise it.
      if (!showing_) emit Edited();
    });
  // valueChanged also comes when the program sets the value, so without the flag Show would report
  // an edit while only some fields are filled.
  for (QDoubleSpinBox* spin : {dcCurrent_, gap_})
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, this, [this] {
      if (!showing_) emit Edited();
    });
  for (QComboBox* combo : {secondarySections_, class_})
    QObject::connect(combo, &QComboBox::currentIndexChanged, this, [this] {
      if (!showing_) emit Edited();
    });
  // toggled, unlike clicked, also follows setChecked, hence the same guard.
  QObject::connect(singleEnded_, &QCheckBox::toggled, this, [this] {
    if (!showing_) emit Edited();
  });
  // Comes last because it reaches into the form's rows and the combo boxes' items, which must
  // exist by now.
  Retranslate();
}

// May be called again at each change of language: it replaces labels, item texts and placeholders
// and leaves the entered values alone. The array holds the source texts, only marked for
// translation, so that tr looks them up anew on each call.
void AsBuiltInputs::Retranslate() {
  static const char* const kLabels[] = {
      QT_TR_NOOP("Секции от каркаса (P S P:2 …)"),
      QT_TR_NOOP("Секции вторичной"),
      QT_TR_NOOP("Витков первичной"),
      QT_TR_NOOP("Витков одной вторичной"),
      QT_TR_NOOP("Провод первичной, мм"),
      QT_TR_NOOP("Провод вторичной, мм"),
      QT_TR_NOOP("Жил первичной"),
      QT_TR_NOOP("Жил вторичной"),
      QT_TR_NOOP("Ширина окна, мм"),
      QT_TR_NOOP("Высота окна, мм"),
      QT_TR_NOOP("Средняя линия магнитопровода, мм"),
      QT_TR_NOOP("Однотактный"),
      QT_TR_NOOP("Ток покоя, А"),
      QT_TR_NOOP("Немагнитный зазор, мм"),
      QT_TR_NOOP("Зазор стыков пакета, мм"),
      QT_TR_NOOP("Предельная индукция стали, Тл"),
      QT_TR_NOOP("Класс двухтактного каскада"),
      QT_TR_NOOP("Сопротивление потерь в стали, Ом"),
      QT_TR_NOOP("Нужная полоса: от, до (Гц), дБ"),
      QT_TR_NOOP("Отводы вторичной, Ом"),
      QT_TR_NOOP("Ультралинейный отвод, % половины"),
  };
  // Row n gets label n: row 0 is the plan and row 13 the gap.
  for (int row = 0; row < static_cast<int>(std::size(kLabels)); ++row) {
    auto* label = qobject_cast<QLabel*>(form_->itemAt(row, QFormLayout::LabelRole)->widget());
    label->setText(tr(kLabels[row]));
  }
  // Changing an item's text keeps its data and the current index, so the selection survives a
  // change of language.
  secondarySections_->setItemText(0, tr("последовательно"));
  secondarySections_->setItemText(1, tr("параллельно"));
  // Placeholders are seen only in an empty field, where they tell what leaving it empty means.
  const QString computed = tr("как рассчитано");
  for (QLineEdit* edit : {primaryTurns_, secondaryTurns_, primaryWire_, secondaryWire_,
                          primaryStrands_, secondaryStrands_})
    edit->setPlaceholderText(computed);
  plan_->setPlaceholderText(tr("по порядку намотки"));
  windowWidth_->setPlaceholderText(tr("T/2"));
  windowHeight_->setPlaceholderText(tr("1,5 T"));
  pathLength_->setPlaceholderText(tr("6 T"));
  coreLoss_->setPlaceholderText(tr("по материалу"));
  bMax_->setPlaceholderText(tr("по материалу"));
  jointGap_->setPlaceholderText(tr("по материалу"));
  band_->setPlaceholderText(tr("30 30000 1"));
  taps_->setPlaceholderText(tr("4 8 16 до нагрузки"));
  ultralinear_->setPlaceholderText(tr("не задано"));
}

// Fills the whole form from `in`. The message under the fields is not touched here, so the
// problems of the last Read stay in sight until the next one.
void AsBuiltInputs::Show(const design::CircuitInputs& in, NumberFormat format) {
  showing_ = true;
  plan_->setText(in.plan.empty() ? QString() : QString::fromStdString(design::PlanText(in.plan)));
  secondarySections_->setCurrentIndex(in.secondaryParallel ? 1 : 0);
  primaryTurns_->setText(Text(in.primaryTurns));
  secondaryTurns_->setText(Text(in.secondaryTurns));
  primaryWire_->setText(Text(in.primaryWire_mm, format));
  secondaryWire_->setText(Text(in.secondaryWire_mm, format));
  primaryStrands_->setText(Text(in.primaryStrands));
  secondaryStrands_->setText(Text(in.secondaryStrands));
  // A core without a lamination name has its own dimensions, and only then are the three window
  // and path fields open. For any other core they are disabled and empty, and Read passes them by.
  const bool custom = in.core && in.core->lamination.empty();
  for (QLineEdit* edit : {windowWidth_, windowHeight_, pathLength_}) edit->setEnabled(custom);
  // `custom` also guards the access: in.core may hold nothing.
  windowWidth_->setText(custom ? Text(in.core->windowWidth_mm, format) : QString());
  windowHeight_->setText(custom ? Text(in.core->windowHeight_mm, format) : QString());
  pathLength_->setText(custom ? Text(in.core->pathLength_mm, format) : QString());
  singleEnded_->setChecked(in.singleEnded);
  ShowValue(dcCurrent_, in.dcCurrent_a);
  // A quiescent current goes with the single-ended stage only; Read stores 0 for push-pull.
  dcCurrent_->setEnabled(in.singleEnded);
  ShowValue(gap_, in.gap_mm);
  bMax_->setText(Text(in.bMax_t, format));
  jointGap_->setText(Text(in.jointGap_mm, format));
  // The three figures are separated by spaces, as Read expects them: from 30 Hz to 30000 Hz within
  // 1 dB gives "30 30000 1".
  band_->setText(in.band ? QStringLiteral("%1 %2 %3")
                               .arg(LocaleOf(format).toString(in.band->from_hz, 'g', 10),
                                    LocaleOf(format).toString(in.band->to_hz, 'g', 10),
                                    LocaleOf(format).toString(in.band->db, 'g', 10))
                         : QString());
  QStringList loads;
  for (double load : in.taps_ohm) loads << LocaleOf(format).toString(load, 'g', 10);
  taps_->setText(loads.join(QLatin1Char(' ')));
  ultralinear_->setText(Text(in.ultralinear_percent, format));
  class_->setCurrentIndex(in.pushPullClass == design::PushPullClass::B ? 1 : 0);
  class_->setEnabled(!in.singleEnded);
  coreLoss_->setText(Text(in.coreLossResistance_ohm, format));
  // Must stay ahead of clearing showing_, so that no signal caused by the new locale counts as an
  // edit.
  const QLocale locale = LocaleOf(format);
  for (QDoubleSpinBox* spin : {dcCurrent_, gap_}) spin->setLocale(locale);
  showing_ = false;
}

// Changes `in` field by field. A text that cannot be read leaves the old value in place and adds a
// line to the problems, so one bad field does not hold back the others.
void AsBuiltInputs::Read(design::CircuitInputs& in, NumberFormat format) {
  QStringList problems;
  const QLocale locale = LocaleOf(format);
  // Taken from the form, so the message names the field in the language now shown.
  const auto label = [&](QWidget* field) {
    return qobject_cast<QLabel*>(form_->labelForField(field))->text();
  };
  // Empty text clears the value, and a number above zero replaces it. With a comma as decimal
  // separator "0,35" gives 0.35, while "0" and "abc" are reported and change nothing.
  const auto figure = [&](QLineEdit* edit, std::optional<double>& value) {
    const QString text = edit->text().trimmed();
    if (text.isEmpty()) {
      value.reset();
      return;
    }
    bool ok = false;
    const double number = locale.toDouble(text, &ok);
    if (ok && number > 0)
      value = number;
    else
      problems << tr("%1: «%2» не число больше нуля").arg(label(edit), text);
  };
  // The same rule for counts. "12.5" and a number too large for long long fail to parse and are
  // reported.
  const auto whole = [&](QLineEdit* edit, std::optional<long long>& value) {
    const QString text = edit->text().trimmed();
    if (text.isEmpty()) {
      value.reset();
      return;
    }
    bool ok = false;
    const long long number = text.toLongLong(&ok);
    if (ok && number > 0)
      value = number;
    else
      problems << tr("%1: «%2» не целое число больше нуля").arg(label(edit), text);
  };
  const QString planText = plan_->text().trimmed();
  if (planText.isEmpty()) {
    in.plan.clear();
  } else {
    // The assignment happens only when ParsePlan returns, so a plan it refuses leaves the former
    // one whole.
    try {
      in.plan = design::ParsePlan(planText.toStdString());
    } catch (const std::invalid_argument& reason) {
      problems << tr("%1: %2").arg(label(plan_), QString::fromStdString(reason.what()));
    }
  }
  in.secondaryParallel = secondarySections_->currentData().toBool();
  whole(primaryTurns_, in.primaryTurns);
  whole(secondaryTurns_, in.secondaryTurns);
  figure(primaryWire_, in.primaryWire_mm);
  figure(secondaryWire_, in.secondaryWire_mm);
  whole(primaryStrands_, in.primaryStrands);
  whole(secondaryStrands_, in.secondaryStrands);
  // Without this test the empty, disabled fields of a catalogue core would clear its dimensions.
  if (in.core && in.core->lamination.empty()) {
    figure(windowWidth_, in.core->windowWidth_mm);
    figure(windowHeight_, in.core->windowHeight_mm);
    figure(pathLength_, in.core->pathLength_mm);
  }
  in.singleEnded = singleEnded_->isChecked();
  if (in.singleEnded)
    TakeEdited(dcCurrent_, in.dcCurrent_a);
  else
    in.dcCurrent_a = 0.0;
  TakeEdited(gap_, in.gap_mm);
  figure(bMax_, in.bMax_t);
  // A list of numbers separated by spaces; none where a word is no number.
  const auto numbers = [&](QLineEdit* edit) {
    std::vector<std::optional<double>> list;
    for (const QString& part : edit->text().simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      bool ok = false;
      const double number = locale.toDouble(part, &ok);
      // A bad word keeps its place as an empty entry: "4 x 16" gives three entries, the second
      // without a value, so callers can check both the count and each word.
      list.push_back(ok ? std::optional<double>(number) : std::nullopt);
    }
    return list;
  };
  {  // loads separated by spaces, or nothing for the standard ones
    const std::vector<std::optional<double>> parts = numbers(taps_);
    std::vector<double> loads;
    // An empty field passes as well: no parts are left to fail, and the empty list is stored.
    bool good = parts.size() <= 16;
    for (const std::optional<double>& load : parts) {
      good = good && load && *load > 0 && *load <= 10000;
      // The 0 only fills the place of a bad word; `good` is false by then and the list is not
      // used.
      loads.push_back(load.value_or(0));
    }
    if (good)
      in.taps_ohm = loads;
    else
      problems << tr("%1: «%2» — не нагрузки (до 16 чисел больше нуля через пробел)")
                      .arg(label(taps_), taps_->text());
  }
  {
    // A percentage above 0 and up to 100. The empty text also fails to parse, so it has to be
    // tested before `ok`.
    const QString text = ultralinear_->text().trimmed();
    bool ok = false;
    const double percent = locale.toDouble(text, &ok);
    if (text.isEmpty())
      in.ultralinear_percent.reset();
    else if (ok && percent > 0 && percent <= 100)
      in.ultralinear_percent = percent;
    else
      problems << tr("%1: «%2» не число больше нуля").arg(label(ultralinear_), text);
  }
  {  // "FROM TO DB", or nothing for no band
    const std::vector<std::optional<double>> parts = numbers(band_);
    // Makes sure that all three values exist before the range test below reads them. "30 30000 1"
    // passes; "30000 30 1" is refused because the band must rise.
    const bool three = parts.size() == 3 && parts[0] && parts[1] && parts[2];
    if (parts.empty())
      in.band.reset();
    else if (three && *parts[0] > 0 && *parts[0] < *parts[1] && *parts[1] <= 1e6 &&
             *parts[2] > 0 && *parts[2] <= 20)
      in.band = design::CircuitInputs::Band{*parts[0], *parts[1], *parts[2]};
    else
      problems << tr("%1: «%2» — не полоса (от и до в Гц, затем дБ)")
                      .arg(label(band_), band_->text());
  }
  {  // the joints may be no gap at all
    // Zero is a valid entry here and differs from an empty field, so the reader above, which
    // refuses zero, cannot serve.
    const QString text = jointGap_->text().trimmed();
    bool ok = false;
    const double number = locale.toDouble(text, &ok);
    if (text.isEmpty())
      in.jointGap_mm.reset();
    else if (ok && number >= 0 && number <= 10)
      in.jointGap_mm = number;
    else
      problems << tr("%1: «%2» не число от 0 до 10").arg(label(jointGap_), text);
  }
  // The disabled class box may still show B after a switch to single-ended, so the stage decides
  // first. It relies on in.singleEnded having been read above.
  in.pushPullClass = !in.singleEnded && class_->currentData().toInt() == 1
                         ? design::PushPullClass::B
                         : design::PushPullClass::A;
  figure(coreLoss_, in.coreLossResistance_ohm);
  // With no problems the joined text is empty and clears the former message.
  problems_->setText(problems.join(QStringLiteral("\n")));
}

}  // namespace kevris::app
