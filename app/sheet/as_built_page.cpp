/*
 * Edits the as-built part of a DesignChoices as a form, with one row for each entry of that group
 * in the design library's choice table and the problems found below them. Show fills the fields
 * from the choices, Read turns them back into choices through the library's text reader, and
 * Edited tells the owner that the user changed something. The flag showing_ is up while Show runs,
 * so that filling the fields is not taken for an edit. Show alone decides which fields are open to
 * input, so a change of stage or core reaches them at the next Show.
 */
#include "as_built_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "figure_box.h"
#include "kevris/design/choices.h"
#include "report.h"

namespace kevris::app {
namespace {

// Made without a parent: the page comes to own the field when addRow puts it into the form.
QLineEdit* Field(const char* name) {
  auto* edit = new QLineEdit;
  edit->setObjectName(QString::fromLatin1(name));
  return edit;
}

// `key` names the input whose range the box takes; `name` is the object name it can be found by.
QDoubleSpinBox* Spin(const char* name, std::string_view key, int decimals) {
  QDoubleSpinBox* spin = FigureBox(key, decimals);
  spin->setObjectName(QString::fromLatin1(name));
  return spin;
}

}  // namespace

AsBuiltPage::AsBuiltPage() {
  plan_ = Field("plan");
  secondarySections_ = new QComboBox;
  secondarySections_->setObjectName(QStringLiteral("secondarySections"));
  // The items carry the answer as data, true for parallel, and stay blank until Retranslate names
  // them, which works only on items that already exist.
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
  gap_ = Field("gap");
  unbalance_ = Field("unbalanceCurrent");
  bMax_ = Field("bMax");
  jointGap_ = Field("jointGap");
  band_ = Field("band");
  taps_ = Field("taps");
  ultralinear_ = Field("ultralinear");
  class_ = new QComboBox;
  class_->setObjectName(QStringLiteral("pushPullClass"));
  // Index, data and PushPullClass value must agree: Show selects by the enum's number and Read
  // casts the data back to it, so AB is 2 in all three.
  class_->addItem(QStringLiteral("A"), 0);
  class_->addItem(QStringLiteral("B"), 1);
  class_->addItem(QStringLiteral("AB"), 2);
  coreLoss_ = Field("coreLoss");
  problems_ = new QLabel;
  problems_->setWordWrap(true);
  problems_->setStyleSheet(QStringLiteral("color: #b00020"));

  form_ = new QFormLayout(this);
  // The table of choices' as-built rows, in its order; a row with no field here is a fault of
  // the build, found the first time the window opens.
  const std::map<std::string_view, QWidget*> fields = {{"plan", plan_},
                                                       {"secondary_sections", secondarySections_},
                                                       {"primary_turns", primaryTurns_},
                                                       {"secondary_turns", secondaryTurns_},
                                                       {"primary_wire_mm", primaryWire_},
                                                       {"secondary_wire_mm", secondaryWire_},
                                                       {"primary_strands", primaryStrands_},
                                                       {"secondary_strands", secondaryStrands_},
                                                       {"window_width_mm", windowWidth_},
                                                       {"window_height_mm", windowHeight_},
                                                       {"path_length_mm", pathLength_},
                                                       {"single_ended", singleEnded_},
                                                       {"dc_current_a", dcCurrent_},
                                                       {"gap_mm", gap_},
                                                       {"unbalance_current_a", unbalance_},
                                                       {"joint_gap_mm", jointGap_},
                                                       {"b_max_t", bMax_},
                                                       {"class", class_},
                                                       {"core_loss_resistance_ohm", coreLoss_},
                                                       {"band", band_},
                                                       {"taps_ohm", taps_},
                                                       {"ultralinear_percent", ultralinear_},
                                                       {"feedback_db", Field("feedback")},
                                                       {"amp_poles_hz", Field("ampPoles")},
                                                       {"amp_lf_poles_hz", Field("ampLfPoles")},
                                                       {"phase_margin_deg", Field("phaseMargin")},
                                                       {"gain_margin_db", Field("gainMargin")}};
  // Keys and fields are paired once here, and Show, Read and Retranslate then work from rows_.
  // at() throws on a key the map lacks, so no null field can enter the list.
  for (const design::ChoiceRow& row : design::ChoiceRows())
    if (row.group == design::ChoiceGroup::AsBuilt) rows_.emplace_back(row.key, fields.at(row.key));
  // The labels start blank and get their words from Retranslate. Form row numbers equal the
  // indexes of rows_, which is why the problems label goes in after them.
  for (const auto& [key, field] : rows_) form_->addRow(new QLabel, field);
  form_->addRow(problems_);

  // findChildren sees the fields only because addRow has already made them the page's children.
  // editingFinished comes on Enter or when the focus leaves, so a half-typed number is not
  // reported.
  for (QLineEdit* edit : findChildren<QLineEdit*>())
    QObject::connect(edit, &QLineEdit::editingFinished, this, [this] {
      if (!showing_) emit Edited();
    });
  // Setting a value from code emits valueChanged just as typing does, and the combo boxes and the
  // tick box behave alike; without the check on showing_, a Show with new values would come back
  // as edits.
  for (QDoubleSpinBox* spin : {dcCurrent_})
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, this, [this] {
      if (!showing_) emit Edited();
    });
  for (QComboBox* combo : {secondarySections_, class_})
    QObject::connect(combo, &QComboBox::currentIndexChanged, this, [this] {
      if (!showing_) emit Edited();
    });
  QObject::connect(singleEnded_, &QCheckBox::toggled, this, [this] {
    if (!showing_) emit Edited();
  });
  // Comes last, since it needs rows_ and the labels in place.
  Retranslate(design::kRussian);
}

// Only the row labels follow `language`; the other texts go through tr, so the translator for that
// language has to be installed before the call.
void AsBuiltPage::Retranslate(const design::Language& language) {
  for (int row = 0; row < static_cast<int>(rows_.size()); ++row) {
    auto* label = qobject_cast<QLabel*>(form_->itemAt(row, QFormLayout::LabelRole)->widget());
    label->setText(QString::fromUtf8(design::LabelOf(
        *design::ChoiceOfKey(rows_[static_cast<std::size_t>(row)].first), language)));
  }
  secondarySections_->setItemText(0, tr("последовательно"));
  secondarySections_->setItemText(1, tr("параллельно"));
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
  gap_->setPlaceholderText(tr("наилучший у однотактного"));
  band_->setPlaceholderText(tr("30 30000 1"));
  taps_->setPlaceholderText(tr("4 8 16 до нагрузки"));
  ultralinear_->setPlaceholderText(tr("не задано"));
}

void AsBuiltPage::Show(const design::DesignChoices& in, NumberFormat format) {
  showing_ = true;
  std::map<std::string, std::string> texts;
  // A key that gets no text here yields an empty string from operator[] below, which blanks its
  // field and lets the placeholder show.
  for (design::ChoiceText& given : design::ChoiceTextsOf(in, format))
    texts[given.key] = std::move(given.text);
  for (const auto& [key, field] : rows_)
    if (auto* edit = qobject_cast<QLineEdit*>(field))
      edit->setText(QString::fromStdString(texts[std::string(key)]));
  secondarySections_->setCurrentIndex(in.secondaryParallel ? 1 : 0);
  // Custom means that a core is given but names no lamination; with no core at all the three
  // fields are closed too.
  const bool custom = in.core && in.core->lamination.empty();
  for (QLineEdit* edit : {windowWidth_, windowHeight_, pathLength_}) edit->setEnabled(custom);
  singleEnded_->setChecked(in.singleEnded);
  ShowValue(dcCurrent_, in.dcCurrent_a);
  // The two stages exclude each other: single-ended opens the DC current and closes the unbalance
  // and the class, push-pull does the reverse.
  dcCurrent_->setEnabled(in.singleEnded);
  unbalance_->setEnabled(!in.singleEnded);
  class_->setCurrentIndex(static_cast<int>(in.pushPullClass));
  class_->setEnabled(!in.singleEnded);
  const QLocale locale = LocaleOf(format);
  dcCurrent_->setLocale(locale);
  showing_ = false;
}

void AsBuiltPage::Read(design::DesignChoices& in, const design::Language& language) {
  // Each field is read on its own through the design library's reader, so that every field
  // that cannot be read is named at once and keeps the value `in` had.
  QStringList problems;
  // A success replaces `in` as a whole, so each read builds on those before it; an error leaves
  // `in` untouched and adds one line to the problems. Several texts passed together are therefore
  // taken or refused together.
  const auto read = [&](std::vector<design::ChoiceText> texts) {
    auto result = design::ReadChoiceTexts(texts, language.format, in);
    if (const auto* error = std::get_if<design::ChoiceError>(&result))
      problems << QString::fromStdString(design::ChoiceProblemText(*error, language));
    else
      in = std::get<design::DesignChoices>(std::move(result));
  };
  const bool custom = in.core && in.core->lamination.empty();
  for (const auto& [key, field] : rows_) {
    const auto* edit = qobject_cast<const QLineEdit*>(field);
    const bool window =
        key == "window_width_mm" || key == "window_height_mm" || key == "path_length_mm";
    // The combo boxes, the tick box and the spin box are not line edits and are read after the
    // loop.
    if (edit == nullptr || (window && !custom)) continue;  // a catalogue core's own
    if (edit == unbalance_) continue;                      // the stage's, below
    // Blank text is passed on as well, so that emptying a field can undo a figure given earlier.
    read({{std::string(key), edit->text().trimmed().toStdString()}});
  }
  read(
      {{"secondary_sections", secondarySections_->currentData().toBool() ? "parallel" : "series"}});
  // The stage: a DC current goes with single-ended, a class with push-pull.
  std::vector<design::ChoiceText> stage;
  // All four keys go in one call, so a refused unbalance leaves the whole stage as it was rather
  // than half changed. Ticked, they are "true", the current, "A" and a blank; unticked with class
  // B, they are "false", a blank, "B" and the unbalance typed.
  const bool singleEnded = singleEnded_->isChecked();
  stage.push_back({"single_ended", singleEnded ? "true" : "false"});
  double dcCurrent = in.dcCurrent_a;
  // The figure starts from `in` and gives way only to a changed box: 0.08125 appears as 0.081 in
  // three decimals and stays 0.08125 if the user leaves it alone.
  TakeEdited(dcCurrent_, dcCurrent);
  stage.push_back(
      {"dc_current_a", singleEnded ? design::FigureText(dcCurrent, language.format) : ""});
  stage.push_back({"class", singleEnded ? "A"
                                        : design::ClassName(static_cast<design::PushPullClass>(
                                              class_->currentData().toInt()))});
  // An unbalance of two halves is no single-ended stage's: its field is set aside there.
  stage.push_back({"unbalance_current_a",
                   singleEnded ? std::string() : unbalance_->text().trimmed().toStdString()});
  read(stage);
  // An empty list clears the message left by the previous Read.
  problems_->setText(problems.join(QStringLiteral("\n")));
}

}  // namespace kevris::app
