// «Подобрать…»: the design search (design/search.h) on the form's fields and the sheet's
// choices, run on a thread of its own with progress and a cancel button; the front of designs
// in a sortable table, and «Взять этот проект», which fills the choices and the core and presses
// both buttons as a builder would.
#pragma once

#include <QWidget>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "kevris/design/search.h"
#include "kevris/number_text.h"
#include "sheet_module.h"

class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;

namespace kevris::app {

class SearchWindow : public QWidget {
  Q_OBJECT

 public:
  explicit SearchWindow(DesignHost* host);
  ~SearchWindow() override;
  void Retranslate();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Start();
  void Cancel();
  void Finished(const std::shared_ptr<design::SearchResult>& result, const QString& failure);
  void TakeSelected();
  void ShowFront();
  void Join();

  DesignHost* host_;
  QLabel* about_;
  QLabel* temperatureLabel_;
  QLabel* densityLabel_;
  QDoubleSpinBox* temperatureRise_;
  QDoubleSpinBox* currentDensity_;
  QPushButton* start_;
  QPushButton* cancel_;
  QProgressBar* progress_;
  QLabel* status_;
  QTableWidget* table_;
  QPushButton* take_;
  std::vector<design::FoundDesign> front_;
  std::thread worker_;
  std::atomic<bool> cancelFlag_{false};
};

// Why no design was found, limit by limit, in the window's language.
QString MissesText(const std::vector<design::LimitMiss>& misses, NumberFormat format,
                   design::ResultLanguage words);

}  // namespace kevris::app
