// «Подобрать…»: the design search (design/search.h) on the form's fields and the sheet's
// choices, run on a thread of its own with progress and a cancel button; the front of designs
// in a sortable table, and «Взять этот проект», which fills the choices and the core and presses
// both buttons as a builder would.
#pragma once

#include <QWidget>
#include <atomic>
#include <memory>
#include <optional>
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

class FrontChart;

class SearchWindow : public QWidget {
  Q_OBJECT

 public:
  explicit SearchWindow(DesignHost* host);
  ~SearchWindow() override;
  void Retranslate();
  // The introduction, with the band the search is for as the sheet has it now.
  void ShowAbout();
  // The design in the main window changed: results found for another design say so.
  void DesignChanged();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Start();
  void Cancel();
  void Finished(const std::shared_ptr<design::SearchResult>& result, const QString& failure);
  void TakeSelected();
  void ShowFront();
  void Join();
  // The design the results were found for is no longer the one in the window.
  bool Stale() const;
  void ShowStale();

  DesignHost* host_;
  QLabel* about_;
  struct LimitBox {
    const design::SearchLimitRow* row;
    QLabel* label;
    QDoubleSpinBox* box;
  };
  std::vector<LimitBox> limitBoxes_;
  QPushButton* start_;
  QPushButton* cancel_;
  QProgressBar* progress_;
  QLabel* status_;
  QTableWidget* table_;
  FrontChart* chart_;
  QPushButton* take_;
  std::vector<design::FoundDesign> front_;
  // The design the search ran on (after a design is taken, the one taken): the results belong
  // to it.
  struct Searched {
    design::FieldTexts fields;
    design::DesignChoices choices;
  };
  std::optional<Searched> searchedFor_;
  QLabel* stale_;
  std::thread worker_;
  std::atomic<bool> cancelFlag_{false};
};

}  // namespace kevris::app
