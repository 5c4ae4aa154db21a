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

namespace kevris::app {
namespace {

QTableWidget* Table(int columns) {
  auto* table = new QTableWidget(0, columns);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::SingleSelection);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  return table;
}

void SetRow(QTableWidget* table, int row, const QStringList& cells) {
  for (int column = 0; column < cells.size(); ++column)
    table->setItem(row, column, new QTableWidgetItem(cells[column]));
}

}  // namespace

WireTableWindow::WireTableWindow(DesignHost* host)
    : QWidget(host->MainWidget(), Qt::Window), host_(host) {
  resize(760, 640);
  source_ = new QLabel;
  source_->setWordWrap(true);
  iec_ = Table(6);
  awg_ = Table(4);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(source_);
  layout->addWidget(iec_, 3);
  layout->addWidget(awg_, 2);
  Retranslate();
}

void WireTableWindow::Retranslate() {
  setWindowTitle(tr("Таблица проводов — Кеврис"));
  source_->setText(
      tr("Эмалированный медный провод по МЭК 60317-0-1 (наибольший диаметр в "
         "изоляции) и AWG по определяющей формуле; сопротивление отожжённой меди "
         "по МЭК 60028 при 20 °C."));
  iec_->setHorizontalHeaderLabels({tr("Номинал, мм"), tr("Класс 1, мм"), tr("Класс 2, мм"),
                                   tr("Ряд"), tr("Сечение, мм²"), tr("Ом/м")});
  awg_->setHorizontalHeaderLabels({tr("AWG"), tr("Диаметр, мм"), tr("Сечение, мм²"), tr("Ом/м")});
  const FigureText figures(host_->Fields().format);
  const auto sizes = design::IecWireSizes();
  iec_->setRowCount(static_cast<int>(sizes.size()));
  int row = 0;
  for (const design::IecWireSize& size : sizes) {
    const double area = design::CopperArea(size.nominal_mm);
    SetRow(iec_, row++,
           {figures.Fixed(size.nominal_mm, 3), figures.Fixed(size.grade1_mm, 3),
            figures.Fixed(size.grade2_mm, 3), QStringLiteral("R%1").arg(size.series),
            figures.Fixed(area, 5), figures.Fixed(design::kCopperResistivity20 / area, 4)});
  }
  awg_->setRowCount(design::kAwgThinnest - design::kAwgThickest + 1);
  row = 0;
  for (int gauge = design::kAwgThickest; gauge <= design::kAwgThinnest; ++gauge) {
    const design::WireOption wire = design::AwgWire(gauge);
    SetRow(awg_, row++,
           {QString::fromStdString(design::AwgName(gauge)), figures.Fixed(wire.nominal_mm, 4),
            figures.Fixed(wire.copper_mm2, 5), figures.Fixed(wire.ohmPerMetre20, 4)});
  }
}

CoreTableWindow::CoreTableWindow(DesignHost* host)
    : QWidget(host->MainWidget(), Qt::Window), host_(host) {
  resize(720, 640);
  source_ = new QLabel;
  source_->setWordWrap(true);
  table_ = Table(7);
  table_->setObjectName(QStringLiteral("cores"));
  use_ = new QPushButton;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(source_);
  layout->addWidget(table_);
  layout->addWidget(use_);
  QObject::connect(use_, &QPushButton::clicked, this, [this] { UseSelectedCore(); });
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
                                     tr("Sc, см²"), tr("So, см²"), tr("Мощность"),
                                     tr("Сталь, кг")});
  use_->setText(tr("Взять выбранный сердечник"));
  Fill();
}

void CoreTableWindow::Fill() {
  const design::FieldTexts fields = host_->Fields();
  const FigureText figures(fields.format);
  cores_ = design::Catalogue(design::SteelFillForTables(fields[Field::Edit3], fields.format),
                             fields.format);
  table_->setRowCount(static_cast<int>(cores_.size()));
  int row = 0;
  for (const design::CoreFigures& core : cores_) {
    SetRow(table_, row++,
           {QString::fromStdString(core.name), figures.Millimetres(core.tongue_mm),
            figures.Millimetres(core.stack_mm), QString::fromStdString(core.scText),
            QString::fromStdString(core.soText), figures.Power(core.offered),
            figures.Fixed(core.steelMass_kg, 3)});
  }
}

void CoreTableWindow::UseSelectedCore() {
  const int row = table_->currentRow();
  if (row < 0 || row >= static_cast<int>(cores_.size())) return;
  const design::CoreFigures& core = cores_[static_cast<std::size_t>(row)];
  const design::CoreChoice choice{core.name, core.tongue_mm, core.stack_mm};
  host_->UseCore(choice);  // also makes it the sheet's core
}

}  // namespace kevris::app
