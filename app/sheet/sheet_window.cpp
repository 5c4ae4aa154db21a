/*
 * Shows a design's assumptions as input fields beside the sheet calculated from them, a table of
 * candidate cores and the charts. The host owns the choices: an edit is read from the fields,
 * stored in the host, and Refresh then fills the fields again from the host and recalculates. The
 * results stay in sheet_ and preview_, from which the text, coil view and charts are drawn; both
 * are empty after a failed calculation. Filling the fields sets off the same signals as typing, so
 * showing_ must be set around it. Code that draws a circuit tests sheet_ before it calls Shown().
 */
#include "sheet_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtCharts/QChartView>
#include <map>

#include "as_built_page.h"
#include "coil_view.h"
#include "figure_box.h"
#include "gap_chart.h"
#include "kevris/design/choice_rules.h"
#include "kevris/design/choices.h"
#include "kevris/design/core.h"
#include "kevris/design/material.h"
#include "kevris/failures.h"
#include "kevris/number_text.h"
#include "report.h"
#include "response_chart.h"
#include "table_support.h"

namespace kevris::app {
namespace {

// Qt's locale for the numbers of the window's format.
}  // namespace

// The host's main widget is the parent, so it deletes this window with itself, while Qt::Window
// keeps the window a separate one on the screen. The widgets are made and filled first and their
// signals connected last, so nothing done here runs ChoicesEdited on a half-built form.
SheetWindow::SheetWindow(DesignHost* host) : QWidget(host->MainWidget(), Qt::Window), host_(host) {
  setObjectName(QStringLiteral("SheetWindow"));
  resize(1100, 760);

  core_ = new QComboBox;
  core_->setObjectName(QStringLiteral("core"));
  tongue_ = FigureBox("tongue_mm", 2);
  stack_ = FigureBox("stack_mm", 2);
  arrangement_ = new QComboBox;
  arrangement_->setObjectName(QStringLiteral("arrangement"));
  // The enum value travels as the item's data, and ReadChoices casts it back. Data below zero is
  // kept free for the item that stands for a plan of sections.
  for (auto a : {design::Arrangement::PS, design::Arrangement::PSP, design::Arrangement::PSPSP})
    arrangement_->addItem(QString::fromStdString(design::ArrangementName(a)), static_cast<int>(a));
  grade_ = new QComboBox;
  grade_->addItem(QStringLiteral("1"), 1);
  grade_->addItem(QStringLiteral("2"), 2);
  material_ = new QComboBox;
  material_->setObjectName(QStringLiteral("material"));
  muR_ = FigureBox("mu_r", 0);
  plateResistance_ = new QLineEdit;
  plateResistance_->setObjectName(QStringLiteral("plateResistance"));
  temperature_ = FigureBox("temperature_c", 1);
  wall_ = FigureBox("bobbin_wall_mm", 2);
  cheek_ = FigureBox("cheek_mm", 2);
  clearance_ = FigureBox("clearance_mm", 2);
  interlayer_ = FigureBox("interlayer_mm", 3);
  between_ = FigureBox("between_windings_mm", 3);
  wrap_ = FigureBox("wrap_mm", 3);
  permittivity_ = FigureBox("permittivity", 2);
  refresh_ = new QPushButton;

  form_ = new QFormLayout;
  // The table of choices' assumptions, in its order; a row with no field here is a fault of
  // the build, found the first time the window opens.
  const std::map<std::string_view, QWidget*> fields = {{"core", core_},
                                                       {"tongue_mm", tongue_},
                                                       {"stack_mm", stack_},
                                                       {"arrangement", arrangement_},
                                                       {"grade", grade_},
                                                       {"material", material_},
                                                       {"mu_r", muR_},
                                                       {"plate_resistance_ohm", plateResistance_},
                                                       {"temperature_c", temperature_},
                                                       {"bobbin_wall_mm", wall_},
                                                       {"cheek_mm", cheek_},
                                                       {"clearance_mm", clearance_},
                                                       {"interlayer_mm", interlayer_},
                                                       {"between_windings_mm", between_},
                                                       {"wrap_mm", wrap_},
                                                       {"permittivity", permittivity_}};
  for (const design::ChoiceRow& row : design::ChoiceRows())
    if (row.group == design::ChoiceGroup::Assumption) {
      // Key and form row are added together, so assumptionKeys_[i] belongs to form row i.
      // Retranslate finds the labels by that index, so any extra row must come after this loop, as
      // the problem label and the button do.
      assumptionKeys_.push_back(row.key);
      form_->addRow(new QLabel, fields.at(row.key));
    }
  plateProblem_ = new QLabel;
  plateProblem_->setObjectName(QStringLiteral("plateProblem"));
  plateProblem_->setWordWrap(true);
  plateProblem_->setStyleSheet(QStringLiteral("color: #b00020"));
  form_->addRow(plateProblem_);
  form_->addRow(refresh_);

  text_ = new QTextBrowser;
  text_->setObjectName(QStringLiteral("sheetText"));
  candidates_ = DataTable(5);
  candidates_->setObjectName(QStringLiteral("candidates"));
  candidates_->horizontalHeader()->setStretchLastSection(true);
  // Each heading whole («Мощность, Вт»): a narrow window scrolls the table rather than cut it.
  candidates_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  useCore_ = new QPushButton;
  chart_ = new QChartView;
  chart_->setRenderHint(QPainter::Antialiasing);
  chart_->setMinimumHeight(320);  // the gain labels and the legend both readable
  gapChart_ = new QChartView;
  gapChart_->setObjectName(QStringLiteral("gapChart"));
  gapChart_->setRenderHint(QPainter::Antialiasing);
  gapChart_->setMinimumHeight(200);
  gapChart_->hide();  // a single-ended core's only
  phase_ = new QCheckBox;
  phase_->setObjectName(QStringLiteral("showPhase"));

  asBuilt_ = new AsBuiltPage;
  coil_ = new CoilView;
  tabs_ = new QTabWidget;
  auto* assumptions = new QWidget;
  assumptions->setLayout(form_);
  // The inputs scroll where the screen is short (1366 x 768), so the window fits on it.
  const auto scrolled = [](QWidget* inside) {
    auto* area = new QScrollArea;
    area->setWidget(inside);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
  };
  tabs_->addTab(scrolled(assumptions), QString());
  tabs_->addTab(scrolled(asBuilt_), QString());
  auto* left = new QVBoxLayout;
  left->addWidget(tabs_);
  left->addWidget(coil_);
  left->addWidget(candidates_, 1);
  left->addWidget(useCore_);
  auto* right = new QVBoxLayout;
  right->addWidget(text_, 3);
  right->addWidget(chart_, 2);
  right->addWidget(phase_);
  right->addWidget(gapChart_, 1);
  // Two columns where the window is wide; one, scrolling, where it is narrow (beside the form on
  // a screen with little room to spare).
  columns_ = new QBoxLayout(QBoxLayout::LeftToRight);
  columns_->addLayout(left, 2);
  columns_->addLayout(right, 3);
  auto* content = new QWidget;
  content->setLayout(columns_);
  auto* page = scrolled(content);
  page->setObjectName(QStringLiteral("sheetPage"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(page);

  // Positions 0 and 1 are fixed, and the code tests for them by number; catalogue items start at
  // 2. Those carry the lamination's name and the stack as data. Seventeen significant digits bring
  // back the same double when read: 0.1 is kept as 0.10000000000000001, so ShowChoices can compare
  // stacks with ==.
  core_->addItem(QString());  // none
  core_->addItem(QString());  // custom
  for (const design::Lamination& lamination : design::Laminations())
    for (double stack : lamination.stacks_mm)
      core_->addItem(QString(), QStringList{QString::fromStdString(lamination.name),
                                            QString::number(stack, 'g', 17)});

  // valueChanged also fires when the program sets a value, so these connections rely on the
  // showing_ test in ChoicesEdited.
  for (QDoubleSpinBox* spin : {tongue_, stack_, muR_, temperature_, wall_, cheek_, clearance_,
                               interlayer_, between_, wrap_, permittivity_})
    QObject::connect(spin, &QDoubleSpinBox::valueChanged, this, [this] { ChoicesEdited(); });
  for (QComboBox* combo : {core_, arrangement_, grade_})
    QObject::connect(combo, &QComboBox::currentIndexChanged, this, [this] { ChoicesEdited(); });
  // Unlike currentIndexChanged, activated fires for the user's choice alone, and also when the
  // current item is picked again. Rebuilding the list in ShowMaterial therefore does not come back
  // here.
  QObject::connect(material_, &QComboBox::activated, this, [this] { MaterialChosen(); });
  WheelOnlyWhenFocused(this);
  // Comes with Enter or the loss of focus, so typing 1500 does not start a calculation at 1, 15
  // and 150.
  QObject::connect(plateResistance_, &QLineEdit::editingFinished, this,
                   [this] { ChoicesEdited(); });
  QObject::connect(asBuilt_, &AsBuiltPage::Edited, this, [this] { ChoicesEdited(); });
  QObject::connect(refresh_, &QPushButton::clicked, this, [this] { Refresh(true); });
  QObject::connect(useCore_, &QPushButton::clicked, this, [this] { UseSelectedCore(); });
  QObject::connect(phase_, &QCheckBox::toggled, this, [this] { ShowResponse(); });
  QObject::connect(candidates_, &QTableWidget::cellDoubleClicked, this,
                   [this] { UseSelectedCore(); });
  // Gives the empty labels and items their texts. sheet_ is still empty here, so this does not
  // calculate; the first sheet waits for a call to Refresh.
  Retranslate();
}

void SheetWindow::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // A width of 899 gives one column and 900 gives two. BottomToTop puts the layout added last on
  // top, which is why the constructor must add the left column before the right one.
  const bool narrow = width() < kTwoColumnsWidth;
  // One column: the sheet and its plot first, where the window opens, the inputs below them.
  columns_->setDirection(narrow ? QBoxLayout::BottomToTop : QBoxLayout::LeftToRight);
  // One below the other, the text and the plot keep a height to be read at.
  tabs_->setMinimumHeight(narrow ? 300 : 0);
  text_->setMinimumHeight(narrow ? 260 : 0);
  candidates_->setMinimumHeight(narrow ? 160 : 0);
}

void SheetWindow::Retranslate() {
  setWindowTitle(tr("Лист проекта — Кеврис"));
  // The labels are the table of choices' own, in the window's language.
  const design::Language language = host_->WindowLanguage();
  for (int row = 0; row < static_cast<int>(assumptionKeys_.size()); ++row) {
    auto* label = qobject_cast<QLabel*>(form_->itemAt(row, QFormLayout::LabelRole)->widget());
    label->setText(QString::fromUtf8(design::LabelOf(
        *design::ChoiceOfKey(assumptionKeys_[static_cast<std::size_t>(row)]), language)));
  }
  core_->setItemText(0, tr("не выбран"));
  core_->setItemText(1, tr("свой (ширина керна и набор)"));
  // Texts are rebuilt from the item data, so this also covers items that ShowChoices added for
  // stacks outside the catalogue. Changing a text leaves the current index alone and so sends no
  // edit.
  for (int i = 2; i < core_->count(); ++i)
    core_->setItemText(i, CoreItemText(core_->itemData(i).toStringList()));
  plateResistance_->setPlaceholderText(tr("не задано"));
  tabs_->setTabText(0, tr("Допущения"));
  tabs_->setTabText(1, tr("Как намотано"));
  asBuilt_->Retranslate(language);
  refresh_->setText(tr("Обновить"));
  useCore_->setText(tr("Взять выбранный сердечник"));
  phase_->setText(tr("Показать фазу"));
  candidates_->setHorizontalHeaderLabels(
      {tr("Сердечник"), tr("Набор, мм"), tr("Sc, см²"), tr("So, см²"), tr("Мощность, Вт")});
  const QLocale locale = LocaleOf(host_->Fields().format);
  // The search goes through all descendants, so spin boxes inside the as-built page get the number
  // format too.
  for (QDoubleSpinBox* spin : findChildren<QDoubleSpinBox*>()) spin->setLocale(locale);
  // The sheet's text, the table and the chart titles hold translated words and formatted numbers,
  // so they have to be made again. Without a sheet there is nothing to rebuild.
  if (sheet_) Refresh(false);
}

QString SheetWindow::CoreItemText(const QStringList& item) const {
  // The stored seventeen digits are for exact comparison; six are enough to read, so
  // 0.10000000000000001 is shown as 0.1 with the format's own separator.
  return tr("%1, набор %2 мм")
      .arg(item[0], LocaleOf(host_->Fields().format).toString(item[1].toDouble(), 'g', 6));
}

void SheetWindow::ShowChoices(const design::DesignChoices& in) {
  // Until this is cleared at the end, ChoicesEdited returns at once. Otherwise the first field set
  // would have the half-filled form read and written over the host's choices. A return added in
  // between would leave later edits ignored.
  showing_ = true;
  // One valve on one winding in a single-ended stage: its plate resistance is the valve's own.
  if (auto* label = qobject_cast<QLabel*>(form_->labelForField(plateResistance_)))
    label->setText(in.singleEnded ? tr("Ri лампы, Ом") : tr("Ri ламп (анод–анод), Ом"));
  // Index 0 means no core and 1 a custom one. A given core starts as custom and moves to a
  // catalogue item only when both its name and its stack match exactly.
  int coreIndex = 0;
  if (in.core) {
    coreIndex = 1;
    for (int i = 2; i < core_->count(); ++i) {
      const QStringList item = core_->itemData(i).toStringList();
      if (item[0].toStdString() == in.core->lamination && item[1].toDouble() == in.core->stack_mm)
        coreIndex = i;
    }
    // A catalogue lamination on a stack the catalogue does not list stays that lamination.
    if (coreIndex == 1 && !in.core->lamination.empty()) {
      const QStringList item{QString::fromStdString(in.core->lamination),
                             QString::number(in.core->stack_mm, 'g', 17)};
      // The new item stays in the list, so the next call finds it in the loop above and does not
      // add it twice. With 20 items before, it gets index 20 and the count becomes 21.
      core_->addItem(CoreItemText(item), item);
      coreIndex = core_->count() - 1;
    }
    ShowValue(tongue_, in.core->tongue_mm);
    ShowValue(stack_, in.core->stack_mm);
  }
  core_->setCurrentIndex(coreIndex);
  // A plan of sections (the as-built page's) decides the arrangement: it is shown instead, and
  // the named arrangements wait until the plan is cleared.
  constexpr int kPlanItem = -1;
  // The old plan item goes first, so a changed plan replaces its text rather than adding a second
  // entry. Removing the current item moves the selection, which is harmless only while showing_ is
  // set.
  if (const int old = arrangement_->findData(kPlanItem); old >= 0) arrangement_->removeItem(old);
  if (!in.plan.empty())
    arrangement_->addItem(
        tr("по плану секций: %1").arg(QString::fromStdString(design::PlanText(in.plan))),
        kPlanItem);
  arrangement_->setCurrentIndex(
      arrangement_->findData(in.plan.empty() ? static_cast<int>(in.arrangement) : kPlanItem));
  arrangement_->setEnabled(in.plan.empty());
  grade_->setCurrentIndex(grade_->findData(in.grade));
  ShowValue(muR_, in.muR);
  ShowMaterial(in);
  plateResistance_->setText(in.plateResistance_ohm
                                ? QString::fromStdString(design::FigureText(*in.plateResistance_ohm,
                                                                            host_->Fields().format))
                                : QString());
  ShowValue(temperature_, in.temperature_c);
  ShowValue(wall_, in.bobbinWall_mm);
  ShowValue(cheek_, in.cheek_mm);
  ShowValue(clearance_, in.clearance_mm);
  ShowValue(interlayer_, in.interlayer_mm);
  ShowValue(between_, in.betweenWindings_mm);
  ShowValue(wrap_, in.wrap_mm);
  ShowValue(permittivity_, in.permittivity);
  // A catalogue core fixes its own tongue and stack, so these two fields accept input for a custom
  // core alone.
  const bool custom = coreIndex == 1;
  tongue_->setEnabled(custom);
  stack_->setEnabled(custom);
  // Still inside the showing_ span, so an Edited signal sent while the page is filled is ignored.
  asBuilt_->Show(in, host_->Fields().format);
  showing_ = false;
}

// Starts from the host's choices and overwrites what the form holds, so settings with no field
// here survive an edit. The host is not changed: callers store the result themselves. The one
// visible effect is the plate resistance message.
design::DesignChoices SheetWindow::ReadChoices() const {
  design::DesignChoices in = host_->Choices();
  const int coreIndex = core_->currentIndex();
  if (coreIndex <= 0) {
    in.core.reset();
  } else if (coreIndex == 1) {
    // A custom core starts from the dimensions of the core before it: after a lamination with
    // tongue 25 and stack 40 it begins as 25 by 40, or as 0 by 0 after none. The empty name is
    // what marks it as custom. Window size and path length are carried over only from an earlier
    // custom core, since those of a lamination belong to its catalogue entry.
    const std::optional<design::CoreChoice> previous = host_->Choices().core;
    in.core = design::CoreChoice{"", previous ? previous->tongue_mm : 0,
                                 previous ? previous->stack_mm : 0};
    TakeEdited(tongue_, in.core->tongue_mm);
    TakeEdited(stack_, in.core->stack_mm);
    if (previous && previous->lamination.empty()) {
      in.core->windowWidth_mm = previous->windowWidth_mm;
      in.core->windowHeight_mm = previous->windowHeight_mm;
      in.core->pathLength_mm = previous->pathLength_mm;
    }
  } else {
    const QStringList item = core_->itemData(coreIndex).toStringList();
    const design::Lamination* lamination = design::FindLamination(item[0].toStdString());
    // The tongue comes from the catalogue but the stack from the item, so a stack the catalogue
    // does not list is kept.
    in.core = design::CoreChoice{lamination->name, lamination->tongue_mm, item[1].toDouble()};
  }
  // The plan item carries -1 and is skipped, so the named arrangement stored in the host is kept
  // and returns when the plan is cleared.
  if (arrangement_->currentData().toInt() >= 0)
    in.arrangement = static_cast<design::Arrangement>(arrangement_->currentData().toInt());
  in.grade = grade_->currentData().toInt();
  TakeEdited(muR_, in.muR);
  // Empty means not given; anything else must be a resistance, or the window says why and the
  // last good value stays.
  const design::ChoiceText rp{"plate_resistance_ohm",
                              plateResistance_->text().trimmed().toStdString()};
  auto read = design::ReadChoiceTexts({&rp, 1}, host_->WindowLanguage().format, in);
  if (const auto* error = std::get_if<design::ChoiceError>(&read)) {
    // ShowChoices later puts the host's last good figure back into the field, but it leaves this
    // message standing. The next reading without an error clears it.
    plateProblem_->setText(
        QString::fromStdString(design::ChoiceProblemText(*error, host_->WindowLanguage())));
  } else {
    in = std::get<design::DesignChoices>(std::move(read));
    plateProblem_->clear();
  }
  TakeEdited(temperature_, in.temperature_c);
  TakeEdited(wall_, in.bobbinWall_mm);
  TakeEdited(cheek_, in.cheek_mm);
  TakeEdited(clearance_, in.clearance_mm);
  TakeEdited(interlayer_, in.interlayer_mm);
  TakeEdited(between_, in.betweenWindings_mm);
  TakeEdited(wrap_, in.wrap_mm);
  TakeEdited(permittivity_, in.permittivity);
  asBuilt_->Read(in, host_->WindowLanguage());
  return in;
}

// The library's grades by name, then the constant mu_r, a file's material where the design has
// one, and "from a file…", which asks for one.
void SheetWindow::ShowMaterial(const design::DesignChoices& in) {
  // The list is rebuilt on every call because the file's item exists only while the design holds a
  // file material. The words stored as data are what MaterialChosen branches on, so the two must
  // agree.
  const QSignalBlocker quiet(material_);
  material_->clear();
  for (const design::Material& m : design::MaterialLibrary())
    material_->addItem(QString::fromStdString(m.name), QStringLiteral("library"));
  material_->addItem(tr("постоянная μr (без потерь)"), QStringLiteral("constant"));
  if (in.materialFile)
    material_->addItem(
        tr("%1 (из файла)")
            .arg(QString::fromStdString(design::PrintableWhole(in.materialFile->name))),
        QStringLiteral("file"));
  material_->addItem(tr("из файла…"), QStringLiteral("open"));
  using Kind = design::DesignChoices::MaterialKind;
  // Library items all share one data word, so a library material has to be found by its name
  // instead. A search that finds nothing gives -1, which is raised to 0 and selects the first
  // item.
  int index = material_->findData(in.materialKind == Kind::ConstantMu ? "constant" : "file");
  if (in.materialKind == Kind::Library)
    index = material_->findText(QString::fromStdString(in.materialName));
  material_->setCurrentIndex(std::max(index, 0));
  muR_->setEnabled(in.materialKind == Kind::ConstantMu);
}

void SheetWindow::MaterialChosen() {
  // Reads the whole form first, so text still waiting in another field is kept when the material
  // changes. Only the material's members are altered after that.
  design::DesignChoices in = ReadChoices();
  using Kind = design::DesignChoices::MaterialKind;
  const QString kind = material_->currentData().toString();
  if (kind == QLatin1String("library")) {
    in.materialKind = Kind::Library;
    in.materialName = material_->currentText().toStdString();
  } else if (kind == QLatin1String("constant")) {
    in.materialKind = Kind::ConstantMu;
  } else if (kind == QLatin1String("file")) {
    // The material read earlier is still in the choices, so going to a library grade and back does
    // not open the file again.
    in.materialKind = Kind::File;
  } else {
    const QString path = QFileDialog::getOpenFileName(this, tr("Материал сердечника"), QString(),
                                                      tr("Материалы (*.json)"), nullptr,
                                                      QFileDialog::DontUseNativeDialog);
    if (path.isEmpty()) {
      // The list now stands on the item that opens a file, which is no material. Rebuilding it
      // returns the selection to the material in use, and the host is left as it was.
      ShowMaterial(in);
      return;
    }
    try {
      // The kind is set after the reading succeeds, so a MaterialError leaves the previous
      // material in force.
      in.materialFile = design::ReadMaterialFile(QFile::encodeName(path).toStdString());
      in.materialKind = Kind::File;
    } catch (const design::MaterialError& error) {
      host_->ShowFailure(error);
      ShowMaterial(in);
      return;
    }
  }
  // The host must have the choices before Refresh, which fills the form from the host and would
  // otherwise undo this choice.
  host_->SetChoices(in);
  ShowChoices(in);
  Refresh(false);
}

void SheetWindow::ChoicesEdited() {
  if (showing_) return;
  const design::DesignChoices in = ReadChoices();
  // Compared before SetChoices, after which the old core would be gone. The test keeps an edit of,
  // say, the temperature from writing Edit7 and Edit8 again. Clearing the core counts as a change
  // but has no areas to hand over, so UseCore is skipped.
  const bool coreChanged = !(in.core == host_->Choices().core);
  if (coreChanged && in.core) host_->UseCore(*in.core);  // its Sc and So go into Edit7 and Edit8
  host_->SetChoices(in);
  Refresh(false);
}

void SheetWindow::UseSelectedCore() {
  const int row = CurrentRowIndex(candidates_);  // the sheet's order, however it is sorted
  // There is no row to take after a failed calculation or before one is selected; CurrentRowIndex
  // gives -1 for the latter.
  if (!sheet_ || row < 0 || row >= static_cast<int>(sheet_->candidates.size())) return;
  const design::CoreFigures& core = sheet_->candidates[static_cast<std::size_t>(row)];
  const design::CoreChoice choice{core.name, core.tongue_mm, core.stack_mm};
  host_->UseCore(choice);  // also makes it the sheet's core
  Refresh(true);
}

void SheetWindow::Refresh(bool boxOnFailure) {
  // Done before the calculation, so the form shows the host's choices even if the sheet then
  // fails.
  ShowChoices(host_->Choices());
  try {
    sheet_ = design::MakeSheet(host_->Fields(), host_->Choices());
  } catch (const kevris::Exception& failure) {
    // Both results go together: a preview left behind would be returned by Shown() although its
    // sheet is gone. The table, coil and charts are then emptied so that no figures of the
    // previous design remain beside the message.
    sheet_.reset();
    preview_.reset();
    const QString why = QString::fromStdString(FailureDisplayText(failure.Message()));
    // The field that stops it, named as the report names it.
    const std::optional<Field> field = design::UnreadableField(host_->Fields());
    text_->setPlainText(field ? tr("Лист не построен: поле «%1»: %2").arg(FieldLabel(*field), why)
                              : tr("Лист не построен: %1").arg(why));
    FillTable(candidates_, {});
    coil_->SetCircuit(std::nullopt);
    ShowResponse();
    if (boxOnFailure) host_->ShowFailure(failure);
    return;
  }
  // No core chosen: the circuit previewed on the smallest candidate that offers the required
  // power; the form changes only when a core is taken.
  preview_ = design::PreviewSheet(*sheet_, host_->Fields(), host_->Choices());
  const FigureText figures(host_->Fields().format);
  QString html =
      OutOfDateHtml(host_->Fields()) + SheetHtml(*sheet_, false, host_->WindowLanguage());
  if (preview_) html += PreviewHtml(*preview_, host_->WindowLanguage());
  text_->setHtml(html);
  coil_->SetCircuit(Shown().circuit, Shown().circuitInputs, host_->Fields().format);
  std::vector<std::vector<Cell>> rows;
  // Rows keep the order of sheet_->candidates, because UseSelectedCore uses the row's index to
  // look the core up there. The numbers behind the texts let the table sort by value; the name has
  // none and sorts as text.
  for (const design::CoreFigures& core : sheet_->candidates) {
    rows.push_back({Cell{QString::fromStdString(core.name), std::nullopt},
                    Cell{figures.Millimetres(core.stack_mm), core.stack_mm},
                    Cell{QString::fromStdString(core.scText), core.sc_cm2},
                    Cell{QString::fromStdString(core.soText), core.so_cm2},
                    Cell{figures.Power(core.offeredPower), core.offeredPower}});
  }
  FillTable(candidates_, rows);
  ShowResponse();
}

// Needs a filled sheet_ when there is no preview, since an empty optional must not be
// dereferenced.
const design::DesignSheet& SheetWindow::Shown() const { return preview_ ? *preview_ : *sheet_; }

// Draws from the stored results, so switching the phase curve on or off needs no new calculation.
void SheetWindow::ShowResponse() {
  QChart* gap = sheet_ && Shown().circuit
                    ? GapChart(Shown().circuit->magnetics, host_->Fields().format)
                    : nullptr;
  // setChart hands the old chart back to the caller without deleting it, so it is fetched before
  // the call and deleted after it. With nothing to plot, the view gets an empty chart and is
  // hidden.
  QChart* previousGap = gapChart_->chart();
  gapChart_->setChart(gap ? gap : new QChart());
  delete previousGap;
  gapChart_->setVisible(gap != nullptr);
  if (sheet_ && Shown().circuit && !Shown().circuit->response.empty()) {
    QChart* chart = ResponseChart(*Shown().circuit, host_->Fields().format, phase_->isChecked());
    if (preview_)
      chart->setTitle(tr("Частотная характеристика (предварительно, %1)")
                          .arg(QString::fromStdString(preview_->chosenCore->name)));
    SetChart(chart);
    return;
  }
  // The plot area says what the response needs.
  auto* empty = new QChart();
  // Tests run from the earliest missing step to the last: no sheet, no core, no Ri. The core test
  // looks at sheet_ and not at Shown(), so a preview circuit without a response still leads to the
  // request to choose a core.
  empty->setTitle(!sheet_ ? tr("Нет характеристики: лист не построен")
                  : !sheet_->circuit ? tr("Нет характеристики: выберите сердечник")
                  : host_->Choices().singleEnded
                      ? tr("Нет характеристики: задайте Ri лампы")
                      : tr("Нет характеристики: задайте Ri ламп (анод–анод)"));
  SetChart(empty);
}

void SheetWindow::SetChart(QChart* chart) {
  // The view gives up the chart it showed; it is ours to delete.
  QChart* previous = chart_->chart();
  chart_->setChart(chart);
  delete previous;
}

}  // namespace kevris::app
