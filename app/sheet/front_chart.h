// The search's front as points on two counts the builder picks (mass against insertion loss
// unless another pair is chosen): a point shows its design, a click takes it.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "kevris/design/search.h"
#include "kevris/number_text.h"

class QChartView;
class QComboBox;
class QScatterSeries;

namespace kevris::app {

class FrontChart : public QWidget {
  Q_OBJECT

 public:
  explicit FrontChart(QWidget* parent = nullptr);
  // The designs drawn (the window keeps them), the figures in `format`.
  void Show(const std::vector<design::FoundDesign>* front, NumberFormat format);
  void Retranslate();
  // A click on a point: the index of its design in the front.
  std::function<void(std::size_t)> taken;

 private:
  void Draw();

  QComboBox* x_;
  QComboBox* y_;
  QChartView* view_;
  QScatterSeries* points_ = nullptr;
  std::vector<std::size_t> designOfPoint_;
  const std::vector<design::FoundDesign>* front_ = nullptr;
  NumberFormat format_ = kDecimalComma;
};

}  // namespace kevris::app
