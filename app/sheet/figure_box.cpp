#include "figure_box.h"

#include <QDoubleSpinBox>
#include <QVariant>
#include <cmath>

#include "kevris/design/inputs.h"

namespace kevris::app {
namespace {

constexpr char kShown[] = "kevrisShownValue";

}  // namespace

QDoubleSpinBox* FigureBox(std::string_view key, int decimals) {
  const design::InputRange& range = *design::RangeOfKey(key);
  auto* box = new QDoubleSpinBox;
  box->setDecimals(decimals);
  box->setRange(range.leastExcluded ? range.least + std::pow(10.0, -decimals) : range.least,
                range.most);
  box->setKeyboardTracking(false);
  return box;
}

void ShowValue(QDoubleSpinBox* box, double value) {
  box->setValue(value);
  box->setProperty(kShown, box->value());
}

void TakeEdited(const QDoubleSpinBox* box, double& value) {
  const QVariant shown = box->property(kShown);
  if (!shown.isValid() || box->value() != shown.toDouble()) value = box->value();
}

}  // namespace kevris::app
