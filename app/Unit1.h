// The main window's form: the core selection column on the left, the windings column on the
// right. It lives inside TMainWindow, which adds the menu bar outside its client area.
#pragma once

#include <QLineEdit>
#include <QWidget>

#include "kevris/calculations.h"
#include "kevris/design/fields.h"
#include "ui_Unit1.h"

class TForm1 : public QWidget, public Ui::TForm1 {
  Q_OBJECT

 public:
  // Where the form's layout puts the window on the screen.
  static constexpr int kLeft = 264, kTop = 134;

  explicit TForm1(QWidget* parent = nullptr);

  void Button1Click();
  void Button2Click();

  // The edit field a calculation writes a result into.
  QLineEdit* EditField(kevris::Field field) const;

  // The texts with the format the form reads and writes numbers in.
  kevris::design::FieldTexts Fields() const;
  void SetFields(const kevris::design::FieldTexts& fields);  // the texts as they are
  kevris::NumberFormat Format() const { return format_; }
  void SetFormat(kevris::NumberFormat format) { format_ = format; }
  // The words the buttons' results are shown with: the form's own, or the English window's.
  kevris::design::ResultLanguage ResultWords() const { return words_; }
  void SetResultWords(kevris::design::ResultLanguage words) { words_ = words; }

  // Texts of labels and buttons in the current language; the fields keep theirs.
  void Retranslate();

 signals:
  // A button's calculation finished without a failure.
  void Calculated();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Widens the labels whose text runs wider than the layout (at once once shown, else after the
  // first frame).
  void FitLabels();
  void WidenLabels();
  bool fitWaiting_ = false;
  kevris::NumberFormat format_ = kevris::kDecimalComma;
  kevris::design::ResultLanguage words_ = kevris::design::ResultLanguage::Russian;
};
