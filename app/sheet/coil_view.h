// The coil in cross-section, to scale (DrawCoilCrossSection), against the room the window
// leaves.
#pragma once

#include <QWidget>
#include <optional>

#include "kevris/design/circuit.h"
#include "kevris/number_text.h"

namespace kevris::app {

class CoilView : public QWidget {
  Q_OBJECT

 public:
  CoilView();
  void SetCircuit(const std::optional<design::Circuit>& circuit,
                  const design::DesignChoices& inputs = {}, NumberFormat format = kDecimalComma);
  QSize sizeHint() const override { return {320, 150}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<design::Circuit> circuit_;
  design::DesignChoices inputs_;
  NumberFormat format_ = kDecimalComma;
};

}  // namespace kevris::app
