// printf-style formatting into a string of the length the text needs: a figure as large as a
// double allows never meets a fixed-size buffer.
#pragma once

#include <string>

namespace kevris::cli {

std::string PrintfText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace kevris::cli
