// The rule by which the window, the page and the report say the form's results are out of date.
#include "kevris/design/fields.h"

#include <gtest/gtest.h>

#include "kevris/number_text.h"

namespace {

using kevris::Field;
using kevris::design::FieldTexts;
using kevris::design::ResultsFollowFields;

FieldTexts WorkedExample() {
  FieldTexts f = FieldTexts::StartTexts();
  f[Field::Edit1] = "100";
  f[Field::Edit2] = "50";
  f[Field::Edit3] = "0,95";
  f[Field::Edit4] = "0,25";
  f[Field::Edit5] = "1";
  f[Field::Edit10] = "5000";
  f[Field::Edit11] = "8";
  return f;
}

TEST(FormResults, FollowTheFieldsUntilAnInputChanges) {
  FieldTexts f = WorkedExample();
  EXPECT_TRUE(ResultsFollowFields(f)) << "no results yet: nothing out of date";
  kevris::design::CalculateBoth(f);
  EXPECT_TRUE(ResultsFollowFields(f));

  struct Case {
    const char* what;
    Field field;
    const char* text;
    bool follows;
  };
  const Case cases[] = {
      {"the power, read by both buttons", Field::Edit1, "50", false},
      {"the valve load, read by the right button", Field::Edit10, "3400", false},
      {"parallel windings", Field::Edit12, "1", false},
      {"a current density typed by hand", Field::Edit17, "2,5", false},
      {"the copper fill, read by neither result's button but Button1", Field::Edit4, "0,3", false},
      {"the same number written again", Field::Edit1, "100", true},
      {"a result edited by hand", Field::Edit13, "Первичка: 3000 Витков", false},
  };
  for (const Case& c : cases) {
    FieldTexts changed = f;
    changed[c.field] = c.text;
    EXPECT_EQ(ResultsFollowFields(changed), c.follows) << c.what;
  }
}

TEST(FormResults, AFailureThatWroteNothingLeavesNothingOutOfDate) {
  FieldTexts f = WorkedExample();
  f[Field::Edit1] = "";  // the left button fails at once, writing nothing
  EXPECT_TRUE(ResultsFollowFields(f));
  // The English window's words and decimal point follow the same rule.
  FieldTexts english = WorkedExample().WithFormat(kevris::kDecimalPoint);
  kevris::design::CalculateBoth(english);
  english = english.WithResultWords(kevris::design::ResultLanguage::English);
  EXPECT_EQ(english[Field::Edit6], "Required power:165.067916255101");
  EXPECT_TRUE(ResultsFollowFields(english));
  english[Field::Edit2] = "40";
  EXPECT_FALSE(ResultsFollowFields(english));
}

}  // namespace

namespace {

// A sheet that cannot be built names the field that stops it: the first the buttons read.
TEST(FormResults, TheFieldThatStopsAPressIsNamed) {
  FieldTexts f = WorkedExample();
  EXPECT_FALSE(kevris::design::UnreadableField(f));
  f[Field::Edit11] = "восемь";
  f[Field::Edit3] = " ";
  EXPECT_EQ(kevris::design::UnreadableField(f), Field::Edit3);
  f[Field::Edit3] = "0,95";
  EXPECT_EQ(kevris::design::UnreadableField(f), Field::Edit11);
  f[Field::Edit11] = "1E400";  // well formed, only too large: the press says so itself
  EXPECT_FALSE(kevris::design::UnreadableField(f));
}

}  // namespace
