// The circuit inputs under the JSON keys that design files and the sheet share.
#pragma once

#include <nlohmann/json.hpp>

#include "kevris/design/circuit.h"

namespace kevris::design {

// Everything but the core and the plate resistance, which the two write each their own way.
inline void PutCircuitInputs(nlohmann::ordered_json& j, const CircuitInputs& in) {
  j["arrangement"] = ArrangementName(in.arrangement);
  j["grade"] = in.grade;
  j["bobbin_wall_mm"] = in.bobbinWall_mm;
  j["cheek_mm"] = in.cheek_mm;
  j["clearance_mm"] = in.clearance_mm;
  j["interlayer_mm"] = in.interlayer_mm;
  j["between_windings_mm"] = in.betweenWindings_mm;
  j["wrap_mm"] = in.wrap_mm;
  j["permittivity"] = in.permittivity;
  j["temperature_c"] = in.temperature_c;
  j["mu_r"] = in.muR;
}

}  // namespace kevris::design
