// What the choices' reader offers the rows' own readers (choice_codecs.cpp): the texts given,
// each kind's rule for a text, and the refusal that ends the reading.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "kevris/design/choices.h"

namespace kevris::design {

// Thrown inside the reader only; ReadChoiceTexts returns it.
struct Refusal {
  // Carries the whole answer out of the reader: ReadChoiceTexts copies this field into its result,
  // so it must be complete at the throw.
  ChoiceError error;
};

// Being noreturn lets callers use a value straight after the check that refused its absence, and
// lets OneOf end without a return. The two defaults suit problems other than Conflict; a Conflict
// passes the message and the keys it clashes with.
[[noreturn]] void Refuse(std::string_view key, ChoiceProblem problem, std::string text,
                         MessageId conflict = MessageId::ConflictNotWith,
                         std::vector<std::string> with = {});
[[noreturn]] void RefuseInvalid(std::string_view key, std::string text, Message reason);

// Built afresh by each ReadChoiceTexts call and handed to the readers as const. The map does not
// change after construction, so a pointer from Given stays valid as long as this object lives.
class ChoiceReading {
 public:
  // Throws Refusal on an unknown or repeated key, so it must be constructed where that is caught.
  ChoiceReading(std::span<const ChoiceText> texts, NumberFormat format);

  // The text given for `key`, if any; Named: given and not empty.
  const std::string* Given(std::string_view key) const;
  // The difference matters because an empty text is a request of its own: ReadMember takes it as
  // "back to the default", while an absent key leaves the design's value alone.
  bool Named(std::string_view key) const;

  // An empty text is refused as no number, so a reader that allows blanks must handle them before
  // calling.
  double Figure(const ChoiceRow& row, const std::string& text) const;
  // Dereferences both lookups unchecked: the key must be in the table and have been given. Ask
  // Named first, since an empty text would be refused.
  double Figure(std::string_view key) const { return Figure(*ChoiceOfKey(key), *Given(key)); }
  long long Whole(const ChoiceRow& row, const std::string& text) const;
  std::string OneOf(const ChoiceRow& row, const std::string& text) const;
  // Checks neither the number of figures nor the row's range; the caller must do both. An empty
  // text gives an empty list.
  std::vector<double> List(const ChoiceRow& row, const std::string& text) const;

 private:
  std::map<std::string, std::string> texts_;
  NumberFormat format_;
};

// The rows' own readers, writers and values, named in the table (choices_table.cpp).
void ReadCore(const ChoiceReading& r, DesignChoices& in);
// Takes the four arguments ReadChoiceTexts passes through ChoiceRow::read, as do the readers
// below. ReadCore has no row or text because it runs once, ahead of the rows.
void ReadWithCore(const ChoiceReading&, const ChoiceRow&, const std::string&, DesignChoices&);
void ReadArrangement(const ChoiceReading& r, const ChoiceRow& row, const std::string& text,
                     DesignChoices& in);
void ReadPlan(const ChoiceReading& r, const ChoiceRow& row, const std::string& text,
              DesignChoices& in);
void ReadSecondarySections(const ChoiceReading& r, const ChoiceRow& row, const std::string& text,
                           DesignChoices& in);
void ReadGrade(const ChoiceReading& r, const ChoiceRow& row, const std::string& text,
               DesignChoices& in);
void ReadMaterial(const ChoiceReading& r, const ChoiceRow& row, const std::string& text,
                  DesignChoices& in);
void ReadMuR(const ChoiceReading& r, const ChoiceRow& row, const std::string& text,
             DesignChoices& in);
void ReadClass(const ChoiceReading& r, const ChoiceRow& row, const std::string& text,
               DesignChoices& in);
void ReadSingleEnded(const ChoiceReading& r, const ChoiceRow& row, const std::string& text,
                     DesignChoices& in);
void ReadBand(const ChoiceReading& r, const ChoiceRow& row, const std::string& text,
              DesignChoices& in);
void ReadAmpPoles(const ChoiceReading& r, const ChoiceRow& row, const std::string& text,
                  DesignChoices& in);
void ReadAmpLfPoles(const ChoiceReading& r, const ChoiceRow& row, const std::string& text,
                    DesignChoices& in);
void ReadTaps(const ChoiceReading& r, const ChoiceRow& row, const std::string& text,
              DesignChoices& in);

std::string CoreText(const DesignChoices& in, NumberFormat format);
std::string TongueText(const DesignChoices& in, NumberFormat format);
std::string StackText(const DesignChoices& in, NumberFormat format);
std::string WindowWidthText(const DesignChoices& in, NumberFormat format);
std::string WindowHeightText(const DesignChoices& in, NumberFormat format);
std::string PathLengthText(const DesignChoices& in, NumberFormat format);
std::string ArrangementText(const DesignChoices& in, NumberFormat format);
std::string PlanChoiceText(const DesignChoices& in, NumberFormat format);
std::string SecondarySectionsText(const DesignChoices& in, NumberFormat format);
std::string GradeText(const DesignChoices& in, NumberFormat format);
std::string MaterialText(const DesignChoices& in, NumberFormat format);
std::string MuRText(const DesignChoices& in, NumberFormat format);
std::string ClassText(const DesignChoices& in, NumberFormat format);
std::string SingleEndedText(const DesignChoices& in, NumberFormat format);
std::string BandText(const DesignChoices& in, NumberFormat format);
std::string TapsText(const DesignChoices& in, NumberFormat format);
std::string AmpPolesText(const DesignChoices& in, NumberFormat format);
std::string AmpLfPolesText(const DesignChoices& in, NumberFormat format);

// These have the form ValueOf calls through ChoiceRow::value for a figure row with no member
// pointer. An empty optional makes OutOfRange pass the row over.
std::optional<double> TongueValue(const DesignChoices& in);
std::optional<double> StackValue(const DesignChoices& in);
std::optional<double> WindowWidthValue(const DesignChoices& in);
std::optional<double> WindowHeightValue(const DesignChoices& in);
std::optional<double> PathLengthValue(const DesignChoices& in);

}  // namespace kevris::design
