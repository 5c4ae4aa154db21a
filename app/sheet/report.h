// The design sheet as a document: HTML for the sheet window and the printed report, and the
// response plot.
#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

#include "kevris/design/sheet.h"

namespace kevris::app {

// `forReport` adds the inputs and the title block of the printed report; the results are shown
// in the words of `language`.
QString SheetHtml(const design::DesignSheet& sheet, bool forReport, design::Language language);

// The circuit previewed on the smallest candidate core (design::PreviewSheet), titled by it.
QString PreviewHtml(const design::DesignSheet& preview, design::Language language);

// The report's second page: the coil in cross-section (an image resource of the document, none
// where empty) and the winding schedule with the terminals.
QString WindingInstructionHtml(const design::DesignSheet& sheet, const QString& coilImage,
                               int coilWidth, design::Language language);

// The report's first lines: the design's name, the date it was printed and the core it is
// wound on.
QString ReportHeaderHtml(const design::DesignSheet& sheet, const QString& designName,
                         const QDate& date);

// A field of the form in the report's words ("Выходная мощность, Вт").
QString FieldLabel(Field field);

// A user's long text with a place to break its line at least every 64 characters (a zero-width
// space): Qt lays out a word it cannot break in time that grows with the square of its length.
QString Breakable(const QString& text);

// A line saying the form's results no longer follow its fields (design::ResultsFollowFields),
// or nothing: the sheet and the report are made from the fields as they are now.
QString OutOfDateHtml(const design::FieldTexts& shown);

// Qt's locale for numbers in the window's format, without digit grouping: the form itself
// refuses grouped numbers, so the sheet neither writes nor reads them.
QLocale LocaleOf(NumberFormat format);

// Figures as people read them in the window's language: its decimal separator, a few
// significant digits, SI prefixes in its words.
class FigureText {
 public:
  explicit FigureText(NumberFormat format) : format_(format) {}
  QString Figure(double value, int digits = 4) const;
  // A number with `decimals` places.
  QString Fixed(double value, int decimals) const;
  // A core's power (required, offered: Sc x So), as every table and text shows it.
  QString Power(double value) const { return Fixed(value, 2); }
  // A stack or tongue in mm.
  QString Millimetres(double value) const { return Fixed(value, 2); }
  // Engineering notation with an SI prefix: 0.00031 H -> "310 мГн".
  QString Si(double value, const char* unit) const;

 private:
  QString Separated(QString text) const;
  NumberFormat format_;
};

}  // namespace kevris::app
