// The wire and core tables as windows: the standard wire sizes, and the core catalogue from
// which a core can be taken into the form.
#pragma once

#include <QWidget>
#include <vector>

#include "kevris/design/core.h"
#include "sheet_module.h"

class QTableWidget;
class QPushButton;
class QLabel;

namespace kevris::app {

class WireTableWindow : public QWidget {
  Q_OBJECT

 public:
  explicit WireTableWindow(DesignHost* host);
  void Retranslate();

 private:
  DesignHost* host_;
  QLabel* source_;
  QTableWidget* iec_;
  QTableWidget* awg_;
};

class CoreTableWindow : public QWidget {
  Q_OBJECT

 public:
  explicit CoreTableWindow(DesignHost* host);
  void Retranslate();
  void Fill();

 private:
  void UseSelectedCore();
  DesignHost* host_;
  std::vector<design::CoreFigures> cores_;  // the rows of the table
  QLabel* source_;
  QTableWidget* table_;
  QPushButton* use_;
};

}  // namespace kevris::app
