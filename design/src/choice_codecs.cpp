// The choices with rules of their own: how each is read from its text and written back (empty
// where it holds its default), named by its row in the table.
#include <string>

#include "choice_reading.h"
#include "kevris/design/choice_rules.h"
#include "kevris/design/core.h"
#include "kevris/design/material.h"

namespace kevris::design {
namespace {

// Paired by index with kSizes in ReadCustomWindow, so the two must keep the same order: swapping
// entries in one alone would store a width as a height.
constexpr std::string_view kWindow[] = {"window_width_mm", "window_height_mm", "path_length_mm"};

// An empty lamination name is what marks a core as custom. With no core at all the answer is
// false, so a caller may dereference in.core once this has returned true.
bool CustomCore(const DesignChoices& in) { return in.core && in.core->lamination.empty(); }

// An absent size becomes the empty text, which ReadCustomWindow turns back into an absent size.
std::string Figure(const std::optional<double>& value, NumberFormat format) {
  return value ? FigureText(*value, format) : std::string();
}

// A custom core's window and path: on the core given, or base's custom core.
void ReadCustomWindow(const ChoiceReading& r, DesignChoices& in) {
  std::optional<double> CoreChoice::*const kSizes[] = {
      &CoreChoice::windowWidth_mm, &CoreChoice::windowHeight_mm, &CoreChoice::pathLength_mm};
  // The bound 3 is the length of both kWindow and kSizes; a size added to them needs it raised
  // too.
  for (std::size_t i = 0; i < 3; ++i) {
    const std::string* text = r.Given(kWindow[i]);
    // A key that was not given leaves the size as the base has it; a key given with an empty text
    // clears it.
    if (text == nullptr) continue;
    // Without a custom core there is nowhere to keep a size. An empty text has nothing to clear
    // and is passed over; a figure is refused. The assignment below dereferences in.core, so it
    // relies on Refuse not returning.
    if (!in.core || !in.core->lamination.empty()) {
      if (text->empty()) continue;
      Refuse(kWindow[i], ChoiceProblem::Conflict, *text, MessageId::ConflictCatalogueWindow,
             {"tongue_mm"});
    }
    (*in.core).*kSizes[i] =
        text->empty() ? std::nullopt : std::optional<double>(r.Figure(kWindow[i]));
  }
}

}  // namespace

void ReadCore(const ChoiceReading& r, DesignChoices& in) {
  // A catalogue name already fixes the tongue, so the two together would be two different cores.
  if (r.Named("core") && r.Named("tongue_mm"))
    Refuse("tongue_mm", ChoiceProblem::Conflict, *r.Given("tongue_mm"), MessageId::ConflictNotWith,
           {"core"});
  // An empty core is none; a custom core may be given beside it.
  if (const std::string* core = r.Given("core"); core != nullptr && core->empty()) in.core.reset();
  // A catalogue core is built anew and returns early, so nothing of the base's core stays, neither
  // its stack nor its window sizes.
  if (r.Named("core")) {
    for (std::string_view key : kWindow)
      if (r.Named(key))
        Refuse(key, ChoiceProblem::Conflict, *r.Given(key), MessageId::ConflictCatalogueWindow,
               {"tongue_mm"});
    const std::string& core = *r.Given("core");
    // The lookup ignores case, and the name stored below is the table's: "ei-96" is kept as
    // "EI-96". Without stack_mm it takes the first stack listed, 32 mm for EI-96 (tongue 96 / 3 =
    // 32, stack factor 1.0).
    const Lamination* lamination = FindLamination(core);
    if (lamination == nullptr)
      RefuseInvalid("core", core, Message(MessageId::NoCoreNamed, {Printable(core)}));
    in.core =
        CoreChoice{lamination->name, lamination->tongue_mm,
                   r.Named("stack_mm") ? r.Figure("stack_mm") : lamination->stacks_mm.front()};
    return;
  }
  if (r.Named("tongue_mm")) {
    // The base's stack is not borrowed for a new tongue: both figures must come together. The core
    // made from them starts without window sizes, which ReadCustomWindow then fills in.
    if (!r.Named("stack_mm"))
      Refuse("tongue_mm", ChoiceProblem::Conflict, *r.Given("tongue_mm"), MessageId::ConflictNeeds,
             {"stack_mm"});
    in.core = CoreChoice{"", r.Figure("tongue_mm"), r.Figure("stack_mm")};
  } else if (r.Named("stack_mm")) {
    // A stack alone alters the core already held, catalogue or custom, and keeps its other sizes.
    // The check comes after an empty core has been reset, so that case is refused here too.
    if (!in.core)
      Refuse("stack_mm", ChoiceProblem::Conflict, *r.Given("stack_mm"),
             MessageId::ConflictGoesWithEither, {"core", "tongue_mm"});
    in.core->stack_mm = r.Figure("stack_mm");
  }
  // Must come last: it goes by the lamination of the core as settled above, whether new or the
  // base's.
  ReadCustomWindow(r, in);
}

// The core's rows are read together, by ReadCore, before every other row.
void ReadWithCore(const ChoiceReading&, const ChoiceRow&, const std::string&, DesignChoices&) {}

void ReadArrangement(const ChoiceReading& r, const ChoiceRow& row, const std::string& text,
                     DesignChoices& in) {
  // Dereferenced unchecked, so the row's default text and each text OneOf lets through must name
  // an arrangement.
  in.arrangement = *ArrangementNamed(text.empty() ? row.defaultText : r.OneOf(row, text));
  // An arrangement replaces an explicit plan, even when given as empty text. A plan given beside
  // it survives only if its row is read after this one.
  in.plan.clear();
}

void ReadPlan(const ChoiceReading&, const ChoiceRow& row, const std::string& text,
              DesignChoices& in) {
  // A parse error is reported again under the row's key with the whole text; the plan held before
  // is then left unchanged.
  try {
    in.plan = text.empty() ? std::vector<PlanSection>() : ParsePlan(text);
  } catch (const MessageError& reason) {
    RefuseInvalid(row.key, text, reason.message());
  }
}

void ReadSecondarySections(const ChoiceReading& r, const ChoiceRow& row, const std::string& text,
                           DesignChoices& in) {
  in.secondaryParallel = !text.empty() && r.OneOf(row, text) == "parallel";
}

void ReadGrade(const ChoiceReading& r, const ChoiceRow& row, const std::string& text,
               DesignChoices& in) {
  // Takes the first character as a digit, "2" giving 2, so this works only while the grades on
  // offer are single digits.
  in.grade = text.empty() ? DesignChoices().grade : r.OneOf(row, text)[0] - '0';
}

// A material named wins over mu_r (a design file names both).
void ReadMaterial(const ChoiceReading&, const ChoiceRow& row, const std::string& text,
                  DesignChoices& in) {
  // Library names are tried first, then JSON by its opening brace. The empty text, meaning the
  // default material, must be taken in this branch because the next one reads text.front().
  if (text.empty() || FindMaterial(text) != nullptr) {
    in.materialKind = DesignChoices::MaterialKind::Library;
    in.materialName = text.empty() ? std::string(kDefaultMaterial) : text;
    in.materialFile.reset();
  } else if (text.front() == '{') {
    try {
      // Parsed before the kind is set, so a text that fails leaves the earlier kind in force.
      in.materialFile = MaterialFromJson(text, "material");
      in.materialKind = DesignChoices::MaterialKind::File;
    } catch (const MaterialError& error) {
      RefuseInvalid(row.key, text, error.message());
    }
  } else {
    RefuseInvalid(row.key, text, Message(MessageId::NoMaterialNamed, {Printable(text)}));
  }
}

// mu_r alone is a constant permeability instead of a material.
void ReadMuR(const ChoiceReading& r, const ChoiceRow& row, const std::string& text,
             DesignChoices& in) {
  in.muR = text.empty() ? DesignChoices().muR : r.Figure(row, text);
  // Asks whether the material was given at all, not what it holds, so the outcome doesn't depend
  // on which row is read first. An empty mu_r restores the default figure and leaves the kind
  // alone.
  if (!text.empty() && r.Given("material") == nullptr) {
    in.materialKind = DesignChoices::MaterialKind::ConstantMu;
    in.materialFile.reset();
  }
}

void ReadClass(const ChoiceReading& r, const ChoiceRow& row, const std::string& text,
               DesignChoices& in) {
  // OneOf has already turned away other names, so the final branch below stands for "A" alone.
  const std::string name = text.empty() ? std::string("A") : r.OneOf(row, text);
  in.pushPullClass = name == "B"    ? PushPullClass::B
                     : name == "AB" ? PushPullClass::AB
                                    : PushPullClass::A;
}

void ReadSingleEnded(const ChoiceReading&, const ChoiceRow& row, const std::string& text,
                     DesignChoices& in) {
  if (!text.empty() && text != "true" && text != "false")
    Refuse(row.key, ChoiceProblem::NotOneOf, text);
  in.singleEnded = text == "true";
}

void ReadBand(const ChoiceReading& r, const ChoiceRow& row, const std::string& text,
              DesignChoices& in) {
  if (text.empty()) return in.band.reset();
  // The count is tested before the parts are indexed. The condition is written as a negated "all
  // good", so a NaN is refused as well. 20, 20000 and 1 pass; 20, 20 and 1 do not, as the ends
  // must differ.
  const std::vector<double> parts = r.List(row, text);
  // 1 Hz to 1 MHz, from below to, and a tolerance above 0 dB and at most 20.
  if (parts.size() != 3 || !(InRange(row, parts[0]) && InRange(row, parts[1]) &&
                             parts[0] < parts[1] && parts[2] > 0 && parts[2] <= 20))
    Refuse(row.key, ChoiceProblem::NotList, text);
  in.band = DesignChoices::Band{parts[0], parts[1], parts[2]};
}

// Up to eight real poles, each in the row's range.
std::vector<double> ReadPoles(const ChoiceReading& r, const ChoiceRow& row,
                              const std::string& text) {
  const std::vector<double> poles = r.List(row, text);
  // One pole out of range refuses the whole list. The callers assign only what is returned, so
  // their earlier poles then stay.
  bool good = poles.size() <= 8;
  for (double pole : poles) good = good && InRange(row, pole);
  if (!good) Refuse(row.key, ChoiceProblem::NotList, text);
  return poles;
}
void ReadAmpPoles(const ChoiceReading& r, const ChoiceRow& row, const std::string& text,
                  DesignChoices& in) {
  in.ampPoles_hz = ReadPoles(r, row, text);
}
void ReadAmpLfPoles(const ChoiceReading& r, const ChoiceRow& row, const std::string& text,
                    DesignChoices& in) {
  in.ampLfPoles_hz = ReadPoles(r, row, text);
}

void ReadTaps(const ChoiceReading& r, const ChoiceRow& row, const std::string& text,
              DesignChoices& in) {
  const std::vector<double> loads = r.List(row, text);
  // At most 16 loads, each within the row's range; the list replaces the earlier one only when all
  // of them pass.
  bool good = loads.size() <= 16;
  for (double load : loads) good = good && InRange(row, load);
  if (!good) Refuse(row.key, ChoiceProblem::NotList, text);
  in.taps_ohm = loads;
}

const char* ClassName(PushPullClass pushPullClass) {
  return pushPullClass == PushPullClass::B ? "B" : pushPullClass == PushPullClass::AB ? "AB" : "A";
}

// Empty for a custom core, which TongueText writes instead. The two are never both filled, as
// ReadCore would refuse them together.
std::string CoreText(const DesignChoices& in, NumberFormat) {
  return in.core && !CustomCore(in) ? in.core->lamination : "";
}
std::string TongueText(const DesignChoices& in, NumberFormat format) {
  return CustomCore(in) ? FigureText(in.core->tongue_mm, format) : "";
}
// Written for either kind of core: a custom one can't be read back without it, and a catalogue one
// would fall back to its first stack.
std::string StackText(const DesignChoices& in, NumberFormat format) {
  return in.core ? FigureText(in.core->stack_mm, format) : "";
}
// Like the height and path below, written for a custom core only, since ReadCore refuses window
// sizes beside a catalogue name.
std::string WindowWidthText(const DesignChoices& in, NumberFormat format) {
  return CustomCore(in) ? Figure(in.core->windowWidth_mm, format) : "";
}
std::string WindowHeightText(const DesignChoices& in, NumberFormat format) {
  return CustomCore(in) ? Figure(in.core->windowHeight_mm, format) : "";
}
std::string PathLengthText(const DesignChoices& in, NumberFormat format) {
  return CustomCore(in) ? Figure(in.core->pathLength_mm, format) : "";
}
std::string ArrangementText(const DesignChoices& in, NumberFormat) {
  return in.arrangement == DesignChoices().arrangement ? "" : ArrangementName(in.arrangement);
}
std::string PlanChoiceText(const DesignChoices& in, NumberFormat) {
  return in.plan.empty() ? "" : PlanText(in.plan);
}
std::string SecondarySectionsText(const DesignChoices& in, NumberFormat) {
  return in.secondaryParallel ? "parallel" : "";
}
std::string GradeText(const DesignChoices& in, NumberFormat) {
  return in.grade == DesignChoices().grade ? "" : std::to_string(in.grade);
}
// Named whenever mu_r is written too: mu_r alone reads as a constant permeability.
std::string MaterialText(const DesignChoices& in, NumberFormat) {
  using Kind = DesignChoices::MaterialKind;
  const DesignChoices defaults;
  if (in.materialKind == Kind::File && in.materialFile) return MaterialJson(*in.materialFile, -1);
  // The default material is still named when muR differs from its default; with both at their
  // defaults nothing is written. A constant permeability falls through to the empty text and is
  // left to MuRText.
  if (in.materialKind == Kind::Library &&
      (in.materialName != defaults.materialName || in.muR != defaults.muR))
    return in.materialName;
  return "";
}
// Written even when it equals the default figure, because on reading it is the presence of mu_r
// that selects a constant permeability.
std::string MuRText(const DesignChoices& in, NumberFormat format) {
  return in.materialKind == DesignChoices::MaterialKind::ConstantMu ? FigureText(in.muR, format)
                                                                    : "";
}
std::string ClassText(const DesignChoices& in, NumberFormat) {
  return in.pushPullClass == PushPullClass::A ? "" : ClassName(in.pushPullClass);
}
std::string SingleEndedText(const DesignChoices& in, NumberFormat) {
  return in.singleEnded ? "true" : "";
}
// The same order as ReadBand takes them: from, to, tolerance.
std::string BandText(const DesignChoices& in, NumberFormat format) {
  return in.band ? FiguresText({in.band->from_hz, in.band->to_hz, in.band->db}, format) : "";
}
std::string TapsText(const DesignChoices& in, NumberFormat format) {
  return FiguresText(in.taps_ohm, format);
}
std::string AmpPolesText(const DesignChoices& in, NumberFormat format) {
  return FiguresText(in.ampPoles_hz, format);
}
std::string AmpLfPolesText(const DesignChoices& in, NumberFormat format) {
  return FiguresText(in.ampLfPoles_hz, format);
}

// Unlike TongueText, this also answers for a catalogue core: 32 for EI-96, where the text is
// empty.
std::optional<double> TongueValue(const DesignChoices& in) {
  return in.core ? std::optional(in.core->tongue_mm) : std::nullopt;
}
std::optional<double> StackValue(const DesignChoices& in) {
  return in.core ? std::optional(in.core->stack_mm) : std::nullopt;
}
// Empty in two cases: no core, or a core whose width was not given. Catalogue cores as ReadCore
// builds them are the second case; the height and path below behave alike.
std::optional<double> WindowWidthValue(const DesignChoices& in) {
  return in.core ? in.core->windowWidth_mm : std::nullopt;
}
std::optional<double> WindowHeightValue(const DesignChoices& in) {
  return in.core ? in.core->windowHeight_mm : std::nullopt;
}
std::optional<double> PathLengthValue(const DesignChoices& in) {
  return in.core ? in.core->pathLength_mm : std::nullopt;
}

}  // namespace kevris::design
