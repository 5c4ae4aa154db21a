#include "kevris/design/core.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "kevris/calculations.h"
#include "kevris/failures.h"
#include "kevris/number_text.h"

namespace kevris::design {
namespace {

constexpr double kInch = 25.4;  // mm

// Metric EI laminations (EN 60740-1 / DIN 41302 sizes, scrapless): EI-N has a tongue of N/3 mm;
// usual stacks T, 1.25T, 1.5T and 2T, rounded up to whole millimetres.
Lamination Metric(int number) {
  const double tongue = number / 3.0;
  std::vector<double> stacks;
  for (double factor : {1.0, 1.25, 1.5, 2.0}) stacks.push_back(std::ceil(factor * tongue - 1e-9));
  return {"EI-" + std::to_string(number), tongue, stacks};
}

// Inch scrapless EI laminations (the US "EI-75" ... "EI-175" series: the name is the tongue in
// hundredths of an inch, rounded, so EI-112 has a tongue of 1 1/8") with the stacks they are
// usually sold in.
Lamination Inch(int name, double tongueInches, std::initializer_list<double> stacksInches) {
  std::vector<double> stacks;
  for (double inches : stacksInches) stacks.push_back(inches * kInch);
  return {"EI-" + std::to_string(name) + "in", tongueInches * kInch, stacks};
}

const std::vector<Lamination>& Table() {
  static const std::vector<Lamination> table = [] {
    std::vector<Lamination> t;
    for (int number : {48, 60, 66, 78, 96, 105, 120, 150}) t.push_back(Metric(number));
    t.push_back(Inch(75, 0.75, {0.75, 1.0}));
    t.push_back(Inch(87, 0.875, {0.875, 1.0}));
    t.push_back(Inch(100, 1.0, {1.0, 1.25}));
    t.push_back(Inch(112, 1.125, {1.125}));
    t.push_back(Inch(125, 1.25, {1.25}));
    t.push_back(Inch(138, 1.375, {1.375, 1.75}));
    t.push_back(Inch(150, 1.5, {1.5, 2.5}));
    t.push_back(Inch(175, 1.75, {1.75, 2.0}));
    return t;
  }();
  return table;
}

}  // namespace

std::span<const Lamination> Laminations() { return Table(); }

const Lamination* FindLamination(std::string_view name) {
  for (const Lamination& lamination : Table()) {
    if (lamination.name.size() == name.size() &&
        std::equal(name.begin(), name.end(), lamination.name.begin(), [](char a, char b) {
          return std::tolower(static_cast<unsigned char>(a)) ==
                 std::tolower(static_cast<unsigned char>(b));
        }))
      return &lamination;
  }
  return nullptr;
}

double SteelMass_kg(double tongue_mm, double stack_mm, double steelFill) {
  const double steel_cm3 = 6.0 * tongue_mm * tongue_mm * stack_mm / 1000.0;
  return kSteelDensity * steel_cm3 * steelFill / 1000.0;
}

CoreFigures FiguresOf(const std::string& name, double tongue_mm, double stack_mm, double steelFill,
                      NumberFormat format) {
  CoreFigures core;
  core.name = name;
  core.tongue_mm = tongue_mm;
  core.stack_mm = stack_mm;
  // The areas travel as the texts a user would type into Edit7 and Edit8, so the offered power
  // is exactly what the window shows for them.
  const double sc = tongue_mm * stack_mm / 100.0, so = 0.75 * tongue_mm * tongue_mm / 100.0;
  if (!std::isfinite(sc) || !std::isfinite(so)) throw EOverflow();
  core.scText = NumberToText(sc, format);
  core.soText = NumberToText(so, format);
  core.sc_cm2 = TextToNumber(core.scText, format);
  core.so_cm2 = TextToNumber(core.soText, format);
  core.offeredPower = EvaluateCore({1, 50, 1, 1, 1, core.sc_cm2, core.so_cm2}).offeredPower;
  core.steelMass_kg = SteelMass_kg(tongue_mm, stack_mm, steelFill);
  return core;
}

double SteelFillForTables(const std::string& edit3, NumberFormat format) {
  try {
    const double fill = TextToNumber(edit3, format);
    if (IsSteelFill(fill)) return fill;
  } catch (const Exception&) {
  }
  return 0.95;
}

bool IsSteelFill(double fill) { return fill > 0 && fill <= 1; }

std::vector<CoreFigures> Catalogue(double steelFill, NumberFormat format) {
  // Built once for each format: only the mass depends on the steel fill.
  static const auto build = [](NumberFormat f) {
    std::vector<CoreFigures> cores;
    for (const Lamination& lamination : Table())
      for (double stack : lamination.stacks_mm)
        cores.push_back(FiguresOf(lamination.name, lamination.tongue_mm, stack, 1.0, f));
    return cores;
  };
  static const std::vector<CoreFigures> comma = build(kDecimalComma), point = build(kDecimalPoint);
  std::vector<CoreFigures> cores = format == kDecimalComma   ? comma
                                   : format == kDecimalPoint ? point
                                                             : build(format);
  for (CoreFigures& core : cores)
    core.steelMass_kg = SteelMass_kg(core.tongue_mm, core.stack_mm, steelFill);
  return cores;
}

std::vector<CoreFigures> CandidateCores(double required, double steelFill, NumberFormat format) {
  std::vector<CoreFigures> cores = Catalogue(steelFill, format);
  std::erase_if(cores, [&](const CoreFigures& core) { return !(core.offeredPower >= required); });
  std::stable_sort(cores.begin(), cores.end(), [](const CoreFigures& a, const CoreFigures& b) {
    return a.offeredPower < b.offeredPower;
  });
  return cores;
}

}  // namespace kevris::design
