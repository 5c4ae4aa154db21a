// The one reader of a design's choices, and the texts it reads back.
#include "kevris/design/choices.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <stdexcept>

#include "kevris/design/choice_rules.h"
#include "kevris/design/core.h"
#include "kevris/design/material.h"

namespace kevris::design {
namespace {

// Thrown inside the reader only; ReadChoiceTexts returns it.
struct Refusal {
  ChoiceError error;
};

[[noreturn]] void Refuse(std::string_view key, ChoiceProblem problem, std::string text,
                         MessageId conflict = MessageId::ConflictNotWith,
                         std::vector<std::string> with = {}) {
  throw Refusal{{std::string(key), problem, std::move(text), conflict, std::move(with), {}}};
}

[[noreturn]] void RefuseInvalid(std::string_view key, std::string text, Message reason) {
  throw Refusal{
      {std::string(key), ChoiceProblem::Invalid, std::move(text), {}, {}, std::move(reason)}};
}

// The words of a list ("4 8 16"), split at spaces and tabs.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : text + ' ') {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

class Reader {
 public:
  Reader(std::span<const ChoiceText> texts, NumberFormat format) : format_(format) {
    for (const ChoiceText& given : texts) {
      if (ChoiceOfKey(given.key) == nullptr) Refuse(given.key, ChoiceProblem::Unknown, given.text);
      if (!texts_.emplace(given.key, given.text).second)
        Refuse(given.key, ChoiceProblem::Repeated, given.text);
    }
  }

  // The text given for `key`, if any.
  const std::string* Given(std::string_view key) const {
    const auto found = texts_.find(std::string(key));
    return found == texts_.end() ? nullptr : &found->second;
  }
  bool Named(std::string_view key) const {
    const std::string* text = Given(key);
    return text != nullptr && !text->empty();
  }

  double Figure(const ChoiceRow& row, const std::string& text) const {
    const std::optional<double> value = ReadFigureIn(text, format_);
    if (!value) Refuse(row.key, ChoiceProblem::NotNumber, text);
    if (!InRange(row, *value)) Refuse(row.key, ChoiceProblem::OutOfRange, text);
    return *value;
  }
  double Figure(std::string_view key) const { return Figure(*ChoiceOfKey(key), *Given(key)); }

  long long Whole(const ChoiceRow& row, const std::string& text) const {
    const auto least = static_cast<long long>(row.least), most = static_cast<long long>(row.most);
    long long value = 0;
    for (char c : text) {
      if (c < '0' || c > '9') Refuse(row.key, ChoiceProblem::NotWhole, text);
      if (value <= most) value = value * 10 + (c - '0');
    }
    if (text.empty()) Refuse(row.key, ChoiceProblem::NotWhole, text);
    if (value < least || value > most) Refuse(row.key, ChoiceProblem::WholeOutOfRange, text);
    return value;
  }

  std::string OneOf(const ChoiceRow& row, const std::string& text) const {
    for (std::string_view name : NamesOf(row))
      if (text == name) return text;
    Refuse(row.key, ChoiceProblem::NotOneOf, text);
  }

  std::vector<double> List(const ChoiceRow& row, const std::string& text) const {
    std::vector<double> figures;
    for (const std::string& word : Words(text)) {
      const std::optional<double> value = ReadFigureIn(word, format_);
      if (!value) Refuse(row.key, ChoiceProblem::NotList, text);
      figures.push_back(*value);
    }
    return figures;
  }

 private:
  std::map<std::string, std::string> texts_;
  NumberFormat format_;
};

constexpr std::string_view kWindow[] = {"window_width_mm", "window_height_mm", "path_length_mm"};

void ReadCustomWindow(const Reader& r, DesignChoices& in);

void ReadCore(const Reader& r, DesignChoices& in) {
  if (r.Named("core") && r.Named("tongue_mm"))
    Refuse("tongue_mm", ChoiceProblem::Conflict, *r.Given("tongue_mm"), MessageId::ConflictNotWith,
           {"core"});
  // An empty core is none; a custom core may be given beside it.
  if (const std::string* core = r.Given("core"); core != nullptr && core->empty()) in.core.reset();
  if (r.Named("core")) {
    for (std::string_view key : kWindow)
      if (r.Named(key))
        Refuse(key, ChoiceProblem::Conflict, *r.Given(key), MessageId::ConflictCatalogueWindow,
               {"tongue_mm"});
    const std::string& core = *r.Given("core");
    const Lamination* lamination = FindLamination(core);
    if (lamination == nullptr)
      RefuseInvalid("core", core, Message(MessageId::NoCoreNamed, {Printable(core)}));
    in.core =
        CoreChoice{lamination->name, lamination->tongue_mm,
                   r.Named("stack_mm") ? r.Figure("stack_mm") : lamination->stacks_mm.front()};
    return;
  }
  if (r.Named("tongue_mm")) {
    if (!r.Named("stack_mm"))
      Refuse("tongue_mm", ChoiceProblem::Conflict, *r.Given("tongue_mm"), MessageId::ConflictNeeds,
             {"stack_mm"});
    in.core = CoreChoice{"", r.Figure("tongue_mm"), r.Figure("stack_mm")};
  } else if (r.Named("stack_mm")) {
    if (!in.core)
      Refuse("stack_mm", ChoiceProblem::Conflict, *r.Given("stack_mm"),
             MessageId::ConflictGoesWithEither, {"core", "tongue_mm"});
    in.core->stack_mm = r.Figure("stack_mm");
  }
  ReadCustomWindow(r, in);
}

// A custom core's window and path: on the core given, or base's custom core.
void ReadCustomWindow(const Reader& r, DesignChoices& in) {
  std::optional<double> CoreChoice::*const kSizes[] = {
      &CoreChoice::windowWidth_mm, &CoreChoice::windowHeight_mm, &CoreChoice::pathLength_mm};
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string* text = r.Given(kWindow[i]);
    if (text == nullptr) continue;
    if (!in.core || !in.core->lamination.empty()) {
      if (text->empty()) continue;
      Refuse(kWindow[i], ChoiceProblem::Conflict, *text, MessageId::ConflictCatalogueWindow,
             {"tongue_mm"});
    }
    (*in.core).*kSizes[i] =
        text->empty() ? std::nullopt : std::optional<double>(r.Figure(kWindow[i]));
  }
}

void ReadMaterial(const Reader& r, DesignChoices& in) {
  // A material named wins over mu_r (a design file names both); mu_r alone is a constant
  // permeability instead of a material.
  if (const std::string* text = r.Given("material")) {
    if (text->empty() || FindMaterial(*text) != nullptr) {
      in.materialKind = DesignChoices::MaterialKind::Library;
      in.materialName = text->empty() ? std::string(kDefaultMaterial) : *text;
      in.materialFile.reset();
    } else if (!text->empty() && text->front() == '{') {
      try {
        in.materialFile = MaterialFromJson(*text, "material");
        in.materialKind = DesignChoices::MaterialKind::File;
      } catch (const MaterialError& error) {
        RefuseInvalid("material", *text, error.message());
      }
    } else {
      RefuseInvalid("material", *text, Message(MessageId::NoMaterialNamed, {Printable(*text)}));
    }
  } else if (r.Named("mu_r")) {
    in.materialKind = DesignChoices::MaterialKind::ConstantMu;
    in.materialFile.reset();
  }
}

void ReadBand(const Reader& r, const ChoiceRow& row, const std::string& text, DesignChoices& in) {
  if (text.empty()) return in.band.reset();
  const std::vector<double> parts = r.List(row, text);
  // 1 Hz to 1 MHz, from below to, and a tolerance above 0 dB and at most 20.
  if (parts.size() != 3 || !(InRange(row, parts[0]) && InRange(row, parts[1]) &&
                             parts[0] < parts[1] && parts[2] > 0 && parts[2] <= 20))
    Refuse(row.key, ChoiceProblem::NotList, text);
  in.band = DesignChoices::Band{parts[0], parts[1], parts[2]};
}

void ReadTaps(const Reader& r, const ChoiceRow& row, const std::string& text, DesignChoices& in) {
  const std::vector<double> loads = r.List(row, text);
  bool good = loads.size() <= 16;
  for (double load : loads) good = good && InRange(row, load);
  if (!good) Refuse(row.key, ChoiceProblem::NotList, text);
  in.taps_ohm = loads;
}

// Every row but the core's and the material's, which go together with others.
void ReadRow(const Reader& r, const ChoiceRow& row, const std::string& text, DesignChoices& in) {
  const DesignChoices defaults;
  const std::string_view key = row.key;
  if (key == "arrangement") {
    in.arrangement = *ArrangementNamed(text.empty() ? "P-S" : r.OneOf(row, text));
    in.plan.clear();
  } else if (key == "plan") {
    try {
      in.plan = text.empty() ? std::vector<PlanSection>() : ParsePlan(text);
    } catch (const MessageError& reason) {
      RefuseInvalid(key, text, reason.message());
    }
  } else if (key == "secondary_sections") {
    in.secondaryParallel = !text.empty() && r.OneOf(row, text) == "parallel";
  } else if (key == "grade") {
    in.grade = text.empty() ? defaults.grade : r.OneOf(row, text)[0] - '0';
  } else if (key == "class") {
    in.pushPullClass =
        !text.empty() && r.OneOf(row, text) == "B" ? PushPullClass::B : PushPullClass::A;
  } else if (key == "single_ended") {
    if (!text.empty() && text != "true" && text != "false")
      Refuse(key, ChoiceProblem::NotOneOf, text);
    in.singleEnded = text == "true";
  } else if (key == "band") {
    ReadBand(r, row, text, in);
  } else if (key == "taps_ohm") {
    ReadTaps(r, row, text, in);
  } else if (row.member != nullptr) {
    in.*row.member = text.empty() ? defaults.*row.member : r.Figure(row, text);
  } else if (row.optionalMember != nullptr) {
    in.*row.optionalMember = text.empty() ? std::nullopt : std::optional(r.Figure(row, text));
  } else if (row.wholeMember != nullptr) {
    in.*row.wholeMember = text.empty() ? std::nullopt : std::optional(r.Whole(row, text));
  }
}

}  // namespace

Message RangeMessage(const ChoiceRow& row, NumberFormat format) {
  return Message(row.leastExcluded ? MessageId::RangeAbove : MessageId::RangeFromTo,
                 {FigureText(row.least, format), FigureText(row.most, format)});
}

std::string RangeText(const ChoiceRow& row) {
  return EnglishText(RangeMessage(row, kDecimalPoint));
}

std::optional<double> ReadFigureIn(std::string_view text, NumberFormat format) {
  if (format.decimalSeparator == '.' && text.find(',') != std::string_view::npos)
    return std::nullopt;
  return ReadFigure(text);
}

std::string FigureText(double value, NumberFormat format) {
  // The fewest significant digits that read back to the same double (at most 17 do), written
  // without an exponent where one is not needed ("100", not "1e+02"). The C locale kevris runs
  // in writes '.'.
  char text[400];
  int digits = 1;
  for (; digits < 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  std::snprintf(text, sizeof text, "%.*e", digits - 1, value);
  const int exponent = std::atoi(std::strchr(text, 'e') + 1);
  if (exponent >= -5 && exponent < 17)
    std::snprintf(text, sizeof text, "%.*f", std::max(0, digits - 1 - exponent), value);
  std::string written(text);
  for (char& c : written)
    if (c == '.') c = format.decimalSeparator;
  return written;
}

std::string FiguresText(const std::vector<double>& figures, NumberFormat format) {
  std::string text;
  for (double figure : figures) text += (text.empty() ? "" : " ") + FigureText(figure, format);
  return text;
}

std::variant<DesignChoices, ChoiceError> ReadChoiceTexts(std::span<const ChoiceText> texts,
                                                         NumberFormat format,
                                                         const DesignChoices& base) {
  try {
    const Reader r(texts, format);
    DesignChoices in = base;
    ReadCore(r, in);
    for (const ChoiceRow& row : ChoiceRows()) {
      static constexpr std::string_view kCore[] = {
          "core",           "tongue_mm", "stack_mm", "window_width_mm", "window_height_mm",
          "path_length_mm", "material"};
      bool core = false;
      for (std::string_view key : kCore) core = core || row.key == key;
      if (const std::string* text = r.Given(row.key); text != nullptr && !core)
        ReadRow(r, row, *text, in);
    }
    ReadMaterial(r, in);
    if (!in.singleEnded && in.dcCurrent_a != 0)
      Refuse("dc_current_a", ChoiceProblem::Conflict, FigureText(in.dcCurrent_a, format),
             MessageId::ConflictGoesWith, {"single_ended"});
    if (in.singleEnded && in.unbalance_a != 0)
      Refuse("unbalance_current_a", ChoiceProblem::Conflict, FigureText(in.unbalance_a, format),
             MessageId::ConflictNotWith, {"single_ended"});
    if (in.singleEnded && in.pushPullClass == PushPullClass::B)
      Refuse("class", ChoiceProblem::Conflict, "B", MessageId::ConflictPushPullOnly,
             {"single_ended"});
    return in;
  } catch (const Refusal& refusal) {
    return refusal.error;
  }
}

}  // namespace kevris::design
