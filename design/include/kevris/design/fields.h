// The texts of the window's seventeen edit fields: what a design is made of.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "kevris/calculations.h"

namespace kevris::design {

constexpr int kFieldCount = 17;

struct FieldTexts {
  std::array<std::string, kFieldCount + 1> text;  // indexed by the field's number; [0] unused

  std::string& operator[](Field field) { return text[static_cast<std::size_t>(field)]; }
  const std::string& operator[](Field field) const { return text[static_cast<std::size_t>(field)]; }
  bool operator==(const FieldTexts&) const = default;

  // The texts the window opens with: "12", "10" and "2" in Edit7, Edit8 and Edit12.
  static FieldTexts StartTexts();
};

// "Edit1" ... "Edit17".
std::string FieldName(Field field);
inline Field FieldAt(int number) { return static_cast<Field>(number); }

// The left button: CalculateCore on the texts of `fields` it reads. Each result is written into
// `fields` and handed to `written` (if given) the moment it comes; a failure is thrown with the
// results already written kept.
void PressCore(FieldTexts& fields, const FieldWriter& written = nullptr);
// The right button, the same way.
void PressWindings(FieldTexts& fields, const FieldWriter& written = nullptr);

// Presses the left button, then the right one reading the Edit17 text the left one wrote, as a
// user of the window does.
void CalculateBoth(FieldTexts& fields);

}  // namespace kevris::design
