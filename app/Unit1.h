// The main window: the core selection column on the left, the windings column on the right.
#pragma once

#include <QLineEdit>
#include <QWidget>

#include "kevris/calculations.h"
#include "ui_Unit1.h"

class TForm1 : public QWidget, public Ui::TForm1 {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);

  void Button1Click();
  void Button2Click();

  // The edit field a calculation writes a result into.
  QLineEdit* EditField(kevris::Field field) const;
};
