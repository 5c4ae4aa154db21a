/*
 * Provides read-only tables whose rows can be sorted by heading while the caller still finds the
 * record behind a row. FillTable stores two hidden values in the items: the row's index in the
 * caller's data and, where given, a number to sort by. SortedItem compares by that number, and
 * CurrentRowIndex and SelectRowOfIndex translate between the shown row and the index. Sorting is
 * switched on by FillTable, not when the table is made.
 */
#include "table_support.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableWidget>
#include <algorithm>

namespace kevris::app {
namespace {

constexpr int kRowIndexRole = Qt::UserRole;
constexpr int kSortValueRole = Qt::UserRole + 1;

// Sorts by the number behind the text where there is one ("1,5" after "10" as text would not).
class SortedItem : public QTableWidgetItem {
 public:
  using QTableWidgetItem::QTableWidgetItem;
  bool operator<(const QTableWidgetItem& other) const override {
    const QVariant a = data(kSortValueRole), b = other.data(kSortValueRole);
    // Both cells need a number; if one has none, the two are compared as text.
    if (a.isValid() && b.isValid()) return a.toDouble() < b.toDouble();
    return QString::localeAwareCompare(text(), other.text()) < 0;
  }
};

// Ctrl+C copies the selected rows (a view alone copies its current cell).
class DataTableWidget : public QTableWidget {
 public:
  using QTableWidget::QTableWidget;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Copy)) {
      QApplication::clipboard()->setText(SelectedRowsText(this));
      // Returns without the base class, whose own copying would replace the clipboard with the
      // current cell.
      return;
    }
    QTableWidget::keyPressEvent(event);
  }
};

}  // namespace

QTableWidget* DataTable(int columns) {
  auto* table = new DataTableWidget(0, columns);
  table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table->setSelectionBehavior(QAbstractItemView::SelectRows);
  table->setSelectionMode(QAbstractItemView::ExtendedSelection);
  table->verticalHeader()->hide();
  table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
  // In the order given until a heading is clicked.
  table->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
  // With -1 as the sort column, switching sorting on in FillTable leaves the rows in the given
  // order.
  table->horizontalHeader()->setSortIndicatorShown(true);
  return table;
}

void FillTable(QTableWidget* table, const std::vector<std::vector<Cell>>& rows) {
  // With sorting on, setting an item in the sorted column could move its row, and the remaining
  // cells would land in another one.
  table->setSortingEnabled(false);  // rows stay where they are put while they are filled
  table->clearContents();
  table->setRowCount(static_cast<int>(rows.size()));
  for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
    const std::vector<Cell>& cells = rows[static_cast<std::size_t>(row)];
    for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
      const Cell& cell = cells[static_cast<std::size_t>(column)];
      auto* item = new SortedItem(cell.text);
      if (cell.value) item->setData(kSortValueRole, *cell.value);
      item->setData(kRowIndexRole, row);
      table->setItem(row, column, item);
    }
  }
  // Sorts at once by the heading in force, so the user's order survives a refill.
  table->setSortingEnabled(true);
}

int CurrentRowIndex(const QTableWidget* table) {
  const int row = table->currentRow();
  // Column 0 is enough, as FillTable puts the index into every cell of a row.
  const QTableWidgetItem* item = row < 0 ? nullptr : table->item(row, 0);
  return item ? item->data(kRowIndexRole).toInt() : -1;
}

// If index 2 was sorted to the top, row 0 is selected. An index not in the table leaves the
// selection alone.
void SelectRowOfIndex(QTableWidget* table, int index) {
  for (int row = 0; row < table->rowCount(); ++row)
    if (const QTableWidgetItem* item = table->item(row, 0);
        item && item->data(kRowIndexRole).toInt() == index)
      table->selectRow(row);
}

QString SelectedRowsText(const QTableWidget* table) {
  QStringList lines, headings;
  for (int column = 0; column < table->columnCount(); ++column) {
    const QTableWidgetItem* heading = table->horizontalHeaderItem(column);
    // A missing heading or cell becomes an empty string, so later columns stay in place.
    headings << (heading ? heading->text() : QString());
  }
  lines << headings.join('\t');
  std::vector<int> rows;
  for (const QModelIndex& index : table->selectionModel()->selectedRows())
    rows.push_back(index.row());
  // The selection model promises no order: rows picked as 4, then 1, are copied as 1, 4. With none
  // selected, the headings alone are returned.
  std::sort(rows.begin(), rows.end());
  for (int row : rows) {
    QStringList cells;
    for (int column = 0; column < table->columnCount(); ++column) {
      const QTableWidgetItem* item = table->item(row, column);
      cells << (item ? item->text() : QString());
    }
    lines << cells.join('\t');
  }
  return lines.join('\n') + '\n';
}

}  // namespace kevris::app
