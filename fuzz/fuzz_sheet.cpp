// The design sheet on arbitrary field texts and circuit inputs: it fails with the calculations'
// failure classes, or every figure it gives is finite and its JSON is written; the circuit is
// there or says why not.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "kevris/design/choice_rules.h"
#include "kevris/design/sheet.h"
#include "kevris/failures.h"
#include "kevris/number_text.h"

namespace {

void CheckFinite(double value) {
  if (!std::isfinite(value)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // Seventeen field texts, then the circuit inputs as figure texts, separated by tabs.
  std::vector<std::string> parts;
  for (std::size_t start = 0;;) {
    const std::size_t tab = input.find('\t', start);
    parts.emplace_back(input.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  parts.resize(17 + 14);
  kevris::design::FieldTexts fields;
  for (int n = 1; n <= 17; ++n) fields[kevris::design::FieldAt(n)] = parts[n - 1];

  kevris::design::DesignChoices in;
  const auto figure = [&](int index) { return kevris::design::ReadFigure(parts[17 + index]); };
  if (const auto tongue = figure(0), stack = figure(1); tongue && stack)
    in.core = kevris::design::CoreChoice{"", *tongue, *stack};
  double* const values[] = {&in.bobbinWall_mm, &in.cheek_mm,           &in.clearance_mm,
                            &in.interlayer_mm, &in.betweenWindings_mm, &in.wrap_mm,
                            &in.permittivity,  &in.temperature_c,      &in.muR};
  for (int i = 0; i < 9; ++i)
    if (const auto value = figure(2 + i)) *values[i] = *value;
  if (const auto rp = figure(11)) in.plateResistance_ohm = *rp;
  if (!parts[17 + 12].empty())
    in.arrangement =
        static_cast<kevris::design::Arrangement>(static_cast<unsigned char>(parts[17 + 12][0]) % 3);
  in.grade = parts[17 + 13] == "1" ? 1 : 2;

  kevris::design::DesignSheet sheet;
  try {
    sheet = kevris::design::MakeSheet(fields, in);
  } catch (const kevris::Exception&) {
    return 0;
  }
  if (!sheet.copperFillMissing) CheckFinite(sheet.copperFill);
  if (sheet.circuit) {
    const kevris::design::Circuit& c = *sheet.circuit;
    for (double v :
         {c.coil.neededBuild_mm, c.coil.r1_ohm, c.coil.r2_ohm, c.copperLoss_w, c.insertionLoss_db,
          c.l1_h, c.parasitics.leakage_h, c.parasitics.capacitance_f})
      CheckFinite(v);
    for (const auto& point : c.response) CheckFinite(point.gain_db);
  } else if (!sheet.circuitMissing) {
    std::abort();
  }
  (void)kevris::design::SheetJson(sheet);
  return 0;
}
