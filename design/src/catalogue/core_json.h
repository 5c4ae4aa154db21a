// A core as JSON, one set of keys for the sheet's candidates and kevris-cli's core table.
#pragma once

#include <nlohmann/json.hpp>

#include "kevris/design/core.h"

namespace kevris::design {

nlohmann::ordered_json CoreJson(const CoreFigures& core);

}  // namespace kevris::design
