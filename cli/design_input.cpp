#include "design_input.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "io.h"
#include "kevris/design/core.h"

namespace kevris::cli {
namespace {

[[noreturn]] void DesignError(const std::string& message) {
  std::fprintf(stderr, "kevris-cli: %s\n", message.c_str());
  std::exit(kExitUsage);
}

// An engineering figure: '.' or ',' as the decimal separator, nothing else around it.
double Figure(const std::string& option, const std::string& text, double least, bool strictly) {
  std::string dotted = text;
  for (char& c : dotted)
    if (c == ',') c = '.';
  // strtod in the C locale kevris-cli runs in (it never calls setlocale).
  char* end = nullptr;
  errno = 0;
  const double value = std::strtod(dotted.c_str(), &end);
  if (dotted.empty() || std::isspace(static_cast<unsigned char>(dotted[0])) || errno != 0 ||
      end != dotted.c_str() + dotted.size() || !std::isfinite(value))
    UsageError("option --" + option + " needs a number, not '" + text + "'");
  if (value < least || (strictly && value == least))
    UsageError("option --" + option + " is out of range: '" + text + "'");
  return value;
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
      if (!arrangement) UsageError("--arrangement is P-S, P-S-P or P-S-P-S-P, not '" + value + "'");
      in.arrangement = *arrangement;
    } else if (name == "grade") {
      if (value != "1" && value != "2") UsageError("--grade is 1 or 2, not '" + value + "'");
      in.grade = value[0] - '0';
    } else if (name == "mu-r")
      in.muR = Figure(name, value, 0, true);
    else if (name == "plate-resistance")
      in.plateResistance_ohm = Figure(name, value, 0, false);
    else if (name == "temperature")
      in.temperature_c = Figure(name, value, -273.15, false);
    else if (name == "bobbin-wall")
      in.bobbinWall_mm = Figure(name, value, 0, false);
    else if (name == "cheek")
      in.cheek_mm = Figure(name, value, 0, false);
    else if (name == "clearance")
      in.clearance_mm = Figure(name, value, 0, false);
    else if (name == "interlayer")
      in.interlayer_mm = Figure(name, value, 0, false);
    else if (name == "between-windings")
      in.betweenWindings_mm = Figure(name, value, 0, false);
    else if (name == "wrap")
      in.wrap_mm = Figure(name, value, 0, false);
    else if (name == "permittivity")
      in.permittivity = Figure(name, value, 0, true);
    else if (name == "note")
      d.note = value;
  }
  if (core && tongue) UsageError("give --core or --tongue, not both");
  if (core) {
    const design::Lamination* lamination = design::FindLamination(*core);
    if (lamination == nullptr)
      UsageError("no core '" + *core + "' in the catalogue (see 'kevris-cli cores')");
    in.core = design::CoreChoice{
        lamination->name, lamination->tongue_mm,
        stack ? Figure("stack", *stack, 0, true) : lamination->stacks_mm.front()};
  } else if (tongue) {
    if (!stack) UsageError("--tongue needs --stack");
    in.core = design::CoreChoice{"", Figure("tongue", *tongue, 0, true),
                                 Figure("stack", *stack, 0, true)};
  } else if (stack) {
    if (!in.core) UsageError("--stack needs --core or --tongue");
    in.core->stack_mm = Figure("stack", *stack, 0, true);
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
      DesignError(error.what());
    }
    // kevris-cli reads and writes numbers with a decimal comma.
    d.fields = design::ConvertDecimalSeparator(d.fields, d.decimalSeparator, ',');
    d.decimalSeparator = ',';
  }
  for (const auto& [field, text] : options.fieldTexts) d.fields[field] = text;
  ApplySettings(options, d);
  return input;
}

void SaveDesign(const std::string& path, design::Design design) {
  design.decimalSeparator = ',';
  try {
    design::WriteDesignFile(path, design);
  } catch (const design::DesignFileError& error) {
    std::fprintf(stderr, "kevris-cli: %s\n", error.what());
    std::exit(kExitStream);
  }
}

}  // namespace kevris::cli
