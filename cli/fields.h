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

// An input field, with the text it holds when the window opens.
struct InputField {
  Field field;
  const char* option;  // --editN
  const char* alias;   // readable option name
  const char* startText;
  const char* meaning;
};

constexpr std::array<InputField, 11> kInputs{{
    {Field::Edit1, "edit1", "power", "", "output power of the amplifier, W"},
    {Field::Edit2, "edit2", "frequency", "", "lowest working frequency, whole Hz (50-80 usual)"},
    {Field::Edit3, "edit3", "steel-fill", "", "fill factor of the core with steel (0,9-0,95)"},
    {Field::Edit4, "edit4", "copper-fill", "",
     "fill factor of the window with copper (0,19-0,27 by power)"},
    {Field::Edit5, "edit5", "flux-density", "", "flux density, T (0,7-1,1 by power)"},
    {Field::Edit7, "edit7", "core-area", "12", "cross-section area of the core, cm^2"},
    {Field::Edit8, "edit8", "window-area", "10", "window area of the core, cm^2"},
    {Field::Edit10, "edit10", "valve-load", "",
     "optimal load resistance of the output valves, Ohm"},
    {Field::Edit11, "edit11", "load", "", "load resistance, Ohm"},
    {Field::Edit12, "edit12", "parallel", "2", "number of parallel windings"},
    {Field::Edit17, "edit17", "current-density", "",
     "current density (written by core, read by windings)"},
}};

// --editN or an alias.
const InputField* FindInput(std::string_view name);
// A column name of a batch header: EditN (any case of "edit") or an alias.
const InputField* FindColumn(std::string_view name);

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
