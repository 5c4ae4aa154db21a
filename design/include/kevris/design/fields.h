// The window's seventeen edit fields: one table of what each is (name, kevris-cli option and
// alias, start text, unit, the words around a result), and the texts of a design with the
// number format they are written in.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "kevris/calculations.h"

namespace kevris::design {

constexpr int kFieldCount = 17;

struct FieldInfo {
  Field field;
  std::string_view name;       // "Edit1"
  std::string_view option;     // kevris-cli's --editN, empty for a field only written
  std::string_view alias;      // kevris-cli's readable option, empty for a field only written
  std::string_view startText;  // what the window opens with
  std::string_view unit;
  std::string_view meaning;                       // kevris-cli's help
  bool input;                                     // read by a button
  bool result;                                    // written by a button (Edit17 is both)
  std::string_view prefix, suffix;                // the words around a result's number
  std::string_view englishPrefix, englishSuffix;  // the English window's words for them
};
// Every field, Edit1 to Edit17 in order.
std::span<const FieldInfo> FieldTable();
const FieldInfo& InfoOf(Field field);

// The words a result is written with: the form's own (Russian), or the English window's.
enum class ResultLanguage { Russian, English };

// A language of the window as the calculations see it: the separator its numbers take and the
// words its results are written in, always together.
// The form's fields by what they hold, for the code that computes with them (the form, its
// files and kevris-cli's options keep the Edit names users know).
namespace field {
inline constexpr Field kOutputPower = Field::Edit1;      // W
inline constexpr Field kLowestFrequency = Field::Edit2;  // Hz
inline constexpr Field kSteelFill = Field::Edit3;        // kc
inline constexpr Field kCopperFill = Field::Edit4;       // km
inline constexpr Field kFluxDensity = Field::Edit5;      // T
inline constexpr Field kRequiredPower = Field::Edit6;    // result
inline constexpr Field kCoreArea = Field::Edit7;         // Sc, cm^2
inline constexpr Field kWindowArea = Field::Edit8;       // So, cm^2
inline constexpr Field kOfferedPower = Field::Edit9;     // result: Sc So
inline constexpr Field kValveLoad = Field::Edit10;       // Ra, Ohm
inline constexpr Field kLoad = Field::Edit11;            // RL, Ohm
inline constexpr Field kParallelWindings = Field::Edit12;
inline constexpr Field kPrimaryTurns = Field::Edit13;    // result
inline constexpr Field kSecondaryTurns = Field::Edit14;  // result
inline constexpr Field kPrimaryWire = Field::Edit15;     // result, mm
inline constexpr Field kSecondaryWire = Field::Edit16;   // result, mm
inline constexpr Field kCurrentDensity = Field::Edit17;  // result, A/mm^2
}  // namespace field

struct Language {
  NumberFormat format;
  ResultLanguage words;
  bool operator==(const Language&) const = default;
};
inline constexpr Language kRussian{kDecimalComma, ResultLanguage::Russian};
inline constexpr Language kEnglish{kDecimalPoint, ResultLanguage::English};
// "en" is English; any other code, the form's own Russian.
inline Language LanguageOfCode(std::string_view code) { return code == "en" ? kEnglish : kRussian; }

// `text`, a result of `field`, with its words in `language`; a text without either language's
// words is returned as it is.
std::string ResultWordsIn(Field field, const std::string& text, ResultLanguage language);

struct FieldTexts {
  std::array<std::string, kFieldCount + 1> text;  // indexed by the field's number; [0] unused
  NumberFormat format = kDecimalComma;            // the one the numbers in the texts are written in

  std::string& operator[](Field field) { return text[static_cast<std::size_t>(field)]; }
  const std::string& operator[](Field field) const { return text[static_cast<std::size_t>(field)]; }
  bool operator==(const FieldTexts&) const = default;

  // The texts the window opens with: "12", "10" and "2" in Edit7, Edit8 and Edit12.
  static FieldTexts StartTexts(NumberFormat format = kDecimalComma);

  // The same texts written in `to`: a text that is a number in this format gets the other
  // separator, and so does the number in a result text ("Требуемая мощность:165,06..."); any
  // other text stays as it is, for its user to see.
  FieldTexts WithFormat(NumberFormat to) const;
  // The same texts with the results' words in `language` (either language's words are known;
  // the number between them is kept as it is).
  FieldTexts WithResultWords(ResultLanguage language) const;
};

// "Edit1" ... "Edit17".
std::string FieldName(Field field);
inline Field FieldAt(int number) { return static_cast<Field>(number); }

// The left button: CalculateCore on the texts of `fields` it reads, in their format. Each result
// is written into `fields` and handed to `written` (if given) the moment it comes; a failure is
// thrown with the results already written kept.
// Returns the quantities behind the texts.
CoreQuantities PressCore(FieldTexts& fields, const FieldWriter& written = nullptr);
// The right button, the same way.
WindingQuantities PressWindings(FieldTexts& fields, const FieldWriter& written = nullptr);

// Presses the left button, then the right one reading the Edit17 text the left one wrote, as a
// user of the window does.
void CalculateBoth(FieldTexts& fields);

// Whether the form's results still follow its fields: pressing each button now would leave
// the results it shows as they are. The left button's are Edit6 and Edit9 (Edit17 is also an
// input the user may type), the right one's Edit13 to Edit16; a button whose results are all
// empty has nothing out of date. The window, the page and the report mark the form by this
// one rule; the form's texts stay as the buttons wrote them.
bool ResultsFollowFields(const FieldTexts& fields);

// The first field the sheet's two presses read (the left button's, then the right one's, Edit17
// being the left one's result) whose text is no number: for messages that name the field.
std::optional<Field> UnreadableField(const FieldTexts& fields);

}  // namespace kevris::design
