// The design sheet window: the circuit inputs, the sheet for the current fields, the candidate
// cores (pick one to use it) and the response plot.
#pragma once

#include <QWidget>
#include <optional>

#include "kevris/design/sheet.h"
#include "sheet_module.h"

class QBoxLayout;
class QCheckBox;
class QChart;
class QChartView;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextBrowser;

namespace kevris::app {

class AsBuiltPage;
class CoilView;

class SheetWindow : public QWidget {
  Q_OBJECT

 public:
  explicit SheetWindow(DesignHost* host);

  // Recomputes the sheet. With `boxOnFailure` a failure shows the usual box; otherwise (after a
  // button press) it is shown in the window only.
  void Refresh(bool boxOnFailure);
  void Retranslate();
  const std::optional<design::DesignSheet>& Sheet() const { return sheet_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  static constexpr int kTwoColumnsWidth = 900;  // narrower: one column
  QString CoreItemText(const QStringList& item) const;
  void ShowChoices(const design::DesignChoices& in);
  design::DesignChoices ReadChoices() const;
  void ChoicesEdited();
  void UseSelectedCore();
  void SetChart(QChart* chart);
  void ShowResponse();
  const design::DesignSheet& Shown() const;  // the preview where there is one, else the sheet  //
                                             // the sheet's response, or what it needs

  DesignHost* host_;
  std::optional<design::DesignSheet> sheet_;
  std::optional<design::DesignSheet> preview_;  // on the smallest candidate, with no core chosen
  bool showing_ = false;  // set while the inputs are being filled from the host

  QFormLayout* form_;
  std::vector<std::string_view> assumptionKeys_;  // the form's rows, from the table
  QComboBox* core_;
  QDoubleSpinBox *tongue_, *stack_, *muR_, *temperature_, *wall_, *cheek_, *clearance_,
      *interlayer_, *between_, *wrap_, *permittivity_;
  QComboBox *arrangement_, *grade_;
  // The core's material: the library's grades, a constant mu_r, a file's material.
  QComboBox* material_;
  void MaterialChosen();
  void ShowMaterial(const design::DesignChoices& in);
  QLineEdit* plateResistance_;
  QLabel* plateProblem_;
  QPushButton* refresh_;
  QTextBrowser* text_;
  QTableWidget* candidates_;
  QPushButton* useCore_;
  QChartView* chart_;
  QChartView* gapChart_;  // L1 against the gap, single-ended
  QBoxLayout* columns_;   // the two columns, or one where the window is narrow
  QCheckBox* phase_;      // the phase curve shown
  AsBuiltPage* asBuilt_;
  CoilView* coil_;
  QTabWidget* tabs_;
};

}  // namespace kevris::app
