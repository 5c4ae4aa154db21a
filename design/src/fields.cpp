/*
 * Keeps the table that describes each numbered field and runs the two calculations on a set of
 * field texts. A press passes the input texts to the core or windings calculation, and the writer
 * given with them puts each result back into the same texts. The windings read Edit17, which the
 * core calculation writes, so the core goes first. The checks at the end name the first input that
 * is no number, and tell whether the shown results still match the inputs by pressing again on
 * copies.
 */
#include "kevris/design/fields.h"

#include <initializer_list>

#include "kevris/failures.h"
#include "kevris/number_text.h"

namespace kevris::design {
namespace {

// The same results in the English window: its own words around the same number.
constexpr ResultWords kEnglishWords[] = {
    {Field::Edit6, "Required power:", ""},
    {Field::Edit13, "Primary: ", " turns"},
    {Field::Edit14, "Secondary: ", " turns"},
    {Field::Edit15, "Primary wire diameter: ", " mm"},
    {Field::Edit16, "Secondary wire diameter: ", " mm"},
};

// A field's words in one of the tables (none for a field without words).
template <std::size_t N>
constexpr ResultWords WordsIn(const ResultWords (&table)[N], Field field) {
  for (const ResultWords& words : table)
    if (words.field == field) return words;
  // Edit9 has no entry in the English table, so its English prefix and suffix come out empty; code
  // that splits a result by its words must allow for that.
  return {field, {}, {}};
}

// One number makes the enumerator and both spellings: 7 gives Field::Edit7, "Edit7" and "edit7".
// The two flags mark an input that is no result, and the four empty values are the result words in
// both languages.
#define KEVRIS_INPUT(n, alias, start, unit, meaning)                                               \
  {                                                                                                \
    Field::Edit##n, "Edit" #n, "edit" #n, alias, start, unit, meaning, true, false, {}, {}, {}, {} \
  }
#define KEVRIS_RESULT(n, unit)                                    \
  {                                                               \
    Field::Edit##n, "Edit" #n, {}, {}, {}, unit, {}, false, true, \
        WordsIn(kResultWords, Field::Edit##n).prefix,             \
        WordsIn(kResultWords, Field::Edit##n).suffix,             \
        WordsIn(kEnglishWords, Field::Edit##n).prefix,            \
        WordsIn(kEnglishWords, Field::Edit##n).suffix             \
  }

// The order matters: InfoOf finds a row by position, so the row of EditN must be the Nth. Edit17
// is written out by hand because it is both input and result, which neither macro can express.
constexpr FieldInfo kTable[] = {
    KEVRIS_INPUT(1, "power", "", "W", "output power of the amplifier, W"),
    KEVRIS_INPUT(2, "frequency", "", "Hz", "lowest working frequency, whole Hz (50-80 usual)"),
    KEVRIS_INPUT(3, "steel-fill", "", "", "fill factor of the core with steel (0,9-0,95)"),
    KEVRIS_INPUT(4, "copper-fill", "", "",
                 "fill factor of the window with copper (0,19-0,27 by power)"),
    KEVRIS_INPUT(5, "flux-density", "", "T", "flux density, T (0,7-1,1 by power)"),
    KEVRIS_RESULT(6, ""),
    KEVRIS_INPUT(7, "core-area", "12", "cm^2", "cross-section area of the core, cm^2"),
    KEVRIS_INPUT(8, "window-area", "10", "cm^2", "window area of the core, cm^2"),
    KEVRIS_RESULT(9, ""),
    KEVRIS_INPUT(10, "valve-load", "", "Ohm", "optimal load resistance of the output valves, Ohm"),
    KEVRIS_INPUT(11, "load", "", "Ohm", "load resistance, Ohm"),
    KEVRIS_INPUT(12, "parallel", "2", "", "number of parallel windings"),
    KEVRIS_RESULT(13, ""),
    KEVRIS_RESULT(14, ""),
    KEVRIS_RESULT(15, "mm"),
    KEVRIS_RESULT(16, "mm"),
    {Field::Edit17,
     "Edit17",
     "edit17",
     "current-density",
     "",
     "A/mm^2",
     "current density (written by core, read by windings)",
     true,
     true,
     {},
     {},
     {},
     {}},
};
#undef KEVRIS_INPUT
#undef KEVRIS_RESULT
// Catches a missing or extra row, but not two rows exchanged.
static_assert(std::size(kTable) == kFieldCount);

}  // namespace

std::span<const FieldInfo> FieldTable() { return kTable; }

// Field values count from 1 and rows from 0, so Edit7 reads row 6. There is no range check: the
// field must be one the table holds.
const FieldInfo& InfoOf(Field field) { return kTable[static_cast<std::size_t>(field) - 1]; }

// Only Edit7, Edit8 and Edit12 start filled, with 12, 10 and 2. Being whole numbers, they read the
// same under either decimal separator.
FieldTexts FieldTexts::StartTexts(NumberFormat format) {
  FieldTexts start;
  start.format = format;
  for (const FieldInfo& info : kTable) start[info.field] = std::string(info.startText);
  return start;
}

std::string FieldName(Field field) { return std::string(InfoOf(field).name); }

namespace {

// Neither button writes a field it reads, so the views of the inputs stay valid while results
// are written into the same texts.
FieldWriter WriteInto(FieldTexts& fields, const FieldWriter& written) {
  // Both captures are references, so the writer must not outlive the press that made it. The text
  // is stored before the caller's own writer, if there is one, hears of it.
  return [&fields, &written](Field field, const std::string& text) {
    fields[field] = text;
    if (written) written(field, text);
  };
}

}  // namespace

CoreQuantities PressCore(FieldTexts& fields, const FieldWriter& written) {
  return CalculateCore(
      {fields[Field::Edit1], fields[Field::Edit2], fields[Field::Edit3], fields[Field::Edit4],
       fields[Field::Edit5], fields[Field::Edit7], fields[Field::Edit8]},
      WriteInto(fields, written), fields.format);
}

WindingQuantities PressWindings(FieldTexts& fields, const FieldWriter& written) {
  // The values go by position, in an order unlike the fields' numbers: Edit17 comes first and
  // Edit1 last.
  return CalculateWindings({fields[Field::Edit17], fields[Field::Edit10], fields[Field::Edit11],
                            fields[Field::Edit12], fields[Field::Edit7], fields[Field::Edit3],
                            fields[Field::Edit5], fields[Field::Edit2], fields[Field::Edit1]},
                           WriteInto(fields, written), fields.format);
}

void CalculateBoth(FieldTexts& fields) {
  PressCore(fields);
  PressWindings(fields);
}

namespace {

// Whether pressing one button on a copy of `shown` leaves `results` as they are.
template <class Press>
bool Follows(const FieldTexts& shown, std::initializer_list<Field> results, Press press) {
  // With all of these results empty nothing is shown that could be out of date, so the inputs are
  // not even tried.
  bool any = false;
  for (Field field : results) any = any || !shown[field].empty();
  if (!any) return true;
  // The press works on a copy, so the caller's texts stay as they are. Each button gets its own
  // copy, so the windings are checked against the Edit17 shown, not one freshly calculated.
  FieldTexts pressed = shown;
  try {
    press(pressed);
  } catch (const Exception&) {
    // A failure writes what it wrote before it; the texts compare as they are.
  }
  // Whole texts are compared, words included, so even a different rounding of the number counts as
  // a change.
  for (Field field : results)
    if (pressed[field] != shown[field]) return false;
  return true;
}

}  // namespace

// Gives the first unreadable input in field order, or nothing when each can be read or is merely
// too large.
std::optional<Field> UnreadableField(const FieldTexts& fields) {
  // Edit17 is read by the right button only after the left one wrote it.
  for (Field field : {Field::Edit1, Field::Edit2, Field::Edit3, Field::Edit4, Field::Edit5,
                      Field::Edit7, Field::Edit8, Field::Edit10, Field::Edit11, Field::Edit12}) {
    try {
      TextToNumber(fields[field], fields.format);
    } catch (const EConvertError&) {
      return field;
    } catch (const Exception&) {
      // Well formed, only too large: not what the message is about.
    }
  }
  return std::nullopt;
}

bool ResultsFollowFields(const FieldTexts& fields) {
  // Results may be shown in English words; putting them all into one language first keeps the
  // words from counting as a difference. "Primary: 120 turns" keeps its 120 and changes only what
  // surrounds it.
  const FieldTexts shown = fields.WithResultWords(ResultLanguage::Russian);
  return Follows(shown, {Field::Edit6, Field::Edit9}, [](FieldTexts& f) { PressCore(f); }) &&
         Follows(shown, {Field::Edit13, Field::Edit14, Field::Edit15, Field::Edit16},
                 [](FieldTexts& f) { PressWindings(f); });
}

}  // namespace kevris::design
