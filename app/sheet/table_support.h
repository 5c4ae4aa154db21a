// What every table of the sheet module does as people expect of a table: a click on a heading
// sorts by that column (numbers as numbers), rows are selected with Shift and Ctrl, and Ctrl+C
// copies the selected rows as tab-separated text (the headings first) for a spreadsheet.
#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class QTableWidget;

namespace kevris::app {

// A table that cannot be edited, sorted by its headings, copied by Ctrl+C.
QTableWidget* DataTable(int columns);

// One cell: its text, and the number it sorts by (none: sorts by its text).
struct Cell {
  QString text;
  std::optional<double> value;
};

// Fills the table with `rows`; each row remembers its index in `rows` (RowIndex) however the
// table is sorted.
void FillTable(QTableWidget* table, const std::vector<std::vector<Cell>>& rows);

// The index given to FillTable of the current row, or -1.
int CurrentRowIndex(const QTableWidget* table);
// Selects the row given `index` by FillTable, wherever the sorting put it.
void SelectRowOfIndex(QTableWidget* table, int index);

// The selected rows, in the order shown, as tab-separated lines after the headings.
QString SelectedRowsText(const QTableWidget* table);

}  // namespace kevris::app
