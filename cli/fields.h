// The window's input fields as kevris-cli names them, and the two buttons pressed on them.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "kevris/design/fields.h"

namespace kevris::cli {

using design::FieldTexts;

// An input field as kevris-cli names it: a row of the design library's field table.
using TypedField = design::FieldInfo;

// The fields a button reads, in the table's order.
std::vector<const TypedField*> TypedFields();
// --editN or an alias.
const TypedField* FindTypedField(std::string_view name);
// A column name of a batch header: EditN (any case of "edit") or an alias.
const TypedField* FindColumn(std::string_view name);

enum class Buttons { Core, Windings, Both };

struct Outcome {
  std::vector<std::pair<Field, std::string>> written;
  std::optional<std::string> failure;  // as the window shows it
};

// Presses the buttons named, writing each result into `fields` as the window does.
void Press(Buttons buttons, FieldTexts& fields, Outcome& outcome);

// The fields the buttons write, in the order they write them.
std::vector<Field> OutputsOf(Buttons buttons);

}  // namespace kevris::cli
