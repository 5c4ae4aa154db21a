#include "design_input.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "io.h"
#include "kevris/design/core.h"
#include "kevris/design/inputs.h"

namespace kevris::cli {
namespace {

// An engineering figure: the design library's one rule for figures, and the range of its input.
double Figure(const std::string& option, const std::string& text) {
  const std::optional<double> value = design::ReadFigure(text);
  if (!value)
    UsageError("option --" + option + " needs a number, not '" + design::Printable(text) + "'");
  const design::InputRange& range = *design::RangeOfOption(option);
  if (!design::InRange(range, *value)) {
    UsageError("option --" + option + " is out of range: '" + design::Printable(text) +
               "' (" + design::RangeText(range) + ")");
  }
  return *value;
}

void ApplySettings(const Options& options, design::Design& d) {
  design::CircuitInputs& in = d.choices;
  const std::string* core = nullptr;
  const std::string* tongue = nullptr;
  const std::string* stack = nullptr;
  for (const auto& [name, value] : options.settings) {
    if (name == "core")
      core = &value;
    else if (name == "tongue")
      tongue = &value;
    else if (name == "stack")
      stack = &value;
    else if (name == "arrangement") {
      const auto arrangement = design::ArrangementNamed(value);
      if (!arrangement) UsageError("--arrangement is P-S, P-S-P or P-S-P-S-P, not '" + design::Printable(value) +
                   "'");
      in.arrangement = *arrangement;
    } else if (name == "grade") {
      if (value != "1" && value != "2") UsageError("--grade is 1 or 2, not '" + design::Printable(value) + "'");
      in.grade = value[0] - '0';
    } else if (const design::InputRange* figure = design::RangeOfOption(name);
               figure != nullptr && figure->member != nullptr)
      in.*figure->member = Figure(name, value);
    else if (name == "plate-resistance")
      in.plateResistance_ohm = Figure(name, value);
    else if (name == "note")
      d.note = value;
  }
  if (core && tongue) UsageError("give --core or --tongue, not both");
  if (core) {
    const design::Lamination* lamination = design::FindLamination(*core);
    if (lamination == nullptr)
      UsageError("no core '" + design::Printable(*core) +
                 "' in the catalogue (see 'kevris-cli cores')");
    in.core = design::CoreChoice{
        lamination->name, lamination->tongue_mm,
        stack ? Figure("stack", *stack) : lamination->stacks_mm.front()};
  } else if (tongue) {
    if (!stack) UsageError("--tongue needs --stack");
    in.core = design::CoreChoice{"", Figure("tongue", *tongue),
                                 Figure("stack", *stack)};
  } else if (stack) {
    if (!in.core) UsageError("--stack needs --core or --tongue");
    in.core->stack_mm = Figure("stack", *stack);
  }
}

}  // namespace

DesignInput LoadDesignInput(const Options& options) {
  DesignInput input;
  design::Design& d = input.design;
  if (options.designPath) {
    try {
      d = design::ReadDesignFile(*options.designPath);
    } catch (const design::DesignFileError& error) {
      Refuse(error.what());
    }
    // kevris-cli reads and writes numbers with a decimal comma, as the window does.
    d.fields = d.fields.WithFormat(kDecimalComma);
  }
  for (const auto& [field, text] : options.fieldTexts) d.fields[field] = text;
  ApplySettings(options, d);
  return input;
}

void SaveDesign(const std::string& path, design::Design design) {
  design.fields = design.fields.WithFormat(kDecimalComma);
  try {
    design::WriteDesignFile(path, design);
  } catch (const design::DesignFileError& error) {
    std::fprintf(stderr, "kevris-cli: %s\n", error.what());
    std::exit(kExitStream);
  }
}

}  // namespace kevris::cli
