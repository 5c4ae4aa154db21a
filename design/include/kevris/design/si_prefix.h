// Engineering notation with an SI prefix (0.00031 H -> 310 mH), for every place that shows a
// figure to a person: the value scaled and the prefix's index, which each front end spells in
// its own words.
#pragma once

#include <array>
#include <cmath>
#include <string_view>

namespace kevris::design {

struct SiPrefix {
  double scale;
  std::string_view symbol;  // as plain text writes it ("u" for micro)
};
inline constexpr std::array<SiPrefix, 8> kSiPrefixes{{{1e9, "G"},
                                                      {1e6, "M"},
                                                      {1e3, "k"},
                                                      {1, ""},
                                                      {1e-3, "m"},
                                                      {1e-6, "u"},
                                                      {1e-9, "n"},
                                                      {1e-12, "p"}}};

// The index in kSiPrefixes of the largest prefix not above |value| (pico for anything smaller,
// unity for zero's neighbours above a pico).
inline std::size_t SiPrefixOf(double value) {
  for (std::size_t i = 0; i < kSiPrefixes.size(); ++i)
    if (std::fabs(value) >= kSiPrefixes[i].scale) return i;
  return kSiPrefixes.size() - 1;
}

}  // namespace kevris::design
