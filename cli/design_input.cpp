/*
 * Turns the command-line options into the design the commands work on, makes its sheet and writes
 * it back to a file. LoadDesignInput starts from the design file, if one is given, then lays the
 * field texts and the settings over it, so the command line wins over the file. The settings are
 * read in one pass that stores independent values at once but holds back the core, stack and
 * material until all have been seen, because they depend on one another. Bad input is refused with
 * a message, while a failed calculation is reported to the caller as false. SaveAfterRun comes
 * last, as it needs the finished sheet.
 */
#include "design_input.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <vector>

#include "io.h"
#include "kevris/design/core.h"
#include "kevris/design/inputs.h"
#include "kevris/design/material.h"
#include "kevris/failures.h"

namespace kevris::cli {
namespace {

// An engineering figure: the design library's one rule for figures, and the range of its input.
double Figure(const std::string& option, const std::string& text) {
  const std::optional<double> value = design::ReadFigure(text);
  if (!value)
    UsageError("option --" + option + " needs a number, not '" + design::Printable(text) + "'");
  // The range is dereferenced unchecked, so Figure may only be called with an option that has an
  // entry in the design library's ranges.
  const design::InputRange& range = *design::RangeOfOption(option);
  if (!design::InRange(range, *value)) {
    UsageError("option --" + option + " is out of range: '" + design::Printable(text) + "' (" +
               design::RangeText(range) + ")");
  }
  return *value;
}

// A whole number of turns or strands: digits only, in its range.
long long Whole(const design::WholeInput& input, const std::string& text) {
  long long value = 0;
  bool digits = !text.empty();
  for (char c : text) {
    // Reading stops once the value has passed the maximum, so a very long text can't overflow it.
    // If the character that stops it is a digit, the text still counts as a number and fails the
    // range check below. With a maximum of 50, "999" stops at the third 9 with value 99 and is
    // reported as out of range, while "9x" is reported as not a whole number.
    if (c < '0' || c > '9' || value > input.most) {
      digits = digits && c >= '0' && c <= '9';
      break;
    }
    value = value * 10 + (c - '0');
  }
  if (!digits)
    UsageError("option --" + std::string(input.option) + " needs a whole number, not '" +
               design::Printable(text) + "'");
  if (value < input.least || value > input.most)
    Refuse("option --" + std::string(input.option) + " must be from " +
           std::to_string(input.least) + " to " + std::to_string(input.most) + ", not '" +
           design::Printable(text) + "'");
  return value;
}

// The words of a list option ('4 8 16'), split at single spaces, empty ones left out.
std::vector<std::string> Words(const std::string& value) {
  std::vector<std::string> words;
  for (std::size_t start = 0; start < value.size();) {
    // find gives npos after the last word, and min turns that into the end of the text. For "4  8"
    // the steps are "4", an empty stretch between the two spaces that is skipped, and "8"; start
    // then lies past the end and the loop stops.
    const std::size_t space = std::min(value.find(' ', start), value.size());
    if (space > start) words.push_back(value.substr(start, space - start));
    start = space + 1;
  }
  return words;
}

void ApplySettings(const Options& options, design::Design& d) {
  design::CircuitInputs& in = d.choices;
  // These point at the values inside options.settings, so they stay valid after the loop. Null
  // means the option wasn't given, and if one is repeated the last wins.
  const std::string* core = nullptr;
  const std::string* tongue = nullptr;
  const std::string* stack = nullptr;
  std::optional<double> windowWidth, windowHeight, pathLength;
  bool arrangement = false, plan = false;
  const std::string* material = nullptr;
  bool constantMu = false;
  for (const auto& [name, value] : options.settings) {
    // This only notes that --mu-r was given, for the material choice after the loop. The setting
    // still goes through the chain below like any other.
    constantMu = constantMu || name == "mu-r";
    if (name == "core")
      core = &value;
    else if (name == "tongue")
      tongue = &value;
    else if (name == "stack")
      stack = &value;
    else if (name == "window-width")
      windowWidth = Figure(name, value);
    else if (name == "window-height")
      windowHeight = Figure(name, value);
    else if (name == "path-length")
      pathLength = Figure(name, value);
    else if (name == "arrangement") {
      const auto named = design::ArrangementNamed(value);
      if (!named)
        UsageError("--arrangement is P-S, P-S-P or P-S-P-S-P, not '" + design::Printable(value) +
                   "'");
      in.arrangement = *named;
      // Drops a plan that came from the design file, so that it doesn't remain beside the
      // arrangement chosen here. A --plan on the same command line is refused after the loop.
      in.plan.clear();
      arrangement = true;
    } else if (name == "plan") {
      try {
        in.plan = design::ParsePlan(value);
      } catch (const std::invalid_argument& reason) {
        Refuse(std::string("--plan: ") + design::Printable(reason.what()));
      }
      plan = true;
    } else if (name == "secondary-sections") {
      if (value != "series" && value != "parallel")
        Refuse("--secondary-sections is series or parallel, not '" + design::Printable(value) +
               "'");
      in.secondaryParallel = value == "parallel";
    } else if (name == "grade") {
      if (value != "1" && value != "2")
        UsageError("--grade is 1 or 2, not '" + design::Printable(value) + "'");
      in.grade = value[0] - '0';
    } else if (name == "class") {
      if (value != "A" && value != "B")
        Refuse("--class is A or B, not '" + design::Printable(value) + "'");
      // Searches all the settings rather than those read so far, so the pair is refused whichever
      // option comes first.
      if (std::any_of(options.settings.begin(), options.settings.end(),
                      [](const auto& setting) { return setting.first == "single-ended"; }))
        Refuse("--class goes with push-pull, not --single-ended");
      in.pushPullClass = value == "B" ? design::PushPullClass::B : design::PushPullClass::A;
    } else if (name == "single-ended") {
      in.singleEnded = true;
    } else if (const design::WholeInput* whole = design::WholeInputOfOption(name)) {
      // The table entry holds a pointer to the member it sets, so a whole-number option listed
      // there needs no branch of its own here.
      in.*whole->member = Whole(*whole, value);
    } else if (const design::InputRange* figure = design::RangeOfOption(name);
               figure != nullptr && figure->member != nullptr) {
      // Handles the options whose range entry names a member. An entry without one falls through
      // to the branches below, which must store the value themselves.
      in.*figure->member = Figure(name, value);
    } else if (name == "plate-resistance") {
      in.plateResistance_ohm = Figure(name, value);
    } else if (name == "ultralinear") {
      in.ultralinear_percent = Figure(name, value);
    } else if (name == "taps") {
      // The new loads replace those from the design file instead of adding to them. Each is
      // checked against the range on its own: "4 8 16" gives three loads.
      in.taps_ohm.clear();
      for (const std::string& load : Words(value)) in.taps_ohm.push_back(Figure(name, load));
      if (in.taps_ohm.empty() || in.taps_ohm.size() > 16)
        Refuse("--taps needs 1 to 16 loads separated by spaces, not '" + design::Printable(value) +
               "'");
    } else if (name == "core-loss-resistance") {
      in.coreLossResistance_ohm = Figure(name, value);
    } else if (name == "b-max") {
      in.bMax_t = Figure(name, value);
    } else if (name == "joint-gap") {
      in.jointGap_mm = Figure(name, value);
    } else if (name == "material") {
      material = &value;
    } else if (name == "band") {
      // 'FROM TO DB': the band the builder wants, within DB of mid-band.
      std::vector<double> parts;
      for (const std::string& part : Words(value)) {
        const std::optional<double> number = design::ReadFigure(part);
        if (!number)
          UsageError("--band needs 'FROM TO DB' (Hz, Hz, dB), not '" + design::Printable(value) +
                     "'");
        parts.push_back(*number);
      }
      // The count is tested first, so the indexing is within bounds. The limits are stated as what
      // must hold and then negated, so a NaN would fail as well. '20 20000 1' passes, while '20000
      // 20 1' is refused because FROM isn't below TO.
      if (parts.size() != 3 || !(parts[0] > 0 && parts[0] < parts[1] && parts[1] <= 1e6 &&
                                 parts[2] > 0 && parts[2] <= 20))
        Refuse("--band needs 'FROM TO DB': 1 Hz to 1 MHz, FROM below TO, DB above 0 and at most "
               "20, not '" + design::Printable(value) + "'");
      in.band = design::CircuitInputs::Band{parts[0], parts[1], parts[2]};
    } else if (name == "primary-wire") {
      in.primaryWire_mm = Figure(name, value);
    } else if (name == "secondary-wire") {
      in.secondaryWire_mm = Figure(name, value);
    } else if (name == "note") {
      d.note = value;
    }
  }
  // Conflicts between options are checked only now, after the loop, so the order in which they
  // were given doesn't matter.
  if (arrangement && plan) Refuse("give --plan or --arrangement, not both");
  if (material && constantMu) Refuse("give --material or --mu-r, not both");
  // --mu-r is the constant permeability of the assembled core; --material a library grade by
  // name, or a material file.
  if (constantMu) {
    // Material data read from the design file is cleared whenever the command line picks another
    // kind, so the design doesn't carry a file it no longer uses.
    in.materialKind = design::CircuitInputs::MaterialKind::ConstantMu;
    in.materialFile.reset();
  } else if (material) {
    // The library is tried first, so a library name wins over a file of the same name in the
    // current directory.
    if (design::FindMaterial(*material) != nullptr) {
      in.materialKind = design::CircuitInputs::MaterialKind::Library;
      in.materialName = *material;
      in.materialFile.reset();
    } else {
      try {
        in.materialFile = design::ReadMaterialFile(*material);
        in.materialKind = design::CircuitInputs::MaterialKind::File;
      } catch (const design::MaterialError& error) {
        Refuse(std::string(error.what()) + " (a library material's name, see 'kevris-cli "
                                           "materials', or a material file)");
      }
    }
  }
  if (core && tongue) UsageError("give --core or --tongue, not both");
  const bool window = windowWidth || windowHeight || pathLength;
  // The test is on the command line's --tongue, so window sizes are refused even when the design
  // file already holds a custom core.
  if (window && !tongue) {
    Refuse(std::string("--") +
           (windowWidth    ? "window-width"
            : windowHeight ? "window-height"
                           : "path-length") +
           " goes with --tongue: a catalogue core has its own window and path");
  }
  if (core) {
    const design::Lamination* lamination = design::FindLamination(*core);
    if (lamination == nullptr)
      UsageError("no core '" + design::Printable(*core) +
                 "' in the catalogue (see 'kevris-cli cores')");
    // The whole core is replaced, including any window sizes from the design file. Without --stack
    // the first stack listed for the lamination is used, which needs that list to have an entry.
    in.core = design::CoreChoice{lamination->name, lamination->tongue_mm,
                                 stack ? Figure("stack", *stack) : lamination->stacks_mm.front()};
  } else if (tongue) {
    if (!stack) UsageError("--tongue needs --stack");
    in.core = design::CoreChoice{"", Figure("tongue", *tongue), Figure("stack", *stack)};
    // Sizes that weren't given stay unset here, and SheetOptions then leaves them out of its
    // command.
    in.core->windowWidth_mm = windowWidth;
    in.core->windowHeight_mm = windowHeight;
    in.core->pathLength_mm = pathLength;
  } else if (stack) {
    if (!in.core) UsageError("--stack needs --core or --tongue");
    // --stack alone changes only the stack of the core loaded from the design file and keeps the
    // rest of it.
    in.core->stack_mm = Figure("stack", *stack);
  }
  // Checked last, on the merged choices, because a setting may conflict with one that came from
  // the design file.
  if (const std::string problem = design::AsBuiltConflict(in); !problem.empty()) Refuse(problem);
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
  // Laid over the file's fields only after those were converted to a decimal comma, so texts from
  // the command line are kept exactly as typed.
  for (const auto& [field, text] : options.fieldTexts) d.fields[field] = text;
  ApplySettings(options, d);
  return input;
}

// The design is taken by value, so converting its fields doesn't touch the caller's copy. A failed
// write ends the program here.
void SaveDesign(const std::string& path, design::Design design) {
  design.fields = design.fields.WithFormat(kDecimalComma);
  try {
    design::WriteDesignFile(path, design);
  } catch (const design::DesignFileError& error) {
    std::fprintf(stderr, "kevris-cli: %s\n", design::Printable(error.what(), kMostMessageBytes).c_str());
    std::exit(kExitStream);
  }
}

// On false the message has already been printed and sheet is unchanged, so the caller must not use
// it and has only to return a status.
bool MakeSheetOrReport(const DesignInput& input, design::DesignSheet& sheet) {
  try {
    sheet = design::MakeSheet(input.design.fields, input.design.choices);
    // Input to mend gives its message and status 2, never a sheet without its circuit.
    if (sheet.badInput) Refuse(sheet.circuitMissing);
    return true;
  } catch (const Exception& failure) {
    std::fprintf(stderr, "%s\n", FailureDisplayText(failure.Message()).c_str());
    return false;
  }
}

void SaveAfterRun(const Options& options, DesignInput& input, const design::DesignSheet& sheet) {
  if (!options.savePath) return;
  // The sheet's fields replace the ones that were loaded, so the saved file holds the results as
  // well. This changes the caller's input, but only when a save was asked for.
  input.design.fields = sheet.fields;
  SaveDesign(*options.savePath, input.design);
}

}  // namespace kevris::cli
