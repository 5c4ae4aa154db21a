/*
 * Builds spin boxes limited by the library's range for an input, and carries values in and out of
 * them through a property stored on the box: ShowValue writes it and TakeEdited compares against
 * it. A separate event filter hands wheel turns over unfocused controls to the scroll area around
 * them.
 */
#include "figure_box.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QVariant>
#include <cmath>

#include "kevris/design/choices.h"

namespace kevris::app {
namespace {

constexpr char kShown[] = "kevrisShownValue";

}  // namespace

QDoubleSpinBox* FigureBox(std::string_view key, int decimals) {
  // The row is dereferenced unchecked, so the key must be one the library knows.
  const design::ChoiceRow& range = *design::ChoiceOfKey(key);
  auto* box = new QDoubleSpinBox;
  box->setDecimals(decimals);
  // A box cannot exclude its own minimum, so an excluded bound moves up one displayed step: above
  // 0 with two decimals starts at 0.01.
  box->setRange(range.leastExcluded ? range.least + std::pow(10.0, -decimals) : range.least,
                range.most);
  // Typing reports a value once finished, not at each keystroke.
  box->setKeyboardTracking(false);
  return box;
}

void ShowValue(QDoubleSpinBox* box, double value) {
  box->setValue(value);
  // Stores the rounded value: 0.3125 shown as 0.31 must compare equal later.
  box->setProperty(kShown, box->value());
}

namespace {

class WheelFilter : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* widget = qobject_cast<QWidget*>(watched);
    if (event->type() != QEvent::Wheel || widget == nullptr || widget->hasFocus()) return false;
    // The turn scrolls the area around the control instead.
    for (QWidget* above = widget->parentWidget(); above; above = above->parentWidget()) {
      if (auto* area = qobject_cast<QAbstractScrollArea*>(above)) {
        QCoreApplication::sendEvent(area->viewport(), event);
        break;
      }
    }
    // Consumed even when no scroll area was found, so the control never turns.
    return true;
  }
};

}  // namespace

void WheelOnlyWhenFocused(QWidget* window) {
  auto* filter = new WheelFilter(window);
  for (QWidget* control : window->findChildren<QAbstractSpinBox*>()) {
    // StrongFocus leaves out focus by wheel, which would defeat the filter's hasFocus test.
    control->setFocusPolicy(Qt::StrongFocus);
    control->installEventFilter(filter);
  }
  for (QWidget* control : window->findChildren<QComboBox*>()) {
    control->setFocusPolicy(Qt::StrongFocus);
    control->installEventFilter(filter);
  }
}

void TakeEdited(const QDoubleSpinBox* box, double& value) {
  const QVariant shown = box->property(kShown);
  if (!shown.isValid() || box->value() != shown.toDouble()) value = box->value();
}

}  // namespace kevris::app
