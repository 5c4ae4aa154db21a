// The core catalogue: scrapless EI laminations with their usual stacks, and the search for the
// cores that offer at least the power a design requires.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kevris/number_text.h"

namespace kevris::design {

// A scrapless EI lamination of tongue T: window T/2 wide and 1.5T high, the whole lamination
// 3T x 2.5T, so 6T^2 of steel per sheet.
struct Lamination {
  std::string name;  // "EI-96"; inch sizes "EI-100in" (tongue in hundredths of an inch, rounded)
  double tongue_mm;
  std::vector<double> stacks_mm;  // the usual stacks, thinnest first
};
std::span<const Lamination> Laminations();
// By name, ignoring the case of letters.
const Lamination* FindLamination(std::string_view name);

// Iron density of electrical steel sheet, g/cm^3 (IEC 60404-8-4 grades: 7.60-7.70).
constexpr double kSteelDensity = 7.65;

// A core, catalogue or custom, and the figures the window takes and gives for it.
struct CoreFigures {
  std::string name;  // lamination name, or "custom"
  double tongue_mm = 0;
  double stack_mm = 0;
  std::string scText;  // Sc, cm^2, as typed into Edit7 (15 significant digits)
  std::string soText;  // So, cm^2, as typed into Edit8
  double sc_cm2 = 0;   // the numbers those texts hold
  double so_cm2 = 0;
  double offeredPower = 0;  // Sc x So as the window computes it (Edit9)
  double steelMass_kg = 0;
};

// The steel of a core with tongue T and stack h: 7.65 g/cm^3 x 6T^2 x h x the steel fill.
double SteelMass_kg(double tongue_mm, double stack_mm, double steelFill);

// Figures of a core with tongue T and stack h, its texts in `format`. Throws EOverflow on
// absurd sizes.
CoreFigures FiguresOf(const std::string& name, double tongue_mm, double stack_mm, double steelFill,
                      NumberFormat format);

// The steel fill the catalogue tables weigh the cores with: the number in the Edit3 text where it
// holds a steel fill, else a typical 0,95.
double SteelFillForTables(const std::string& edit3, NumberFormat format);
// Above 0, at most 1: a fraction of the stack's height that is steel.
bool IsSteelFill(double fill);

// Every lamination with each of its stacks.
std::vector<CoreFigures> Catalogue(double steelFill, NumberFormat format);

// The catalogue cores offering at least `required`, smallest offered power first.
std::vector<CoreFigures> CandidateCores(double required, double steelFill, NumberFormat format);

// Cores as a JSON array for programs: name, tongue_mm, stack_mm, sc_cm2, so_cm2, sc_text,
// so_text, offered, steel_mass_kg (the keys of the sheet's candidates).
std::string CoresJson(const std::vector<CoreFigures>& cores);

}  // namespace kevris::design
