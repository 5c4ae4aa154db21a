// Arbitrary field texts through both calculations: each completes or fails with one of the
// failure classes, writes its fields in order, and the winding calculation writes all or none.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "kevris/calculations.h"
#include "kevris/failures.h"
#include "kevris/number_text.h"

namespace {

// The casts are on pointers, so a mismatch gives null instead of throwing. A kevris::Exception of
// another class counts as a finding.
bool IsFailureClass(const kevris::Exception& e) {
  return dynamic_cast<const kevris::EConvertError*>(&e) ||
         dynamic_cast<const kevris::EZeroDivide*>(&e) ||
         dynamic_cast<const kevris::EInvalidOp*>(&e) || dynamic_cast<const kevris::EOverflow*>(&e);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Texts separated by tabs; missing ones are empty.
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string_view> t;
  // Runs at least once, so empty input still gives one empty text, and two tabs in a row give an
  // empty one between them.
  for (std::size_t start = 0;;) {
    const std::size_t tab = input.find('\t', start);
    t.push_back(
        input.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
    if (tab == std::string_view::npos) break;
    start = tab + 1;
  }
  // Pads with empty texts and drops extra ones: seven go to the core selection and nine to the
  // windings.
  t.resize(16);

  std::vector<kevris::Field> written;
  const kevris::FieldWriter record = [&](kevris::Field f, const std::string&) {
    written.push_back(f);
  };
  try {
    kevris::CalculateCore({t[0], t[1], t[2], t[3], t[4], t[5], t[6]}, record,
                          kevris::kDecimalComma);
    if (written.size() != 3) std::abort();
  } catch (const kevris::Exception& e) {
    // One text may already be out, as the required power is written before the product of the
    // areas can overflow.
    if (!IsFailureClass(e) || written.size() > 1) std::abort();
  }
  const std::vector<kevris::Field> core = {kevris::Field::Edit6, kevris::Field::Edit9,
                                           kevris::Field::Edit17};
  // Checks a prefix, so it covers the failed run too. The size checks above keep the index within
  // the three expected fields.
  for (std::size_t i = 0; i < written.size(); ++i)
    if (written[i] != core[i]) std::abort();

  // The second calculation runs whether or not the first failed, and its counts must start from
  // zero.
  written.clear();
  try {
    kevris::CalculateWindings({t[7], t[8], t[9], t[10], t[11], t[12], t[13], t[14], t[15]}, record,
                              kevris::kDecimalComma);
    if (written.size() != 4) std::abort();
  } catch (const kevris::Exception& e) {
    if (!IsFailureClass(e) || !written.empty()) std::abort();
  }
  return 0;
}
