// The coil in cross-section, to scale: the build from the bobbin outward as bands, one a
// section, with its turns and layers, against the room the window leaves.
#pragma once

#include <QWidget>
#include <optional>

#include "kevris/design/circuit.h"

namespace kevris::app {

class CoilView : public QWidget {
  Q_OBJECT

 public:
  CoilView();
  void SetCircuit(const std::optional<design::Circuit>& circuit);
  QSize sizeHint() const override { return {320, 150}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::optional<design::Circuit> circuit_;
};

}  // namespace kevris::app
