// Standard enamelled round copper wire, and the choice of a size for a computed diameter.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "kevris/design/message.h"

namespace kevris::design {

// A size of IEC 60317-0-1: nominal (bare) diameter and the maximum overall diameters of the
// two enamel grades, in mm.
struct IecWireSize {
  double nominal_mm;
  double grade1_mm;
  double grade2_mm;
  int series;  // 20: R20 size; 40: an R40 size between them
};

// Ascending by nominal diameter, R20 and R40 sizes together, 0.050 mm to 2.500 mm.
std::span<const IecWireSize> IecWireSizes();

// American Wire Gauge by its defining formula (ASTM B258): d = 0.127 mm x 92^((36 - n)/39),
// with 0000 written as n = -3. AwgDiameter(20) = 0.8118 mm, (30) = 0.2546, (36) = 0.1270.
constexpr int kAwgThickest = -3;  // 0000
constexpr int kAwgThinnest = 44;
double AwgDiameter(int gauge);
std::string AwgName(int gauge);  // "0000", "00", "0", "1", ... "44"

// Annealed copper, IEC 60028: resistivity at 20 degC and its temperature coefficient there.
// AWG 30 is then about 0.339 Ohm/m at 20 degC.
constexpr double kCopperResistivity20 = 1.0 / 58.0;          // Ohm mm^2 / m
constexpr double kCopperTemperatureCoefficient20 = 0.00393;  // 1/K
double CopperResistivity(double celsius);                    // Ohm mm^2 / m
double CopperArea(double diameter_mm);                       // mm^2

// One wire offered for a winding: `strands` of one size in parallel.
struct WireOption {
  double nominal_mm = 0;
  double grade1_mm = 0;  // maximum overall diameter, grade 1
  double grade2_mm = 0;  // and grade 2
  int strands = 1;
  int awgGauge = 0;           // for an AWG option
  double copper_mm2 = 0;      // all strands
  double ohmPerMetre20 = 0;   // all strands in parallel, at 20 degC
  double currentDensity = 0;  // A/mm^2 at the winding's current
  double Overall(int grade) const { return grade == 1 ? grade1_mm : grade2_mm; }
};

struct WireChoice {
  double required_mm = 0;
  double current_a = 0;
  std::optional<WireOption> iec;          // smallest standard nominal at or above the required
  std::optional<WireOption> alternative;  // the next standard size below it
  std::optional<WireOption> awg;          // thinnest gauge at or above the required
  bool belowSmallest = false;             // the required diameter is under 0.050 mm
  bool stranded = false;                  // over 2.5 mm: several strands of one size
  std::optional<Message> missing;  // why there is no figure at all (a current beyond numbers)
};

// Chooses standard wire for a computed diameter carrying `current_a`. The chosen size never gives
// a higher current density than the diameter computed; over 2.5 mm it is the fewest parallel
// strands of one size (the smallest size that needs no more) with at least the copper area.
WireChoice ChooseWire(double required_mm, double current_a);

// The overall diameter of wire of nominal (bare) diameter `nominal_mm` as built: the table's for
// a table size, otherwise the bare diameter plus the grade's increase of the nearest table size
// (the smallest |table - nominal|, ties to the thinner).
double OverallDiameter(double nominal_mm, int grade);

// An AWG wire's maximum overall diameters, from the enamel increase of the IEC size nearest in
// diameter (interpolated): AWG has no grades of its own in IEC 60317.
WireOption AwgWire(int gauge);

// Both tables as JSON for programs: {"iec": [{"nominal_mm", "overall_grade1_mm",
// "overall_grade2_mm", "series": "R20", "copper_mm2", "ohm_per_m_20c"}, ...], "awg": [{"gauge",
// "name", "nominal_mm", "copper_mm2", "ohm_per_m_20c"}, ...]}, indented, with a final newline.
std::string WiresJson();

}  // namespace kevris::design
