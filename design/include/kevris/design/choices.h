// The one table of a design's choices (core, plan, wires, insulation, the circuit's options):
// for each its key in design files, its kevris-cli option, its kind, range, default, label in
// both languages and help. One reader takes key -> text pairs and gives the choices or the first
// problem; design files, kevris-cli, the window and the page all read through it, so a choice one
// of them writes the others read.
//
//   ReadChoiceTexts({{"core", "EI-96"}, {"stack_mm", "37,5"}}, kDecimalComma)
//     -> choices with core EI-96 on a 37.5 mm stack
//   ReadChoiceTexts({{"grade", "3"}}, kDecimalComma)
//     -> ChoiceError{"grade", NotOneOf, "3"}: "option --grade: “3” must be 1 or 2"
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "kevris/design/design_choices.h"
#include "kevris/design/fields.h"
#include "kevris/design/message.h"
#include "kevris/number_text.h"

namespace kevris::design {

enum class ChoiceKind {
  Figure,  // a decimal number in [least, most] (least excluded where leastExcluded)
  Whole,   // a whole number in [least, most]
  Enum,    // one of `names`
  Text,    // a name or a text with rules of its own (core, plan, material)
  Flag,    // "true" or "false"
  List,    // figures separated by spaces, each in [least, most]
};

// Where the window and the page show a choice.
enum class ChoiceGroup { Assumption, AsBuilt };

// How a design file holds a choice's value beside its text: as a JSON number, text or flag; the
// band as {"from_hz", "to_hz", "db"}; loads as an array of numbers; a material file's content as
// an object.
enum class ChoiceJsonForm { Plain, Band, Loads, Material };

class ChoiceReading;  // the reader's view of the texts given (choice_reading.h)
struct ChoiceRow;

// A row names each of its fields where the table gives it (choices_table.cpp); a field it
// leaves out holds the default here.
struct ChoiceRow {
  std::string_view key = {};     // in design files and the sheet's JSON
  std::string_view option = {};  // kevris-cli's option, without "--"
  ChoiceKind kind = ChoiceKind::Figure;
  double least = 0, most = 0;         // Figure, Whole, List (each figure)
  bool leastExcluded = false;         // a size must be above 0; a thickness may be 0
  std::string_view why = {};          // what the range keeps the estimates within
  std::string_view names = {};        // Enum: the names, separated by '|'; List: how many ("3")
  std::string_view defaultText = {};  // what holds when the choice is not given ("" : derived)
  std::string_view labelRu = {}, labelEn = {};
  std::string_view help = {};  // kevris-cli --help
  ChoiceGroup group = ChoiceGroup::Assumption;
  ChoiceJsonForm json = ChoiceJsonForm::Plain;
  // A figure every design has a value for; null where the figure is optional or lives
  // elsewhere (the core's sizes, the plate resistance).
  double DesignChoices::*member = nullptr;
  std::optional<double> DesignChoices::*optionalMember = nullptr;
  std::optional<long long> DesignChoices::*wholeMember = nullptr;
  // A choice with rules of its own: how its text is read into a design and written back (empty
  // at its default); null where the members above say it. `value`: a figure kept elsewhere (the
  // core's sizes).
  void (*read)(const ChoiceReading&, const ChoiceRow&, const std::string&,
               DesignChoices&) = nullptr;
  std::string (*write)(const DesignChoices&, NumberFormat) = nullptr;
  std::optional<double> (*value)(const DesignChoices&) = nullptr;
};

// Every choice, in the order design files write them.
std::span<const ChoiceRow> ChoiceRows();
const ChoiceRow* ChoiceOfKey(std::string_view key);
const ChoiceRow* ChoiceOfOption(std::string_view option);
// The names of an Enum row ("P-S|P-S-P|P-S-P-S-P" -> three names).
std::vector<std::string_view> NamesOf(const ChoiceRow& row);

bool InRange(const ChoiceRow& row, double value);
// "from 0 to 10", "above 0, at most 1000": the figures in `format`, the words in any language.
Message RangeMessage(const ChoiceRow& row, NumberFormat format);
// The same in English with a decimal point, as files and kevris-cli say it.
std::string RangeText(const ChoiceRow& row);
// "P-S, P-S-P or P-S-P-S-P": names joined by commas, the last by `orWord` (" or ", " или ").
std::string Alternatives(const std::vector<std::string_view>& names, std::string_view orWord);
// A figure typed in `format`: its separator, and always '.', which files and scripts write
// (with '.' as the separator a ',' is refused, never read as a fraction of a thousands group).
std::optional<double> ReadFigureIn(std::string_view text, NumberFormat format);

enum class ChoiceProblem {
  Unknown,     // no such choice
  Repeated,    // given twice
  NotNumber,   // text: the text given
  OutOfRange,  // text: the text given; RangeText of the row
  NotWhole,
  WholeOutOfRange,
  NotOneOf,  // text: the text given; the row's names
  NotList,   // a list of the wrong length or with a figure out of range
  Invalid,   // detail: the reason (a plan, a material file, a core not in the catalogue)
  Conflict,  // with: the choices it conflicts with or needs; conflict: how
};
struct ChoiceError {
  std::string key;
  ChoiceProblem problem = ChoiceProblem::Invalid;
  std::string text;  // the text given, as given
  // Conflict: how, as words with the other choices' names for %1, %2 (ConflictNotWith, ...).
  MessageId conflict = MessageId::ConflictNotWith;
  std::vector<std::string> with;  // Conflict: the other choices' keys
  Message reason;                 // Invalid: why
};

struct ChoiceText {
  std::string key, text;
};

// Reads `texts` onto `base`: a choice not named keeps base's value. An empty text takes the
// choice back to its default (an optional one to "not given", the core to none). A core's stack
// alone changes the stack of base's core; a catalogue core without a stack takes its first.
std::variant<DesignChoices, ChoiceError> ReadChoiceTexts(std::span<const ChoiceText> texts,
                                                         NumberFormat format,
                                                         const DesignChoices& base = {});
// Every choice `in` holds, as ReadChoiceTexts reads it back to the same value (figures in the
// fewest digits that do), in table order. Choices at their default are left out.
std::vector<ChoiceText> ChoiceTextsOf(const DesignChoices& in, NumberFormat format);
// The text of one figure as ChoiceTextsOf writes it: "0,3125", "0.00001", "1e+308".
std::string FigureText(double value, NumberFormat format);
// A list of figures as the reader takes it: each FigureText, separated by spaces ("4 8 16").
std::string FiguresText(const std::vector<double>& figures, NumberFormat format);

// How a message names a choice: by its label in the window and on the page ("Стенка каркаса,
// мм"), by its key in a design file (choice "bobbin_wall_mm"), by its option on the command line
// (option --bobbin-wall).
enum class ChoiceNaming { Label, FileKey, Option };
// The problem in words of the message tables, the choice named as `naming` says:
// "Стенка каркаса, мм: «300» вне пределов: от 0 до 100", "option --grade: “3” must be 1 or 2".
std::string ChoiceProblemText(const ChoiceError& error, const Language& language,
                              ChoiceNaming naming = ChoiceNaming::Label);
// A choice's label in the language of the window.
std::string_view LabelOf(const ChoiceRow& row, const Language& language);

}  // namespace kevris::design
