// Spin boxes for the figure inputs: the library's whole range (choices.h), and a value written
// back only when the user changed the box, so that a figure with more digits than the box shows
// (a design file's 0.3125 in a box of two decimals) is kept exactly.
#pragma once

#include <string_view>

class QDoubleSpinBox;
class QWidget;

namespace kevris::app {

// A box for the input `key` of design::InputRanges, showing `decimals` decimals.
QDoubleSpinBox* FigureBox(std::string_view key, int decimals);
// Shows `value`, remembering what the box made of it.
void ShowValue(QDoubleSpinBox* box, double value);
// Sets `value` to the box's only where the user changed the box since ShowValue.
void TakeEdited(const QDoubleSpinBox* box, double& value);

// The spin boxes and choices under `window` take the mouse wheel only when they have the focus:
// a builder scrolling the assumptions must not change the bobbin wall on the way.
void WheelOnlyWhenFocused(QWidget* window);

}  // namespace kevris::app
