// A whole design file through everything that reads it: the file, the sheet and the SPICE model.
// Either the file is refused with a message naming it, or the sheet is made (or fails with the
// calculations' failure classes) and its JSON and model are written with no text that is not a
// number where a number stands ("nan", "inf").
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "kevris/design/design_file.h"
#include "kevris/design/sheet.h"
#include "kevris/design/spice.h"
#include "kevris/failures.h"
#include "kevris/number_text.h"

namespace {

bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// "nan" or "inf" as a word of its own (not inside "infinite"), or a turn count cast from out of
// range.
void NoNonNumbers(std::string_view text) {
  if (text.find("-9223372036854775808") != std::string_view::npos) std::abort();
  for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
    const std::string_view word = text.substr(i, 3);
    if ((word == "nan" || word == "inf") && (i == 0 || !Letter(text[i - 1])) &&
        (i + 3 == text.size() || !Letter(text[i + 3])))
      std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  kevris::design::Design design;
  try {
    design = kevris::design::DesignFromJson(text, "fuzz.kevris");
  } catch (const kevris::design::DesignFileError& error) {
    if (std::string_view(error.what()).find("'fuzz.kevris'") == std::string_view::npos)
      std::abort();
    return 0;
  }
  kevris::design::DesignSheet sheet;
  try {
    sheet =
        kevris::design::MakeSheet(design.fields.WithFormat(kevris::kDecimalComma), design.choices);
  } catch (const kevris::Exception&) {
    return 0;  // the buttons' own failure, as the form shows it
  }
  const std::string json = kevris::design::SheetJson(sheet);
  // The field texts before them are the user's and may hold anything; the figures may not.
  NoNonNumbers(std::string_view(json).substr(json.find("\"candidate_cores\"")));
  if (sheet.circuit) NoNonNumbers(kevris::design::SpiceModel(sheet, {}));
  return 0;
}
