// The choices as texts (what ReadChoiceTexts reads back) and its problems in words.
#include <string>

#include "kevris/design/choice_rules.h"
#include "kevris/design/choices.h"

namespace kevris::design {
namespace {

// The text of `row` in `in`; empty where the choice holds its default.
std::string TextOf(const ChoiceRow& row, const DesignChoices& in, NumberFormat format) {
  const DesignChoices defaults;
  const std::string_view key = row.key;
  const bool custom = in.core && in.core->lamination.empty();
  const auto figure = [&](const std::optional<double>& value) {
    return value ? FigureText(*value, format) : std::string();
  };
  if (key == "core") return in.core && !custom ? in.core->lamination : "";
  if (key == "tongue_mm") return custom ? FigureText(in.core->tongue_mm, format) : "";
  if (key == "stack_mm") return in.core ? FigureText(in.core->stack_mm, format) : "";
  if (key == "window_width_mm") return custom ? figure(in.core->windowWidth_mm) : "";
  if (key == "window_height_mm") return custom ? figure(in.core->windowHeight_mm) : "";
  if (key == "path_length_mm") return custom ? figure(in.core->pathLength_mm) : "";
  if (key == "arrangement")
    return in.arrangement == defaults.arrangement ? "" : ArrangementName(in.arrangement);
  if (key == "plan") return in.plan.empty() ? "" : PlanText(in.plan);
  if (key == "secondary_sections") return in.secondaryParallel ? "parallel" : "";
  if (key == "grade") return in.grade == defaults.grade ? "" : std::to_string(in.grade);
  if (key == "class") return in.pushPullClass == PushPullClass::B ? "B" : "";
  if (key == "single_ended") return in.singleEnded ? "true" : "";
  if (key == "band")
    return in.band ? FiguresText({in.band->from_hz, in.band->to_hz, in.band->db}, format) : "";
  if (key == "taps_ohm") return FiguresText(in.taps_ohm, format);
  if (key == "material") {
    // Named whenever mu_r is written too: mu_r alone reads as a constant permeability.
    using Kind = DesignChoices::MaterialKind;
    if (in.materialKind == Kind::File && in.materialFile) return MaterialJson(*in.materialFile, -1);
    if (in.materialKind == Kind::Library &&
        (in.materialName != defaults.materialName || in.muR != defaults.muR))
      return in.materialName;
    return "";
  }
  if (key == "mu_r" && in.materialKind == DesignChoices::MaterialKind::ConstantMu)
    return FigureText(in.muR, format);
  if (row.member != nullptr)
    return in.*row.member == defaults.*row.member ? "" : FigureText(in.*row.member, format);
  if (row.optionalMember != nullptr) return figure(in.*row.optionalMember);
  if (row.wholeMember != nullptr) {
    const std::optional<long long>& whole = in.*row.wholeMember;
    return whole ? std::to_string(*whole) : "";
  }
  return "";
}

// "choice \"gap_mm\"" or "--gap": how a message names the choice `key`.
std::string NameOf(std::string_view key, ChoiceNaming naming) {
  const ChoiceRow* row = ChoiceOfKey(key);
  if (naming == ChoiceNaming::FileKey || row == nullptr) return "\"" + Printable(key) + "\"";
  return "--" + std::string(row->option);
}

// The names a choice takes: an Enum's, or a flag's two.
std::vector<std::string_view> NamesTaken(const ChoiceRow& row) {
  if (row.kind == ChoiceKind::Flag) return {"true", "false"};
  return NamesOf(row);
}

}  // namespace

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
  for (const ChoiceRow& row : ChoiceRows())
    if (std::string text = TextOf(row, in, format); !text.empty())
      texts.push_back({std::string(row.key), std::move(text)});
  return texts;
}

std::string ChoiceMessage(const ChoiceError& error, ChoiceNaming naming) {
  const ChoiceRow* row = ChoiceOfKey(error.key);
  const std::string subject =
      (naming == ChoiceNaming::FileKey ? "choice " : "option ") + NameOf(error.key, naming);
  const std::string given = ", not '" + Printable(error.text) + "'";
  switch (error.problem) {
    case ChoiceProblem::Unknown:
      return naming == ChoiceNaming::FileKey ? "unknown choice " + NameOf(error.key, naming)
                                             : "unknown option '--" + Printable(error.key) + "'";
    case ChoiceProblem::Repeated:
      return subject + " given twice";
    case ChoiceProblem::NotNumber:
      return subject + " needs a number" + given;
    case ChoiceProblem::OutOfRange:
      return subject + " is out of range: '" + Printable(error.text) + "' (" + RangeText(*row) +
             ")";
    case ChoiceProblem::NotWhole:
      return subject + " needs a whole number" + given;
    case ChoiceProblem::WholeOutOfRange:
      return subject + " must be from " + std::to_string(static_cast<long long>(row->least)) +
             " to " + std::to_string(static_cast<long long>(row->most)) + given;
    case ChoiceProblem::NotOneOf:
      return subject + " must be " + Alternatives(NamesTaken(*row), " or ") + given;
    case ChoiceProblem::NotList:
      return subject + " needs " +
             (row->key == "band"
                  ? std::string("'FROM TO DB': 1 Hz to 1 MHz, FROM below TO, DB above 0 and at "
                                "most 20")
                  : "at most " + std::string(row->names) + " figures separated by spaces, each " +
                        RangeText(*row)) +
             given;
    case ChoiceProblem::Invalid:
      return subject + ": " + Printable(EnglishText(error.reason));
    case ChoiceProblem::Conflict: {
      std::vector<Message> names;
      for (const std::string& key : error.with) names.emplace_back(NameOf(key, naming));
      return subject + " " + EnglishText(Message(error.conflict, std::move(names)));
    }
  }
  return subject;
}

std::string_view LabelOf(const ChoiceRow& row, const Language& language) {
  return language.words == ResultLanguage::English ? row.labelEn : row.labelRu;
}

std::string ChoiceProblemText(const ChoiceError& error, const Language& language) {
  const auto say = [&](MessageId id, std::vector<Message> parts = {}) {
    return MessageText(Message(id, std::move(parts)), language.words);
  };
  const Message unknown(MessageId::ChoiceUnknown, {Printable(error.key)});
  const ChoiceRow* row = ChoiceOfKey(error.key);
  if (row == nullptr) return MessageText(unknown, language.words);
  const std::string label(LabelOf(*row, language));
  const std::string text = Printable(error.text);
  const Message range = RangeMessage(*row, language.format);
  switch (error.problem) {
    case ChoiceProblem::Unknown:
      return MessageText(unknown, language.words);
    case ChoiceProblem::Repeated:
      return say(MessageId::ChoiceGivenTwice, {label});
    case ChoiceProblem::NotNumber:
      return say(MessageId::ChoiceNotNumber, {label, text});
    case ChoiceProblem::OutOfRange:
      return say(MessageId::ChoiceBeyondRange, {label, text, range});
    case ChoiceProblem::NotWhole:
      return say(MessageId::ChoiceNotWhole, {label, text});
    case ChoiceProblem::WholeOutOfRange:
      return say(MessageId::ChoiceWholeBeyondRange,
                 {label, text, std::to_string(static_cast<long long>(row->least)),
                  std::to_string(static_cast<long long>(row->most))});
    case ChoiceProblem::NotOneOf:
      return say(MessageId::ChoiceNotOneOf,
                 {label, text, Alternatives(NamesTaken(*row), say(MessageId::OrWord))});
    case ChoiceProblem::NotList:
      return row->key == "band" ? say(MessageId::ChoiceNotBand, {label, text})
                                : say(MessageId::ChoiceNotLoads, {label, text, range});
    case ChoiceProblem::Invalid:
      return say(MessageId::ChoiceInvalid,
                 {label, Printable(MessageText(error.reason, language.words))});
    case ChoiceProblem::Conflict: {
      std::string others;
      for (const std::string& key : error.with) {
        const ChoiceRow* other = ChoiceOfKey(key);
        if (!others.empty()) others += say(MessageId::OrWord);
        others +=
            say(MessageId::QuotedLabel, {other ? std::string(LabelOf(*other, language)) : key});
      }
      const bool against = error.conflict == MessageId::ConflictNotWith ||
                           error.conflict == MessageId::ConflictPushPullOnly;
      return say(against ? MessageId::ChoiceNotWith : MessageId::ChoiceOnlyWith,
                 {label, text, others});
    }
  }
  return label;
}

}  // namespace kevris::design
