// The table of choices and its one reader: the worked examples of choices.h, the messages each
// front end gives, and every row through kevris-cli's options and back.
#include "kevris/design/choices.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kevris/design/design_file.h"
#include "process.h"

namespace {

using kevris::kDecimalComma;
using kevris::kDecimalPoint;
using namespace kevris::design;

std::variant<DesignChoices, ChoiceError> Read(std::vector<ChoiceText> texts,
                                              kevris::NumberFormat format = kDecimalComma,
                                              const DesignChoices& base = {}) {
  return ReadChoiceTexts(texts, format, base);
}

TEST(Choices, HeaderExamples) {
  const auto read = Read({{"core", "EI-96"}, {"stack_mm", "37,5"}});
  ASSERT_TRUE(std::holds_alternative<DesignChoices>(read));
  EXPECT_EQ(std::get<DesignChoices>(read).core, (CoreChoice{"EI-96", 32, 37.5}));
  const auto grade = Read({{"grade", "3"}});
  ASSERT_TRUE(std::holds_alternative<ChoiceError>(grade));
  EXPECT_EQ(ChoiceProblemText(std::get<ChoiceError>(grade), kEnglish, ChoiceNaming::Option),
            "option --grade: “3” must be 1 or 2");
}

// One problem, as a design file, kevris-cli and the window (in both languages) name it.
TEST(Choices, EachFrontEndNamesTheSameProblem) {
  struct Case {
    std::vector<ChoiceText> texts;
    const char *file, *option, *russian, *english;
  };
  const Case cases[] = {
      {{{"bobbin_wall_mm", "300"}},
       "choice “bobbin_wall_mm”: “300” is out of range: from 0 to 100",
       "option --bobbin-wall: “300” is out of range: from 0 to 100",
       "Стенка каркаса, мм: «300» вне пределов: от 0 до 100",
       "Bobbin wall, mm: “300” is out of range: from 0 to 100"},
      {{{"primary_wire_mm", "0x1"}},
       "choice “primary_wire_mm”: “0x1” is not a number",
       "option --primary-wire: “0x1” is not a number",
       "Провод первичной, мм: «0x1» не число",
       "Primary wire, mm: “0x1” is not a number"},
      {{{"primary_strands", "1001"}},
       "choice “primary_strands”: “1001” must be a whole number from 1 to 1000",
       "option --primary-strands: “1001” must be a whole number from 1 to 1000",
       "Жил первичной: «1001» — целое число от 1 до 1000",
       "Primary strands: “1001” must be a whole number from 1 to 1000"},
      {{{"taps_ohm", "4 8 -16"}},
       "choice “taps_ohm”: “4 8 -16” are not loads (up to 16 figures separated by spaces, each "
       "from 1 to 10000)",
       "option --taps: “4 8 -16” are not loads (up to 16 figures separated by spaces, each from "
       "1 to 10000)",
       "Отводы вторичной, Ом: «4 8 -16» — не нагрузки (до 16 чисел через пробел, каждое от 1 "
       "до 10000)",
       "Secondary taps, Ω: “4 8 -16” are not loads (up to 16 figures separated by spaces, each "
       "from 1 to 10000)"},
      // A conflict names the other choices as each front end names them.
      {{{"core", "EI-96"}, {"tongue_mm", "32"}},
       "choice “tongue_mm”: “32” does not go with “core”",
       "option --tongue: “32” does not go with --core",
       "Ширина керна, мм: «32» не сочетается с «Сердечник»",
       "Tongue width, mm: “32” does not go with “Core”"},
      {{{"stack_mm", "40"}},
       "choice “stack_mm”: “40” goes with “core” or “tongue_mm”",
       "option --stack: “40” goes with --core or --tongue",
       "Толщина набора, мм: «40» — только вместе с «Сердечник» или «Ширина керна, мм»",
       "Stack height, mm: “40” goes with “Core” or “Tongue width, mm”"},
      {{{"single_ended", "true"}, {"class", "B"}},
       "choice “class”: “B” is for push-pull, not “single_ended”",
       "option --class: “B” is for push-pull, not --single-ended",
       "Класс двухтактного каскада: «B» — только для двухтактного каскада, не «Однотактный»",
       "Push-pull class: “B” is for push-pull, not “Single-ended”"},
      {{{"arrangement", "P-S-S"}},
       "choice “arrangement”: “P-S-S” must be P-S, P-S-P or P-S-P-S-P",
       "option --arrangement: “P-S-S” must be P-S, P-S-P or P-S-P-S-P",
       "Порядок намотки: «P-S-S» не подходит: P-S, P-S-P или P-S-P-S-P",
       "Winding arrangement: “P-S-S” must be P-S, P-S-P or P-S-P-S-P"},
      // A text that looks like a placeholder is said as it was typed.
      {{{"arrangement", "%3"}},
       "choice “arrangement”: “%3” must be P-S, P-S-P or P-S-P-S-P",
       "option --arrangement: “%3” must be P-S, P-S-P or P-S-P-S-P",
       "Порядок намотки: «%3» не подходит: P-S, P-S-P или P-S-P-S-P",
       "Winding arrangement: “%3” must be P-S, P-S-P or P-S-P-S-P"},
      {{{"no_such", "1"}},
       "choice “no_such”: no such choice",
       "option --no_such: no such choice",
       "«no_such»: нет такого выбора",
       "“no_such”: no such choice"},
  };
  for (const Case& c : cases) {
    const auto read = Read(c.texts);
    ASSERT_TRUE(std::holds_alternative<ChoiceError>(read)) << c.file;
    const ChoiceError& error = std::get<ChoiceError>(read);
    EXPECT_EQ(ChoiceProblemText(error, kEnglish, ChoiceNaming::FileKey), c.file);
    EXPECT_EQ(ChoiceProblemText(error, kEnglish, ChoiceNaming::Option), c.option);
    EXPECT_EQ(ChoiceProblemText(error, kRussian), c.russian);
    EXPECT_EQ(ChoiceProblemText(error, kEnglish), c.english);
  }
}

// A comma in a window with the decimal point is no separator (nor a thousands group read as a
// fraction); with the comma, '.' is taken too, as files and scripts write it.
TEST(Choices, FiguresFollowTheFormat) {
  EXPECT_EQ(ReadFigureIn("1,5", kDecimalComma), 1.5);
  EXPECT_EQ(ReadFigureIn("1.5", kDecimalComma), 1.5);
  EXPECT_EQ(ReadFigureIn("1.5", kDecimalPoint), 1.5);
  EXPECT_EQ(ReadFigureIn("1,500", kDecimalPoint), std::nullopt);
  EXPECT_EQ(FigureText(0.3125, kDecimalComma), "0,3125");
  EXPECT_EQ(FigureText(100, kDecimalComma), "100");
  EXPECT_EQ(FigureText(1e-5, kDecimalPoint), "0.00001");
  EXPECT_EQ(FigureText(-273.15, kDecimalPoint), "-273.15");
  EXPECT_EQ(FigureText(1e308, kDecimalPoint), "1e+308");
  EXPECT_EQ(FigureText(0.1 + 0.2, kDecimalPoint), "0.30000000000000004");
}

// Texts read onto a design change only what they name; an empty text is the default again.
TEST(Choices, TextsChangeOnlyWhatTheyName) {
  DesignChoices base;
  base.core = CoreChoice{"", 30, 40};
  base.core->windowWidth_mm = 18;
  base.primaryTurns = 2000;
  base.taps_ohm = {4, 8};
  base.materialKind = DesignChoices::MaterialKind::ConstantMu;
  base.muR = 2500;
  const auto read = Read(
      {{"stack_mm", "45"}, {"primary_turns", ""}, {"taps_ohm", ""}, {"window_height_mm", "50"}},
      kDecimalComma, base);
  ASSERT_TRUE(std::holds_alternative<DesignChoices>(read));
  DesignChoices expected = base;
  expected.core->stack_mm = 45;
  expected.core->windowHeight_mm = 50;
  expected.primaryTurns.reset();
  expected.taps_ohm.clear();
  EXPECT_EQ(std::get<DesignChoices>(read), expected);
  // An empty core is none, and a custom core given beside it replaces a catalogue one.
  DesignChoices catalogue;
  catalogue.core = CoreChoice{"EI-96", 32, 32};
  const auto custom =
      Read({{"core", ""}, {"tongue_mm", "30"}, {"stack_mm", "40"}}, kDecimalComma, catalogue);
  ASSERT_TRUE(std::holds_alternative<DesignChoices>(custom));
  EXPECT_EQ(std::get<DesignChoices>(custom).core, (CoreChoice{"", 30, 40}));
  const auto none = Read({{"core", ""}}, kDecimalComma, catalogue);
  ASSERT_TRUE(std::holds_alternative<DesignChoices>(none));
  EXPECT_FALSE(std::get<DesignChoices>(none).core);
  // And the texts of a design read back to the design.
  const auto again = Read(ChoiceTextsOf(expected, kDecimalComma));
  ASSERT_TRUE(std::holds_alternative<DesignChoices>(again));
  EXPECT_EQ(std::get<DesignChoices>(again), expected);
}

// Every row as kevris-cli's option (its texts as ChoiceTextsOf writes them) comes back from
// --save as the same choices.
TEST(Choices, EveryRowThroughTheCommandLine) {
  std::vector<ChoiceText> texts;
  for (const ChoiceRow& row : ChoiceRows()) {
    // A custom core and a plan; mu_r as the constant permeability (a material beside it is a
    // choice kevris-cli refuses: --mu-r there means no material).
    if (row.key == "core" || row.key == "arrangement" || row.key == "material") continue;
    std::string text;
    switch (row.kind) {
      case ChoiceKind::Figure:
        // A single-ended stage: its standing current, and no unbalance of two halves.
        text = FigureText(row.key == "dc_current_a"          ? 0.05
                          : row.key == "unbalance_current_a" ? 0.0
                                                             : row.most,
                          kDecimalComma);
        break;
      case ChoiceKind::Whole:
        text = std::to_string(static_cast<long long>(row.most));
        break;
      case ChoiceKind::Enum:
        text = std::string(NamesOf(row).front());
        break;
      case ChoiceKind::Flag:
        text = "true";
        break;
      default:
        text = row.key == "plan" ? "P S:2 P" : row.key == "band" ? "25 40000 0,5" : "4 8 16";
    }
    texts.push_back({std::string(row.key), text});
  }
  const auto read = Read(texts);
  ASSERT_TRUE(std::holds_alternative<DesignChoices>(read))
      << ChoiceProblemText(std::get<ChoiceError>(read), kEnglish, ChoiceNaming::Option);
  const DesignChoices& expected = std::get<DesignChoices>(read);
  std::vector<std::string> args = {"sheet", "--power", "100", "--frequency", "50", "--valve-load",
                                   "5000",  "--load",  "8"};
  for (const ChoiceText& given : ChoiceTextsOf(expected, kDecimalComma)) {
    args.push_back("--" + std::string(ChoiceOfKey(given.key)->option));
    if (given.key != "single_ended") args.push_back(given.text);
  }
  const std::string path = "/tmp/kevris-choices-" + std::to_string(getpid()) + ".kevris";
  args.insert(args.end(), {"--save", path});
  const auto run = kevris::testing::Cli(args);
  ASSERT_EQ(access(path.c_str(), F_OK), 0) << run.err;
  EXPECT_EQ(ReadDesignFile(path).choices, expected) << run.err;
  std::remove(path.c_str());
}

}  // namespace
