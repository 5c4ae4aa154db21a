// Arbitrary bytes as a design file: either a DesignFileError with a message, or a design that
// saves and reads back equal.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kevris/design/design_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kevris::design::Design design;
  try {
    design = kevris::design::DesignFromJson(text, "fuzz.kevris");
  } catch (const kevris::design::DesignFileError& error) {
    if (std::string_view(error.what()).find("'fuzz.kevris'") == std::string_view::npos)
      std::abort();  // every message names the file
    return 0;
  }
  std::string saved;
  try {
    saved = kevris::design::DesignToJson(design);
  } catch (const kevris::design::DesignFileError&) {
    return 0;  // texts with bytes that are no UTF-8 cannot be kept, and say so
  }
  if (!(kevris::design::DesignFromJson(saved, "again") == design)) std::abort();
  return 0;
}
