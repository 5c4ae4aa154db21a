// The rule for a typed figure, and the checks of a design's choices as a whole (their table and
// reader are in choices.h).
//
//   ReadFigure("0,05") == 0.05     ReadFigure("1.5e3") == 1500
//   ReadFigure("0x10"), ReadFigure("inf"), ReadFigure(" 1"), ReadFigure("1e400") are nullopt
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "kevris/design/choices.h"
#include "kevris/design/circuit.h"

namespace kevris::design {

// A decimal number: optional sign, digits with at most one '.' or ',' and at least one digit,
// an optional exponent; nothing around it; finite as a double (subnormals included).
std::optional<double> ReadFigure(std::string_view text);

// A figure choice's value in `inputs`, where it has one.
std::optional<double> ValueOf(const DesignChoices& inputs, const ChoiceRow& row);

// The first input of `inputs` outside its range, as "temperature_c must be from -60 to 250 ...",
// or none.
std::optional<Message> OutOfRange(const DesignChoices& inputs);

// Inputs that contradict each other: a DC current without a single-ended stage, class B with
// one; or none.
std::optional<Message> AsBuiltConflict(const DesignChoices& inputs);

// A user's text inside a message: control bytes escaped (\0, \n, \x1b ...), C1 controls and the
// bidirectional formatting characters (U+202E turns what follows around) as \uXXXX, cut to
// `most` bytes with "..." so that a huge name cannot flood a terminal. Bytes that are no UTF-8
// are escaped too, or kept where `bytes` says so (the calculation's messages quote the field's
// bytes as typed, and only what a terminal takes for a command is escaped in them).
enum class OtherBytes { Escape, Keep };
std::string Printable(std::string_view text, std::size_t most = 200,
                      OtherBytes bytes = OtherBytes::Escape);
// The same, whole: every text that came from input before it reaches a terminal or one line.
// A text with nothing to escape is given back as it is, not copied (a batch's field may be
// tens of megabytes).
std::string PrintableWhole(std::string text, OtherBytes bytes = OtherBytes::Escape);

}  // namespace kevris::design
