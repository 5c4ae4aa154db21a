// A figure that may not exist, as JSON: its value, or null.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>

namespace kevris::design {

template <class T>
nlohmann::ordered_json OrNull(const std::optional<T>& value) {
  return value ? nlohmann::ordered_json(*value) : nlohmann::ordered_json(nullptr);
}

}  // namespace kevris::design
