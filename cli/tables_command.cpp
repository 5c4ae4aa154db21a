// wires and cores: the standard wire tables and the core catalogue.
#include <cstdio>
#include <nlohmann/json.hpp>
#include <optional>

#include "commands.h"
#include "io.h"
#include "kevris/design/choice_rules.h"
#include "kevris/design/core.h"
#include "kevris/design/wire.h"
#include "kevris/failures.h"
#include "kevris/number_text.h"
#include "loaded_design.h"
#include "text_format.h"

namespace kevris::cli {
namespace {

using Json = nlohmann::ordered_json;

}  // namespace

// Loads no design: of the options only json matters here, so fields and choices given with the
// command do not change the tables.
int RunWires(const Options& options) {
  Output& out = StandardOutput();
  const auto iec = design::IecWireSizes();
  if (options.json) {
    out.Write(design::WiresJson());
    out.Flush();
    return kExitSuccess;
  }
  out.Write(
      "Enamelled round copper wire, IEC 60317-0-1 (maximum overall diameters)\n"
      "nominal mm\tgrade 1 mm\tgrade 2 mm\tseries\tcopper mm2\tOhm/m 20 degC\n");
  for (const design::IecWireSize& size : iec) {
    // Resistance per metre is resistivity over area, so with the area in mm2 the constant has to
    // be in Ohm mm2/m for the column to be Ohm/m.
    const double area = design::CopperArea(size.nominal_mm);
    out.Write(PrintfText("%.3f\t%.3f\t%.3f\tR%d\t%.5f\t%.4f\n", size.nominal_mm, size.grade1_mm,
                         size.grade2_mm, size.series, area, design::kCopperResistivity20 / area));
  }
  out.Write(
      "\nAmerican Wire Gauge, d = 0.127 mm x 92^((36 - n)/39); annealed copper, IEC 60028\n"
      "AWG\tdiameter mm\tcopper mm2\tOhm/m 20 degC\n");
  // Gauge numbers grow as the wire gets thinner, so counting up from the thickest runs down in
  // diameter, both ends included. By the formula in the heading, gauge 36 has exponent 0 and is
  // 0.1270 mm.
  for (int gauge = design::kAwgThickest; gauge <= design::kAwgThinnest; ++gauge) {
    const design::WireOption wire = design::AwgWire(gauge);
    out.Write(PrintfText("%s\t%.4f\t%.5f\t%.4f\n", design::AwgName(gauge).c_str(), wire.nominal_mm,
                         wire.copper_mm2, wire.ohmPerMetre20));
  }
  out.Flush();
  return kExitSuccess;
}

int RunCores(const Options& options) {
  const LoadedDesign input = LoadDesign(options);
  // Edit3 weighs the cores when it holds a steel fill; any other number would give masses that
  // are not (negative, or beyond any stack).
  const std::string& edit3 = input.design.fields[Field::Edit3];
  // Only a text that reads as a number can be refused here: "95" is refused, while "0,95" and
  // "0.95" both read as 0.95 and pass. A text that is no figure gives nullopt, skips the check and
  // is left to SteelFillForTables.
  if (const std::optional<double> fill = design::ReadFigure(edit3);
      fill && !design::IsSteelFill(*fill)) {
    Refuse("the steel fill (Edit3) weighs the cores: it must be above 0 and at most 1, not '" +
           design::Printable(edit3) + "'");
  }
  const double steelFill = design::SteelFillForTables(edit3, kDecimalComma);
  std::vector<design::CoreFigures> cores;
  try {
    cores = design::Catalogue(steelFill, kDecimalComma);
  } catch (const Exception& failure) {
    // The message may quote a field as typed, so control bytes are escaped before it reaches the
    // terminal, and bytes that are not UTF-8 are kept. Nothing has gone to standard output yet.
    std::fprintf(
        stderr, "%s\n",
        design::PrintableWhole(FailureDisplayText(failure.Message()), design::OtherBytes::Keep)
            .c_str());
    return kExitCalculationFailed;
  }
  Output& out = StandardOutput();
  if (options.json) {
    out.Write(design::CoresJson(cores));
    out.Flush();
    return kExitSuccess;
  }
  // The heading states the fill actually used, since the steel kg column depends on it.
  out.Write(
      PrintfText("Scrapless EI cores: window T/2 x 1.5T; steel 7.65 g/cm3 at a steel fill of %g\n"
                 "name\ttongue mm\tstack mm\tSc cm2\tSo cm2\toffered\tsteel kg\n",
                 steelFill));
  for (const design::CoreFigures& core : cores) {
    // Sc and So are printed from the texts the catalogue supplies, not formatted here like the
    // other figures.
    out.Write(PrintfText("%s\t%.2f\t%.2f\t%s\t%s\t%.4g\t%.3f\n", core.name.c_str(), core.tongue_mm,
                         core.stack_mm, core.scText.c_str(), core.soText.c_str(), core.offeredPower,
                         core.steelMass_kg));
  }
  out.Flush();
  return kExitSuccess;
}

}  // namespace kevris::cli
