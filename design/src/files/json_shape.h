// A design file's JSON checked for shape before any tree of it is built: how deep it nests,
// how many members an object or an array holds, and keys given twice. A tree of a deeply nested
// text would be copied and destroyed by recursion, one stack frame a level; a quadratic search
// for duplicates would freeze on a wide object. The check streams the text once (nlohmann's SAX
// parser keeps its own stack) and remembers each open object's keys in a hash set.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "kevris/design/message.h"

namespace kevris::design {

// What a design file needs at the most: the file, its choices, a list of taps and a material's
// table inside them.
constexpr std::size_t kMostJsonDepth = 32;
constexpr std::size_t kMostObjectKeys = 256;
constexpr std::size_t kMostArrayItems = 4096;

struct JsonShapeProblem {
  Message problem;      // "nested deeper than 32 levels", ...
  bool syntax = false;  // the text is no JSON there; the full parser gives the reason
};

// The first problem of shape in `text`, or none. Syntax errors are reported as such and left to
// the parser that follows to describe.
std::optional<JsonShapeProblem> CheckJsonShape(std::string_view text);

}  // namespace kevris::design
