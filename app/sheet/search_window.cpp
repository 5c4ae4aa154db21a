/*
 * Runs the transformer design search on a worker thread and lets the user take one of the designs
 * found. Start copies the form's fields, the sheet's choices and the limits into a request. The
 * worker reports back only through calls queued to the GUI thread, and Finished joins it and
 * stores the front. Table and chart are both drawn from front_, so ShowFront has to follow each
 * change to it. searchedFor_ remembers which design the results belong to, and Stale compares it
 * with the host's present state. TakeSelected writes a chosen design back to the host and makes it
 * the new reference.
 */
#include "search_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

#include "front_chart.h"
#include "kevris/failures.h"
#include "library_messages.h"
#include "report.h"
#include "table_support.h"

namespace kevris::app {
namespace {

// The bar counts in whole steps, so a fraction done of 0.25 is shown as 250 of 1000.
constexpr int kProgressSteps = 1000;

// "max-temperature-rise" -> "maxTemperatureRise": the box's name for tests and accessibility.
QString ObjectNameOf(const char* option) {
  QString name;
  bool upper = false;
  for (const char* c = option; *c; ++c) {
    if (*c == '-') {
      upper = true;
      continue;
    }
    // The dash itself is dropped and raises only the character after it.
    name += upper ? QChar(*c).toUpper() : QChar(*c);
    upper = false;
  }
  return name;
}

// The box is not kept as a member but found by its object name. The name here must match the one
// set in the constructor, and the box must already be in the window's layout, because callers use
// the pointer unchecked.
QCheckBox* OnlyChosenCore(QWidget* window) {
  return window->findChild<QCheckBox*>(QStringLiteral("onlyChosenCore"));
}

}  // namespace

// The host's main widget is the parent, so the window closes down with it, while Qt::Window still
// makes it a window of its own. Widgets are made without a parent and get one when the layouts and
// the splitter take them in.
SearchWindow::SearchWindow(DesignHost* host)
    : QWidget(host->MainWidget(), Qt::Window), host_(host) {
  setObjectName(QStringLiteral("SearchWindow"));
  resize(1100, 720);
  about_ = new QLabel;
  about_->setWordWrap(true);
  // A box for each of the search's limits, with its range and default from the library's table.
  for (const design::SearchLimitRow& row : design::SearchLimitRows()) {
    auto* box = new QDoubleSpinBox;
    box->setObjectName(ObjectNameOf(row.option));
    box->setRange(row.least, row.most);
    box->setSingleStep(row.step);
    // A step of 0.5 gives two decimals, a step of 1 or more gives whole numbers.
    box->setDecimals(row.step < 1 ? 2 : 0);
    // Comes after the range and decimals, since the box clamps and rounds what it is given, and
    // before valueChanged is connected, so filling the box writes nothing back to the host.
    box->setValue(host_->SearchLimits().*row.member);
    // The row's address is kept for the window's life, so the library's table has to outlive the
    // window.
    limitBoxes_.push_back({&row, new QLabel, box});
    // The limits belong to the design: saved with it, opened with it.
    connect(box, &QDoubleSpinBox::valueChanged, this, [this] {
      // Starts from the host's limits and overwrites just the members that have a box, so a limit
      // without one keeps its value.
      design::SearchLimits limits = host_->SearchLimits();
      for (const LimitBox& limit : limitBoxes_) limits.*limit.row->member = limit.box->value();
      host_->SetSearchLimits(limits);
    });
  }
  auto* onlyCore = new QCheckBox;
  onlyCore->setObjectName(QStringLiteral("onlyChosenCore"));
  start_ = new QPushButton;
  start_->setObjectName(QStringLiteral("startSearch"));
  cancel_ = new QPushButton;
  cancel_->setObjectName(QStringLiteral("cancelSearch"));
  cancel_->setEnabled(false);
  progress_ = new QProgressBar;
  progress_->setRange(0, kProgressSteps);
  status_ = new QLabel;
  status_->setObjectName(QStringLiteral("searchStatus"));
  status_->setWordWrap(true);
  status_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  // The 21 columns must agree, in number and order, with the header labels in Retranslate and the
  // cells built in ShowFront.
  table_ = DataTable(21);
  table_->setObjectName(QStringLiteral("searchFront"));
  stale_ = new QLabel;
  stale_->setObjectName(QStringLiteral("searchStale"));
  stale_->setWordWrap(true);
  stale_->setStyleSheet(QStringLiteral("color: #b00020"));
  stale_->hide();
  take_ = new QPushButton;
  take_->setObjectName(QStringLiteral("takeDesign"));
  take_->setEnabled(false);

  auto* limits = new QFormLayout;
  for (const LimitBox& limit : limitBoxes_) limits->addRow(limit.label, limit.box);
  limits->addRow(onlyCore);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(start_);
  buttons->addWidget(cancel_);
  buttons->addWidget(progress_, 1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(about_);
  layout->addLayout(limits);
  layout->addLayout(buttons);
  layout->addWidget(status_);
  // The table and the front drawn on two of its counts, side by side.
  chart_ = new FrontChart;
  // The chart hands over an index into front_, not a table row. Selecting the matching row first
  // lets TakeSelected serve the chart, the button and the double click alike.
  chart_->taken = [this](std::size_t design) {
    SelectRowOfIndex(table_, static_cast<int>(design));
    TakeSelected();
  };
  auto* results = new QSplitter;
  results->addWidget(table_);
  results->addWidget(chart_);
  results->setStretchFactor(0, 3);
  results->setStretchFactor(1, 2);
  layout->addWidget(results, 1);
  layout->addWidget(stale_);
  layout->addWidget(take_);
  QObject::connect(start_, &QPushButton::clicked, this, [this] { Start(); });
  QObject::connect(cancel_, &QPushButton::clicked, this, [this] { Cancel(); });
  QObject::connect(take_, &QPushButton::clicked, this, [this] { TakeSelected(); });
  QObject::connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { TakeSelected(); });
  // Last, because it writes to the widgets made above and looks up the core box through the
  // finished layout.
  Retranslate();
}

// The worker uses cancelFlag_ and posts to this window, so it must end before the members go.
// Destroying a std::thread that is still joinable would also terminate the program.
SearchWindow::~SearchWindow() { Join(); }

void SearchWindow::Join() {
  // Raised before the join, so the wait lasts only until the search notices the flag. It stays
  // raised until Start lowers it.
  cancelFlag_ = true;
  if (worker_.joinable()) worker_.join();
}

void SearchWindow::closeEvent(QCloseEvent* event) {
  // Only asks the search to stop, without waiting for it. The worker's queued Finished call still
  // does the join and resets the buttons.
  Cancel();
  QWidget::closeEvent(event);
}

// While the warning is showing, the reference design is left alone, so changing the language
// cannot make outdated results look current. The test is isHidden, not isVisible, because the
// latter is also false whenever the window itself is closed.
void SearchWindow::Retranslate() {
  setWindowTitle(tr("Подбор трансформатора — Кеврис"));
  // Another language writes the same design's fields in its own separator and words: results
  // that belonged to it still do.
  if (searchedFor_ && stale_->isHidden())
    searchedFor_ = Searched{host_->Fields(), host_->Choices()};
  // The limits in the window's number format.
  const QLocale locale = LocaleOf(host_->Fields().format);
  for (const LimitBox& limit : limitBoxes_) {
    limit.box->setLocale(locale);
    limit.label->setText(
        LibraryMessage(design::Message(limit.row->label), host_->WindowLanguage().words));
  }
  ShowAbout();
  OnlyChosenCore(this)->setText(tr("Только сердечник, выбранный в листе проекта"));
  start_->setText(tr("Подобрать"));
  cancel_->setText(tr("Отмена"));
  take_->setText(tr("Взять этот проект"));
  stale_->setText(
      tr("Проект в окне изменился после подбора: эти результаты найдены для прежнего "
         "проекта. Подберите заново или возьмите проект из них, заменив нынешний."));
  table_->setHorizontalHeaderLabels({tr("Масса, кг"),
                                     tr("Сердечник"),
                                     tr("Набор, мм"),
                                     tr("Намотка"),
                                     tr("Витки"),
                                     tr("Провод I, мм"),
                                     tr("Провод II, мм"),
                                     tr("Зазор, мм"),
                                     tr("−1 дБ от, Гц"),
                                     tr("−1 дБ до, Гц"),
                                     tr("−3 дБ от, Гц"),
                                     tr("−3 дБ до, Гц"),
                                     tr("Рассеяние, мГн"),
                                     tr("L1 при 1 Вт, Гн"),
                                     tr("Потери в меди, Вт"),
                                     tr("Потери в стали, Вт"),
                                     tr("КПД, %"),
                                     tr("Перегрев, °C"),
                                     tr("КНИ, %"),
                                     tr("Вносимое затухание, дБ"),
                                     tr("Подъём без нагрузки, дБ")});
  chart_->Retranslate();
  // Cells hold finished text, so a new decimal separator means filling the table again.
  ShowFront();
}

void SearchWindow::ShowAbout() {
  const design::DesignChoices choices = host_->Choices();
  const FigureText figures(host_->Fields().format);
  // Used when the sheet sets no band of its own.
  QString band = tr("от нижней рабочей частоты до 20 кГц в пределах 1 дБ");
  if (choices.band)
    band = tr("%1 … %2 в пределах %3 дБ")
               .arg(figures.Si(choices.band->from_hz, "Гц"), figures.Si(choices.band->to_hz, "Гц"),
                    figures.Figure(choices.band->db, 3));
  about_->setText(
      tr("Все сердечники каталога, намотки от P-S до девяти секций (вторичные секции после"
         "довательно и параллельно), витки первичной от наименьшего числа, при котором инд"
         "укция на нижней частоте и полной мощности не выше индукции формы (и предельной д"
         "ля материала), с шагом 1 %, провод МЭК в 1–4 жилы и толще, до вдвое большего диа"
         "метра; затем, кругами, соседи лучших проектов: другие марки стали для пластин Ш "
         "(с таблицей потерь), набор через 5 мм от 0,8 до 2 ширин языка, равные доли секци"
         "й, провод на размер тоньше и толще, витки на 1–3 % меньше и больше, у однотактно"
         "го каскада — зазор в 1,5, 2,5 и 4 раза больше лучшего. Поля формы и выбор в лист"
         "е проекта (Ri ламп, отводы, изоляция, материал не по умолчанию) остаются как ест"
         "ь. Нужная полоса: %1 (задаётся в листе проекта). Ответ — проекты, которые никако"
         "й другой не превосходит сразу по массе, ширине полосы (−1 дБ), вносимому затухан"
         "ию и искажениям на нижней частоте.")
          .arg(band));
}

void SearchWindow::Start() {
  // The old worker must be gone before the flag is lowered, or it could miss its cancellation.
  // Assigning to a std::thread that is still joinable would terminate the program.
  Join();
  cancelFlag_ = false;
  design::SearchRequest request;
  request.fields = host_->Fields();
  request.fixed = host_->Choices();
  // Clearing the core leaves the search free to choose one. With the box ticked the sheet's core
  // stays fixed, and where none is chosen the tick changes nothing.
  if (!OnlyChosenCore(this)->isChecked()) request.fixed.core.reset();
  for (const LimitBox& limit : limitBoxes_) request.limits.*limit.row->member = limit.box->value();
  // An empty front is never stale, so the ShowStale call below also takes down an earlier warning.
  front_.clear();
  searchedFor_ = Searched{host_->Fields(), host_->Choices()};
  ShowFront();
  ShowStale();
  start_->setEnabled(false);
  cancel_->setEnabled(true);
  take_->setEnabled(false);
  progress_->setValue(0);
  status_->setText(tr("Идёт подбор…"));
  // The pointer is tested only inside the queued calls, on the GUI thread. The worker may pass it
  // on as the receiver because the destructor joins before the window goes.
  QPointer<SearchWindow> self(this);
  // Copied here so that the worker need not ask the host, which belongs to the GUI thread.
  const design::ResultLanguage words = host_->WindowLanguage().words;
  worker_ = std::thread([this, self, request, words] {
    // Shared, so the queued call can keep it after the thread ends. It exists even when the search
    // throws, and Finished can then read an empty result.
    auto result = std::make_shared<design::SearchResult>();
    QString failure;
    try {
      design::SearchControl control;
      control.cancel = &cancelFlag_;
      control.progress = [self](double done) {
        // Progress arrives on the worker's thread, and widgets may be touched only on the GUI
        // thread, hence the queued call.
        QMetaObject::invokeMethod(
            self.data(),
            [self, done] {
              if (self) self->progress_->setValue(static_cast<int>(done * kProgressSteps));
            },
            Qt::QueuedConnection);
      };
      *result = design::SearchDesigns(request, control);
    } catch (const kevris::Exception& error) {
      // Failures become text here, since an exception leaving a thread's function would terminate
      // the program.
      failure = QString::fromStdString(FailureDisplayText(error.Message()));
    } catch (const std::exception& error) {
      failure = LibraryMessage(error, words);
    }
    // Posted after the progress calls to the same receiver, so it is handled after them and the
    // full bar set by Finished is not overwritten.
    QMetaObject::invokeMethod(
        self.data(),
        [self, result, failure] {
          if (self) self->Finished(result, failure);
        },
        Qt::QueuedConnection);
  });
}

// The buttons change only when Finished arrives, which keeps a second search from being started
// meanwhile.
void SearchWindow::Cancel() { cancelFlag_ = true; }

void SearchWindow::Finished(const std::shared_ptr<design::SearchResult>& result,
                            const QString& failure) {
  // Posting this call was the worker's last act, so the join hardly waits.
  if (worker_.joinable()) worker_.join();
  start_->setEnabled(true);
  cancel_->setEnabled(false);
  progress_->setValue(kProgressSteps);
  // Taken whatever the outcome: a failure leaves it empty, while designs delivered by a cancelled
  // search are shown and can be taken.
  front_ = result->front;
  ShowFront();
  // The design may have been edited during the search, so the results can be stale on arrival.
  ShowStale();
  take_->setEnabled(!front_.empty());
  // Failure is tested first, because the result is then empty and would otherwise read as a search
  // that found nothing.
  if (!failure.isEmpty()) {
    status_->setText(tr("Подбор не выполнен: %1").arg(failure));
  } else if (result->cancelled) {
    status_->setText(tr("Подбор отменён."));
  } else if (front_.empty()) {
    status_->setText(LibraryMessage(design::MissesMessage(*result, host_->Fields().format),
                                    host_->WindowLanguage().words));
  } else {
    status_->setText(tr("Найдено проектов: %1 (рассчитано %2, отброшено по оценкам без расчёта "
                        "%3). Выберите строку и нажмите «Взять этот проект».")
                         .arg(front_.size())
                         .arg(result->evaluated)
                         .arg(result->skipped));
    table_->selectRow(0);
  }
}

void SearchWindow::ShowFront() {
  const FigureText figures(host_->Fields().format);
  const auto number = [&](double value, int digits) {
    // Each cell pairs its text with the unrounded number, or with nullopt where there is none.
    return Cell{figures.Figure(value, digits), value};
  };
  const auto optional = [&](const std::optional<double>& value, double scale, int digits) {
    // The scale turns a stored value into the column's unit: an efficiency of 0.9 times 100 is
    // shown as 90.
    return value ? number(*value * scale, digits) : Cell{QStringLiteral("—"), std::nullopt};
  };
  std::vector<std::vector<Cell>> rows;
  for (const design::FoundDesign& d : front_) {
    const design::Circuit& c = d.circuit;
    const design::DesignChoices& in = d.inputs;
    const auto wire = [&](long long strands, double mm) {
      const QString size = figures.Figure(mm, 4);
      // The number kept is the diameter alone, so the strand count appears only in the text.
      return Cell{strands > 1 ? QStringLiteral("%1 × %2").arg(strands).arg(size) : size, mm};
    };
    QString plan = QString::fromStdString(design::PlanText(in.plan));
    if (in.secondaryParallel) plan += tr(", II параллельно");
    // The core, the primary strands and both wire sizes are read without a test, so each design in
    // the front must have them set.
    rows.push_back(
        {Cell{figures.Fixed(d.mass_kg, 3), d.mass_kg},
         Cell{QString::fromStdString(in.core->lamination.empty() ? "—" : in.core->lamination),
              std::nullopt},
         number(in.core->stack_mm, 4),
         Cell{plan, std::nullopt},
         Cell{QStringLiteral("%1 : %2").arg(c.coil.primaryTurns).arg(c.coil.secondaryTurns),
              static_cast<double>(c.coil.primaryTurns)},
         wire(*in.primaryStrands, *in.primaryWire_mm),
         wire(d.SecondaryWiresInHand(), *in.secondaryWire_mm),
         in.singleEnded ? number(c.magnetics.gap_mm, 3) : Cell{QStringLiteral("—"), std::nullopt},
         optional(c.fLow1dB_hz, 1, 4),
         optional(c.fHigh1dB_hz, 1, 4),
         optional(c.fLow_hz, 1, 4),
         optional(c.fHigh_hz, 1, 4),
         number(c.parasitics.leakage_h * 1e3, 4),
         optional(c.magnetics.l1OneWatt_h, 1, 4),
         number(c.copperLoss_w, 3),
         optional(c.magnetics.coreLoss_w, 1, 3),
         optional(c.magnetics.efficiency, 100, 3),
         optional(c.magnetics.temperatureRise_c, 1, 3),
         optional(c.magnetics.thdFullPower_pct, 1, 3),
         number(c.insertionLoss_db, 3),
         optional(c.openPeak_db, 1, 3)});
  }
  FillTable(table_, rows);
  table_->resizeColumnsToContents();
  // The chart is given the address of front_, not a list of its own, so it must be shown again
  // after front_ changes.
  chart_->Show(&front_, host_->Fields().format);
}

bool SearchWindow::Stale() const {
  // Compares states instead of noting edits, so undoing a change clears the warning. The search
  // limits take no part.
  return searchedFor_ && !front_.empty() &&
         !(host_->Fields() == searchedFor_->fields && host_->Choices() == searchedFor_->choices);
}

void SearchWindow::ShowStale() { stale_->setVisible(Stale()); }

void SearchWindow::DesignChanged() {
  // A design opened or made new brings its own limits.
  for (const LimitBox& limit : limitBoxes_) {
    // Without the blocker, setting the first box would run its handler, which writes the boxes
    // still holding the old design's limits over the new ones in the host.
    const QSignalBlocker quiet(limit.box);
    limit.box->setValue(host_->SearchLimits().*limit.row->member);
  }
  ShowStale();
}

// Fills the sheet's choices with the design and takes its core, which presses both buttons.
// Results found for another design replace the one in the window only when the builder says so.
void SearchWindow::TakeSelected() {
  // Gives the design's index in front_, which the check below needs because the table can be
  // sorted.
  const int row = CurrentRowIndex(table_);
  if (row < 0 || row >= static_cast<int>(front_.size())) return;
  if (Stale() && QMessageBox::question(
                     this, windowTitle(),
                     tr("Эти результаты найдены для прежнего проекта, а проект в окне с тех "
                        "пор изменился. Заменить его проектом из подбора?"),
                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
    return;
  // A copy, so nothing the host calls below set off can alter it halfway.
  const design::FoundDesign found = front_[static_cast<std::size_t>(row)];
  // The choices go in before the core, so whatever UseCore sets off finds them in place.
  host_->SetChoices(found.inputs);
  host_->UseCore(*found.inputs.core);
  // The results stay the builder's to compare: the design taken is theirs now.
  searchedFor_ = Searched{host_->Fields(), host_->Choices()};
  // Evaluated against the new reference, which clears a warning raised while the host was being
  // changed.
  ShowStale();
}

}  // namespace kevris::app
