/*
 * Picks winding wire for a required copper diameter and works out areas, resistances and overall
 * diameters of wire sizes. ChooseWire searches the ascending IEC table for one wire, or for
 * several strands when the largest size is too thin, and makes a separate search for an AWG gauge.
 * Both searches fill a WireOption, whose area, resistance and current density follow from the
 * nominal diameter without enamel. WiresJson lists both series using the same area and
 * resistivity, so the lists agree with the choices.
 */
#include "kevris/design/wire.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

namespace kevris::design {
namespace {

// The area is summed over the strands, so resistance and current density are those of the whole
// bundle: twice the strands halve both.
WireOption IecOption(const IecWireSize& size, int strands, double current_a) {
  WireOption option;
  option.nominal_mm = size.nominal_mm;
  option.grade1_mm = size.grade1_mm;
  option.grade2_mm = size.grade2_mm;
  option.strands = strands;
  option.copper_mm2 = strands * CopperArea(size.nominal_mm);
  option.ohmPerMetre20 = kCopperResistivity20 / option.copper_mm2;
  option.currentDensity = current_a / option.copper_mm2;
  return option;
}

// Linear interpolation of the enamel increase over the IEC table, held at its ends.
double EnamelIncrease(double nominal_mm, int grade) {
  const auto sizes = IecWireSizes();
  const auto increase = [grade](const IecWireSize& s) {
    return (grade == 1 ? s.grade1_mm : s.grade2_mm) - s.nominal_mm;
  };
  // These two returns also keep the search below in bounds: a number that passes them lies
  // strictly inside the table, so upper is neither the first entry nor the end, and upper - 1
  // exists.
  if (nominal_mm <= sizes.front().nominal_mm) return increase(sizes.front());
  if (nominal_mm >= sizes.back().nominal_mm) return increase(sizes.back());
  const auto upper =
      std::lower_bound(sizes.begin(), sizes.end(), nominal_mm,
                       [](const IecWireSize& s, double d) { return s.nominal_mm < d; });
  const auto lower = upper - 1;
  const double t = (nominal_mm - lower->nominal_mm) / (upper->nominal_mm - lower->nominal_mm);
  return increase(*lower) + t * (increase(*upper) - increase(*lower));
}

constexpr int kMostStrands = 10000;  // beyond this no winding is made of standard wire

}  // namespace

// Gauge 36 gives 0.127 mm and 39 gauges thicker is 92 times that, so gauge -3 ("0000") gives
// 11.684 mm.
double AwgDiameter(int gauge) { return 0.127 * std::pow(92.0, (36.0 - gauge) / 39.0); }

std::string AwgName(int gauge) {
  if (gauge >= 0) return std::to_string(gauge);
  return std::string(static_cast<std::size_t>(1 - gauge), '0');  // -1 -> "00", -3 -> "0000"
}

double CopperResistivity(double celsius) {
  return kCopperResistivity20 * (1.0 + kCopperTemperatureCoefficient20 * (celsius - 20.0));
}

double CopperArea(double diameter_mm) { return std::numbers::pi / 4.0 * diameter_mm * diameter_mm; }

WireOption AwgWire(int gauge) {
  WireOption option;
  option.nominal_mm = AwgDiameter(gauge);
  option.grade1_mm = option.nominal_mm + EnamelIncrease(option.nominal_mm, 1);
  option.grade2_mm = option.nominal_mm + EnamelIncrease(option.nominal_mm, 2);
  option.awgGauge = gauge;
  option.copper_mm2 = CopperArea(option.nominal_mm);
  option.ohmPerMetre20 = kCopperResistivity20 / option.copper_mm2;
  return option;
}

// A NaN or infinite requirement matches neither search, so the choice comes back without an IEC or
// AWG wire. A requirement under the smallest size still gets that size, with belowSmallest set.
WireChoice ChooseWire(double required_mm, double current_a) {
  WireChoice choice;
  choice.required_mm = required_mm;
  choice.current_a = current_a;
  const auto sizes = IecWireSizes();
  choice.belowSmallest = required_mm < sizes.front().nominal_mm;

  if (required_mm <= sizes.back().nominal_mm) {
    const auto at = std::find_if(sizes.begin(), sizes.end(),
                                 [&](const IecWireSize& s) { return s.nominal_mm >= required_mm; });
    choice.iec = IecOption(*at, 1, current_a);
    // The next thinner size falls short of the requirement, so its current density is the higher
    // of the two.
    if (at != sizes.begin()) choice.alternative = IecOption(*(at - 1), 1, current_a);
  } else if (std::isfinite(required_mm)) {
    // The fewest strands: as many as the largest size needs; then the smallest size that
    // still reaches the area with that many.
    choice.stranded = true;
    const double area = CopperArea(required_mm);
    // If the largest size were 5 mm, 8 mm would need ceil(64 / 25) = 3 strands, and then the first
    // size of at least 4.62 mm. The count stays a double until it has passed the limit, because a
    // huge or infinite one does not fit an int; above the limit stranded is set but iec stays
    // empty.
    const double most = std::ceil(area / CopperArea(sizes.back().nominal_mm));
    if (most <= kMostStrands) {
      const int strands = static_cast<int>(most);
      const auto at = std::find_if(sizes.begin(), sizes.end(), [&](const IecWireSize& s) {
        return strands * CopperArea(s.nominal_mm) >= area;
      });
      choice.iec = IecOption(*at, strands, current_a);
      if (at != sizes.begin()) choice.alternative = IecOption(*(at - 1), strands, current_a);
    }
  }

  if (required_mm <= AwgDiameter(kAwgThickest)) {
    // Goes from the thinnest gauge towards thicker ones and stops at the first that reaches the
    // diameter: 0.75 mm passes over 21 (0.723 mm) and takes 20 (0.812 mm). The test above ensures
    // that the thickest gauge reaches it.
    int gauge = kAwgThinnest;
    while (gauge > kAwgThickest && AwgDiameter(gauge) < required_mm) --gauge;
    choice.awg = AwgWire(gauge);
    choice.awg->currentDensity = current_a / choice.awg->copper_mm2;
  }
  return choice;
}

double OverallDiameter(double nominal_mm, int grade) {
  const IecWireSize* nearest = nullptr;
  for (const IecWireSize& size : IecWireSizes()) {
    // Ascending sizes: a later size replaces the nearest only when strictly nearer.
    if (nearest == nullptr ||
        std::fabs(size.nominal_mm - nominal_mm) < std::fabs(nearest->nominal_mm - nominal_mm))
      nearest = &size;
  }
  const double overall = grade == 1 ? nearest->grade1_mm : nearest->grade2_mm;
  // A size in the table returns its own figure, free of rounding; any other gets the nearest
  // size's enamel added unchanged.
  if (nearest->nominal_mm == nominal_mm) return overall;
  return nominal_mm + (overall - nearest->nominal_mm);
}

std::string WiresJson() {
  nlohmann::ordered_json j;
  for (const IecWireSize& size : IecWireSizes()) {
    j["iec"].push_back({{"nominal_mm", size.nominal_mm},
                        {"overall_grade1_mm", size.grade1_mm},
                        {"overall_grade2_mm", size.grade2_mm},
                        {"series", "R" + std::to_string(size.series)},
                        {"copper_mm2", CopperArea(size.nominal_mm)},
                        {"ohm_per_m_20c", kCopperResistivity20 / CopperArea(size.nominal_mm)}});
  }
  for (int gauge = kAwgThickest; gauge <= kAwgThinnest; ++gauge) {
    const WireOption wire = AwgWire(gauge);
    j["awg"].push_back({{"gauge", gauge},
                        {"name", AwgName(gauge)},
                        {"nominal_mm", wire.nominal_mm},
                        {"copper_mm2", wire.copper_mm2},
                        {"ohm_per_m_20c", wire.ohmPerMetre20}});
  }
  return j.dump(2) + "\n";
}

}  // namespace kevris::design
