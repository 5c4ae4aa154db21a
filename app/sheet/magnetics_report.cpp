/*
 * Turns sheet rows into HTML table rows: DrawnRows filters them, Drawn words and escapes each, and
 * Row joins the two cells; the caller supplies the table around them.
 */
#include "magnetics_report.h"

#include "kevris/design/sheet_rows.h"
#include "library_messages.h"

namespace kevris::app {
namespace {

// Both texts go in as they are, so the caller escapes them first.
QString Row(const QString& name, const QString& value) {
  return QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(name, value);
}

// One of the library's rows as a table row: a warning's words in red, a note in small print.
QString Drawn(const design::SheetRow& row, bool withNotes, design::ResultLanguage words) {
  QString value = LibraryMessage(row.value, words).toHtmlEscaped();
  if (row.warning) {
    // Escaped like the value, or a warning holding "<" would not be found in it; one the value
    // does not contain is not shown.
    const QString warning = LibraryMessage(*row.warning, words).toHtmlEscaped();
    value.replace(warning,
                  QStringLiteral("<b style=\"color:#b00020\">") + warning + QStringLiteral("</b>"));
  }
  // Breakable runs before the escaping, so that no break lands inside an escaped character.
  if (withNotes && row.note)
    value += QStringLiteral("<br><small>") +
             Breakable(LibraryMessage(*row.note, words)).toHtmlEscaped() +
             QStringLiteral("</small>");
  return Row(LibraryMessage(design::Message(row.label), words).toHtmlEscaped(), value);
}

}  // namespace

QString DrawnRows(const std::vector<design::SheetRow>& rows, bool forReport,
                  design::ResultLanguage words) {
  QString html;
  for (const design::SheetRow& row : rows)
    if (!row.detail && (row.printed || !forReport)) html += Drawn(row, !forReport, words);
  // Empty when the filter drops every row.
  return html;
}

}  // namespace kevris::app
