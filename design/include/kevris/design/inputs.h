// The engineering figures a user gives besides the field texts (core, coil and circuit
// assumptions): one rule for reading them and one table of the ranges their models hold in,
// shared by kevris-cli's options, design files, the window and the web page.
//
//   ReadFigure("0,05") == 0.05     ReadFigure("1.5e3") == 1500
//   ReadFigure("0x10"), ReadFigure("inf"), ReadFigure(" 1"), ReadFigure("1e400") are nullopt
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kevris/design/circuit.h"

namespace kevris::design {

// A decimal number: optional sign, digits with at most one '.' or ',' and at least one digit,
// an optional exponent; nothing around it; finite as a double (subnormals included).
std::optional<double> ReadFigure(std::string_view text);

struct InputRange {
  std::string_view key;     // in design files and the sheet's JSON
  std::string_view option;  // kevris-cli's option
  double least, most;
  bool leastExcluded;    // a size must be above 0; a thickness may be 0
  std::string_view why;  // what the range keeps the estimates within
  // The figure in CircuitInputs; null for the core's sizes and the plate resistance, which
  // live elsewhere (CoreChoice, an optional).
  double CircuitInputs::*member;
};
// Every figure input, in the order design files and the sheet's JSON write them.
std::span<const InputRange> InputRanges();
const InputRange* RangeOfKey(std::string_view key);
const InputRange* RangeOfOption(std::string_view option);
bool InRange(const InputRange& range, double value);
// "from 0 to 10", "above 0, at most 1000"
std::string RangeText(const InputRange& range);

// A figure input's value in `inputs`, where it has one.
std::optional<double> ValueOf(const CircuitInputs& inputs, const InputRange& range);

// The whole-number inputs: turns as built and strands.
struct WholeInput {
  std::string_view key, option;
  long long least, most;
  std::optional<long long> CircuitInputs::*member;
};
std::span<const WholeInput> WholeInputs();
const WholeInput* WholeInputOfOption(std::string_view option);

// The first input of `inputs` outside its range, as "temperature_c must be from -60 to 250 ...",
// or an empty text.
std::string OutOfRange(const CircuitInputs& inputs);

// Inputs that contradict each other: a DC current without a single-ended stage, class B with
// one. An empty text when there is none.
std::string AsBuiltConflict(const CircuitInputs& inputs);

// A user's text inside a message: control bytes escaped (\0, \n, \x1b ...), cut to `most` bytes
// with "..." so that a huge name cannot flood a terminal.
std::string Printable(std::string_view text, std::size_t most = 200);

}  // namespace kevris::design
