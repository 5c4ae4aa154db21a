// Well-formed UTF-8: what a JSON text must be, and every text a design file keeps.
#pragma once

#include <cstddef>
#include <string_view>

namespace kevris::design {

// The offset of the first byte that does not belong to well-formed UTF-8 (overlong forms,
// surrogates and code points past U+10FFFF included), or npos.
std::size_t InvalidUtf8At(std::string_view text);

}  // namespace kevris::design
