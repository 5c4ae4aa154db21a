/*
 * Formats twice over the same arguments: the first pass only measures, the second writes into a
 * string of that size.
 */
#include "text_format.h"

#include <cstdarg>
#include <cstdio>

namespace kevris::cli {

std::string PrintfText(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The first vsnprintf uses up args, so the second needs its own copy.
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
  std::vsnprintf(text.data(), text.size() + 1, format, again);
  va_end(again);
  return text;
}

}  // namespace kevris::cli
