// The sheet window's page for the transformer as it will be built: the winding plan, turns,
// wires and strands, a custom core's window and path, the single-ended stage and the class.
// An empty field means "as the sheet derives it".
#pragma once

#include <QWidget>
#include <string_view>
#include <utility>
#include <vector>

#include "kevris/design/circuit.h"
#include "kevris/design/fields.h"
#include "kevris/number_text.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QLineEdit;

namespace kevris::app {

class AsBuiltPage : public QWidget {
  Q_OBJECT

 public:
  AsBuiltPage();
  void Show(const design::DesignChoices& in, NumberFormat format);
  // The inputs read into `in`; a field that cannot be read keeps the value `in` had and is
  // named in the message shown under the fields.
  void Read(design::DesignChoices& in, const design::Language& language);
  void Retranslate(const design::Language& language);

 signals:
  void Edited();

 private:
  QFormLayout* form_;
  std::vector<std::pair<std::string_view, QWidget*>> rows_;  // choice key, its field
  QLineEdit* plan_;
  QComboBox* secondarySections_;
  QLineEdit *primaryTurns_, *secondaryTurns_, *primaryWire_, *secondaryWire_, *primaryStrands_,
      *secondaryStrands_, *windowWidth_, *windowHeight_, *pathLength_, *coreLoss_;
  QCheckBox* singleEnded_;
  QDoubleSpinBox* dcCurrent_;
  QLineEdit *gap_, *unbalance_;
  QLineEdit *bMax_, *jointGap_, *band_, *taps_, *ultralinear_;
  QComboBox* class_;
  QLabel* problems_;
  bool showing_ = false;
};

}  // namespace kevris::app
