// The window on Qt's offscreen platform: layout, typing and clicking, failure display.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "Unit1.h"
#include "gui_support.h"
#include "kevris/number_text.h"
#include "toolkit.h"

namespace {

// Points at the object on main's stack, set before any test runs and not owned here. The failure
// test reads the expected box title through it.
kevris::toolkit::Application* application = nullptr;

// Each test gets a fresh form from SetUp, so texts typed in one test do not reach the next. Tests
// fill fields with Type, press buttons with Click, which also answers a message box, and compare
// the fields' texts.
class Window : public ::testing::Test {
 protected:
  void SetUp() override {
    form = std::make_unique<TForm1>();
    form->show();
    // Waits until the window is really on screen, since focus and simulated input depend on it. A
    // fatal failure in SetUp keeps the test body from running.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
  }

  static void Type(QLineEdit* edit, const QString& text) { kevris::testing::Type(edit, text); }

  // What a message box showed; the box is closed with its OK button.
  struct Box {
    // Stays false when the click opened no box, so a test can tell success from a failure message;
    // the other members then keep their defaults.
    bool shown = false;
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    bool hasOk = false;
  };

  // Clicks a button; if a modal box opens, records it and presses OK.
  Box Click(QPushButton* button) {
    // A modal box can hold up the mouseClick call until it is closed, so the box is read and
    // dismissed in the second callback, not after the click. Both lambdas work on this local by
    // reference.
    Box box;
    kevris::testing::WithModalBox([&] { QTest::mouseClick(button, Qt::LeftButton); },
                                  [&](QMessageBox* shown) {
                                    box.shown = true;
                                    box.title = shown->windowTitle();
                                    box.text = shown->text();
                                    box.icon = shown->icon();
                                    box.buttons = static_cast<int>(shown->buttons().size());
                                    QAbstractButton* ok = shown->button(QMessageBox::Ok);
                                    box.hasOk = ok != nullptr;
                                    // A box without an OK button is still closed through reject,
                                    // so the test goes on and reports hasOk as false instead of
                                    // hanging.
                                    if (ok)
                                      QTest::mouseClick(ok, Qt::LeftButton);
                                    else
                                      shown->reject();
                                  });
    return box;
  }

  // Snapshot in field table order, for comparing the whole form before and after an action.
  std::vector<QString> Texts() const {
    std::vector<QString> texts;
    for (const kevris::design::FieldInfo& info : kevris::design::FieldTable())
      texts.push_back(form->EditField(info.field)->text());
    return texts;
  }

  void TypeFirstCoreExample() {
    Type(form->Edit1, "100");
    Type(form->Edit2, "50");
    Type(form->Edit3, "0,95");
    Type(form->Edit4, "0,25");
    Type(form->Edit5, "1");
  }

  std::unique_ptr<TForm1> form;
};

TEST_F(Window, StartsWithTheLayoutDefaults) {
  EXPECT_EQ(form->windowTitle(), "Кеврис");
  EXPECT_EQ(form->size(), QSize(890, 682));
  for (int n = 1; n <= 17; ++n) {
    // The start texts sit in Edit7, Edit8 and Edit12 only; the other fields must be empty. The
    // cast relies on the Field values 1 to 17 matching the numbers of the Edit controls.
    const QString expected = n == 7 ? "12" : n == 8 ? "10" : n == 12 ? "2" : "";
    EXPECT_EQ(form->EditField(static_cast<kevris::Field>(n))->text(), expected) << "Edit" << n;
  }
  // The layout's start texts are the field table's, which the command line and files use.
  EXPECT_EQ(form->Fields(), kevris::design::FieldTexts::StartTexts());
  // The two letters look the same on screen, so only their code points show whether one was
  // swapped for the other.
  EXPECT_EQ(form->Label24->text().at(0).unicode(), 0x0421);  // Cyrillic capital Es
  EXPECT_EQ(form->Label25->text().at(0).unicode(), u'C');    // Latin capital C
  EXPECT_EQ(form->Button1->text(), "Расчет требуемой мощности сердечника");
  EXPECT_EQ(form->Button2->text(), "Посчитать");
  EXPECT_EQ(form->Label19->text(), "Выбираем сердечник ");
  // findChildren searches the whole tree, so a control added or lost anywhere in the form changes
  // these counts.
  EXPECT_EQ(form->findChildren<QLabel*>().size(), 33);
  EXPECT_EQ(form->findChildren<QLineEdit*>().size(), 17);
  EXPECT_EQ(form->findChildren<QPushButton*>().size(), 2);
}

TEST_F(Window, ControlsStandWhereTheLayoutPutsThem) {
  const struct {
    const char* name;
    int left, top, width, height, pixels;
    bool bold, italic, underline;
  } controls[] = {
      {"Label1", 48, 64, 239, 15, 12, true, false, false},
      {"Label19", 88, 16, 174, 18, 16, true, true, true},
      {"Label21", 584, 16, 150, 18, 16, true, true, true},
      {"Label24", 296, 536, 39, 18, 15, true, false, false},
      {"Label18", 40, 496, 4, 16, 13, true, false, false},
      {"Label9", 8, 200, 4, 18, 16, false, false, false},
      {"Label33", 80, 648, 90, 15, 12, true, false, false},
      {"Edit1", 304, 56, 57, 26, 16, false, false, false},
      {"Edit5", 312, 360, 57, 26, 16, false, false, false},
      {"Edit6", 32, 488, 289, 26, 16, false, false, false},
      {"Edit9", 216, 600, 105, 26, 16, false, false, false},
      {"Edit13", 528, 280, 345, 26, 16, false, false, false},
      {"Edit17", 216, 640, 105, 26, 16, false, false, false},
      {"Button1", 32, 432, 289, 41, 12, true, true, false},
      {"Button2", 584, 224, 233, 33, 16, true, true, false},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.name);
    auto* control = form->findChild<QWidget*>(c.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->pos(), QPoint(c.left, c.top));
    // Edits and buttons must match the width exactly, labels may be wider: Edit1 has to be 57
    // pixels wide, while Label1 may have 239 or more. Position and height are exact for all of
    // them.
    if (!qobject_cast<QLabel*>(control)) {
      EXPECT_EQ(control->width(), c.width);
    }
    EXPECT_GE(control->width(), c.width);  // labels may only grow to fit their text
    EXPECT_EQ(control->height(), c.height);
    const QFont font = control->font();
    // pixelSize is -1 for a font set in points, so this also requires the size to be given in
    // pixels.
    EXPECT_EQ(font.pixelSize(), c.pixels);
    EXPECT_EQ(font.family(), "Arial");
    EXPECT_EQ(font.bold(), c.bold);
    EXPECT_EQ(font.italic(), c.italic);
    EXPECT_EQ(font.underline(), c.underline);
  }
}

TEST_F(Window, TabMovesThroughTheFieldsInLayoutOrder) {
  const std::vector<QString> expected = {"Edit1",   "Edit2",  "Edit3",  "Edit4",   "Edit5",
                                         "Button1", "Edit6",  "Edit7",  "Edit8",   "Edit9",
                                         "Edit10",  "Edit11", "Edit12", "Button2", "Edit13",
                                         "Edit14",  "Edit15", "Edit16", "Edit17"};
  form->Edit1->setFocus();
  std::vector<QString> visited = {QApplication::focusWidget()->objectName()};
  // Each Tab goes to whichever control has the focus, so one wrong step shifts the names after it
  // and the list comparison shows where. 18 presses cover the 19 controls; the wrap back to Edit1
  // is not tested.
  for (std::size_t i = 1; i < expected.size(); ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(QApplication::focusWidget()->objectName());
  }
  EXPECT_EQ(visited, expected);
  for (QLabel* label : form->findChildren<QLabel*>()) EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
}

TEST_F(Window, EveryFieldHasAnAccessibleName) {
  for (int n = 1; n <= 17; ++n) {
    QLineEdit* edit = form->EditField(static_cast<kevris::Field>(n));
    EXPECT_FALSE(edit->accessibleName().isEmpty()) << "Edit" << n;
  }
  EXPECT_EQ(form->Edit1->accessibleName(), form->Label1->text());
  EXPECT_EQ(form->Edit17->accessibleName(), form->Label33->text());
}

TEST_F(Window, WorkedExampleTypedAndClicked) {
  TypeFirstCoreExample();
  EXPECT_FALSE(Click(form->Button1).shown);
  EXPECT_EQ(form->Edit6->text(), "Требуемая мощность:165,067916255101");
  // The start texts of Edit7 and Edit8 multiplied: 12 x 10.
  EXPECT_EQ(form->Edit9->text(), "120");
  EXPECT_EQ(form->Edit17->text(), "2,54823595718813");
  EXPECT_EQ(form->Edit6->cursorPosition(), 0);  // a long result shows from its start

  // The right button also needs the current density in Edit17, which the left button has just
  // written, so the order of the two clicks matters.
  Type(form->Edit10, "5000");
  Type(form->Edit11, "8");
  EXPECT_FALSE(Click(form->Button2).shown);
  EXPECT_EQ(form->Edit13->text(), "Первичка: 2942,19470723657 Витков");
  EXPECT_EQ(form->Edit14->text(), "Вторичка: 124,053821260798 Витков");
  EXPECT_EQ(form->Edit15->text(), "Диаметр первички: 0,300161534590208 мм");
  EXPECT_EQ(form->Edit16->text(), "Диаметр вторички: 0,859172773422827 мм");

  // One parallel winding changes only the secondary's diameter.
  Type(form->Edit12, "1");
  // Edit12 goes from 2 to 1, so a single wire carries what two shared. Its area doubles and its
  // diameter grows by the square root of 2: 0.859173 x 1.414214 = 1.215054.
  Click(form->Button2);
  EXPECT_EQ(form->Edit16->text(), "Диаметр вторички: 1,21505378859627 мм");
  EXPECT_EQ(form->Edit13->text(), "Первичка: 2942,19470723657 Витков");
}

TEST_F(Window, CurrentDensityTypedByHandIsWhatTheRightButtonReads) {
  TypeFirstCoreExample();
  Type(form->Edit17, "2,54823595718813");
  Type(form->Edit10, "5000");
  Type(form->Edit11, "8");
  // Button1 is not clicked in this test, so Edit6 and Edit9 are still empty. The same turns as in
  // the worked example show that the right button does not need them.
  EXPECT_FALSE(Click(form->Button2).shown);
  EXPECT_EQ(form->Edit13->text(), "Первичка: 2942,19470723657 Витков");
  Type(form->Edit17, "0");
  EXPECT_EQ(Click(form->Button2).text, "Floating point division by zero.");
}

TEST_F(Window, FailureShowsAStopBoxTitledWithTheApplicationAndChangesNothing) {
  // Taken before the click, so the comparison below covers every field in the table and would
  // catch a result written before the failure.
  const std::vector<QString> before = Texts();
  const Box box = Click(form->Button2);
  EXPECT_TRUE(box.shown);
  EXPECT_EQ(box.text, "'' is not a valid floating point value.");
  EXPECT_EQ(box.title, application->Title());
  EXPECT_EQ(box.icon, QMessageBox::Critical);
  EXPECT_EQ(box.buttons, 1);
  EXPECT_TRUE(box.hasOk);
  EXPECT_EQ(Texts(), before);

  // After OK the window is usable again.
  TypeFirstCoreExample();
  EXPECT_FALSE(Click(form->Button1).shown);
  EXPECT_EQ(form->Edit9->text(), "120");
}

TEST_F(Window, FailureMessagesOfTheCoreButton) {
  // Edit2 takes whole numbers only, so even a proper decimal comma is refused. Edit1 takes
  // fractions, but not with a point. The zero in Edit3 reads well and fails later, in the
  // division.
  const struct {
    const char* field;
    const char* text;
    const char* message;
  } cases[] = {
      {"Edit2", "50,5", "'50,5' is not a valid integer value."},
      {"Edit3", "0", "Floating point division by zero."},
      {"Edit1", "100.5", "'100.5' is not a valid floating point value."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Retyped for each case, because the previous case left its bad text in a field and that could
    // fail before the one under test.
    TypeFirstCoreExample();
    Type(form->findChild<QLineEdit*>(c.field), c.text);
    EXPECT_EQ(Click(form->Button1).text, c.message);
  }
}

TEST_F(Window, OverflowInTheAreaProductLeavesEdit6WrittenAndTheOthersAlone) {
  TypeFirstCoreExample();
  // Marker texts: if they are still there after the failed click, the handler did not reach the
  // writes to Edit9 and Edit17.
  form->Edit9->setText("old 9");
  form->Edit17->setText("old 17");
  // The product would be 1E400, above the largest double of about 1.8E308. Edit6 is already
  // written by then, so a failing left button does not undo its earlier output.
  Type(form->Edit7, "1E200");
  Type(form->Edit8, "1E200");
  EXPECT_EQ(Click(form->Button1).text, "Floating point overflow.");
  EXPECT_EQ(form->Edit6->text(), "Требуемая мощность:165,067916255101");
  EXPECT_EQ(form->Edit9->text(), "old 9");
  EXPECT_EQ(form->Edit17->text(), "old 17");
}

// A change of the system's settings must not bring the locale's decimal symbol back: the text
// the left button wrote into Edit17 has to stay readable by the right button.
TEST_F(Window, DecimalCommaSurvivesASettingsChange) {
  TypeFirstCoreExample();
  Click(form->Button1);
  QEvent localeChange(QEvent::LocaleChange);
  // The application and the form each get the event directly, since either could react to it.
  // sendEvent delivers at once; processEvents below runs whatever was queued as a result.
  QApplication::sendEvent(qApp, &localeChange);
  QApplication::sendEvent(form.get(), &localeChange);
  // The new default locale uses a decimal point, so code that fell back on it would no longer read
  // the comma text in Edit17.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  QApplication::processEvents();
  EXPECT_EQ(form->Format(), kevris::kDecimalComma);
  Type(form->Edit10, "5000");
  Type(form->Edit11, "8");
  EXPECT_FALSE(Click(form->Button2).shown);
  EXPECT_EQ(form->Edit15->text(), "Диаметр первички: 0,300161534590208 мм");
}

TEST(ApplicationTitle, IsTheExecutableNameCutAtTheFirstDot) {
  using kevris::toolkit::ApplicationTitle;
  // The cases together pin the rule: the folder is removed first, then the name is cut at its
  // first dot, the first letter keeps its case and the rest become lower case. So the dot in
  // "my.app" does no harm, and ".hidden" leaves nothing.
  EXPECT_EQ(ApplicationTitle("/usr/bin/kevris"), "kevris");
  EXPECT_EQ(ApplicationTitle("C:\\Programs\\KEVRIS.EXE"), "Kevris");
  EXPECT_EQ(ApplicationTitle("/opt/my.app/Kevris.tar.gz"), "Kevris");
  EXPECT_EQ(ApplicationTitle("ПРОГРАММА.exe"), "Программа");
  EXPECT_EQ(ApplicationTitle("/x/.hidden"), "");
  EXPECT_EQ(ApplicationTitle("k"), "k");
}

}  // namespace

int main(int argc, char** argv) {
  // Must come before the Application is built, because Qt picks its platform plugin then. A value
  // set from outside wins, and an empty one counts as unset.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  ::testing::InitGoogleTest(&argc, argv);
  // Built after InitGoogleTest, which takes its own flags out of argc and argv, so Qt sees only
  // the rest. It lives until the tests have finished, so it outlasts every form.
  kevris::toolkit::Application app(argc, argv);
  application = &app;
  return RUN_ALL_TESTS();
}
