// The choices as texts (what ReadChoiceTexts reads back) and its problems in words.
#include <string>

#include "kevris/design/choice_rules.h"
#include "kevris/design/choices.h"

namespace kevris::design {
namespace {

// The text of `row` in `in`; empty where the choice holds its default.
std::string TextOf(const ChoiceRow& row, const DesignChoices& in, NumberFormat format) {
  // The sources are tried in a fixed order: a row's own `write` wins, then whichever member
  // pointer is set. Only the plain `member` is compared with a default-built DesignChoices.
  const DesignChoices defaults;
  if (row.write != nullptr) return row.write(in, format);
  if (row.member != nullptr)
    return in.*row.member == defaults.*row.member ? "" : FigureText(in.*row.member, format);
  // Presence is tested, not the value: an optional holding 0 is still written as a figure, and
  // only an unset one gives the empty text.
  if (row.optionalMember != nullptr) {
    const std::optional<double>& value = in.*row.optionalMember;
    return value ? FigureText(*value, format) : "";
  }
  if (row.wholeMember != nullptr) {
    const std::optional<long long>& whole = in.*row.wholeMember;
    return whole ? std::to_string(*whole) : "";
  }
  // A row with no writer and no member pointer gives the empty text, so ChoiceTextsOf leaves it
  // out.
  return "";
}

// The names a choice takes: an Enum's, or a flag's two.
std::vector<std::string_view> NamesTaken(const ChoiceRow& row) {
  if (row.kind == ChoiceKind::Flag) return {"true", "false"};
  return NamesOf(row);
}

}  // namespace

// Joins with commas and puts `orWord` before the last name: for a, b, c the second name gets ", "
// and the third `orWord`. Two names are joined by `orWord` alone, and an empty list gives an empty
// text. `orWord` goes in as it is, so it must carry its own spaces.
std::string Alternatives(const std::vector<std::string_view>& names, std::string_view orWord) {
  std::string text;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) text += i + 1 == names.size() ? orWord : std::string_view(", ");
    text += names[i];
  }
  return text;
}

std::vector<ChoiceText> ChoiceTextsOf(const DesignChoices& in, NumberFormat format) {
  std::vector<ChoiceText> texts;
  // The texts follow the order of ChoiceRows(), not the order in which the choices were given.
  for (const ChoiceRow& row : ChoiceRows())
    if (std::string text = TextOf(row, in, format); !text.empty())
      texts.push_back({std::string(row.key), std::move(text)});
  return texts;
}

std::string_view LabelOf(const ChoiceRow& row, const Language& language) {
  // Any language other than English takes the Russian label.
  return language.words == ResultLanguage::English ? row.labelEn : row.labelRu;
}

namespace {

// How a message names the choice `key`: as the subject of the message, or as another choice
// it names.
std::string NameOf(std::string_view key, ChoiceNaming naming, const Language& language,
                   bool subject) {
  const ChoiceRow* row = ChoiceOfKey(key);
  const std::string quoted =
      MessageText(Message(MessageId::QuotedLabel, {Printable(key)}), language.words);
  switch (naming) {
    case ChoiceNaming::Label: {
      const std::string label = row ? std::string(LabelOf(*row, language)) : Printable(key);
      // A key without a row has no label, so its printable form stands in and is quoted even as
      // the subject.
      if (row == nullptr) subject = false;
      return subject ? label
                     : MessageText(Message(MessageId::QuotedLabel, {label}), language.words);
    }
    case ChoiceNaming::FileKey:
      return subject ? "choice " + quoted : quoted;
    case ChoiceNaming::Option:
      return (subject ? "option --" : "--") + (row ? std::string(row->option) : Printable(key));
  }
  // Reached only by a naming value outside the cases above.
  return quoted;
}

// The problem as a message of the tables, with `subject` and `others` already named.
Message ProblemMessage(const ChoiceError& error, const ChoiceRow& row, std::string subject,
                       std::vector<Message> others, const Language& language) {
  const std::string text = Printable(error.text);
  // The subject becomes the first part, so a case's own parts start at the second. It is moved out
  // here, so `say` may run only once per call; each case returns straight after it.
  const auto say = [&](MessageId id, std::vector<Message> parts) {
    parts.insert(parts.begin(), Message(std::move(subject)));
    return Message(id, std::move(parts));
  };
  switch (error.problem) {
    case ChoiceProblem::Unknown:
      return say(MessageId::ChoiceUnknown, {});
    case ChoiceProblem::Repeated:
      return say(MessageId::ChoiceGivenTwice, {});
    case ChoiceProblem::NotNumber:
      return say(MessageId::ChoiceNotNumber, {text});
    case ChoiceProblem::OutOfRange:
      return say(MessageId::ChoiceBeyondRange, {text, RangeMessage(row, language.format)});
    case ChoiceProblem::NotWhole:
      return say(MessageId::ChoiceNotWhole, {text});
    case ChoiceProblem::WholeOutOfRange:
      // The bounds pass through long long because std::to_string of a double would print 8 as
      // 8.000000.
      return say(MessageId::ChoiceWholeBeyondRange,
                 {text, std::to_string(static_cast<long long>(row.least)),
                  std::to_string(static_cast<long long>(row.most))});
    case ChoiceProblem::NotOneOf:
      // The text of the "or" word is a temporary that Alternatives sees through a string_view; it
      // lives until the whole expression ends, and the joined text is a copy.
      return say(MessageId::ChoiceNotOneOf,
                 {text, Alternatives(NamesTaken(row),
                                     MessageText(Message(MessageId::OrWord), language.words))});
    case ChoiceProblem::NotList:
      // Of the list choices, `band` alone has its own message; any other key gets the one for
      // loads, with its range.
      return row.key == "band"
                 ? say(MessageId::ChoiceNotBand, {text})
                 : say(MessageId::ChoiceNotLoads, {text, RangeMessage(row, language.format)});
    case ChoiceProblem::Invalid:
      return say(MessageId::ChoiceInvalid, {Printable(MessageText(error.reason, language.words))});
    case ChoiceProblem::Conflict:
      // The conflict is a message nested in this one, and the other choices' names are its parts.
      return say(MessageId::ChoiceConflict, {text, Message(error.conflict, std::move(others))});
  }
  return Message(std::move(subject));
}

}  // namespace

std::string ChoiceProblemText(const ChoiceError& error, const Language& language,
                              ChoiceNaming naming) {
  const ChoiceRow* row = ChoiceOfKey(error.key);
  const std::string subject = NameOf(error.key, naming, language, true);
  // This test must come before ProblemMessage, which takes the row by reference: a key outside the
  // table has no row to dereference.
  if (row == nullptr || error.problem == ChoiceProblem::Unknown)
    return MessageText(Message(MessageId::ChoiceUnknown, {subject}), language.words);
  // The names keep the order of `error.with`, which fixes their places in the conflict message.
  std::vector<Message> others;
  for (const std::string& key : error.with)
    others.emplace_back(NameOf(key, naming, language, false));
  return MessageText(ProblemMessage(error, *row, subject, std::move(others), language),
                     language.words);
}

}  // namespace kevris::design
