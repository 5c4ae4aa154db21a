// The circuit inputs under the JSON keys that design files and the sheet share.
#pragma once

#include <nlohmann/json.hpp>

#include "kevris/design/circuit.h"
#include "kevris/design/inputs.h"

namespace kevris::design {

// Everything but the core and the plate resistance, which the two write each their own way.
inline void PutCircuitInputs(nlohmann::ordered_json& j, const CircuitInputs& in) {
  j["arrangement"] = ArrangementName(in.arrangement);
  j["grade"] = in.grade;
  for (const InputRange& figure : InputRanges())
    if (figure.member != nullptr) j[std::string(figure.key)] = in.*figure.member;
}

}  // namespace kevris::design
