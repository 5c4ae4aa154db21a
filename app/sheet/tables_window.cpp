/*
 * Shows the design library's wire sizes and core catalogue in two windows. The constructors make
 * the widgets once and end with Retranslate, which sets the words and builds the rows again, since
 * the numbers are written in the host's current format. In the core window the catalogue is also
 * kept in the order given to FillTable, so that the selected row leads back to its core, which is
 * then handed to the host.
 */
#include "tables_window.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "kevris/design/core.h"
#include "kevris/design/wire.h"
#include "kevris/failures.h"
#include "kevris/number_text.h"
#include "report.h"
#include "table_support.h"

namespace kevris::app {
// Qt::Window makes this a window of its own although it has a parent; the parent still deletes it.
// The host is kept as a plain pointer and must outlive the window.
WireTableWindow::WireTableWindow(DesignHost* host)
    : QWidget(host->MainWidget(), Qt::Window), host_(host) {
  resize(760, 640);
  source_ = new QLabel;
  source_->setWordWrap(true);
  iec_ = DataTable(6);
  iec_->setObjectName(QStringLiteral("iecWires"));
  awg_ = DataTable(4);
  awg_->setObjectName(QStringLiteral("awgWires"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(source_);
  // Spare height is shared 3 to 2 between the tables: 500 pixels give 300 and 200.
  layout->addWidget(iec_, 3);
  layout->addWidget(awg_, 2);
  // Comes last because it writes into the label and both tables, and it already asks the host for
  // its fields.
  Retranslate();
}

void WireTableWindow::Retranslate() {
  setWindowTitle(tr("Таблица проводов — Кеврис"));
  source_->setText(
      tr("Эмалированный медный провод по МЭК 60317-0-1 (наибольший диаметр в "
         "изоляции) и AWG по определяющей формуле; сопротивление отожжённой меди "
         "по МЭК 60028 при 20 °C."));
  iec_->setHorizontalHeaderLabels({tr("Номинал, мм"), tr("Класс 1, мм"), tr("Класс 2, мм"),
                                   tr("Ряд"), tr("Сечение, мм²"), tr("Сопротивление, Ом/м")});
  awg_->setHorizontalHeaderLabels(
      {tr("AWG"), tr("Диаметр, мм"), tr("Сечение, мм²"), tr("Сопротивление, Ом/м")});
  const FigureText figures(host_->Fields().format);
  // The text is rounded but the sort value is not, so sizes that look equal still sort by their
  // true values.
  const auto fixed = [&](double value, int decimals) {
    return Cell{figures.Fixed(value, decimals), value};
  };
  // Resistance per metre to 4 significant digits: thick wire has few decimals to spare.
  const auto ohms = [&](double value) { return Cell{figures.Figure(value, 4), value}; };
  std::vector<std::vector<Cell>> rows;
  for (const design::IecWireSize& size : design::IecWireSizes()) {
    // Area and resistance follow from the nominal diameter, not from the two insulated ones.
    // Resistivity divided by mm² gives ohms per metre, so twice the area halves the resistance.
    const double area = design::CopperArea(size.nominal_mm);
    // A series of 20 reads "R20" and sorts as 20.
    rows.push_back({fixed(size.nominal_mm, 3), fixed(size.grade1_mm, 3), fixed(size.grade2_mm, 3),
                    Cell{QStringLiteral("R%1").arg(size.series), size.series}, fixed(area, 5),
                    ohms(design::kCopperResistivity20 / area)});
  }
  FillTable(iec_, rows);
  rows.clear();
  // Gauge numbers rise as the wire gets thinner, and sorting by the number puts 2 before 10, which
  // text would not.
  for (int gauge = design::kAwgThickest; gauge <= design::kAwgThinnest; ++gauge) {
    const design::WireOption wire = design::AwgWire(gauge);
    // Sorted by gauge: 0000 is -3, 00 is -1.
    rows.push_back({Cell{QString::fromStdString(design::AwgName(gauge)), double(gauge)},
                    fixed(wire.nominal_mm, 4), fixed(wire.copper_mm2, 5),
                    ohms(wire.ohmPerMetre20)});
  }
  FillTable(awg_, rows);
}

CoreTableWindow::CoreTableWindow(DesignHost* host)
    : QWidget(host->MainWidget(), Qt::Window), host_(host) {
  resize(720, 640);
  source_ = new QLabel;
  source_->setWordWrap(true);
  table_ = DataTable(7);
  table_->setObjectName(QStringLiteral("cores"));
  use_ = new QPushButton;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(source_);
  layout->addWidget(table_);
  layout->addWidget(use_);
  QObject::connect(use_, &QPushButton::clicked, this, [this] { UseSelectedCore(); });
  // The first press of a double click has already made its row the current one, so both ways in
  // share one handler.
  QObject::connect(table_, &QTableWidget::cellDoubleClicked, this, [this] { UseSelectedCore(); });
  Retranslate();
}

void CoreTableWindow::Retranslate() {
  setWindowTitle(tr("Таблица сердечников — Кеврис"));
  source_->setText(
      tr("Безотходные Ш-образные пластины (EI): окно T/2 × 1,5T; масса стали при "
         "плотности 7,65 г/см³ и коэффициенте заполнения сердечника сталью из формы. Выберите "
         "сердечник, чтобы перенести его Sc и So в форму."));
  table_->setHorizontalHeaderLabels({tr("Сердечник"), tr("Керн, мм"), tr("Набор, мм"),
                                     tr("Sc, см²"), tr("So, см²"), tr("Мощность, Вт"),
                                     tr("Сталь, кг")});
  use_->setText(tr("Взять выбранный сердечник"));
  Fill();
}

// Can be called alone when the fields change but the words do not. The catalogue depends on the
// steel fill in Edit3, and cores_ and the table must be replaced together, because row indices
// point into cores_.
void CoreTableWindow::Fill() {
  // One copy of the fields serves both the calculation and the number format, so the two agree.
  const design::FieldTexts fields = host_->Fields();
  const FigureText figures(fields.format);
  cores_ = design::Catalogue(design::SteelFillForTables(fields[Field::Edit3], fields.format),
                             fields.format);
  std::vector<std::vector<Cell>> rows;
  for (const design::CoreFigures& core : cores_) {
    // The name has no number and sorts as text.
    rows.push_back({Cell{QString::fromStdString(core.name), std::nullopt},
                    Cell{figures.Millimetres(core.tongue_mm), core.tongue_mm},
                    Cell{figures.Millimetres(core.stack_mm), core.stack_mm},
                    Cell{QString::fromStdString(core.scText), core.sc_cm2},
                    Cell{QString::fromStdString(core.soText), core.so_cm2},
                    Cell{figures.Power(core.offeredPower), core.offeredPower},
                    Cell{figures.Fixed(core.steelMass_kg, 3), core.steelMass_kg}});
  }
  FillTable(table_, rows);
}

void CoreTableWindow::UseSelectedCore() {
  const int row = CurrentRowIndex(table_);  // the catalogue's order, however it is sorted
  // With no current row the index is -1, and the button does nothing.
  if (row < 0 || row >= static_cast<int>(cores_.size())) return;
  const design::CoreFigures& core = cores_[static_cast<std::size_t>(row)];
  // Carries the name and the two dimensions; putting Sc and So into the form is left to the host.
  const design::CoreChoice choice{core.name, core.tongue_mm, core.stack_mm};
  host_->UseCore(choice);  // also makes it the sheet's core
}

}  // namespace kevris::app
