// The main window on Qt's offscreen platform: the menu bar around the form, design files,
// unsaved changes, English, the sheet module, PDF, and faults that must not come back.
#include "main_window.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QWheelEvent>
#include <QtCharts/QCategoryAxis>
#include <QtCharts/QChartView>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>

#include "gui_support.h"
#include "kevris/design/choice_rules.h"
#include "kevris/design/choices.h"
#include "kevris/design/design_file.h"
#include "kevris/design/sheet.h"
#include "kevris/design/sheet_parts.h"
#include "kevris/design/sheet_rows.h"
#include "kevris/number_text.h"
#include "process.h"
#include "sheet_designs.h"
#include "toolkit.h"

namespace {

using kevris::Field;

class MainWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    QSettings().clear();
    window = std::make_unique<TMainWindow>();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    form = window->Form();
  }
  void TearDown() override {
    // Unsaved changes are let go on the way out.
    WithBox([&] { window->NewDesign(); },
            [](QMessageBox* box) { box->button(QMessageBox::Discard)->click(); });
    window.reset();
  }

  static void Type(QLineEdit* edit, const QString& text) { kevris::testing::Type(edit, text); }
  void TypeWorkedExample(const QString& steelFill = QStringLiteral("0,95")) {
    Type(form->Edit1, "100");
    Type(form->Edit2, "50");
    Type(form->Edit3, steelFill);
    Type(form->Edit4, steelFill == "0,95" ? "0,25" : "0.25");
    Type(form->Edit5, "1");
    Type(form->Edit10, "5000");
    Type(form->Edit11, "8");
  }
  // The worked example typed, then both buttons clicked.
  void CalculateWorkedExample() {
    TypeWorkedExample();
    QTest::mouseClick(form->Button1, Qt::LeftButton);
    QTest::mouseClick(form->Button2, Qt::LeftButton);
  }

  static bool WithBox(const std::function<void()>& action,
                      const std::function<void(QMessageBox*)>& answer) {
    return kevris::testing::WithModalBox(action, answer);
  }
  static void PressOk(QMessageBox* box) { box->button(QMessageBox::Ok)->click(); }

  // Triggers the menu item `text` and returns the visible window it opened, known by its object
  // or class name.
  QWidget* OpenFromMenu(const QString& text, const QString& name) {
    for (QAction* action : window->findChildren<QAction*>())
      if (action->text() == text) action->trigger();
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible() &&
          (top->objectName() == name || QString(top->metaObject()->className()) == name))
        return top;
    return nullptr;
  }

  std::string Path(const char* name) const { return folder.filePath(name).toStdString(); }

  QTemporaryDir folder;
  std::unique_ptr<TMainWindow> window;
  TForm1* form = nullptr;
};

TEST_F(MainWindow, MenuBarStandsAboveTheFormsClientArea) {
  EXPECT_EQ(window->windowTitle(), "Кеврис[*]");
  EXPECT_EQ(form->size(), QSize(890, 682));
  EXPECT_EQ(form->geometry().top(), window->menuBar()->geometry().bottom() + 1);
  EXPECT_EQ(window->height(), 682 + window->menuBar()->height());
  QStringList menus;
  for (QAction* action : window->menuBar()->actions()) menus << action->text();
  EXPECT_EQ(menus, (QStringList{"&Файл", "&Проект", "&Язык", "&Справка"}));
}

TEST_F(MainWindow, SaveNewOpenKeepsEveryText) {
  CalculateWorkedExample();
  const kevris::design::FieldTexts worked = form->Fields();
  ASSERT_TRUE(window->SaveDesignAs(folder.filePath("example")));
  EXPECT_EQ(window->windowTitle(), "example.kevris[*] — Кеврис");
  EXPECT_FALSE(window->IsModified());

  window->NewDesign();
  EXPECT_EQ(form->Fields(), kevris::design::FieldTexts::StartTexts());
  EXPECT_EQ(window->windowTitle(), "Кеврис[*]");

  ASSERT_TRUE(window->OpenDesign(folder.filePath("example.kevris")));
  EXPECT_EQ(form->Fields(), worked);
  EXPECT_EQ(form->Edit15->text(), "Диаметр первички: 0,300161534590208 мм");
  EXPECT_FALSE(window->IsModified());
  Type(form->Edit1, "50");
  EXPECT_TRUE(window->IsModified());
}

TEST_F(MainWindow, ABadFileShowsTheLibrarysMessageAndChangesNothing) {
  QFile bad(folder.filePath("bad.kevris"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("{\n  \"format\": \"kevris-design\",,\n}");
  bad.close();
  Type(form->Edit1, "77");
  QString text, title;
  EXPECT_TRUE(WithBox([&] { EXPECT_FALSE(window->OpenDesign(bad.fileName())); },
                      [&](QMessageBox* box) {
                        text = box->text();
                        title = box->windowTitle();
                        PressOk(box);
                      }));
  // In the window's language, with the line and column.
  EXPECT_NE(text.indexOf("': ошибка JSON в строке 2, столбце "), -1) << text.toStdString();
  EXPECT_NE(text.indexOf("bad.kevris"), -1);
  EXPECT_EQ(title, kevris::toolkit::Application::Instance().Title());
  EXPECT_EQ(form->Edit1->text(), "77");
  window->SetLanguage("en");
  EXPECT_TRUE(WithBox([&] { EXPECT_FALSE(window->OpenDesign(bad.fileName())); },
                      [&](QMessageBox* box) {
                        text = box->text();
                        PressOk(box);
                      }));
  EXPECT_NE(text.indexOf("': invalid JSON at line 2, column "), -1) << text.toStdString();
  EXPECT_TRUE(WithBox([&] { EXPECT_FALSE(window->OpenDesign(folder.filePath("none.kevris"))); },
                      [&](QMessageBox* box) {
                        text = box->text();
                        PressOk(box);
                      }));
  EXPECT_EQ(text,
            "Cannot open '" + folder.filePath("none.kevris") + "': No such file or directory.");
  window->SetLanguage("ru");
  EXPECT_TRUE(WithBox([&] { EXPECT_FALSE(window->OpenDesign(folder.filePath("none.kevris"))); },
                      [&](QMessageBox* box) {
                        text = box->text();
                        PressOk(box);
                      }));
  EXPECT_EQ(text, "Не удаётся открыть '" + folder.filePath("none.kevris") +
                      "': нет такого файла или папки.");
  EXPECT_EQ(window->windowTitle(), "Кеврис[*]");
}

TEST_F(MainWindow, UnsavedChangesToASavedDesignAskFirst) {
  ASSERT_TRUE(window->SaveDesignAs(folder.filePath("ask.kevris")));
  Type(form->Edit1, "123");
  EXPECT_TRUE(WithBox([&] { window->NewDesign(); },
                      [](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); }));
  EXPECT_EQ(form->Edit1->text(), "123");
  EXPECT_TRUE(WithBox([&] { window->NewDesign(); },
                      [](QMessageBox* box) { box->button(QMessageBox::Discard)->click(); }));
  EXPECT_EQ(form->Edit1->text(), "");
}

TEST_F(MainWindow, ADesignNeverSavedIsAskedAboutAndMarkedModified) {
  EXPECT_FALSE(window->isWindowModified());
  EXPECT_FALSE(WithBox([&] { window->NewDesign(); }, PressOk));  // nothing to lose yet
  TypeWorkedExample();
  QTest::mouseClick(form->Button1, Qt::LeftButton);
  EXPECT_TRUE(window->isWindowModified());
  QString question;
  QStringList buttons;
  EXPECT_TRUE(WithBox([&] { window->NewDesign(); },
                      [&](QMessageBox* box) {
                        question = box->text();
                        for (QAbstractButton* button : box->buttons()) buttons << button->text();
                        box->button(QMessageBox::Cancel)->click();
                      }));
  EXPECT_EQ(question, "Сохранить изменения в проекте «Без имени»?");
  // Qt's own buttons in the window's language.
  buttons.sort();
  EXPECT_EQ(buttons, QStringList({"Отклонить", "Отмена", "Сохранить"}))
      << buttons.join('|').toStdString();
  EXPECT_EQ(form->Edit9->text(), "120");
  // Quitting asks too; Cancel keeps the window open.
  EXPECT_TRUE(WithBox([&] { EXPECT_FALSE(window->close()); },
                      [](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); }));
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(WithBox([&] { window->NewDesign(); },
                      [](QMessageBox* box) { box->button(QMessageBox::Discard)->click(); }));
  EXPECT_EQ(form->Edit9->text(), "");
  EXPECT_FALSE(window->isWindowModified());
}

TEST_F(MainWindow, SavingClearsTheModifiedMark) {
  Type(form->Edit1, "5");
  EXPECT_TRUE(window->isWindowModified());
  ASSERT_TRUE(window->SaveDesignAs(folder.filePath("five")));
  EXPECT_FALSE(window->isWindowModified());
  Type(form->Edit1, "6");
  EXPECT_TRUE(window->isWindowModified());
  Type(form->Edit1, "5");
  EXPECT_FALSE(window->isWindowModified());
}

TEST_F(MainWindow, EnglishReadsADecimalPointAndConvertsTheFields) {
  TypeWorkedExample();
  window->SetLanguage("en");
  EXPECT_EQ(form->Label1->text(), "Enter the output power of the amplifier");
  EXPECT_EQ(window->windowTitle(), "Kevris[*]");
  EXPECT_EQ(form->Edit3->text(), "0.95");
  EXPECT_EQ(form->Edit7->text(), "12");
  // The results in English words around the same digits.
  EXPECT_FALSE(WithBox([&] { QTest::mouseClick(form->Button1, Qt::LeftButton); }, PressOk));
  EXPECT_FALSE(WithBox([&] { QTest::mouseClick(form->Button2, Qt::LeftButton); }, PressOk));
  EXPECT_EQ(form->Edit6->text(), "Required power:165.067916255101");
  EXPECT_EQ(form->Edit13->text(), "Primary: 2942.19470723657 turns");
  EXPECT_EQ(form->Edit16->text(), "Secondary wire diameter: 0.859172773422827 mm");
  ASSERT_TRUE(window->SaveDesignAs(folder.filePath("english.kevris")));
  EXPECT_EQ(QSettings().value("language").toString(), "en");

  // Saved in English, opened in Russian: the numbers take the comma.
  window->SetLanguage("ru");
  window->NewDesign();
  ASSERT_TRUE(window->OpenDesign(folder.filePath("english.kevris")));
  EXPECT_EQ(form->Edit3->text(), "0,95");
  EXPECT_EQ(form->Edit6->text(), "Требуемая мощность:165,067916255101");
  EXPECT_EQ(form->Edit13->text(), "Первичка: 2942,19470723657 Витков");
  EXPECT_EQ(form->Edit16->text(), "Диаметр вторички: 0,859172773422827 мм");
  EXPECT_FALSE(window->IsModified());
  EXPECT_EQ(form->Label1->text(), "Введите выходную мощность усилителя");
  // And switched back: the same texts as the buttons write them in English.
  window->SetLanguage("en");
  EXPECT_EQ(form->Edit13->text(), "Primary: 2942.19470723657 turns");
  window->SetLanguage("ru");
}

// The longest source a material may have, with no space in it, is shown whole, with a place to
// break every 64 characters: a word Qt cannot break is laid out in time that grows with the
// square of its length (a million characters froze the sheet for a minute and a half).
TEST_F(MainWindow, TheSheetShowsTheLongestSourceWholeAndBreakable) {
  TypeWorkedExample();
  QTest::mouseClick(form->Button1, Qt::LeftButton);
  kevris::design::DesignChoices choices;
  choices.core = kevris::design::CoreChoice{"EI-96", 32, 32};
  kevris::design::Material steel = *kevris::design::FindMaterial("M400-50A");
  const std::string source(1'000'000, 's');
  steel.source = source;
  choices.materialKind = kevris::design::DesignChoices::MaterialKind::File;
  choices.materialFile = steel;
  window->SetChoices(choices);
  QWidget* sheet = OpenFromMenu("&Лист проекта", "SheetWindow");
  ASSERT_NE(sheet, nullptr);
  const QString text = sheet->findChild<QTextBrowser*>("sheetText")->toPlainText();
  const QString run = QString(65, QChar('s'));
  EXPECT_EQ(text.indexOf(run), -1);
  QString joined = text;
  joined.remove(QChar(0x200B));
  EXPECT_NE(joined.indexOf(QString::fromStdString(source)), -1);
  sheet->close();
}

TEST_F(MainWindow, TheSheetWindowShowsThePartsAndPicksACore) {
  TypeWorkedExample();
  QTest::mouseClick(form->Button1, Qt::LeftButton);
  QWidget* sheet = OpenFromMenu("&Лист проекта", "SheetWindow");
  ASSERT_NE(sheet, nullptr);
  const QString text = sheet->findChild<QTextBrowser*>("sheetText")->toPlainText();
  EXPECT_NE(text.indexOf("сердечник мал"), -1) << text.toStdString();
  EXPECT_NE(text.indexOf("0,315 мм"), -1);

  auto* candidates = sheet->findChild<QTableWidget*>();
  ASSERT_GT(candidates->rowCount(), 0);
  EXPECT_EQ(candidates->item(0, 0)->text(), "EI-105");
  candidates->selectRow(0);
  for (QPushButton* button : sheet->findChildren<QPushButton*>())
    if (button->text() == "Взять выбранный сердечник") button->click();
  EXPECT_EQ(form->Edit7->text(), "18,55");
  EXPECT_EQ(form->Edit8->text(), "9,1875");
  ASSERT_TRUE(window->Choices().core);
  EXPECT_EQ(window->Choices().core->lamination, "EI-105");
  // The results follow the core at once, as both buttons would write them.
  kevris::design::FieldTexts expected = form->Fields();
  kevris::design::CalculateBoth(expected);
  EXPECT_EQ(form->Fields(), expected);
  EXPECT_NE(form->Edit9->text(), "120");
  EXPECT_NE(form->Edit13->text(), "Первичка: 2942,19470723657 Витков");
  sheet->close();
}

// Parallel windings of 1E-320 leave the secondary's current beyond the range of numbers: the
// sheet says why there is no wire, in the window's language.
TEST_F(MainWindow, AWireThatCannotBeEstimatedSaysWhyInTheWindowsLanguage) {
  TypeWorkedExample();
  Type(form->Edit12, "1E-320");
  QWidget* sheet = OpenFromMenu("&Лист проекта", "SheetWindow");
  ASSERT_NE(sheet, nullptr);
  const auto text = [&] {
    return sheet->findChild<QTextBrowser*>("sheetText")->toPlainText().toStdString();
  };
  EXPECT_NE(text().find("провод не оценён: ток обмотки вне диапазона чисел"), std::string::npos)
      << text();
  EXPECT_NE(text().find("Заполнение медью\nне оценено: для обмотки нет стандартного провода"),
            std::string::npos)
      << text();
  window->SetLanguage("en");
  EXPECT_NE(text().find("wire not estimated: the winding's current is beyond the range of numbers"),
            std::string::npos)
      << text();
  window->SetLanguage("ru");
  sheet->close();
}

TEST_F(MainWindow, WithNoCoreTheSheetPreviewsTheSmallestCandidate) {
  CalculateWorkedExample();
  kevris::design::DesignChoices choices;
  choices.plateResistance_ohm = 2000;
  window->SetChoices(choices);
  const kevris::design::FieldTexts before = form->Fields();
  QWidget* sheet = OpenFromMenu("&Лист проекта", "SheetWindow");
  ASSERT_NE(sheet, nullptr);
  const QString text = sheet->findChild<QTextBrowser*>("sheetText")->toPlainText();
  EXPECT_NE(text.indexOf("Предварительно: EI-105, набор 53,00 мм"), -1) << text.toStdString();
  EXPECT_NE(text.indexOf("Намоточная таблица"), -1);
  auto* view = sheet->findChild<QChartView*>();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->chart()->title(), "Частотная характеристика (предварительно, EI-105)");
  // Only a preview: the form and the choices are as they were.
  EXPECT_EQ(form->Fields(), before);
  EXPECT_FALSE(window->Choices().core);
  sheet->close();
}

TEST_F(MainWindow, ThePlotReadsAsABuilderReadsIt) {
  CalculateWorkedExample();
  kevris::design::DesignChoices choices;
  choices.core = kevris::design::CoreChoice{"EI-96", 32, 37.5};
  window->SetChoices(choices);
  QWidget* sheet = OpenFromMenu("&Лист проекта", "SheetWindow");
  ASSERT_NE(sheet, nullptr);
  auto* view = sheet->findChild<QChartView*>();
  ASSERT_NE(view, nullptr);
  // Without the plate resistance the plot area says what it needs.
  EXPECT_NE(view->chart()->title().indexOf("Ri ламп"), -1) << view->chart()->title().toStdString();

  auto* plate = sheet->findChild<QLineEdit*>("plateResistance");
  ASSERT_NE(plate, nullptr);
  plate->setFocus();
  QTest::keyClicks(plate, "2000");
  QTest::keyClick(plate, Qt::Key_Return);
  QChart* chart = view->chart();
  // Decades in the language's words, never 1e+06; the band and a decade past each edge.
  QCategoryAxis* labels = nullptr;
  for (QAbstractAxis* axis : chart->axes())
    if (axis->objectName() == "frequencyLabels") labels = qobject_cast<QCategoryAxis*>(axis);
  ASSERT_NE(labels, nullptr);
  EXPECT_EQ(labels->categoriesLabels(), QStringList({"1", "10", "100", "1 к", "10 к", "100 к"}));
  // Round gain steps, and the -3 dB and -1 dB points written with their values.
  auto* gain = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).front());
  ASSERT_NE(gain, nullptr);
  EXPECT_EQ(gain->tickInterval(), 5.0);  // 0 to -30 dB
  EXPECT_EQ(std::fmod(gain->min(), gain->tickInterval()), 0.0);
  EXPECT_EQ(std::fmod(gain->max(), gain->tickInterval()), 0.0);
  // The linear curve and the bass at three levels are named in a legend; the marks are not.
  QApplication::processEvents();
  QStringList named;
  for (QLegendMarker* marker : chart->legend()->markers())
    if (marker->isVisible()) named << marker->label();
  EXPECT_TRUE(chart->legend()->isVisible());
  EXPECT_EQ(named, QStringList({"линейная модель", "1 мВт", "1 Вт", "полная мощность"}));
  QStringList marks;
  for (QAbstractSeries* series : chart->series())
    if (auto* mark = qobject_cast<QScatterSeries*>(series)) marks << mark->pointLabelsFormat();
  EXPECT_EQ(marks.size(), 4);
  for (const QString& mark : marks)
    EXPECT_TRUE(QRegularExpression("^−[31] дБ: \\d+(,\\d+)? (к)?Гц$").match(mark).hasMatch())
        << mark.toStdString();

  // The phase as a second curve, shown and hidden by its box.
  const auto hasPhase = [&] {
    for (QAbstractSeries* series : view->chart()->series())
      if (series->objectName() == "phase") return true;
    return false;
  };
  EXPECT_FALSE(hasPhase());
  auto* phase = sheet->findChild<QCheckBox*>("showPhase");
  ASSERT_NE(phase, nullptr);
  QTest::mouseClick(phase, Qt::LeftButton, {}, QPoint(8, phase->height() / 2));
  EXPECT_TRUE(hasPhase());
  EXPECT_EQ(view->chart()->axes(Qt::Vertical).size(), 2);
  if (const char* shot = std::getenv("KEVRIS_PLOT_PNG")) {
    view->resize(900, 500);
    view->grab().save(shot);
  }
  QTest::mouseClick(phase, Qt::LeftButton, {}, QPoint(8, phase->height() / 2));
  EXPECT_FALSE(hasPhase());

  // A wanted band the response misses is shaded, with its name in the legend.
  const auto hasBand = [&] {
    for (QAbstractSeries* series : view->chart()->series())
      if (series->objectName() == "wantedBand") return true;
    return false;
  };
  EXPECT_FALSE(hasBand());
  auto* band = sheet->findChild<QLineEdit*>("band");
  ASSERT_NE(band, nullptr);
  band->setFocus();
  QTest::keyClicks(band, "20 20000 0,5");
  QTest::keyClick(band, Qt::Key_Return);
  QApplication::processEvents();
  ASSERT_TRUE(window->Choices().band);
  EXPECT_TRUE(hasBand());

  // The halves' unbalance, typed as a builder measures it: its flux and what the core stands.
  auto* unbalance = sheet->findChild<QLineEdit*>("unbalanceCurrent");
  ASSERT_NE(unbalance, nullptr);
  unbalance->setFocus();
  unbalance->selectAll();
  QTest::keyClicks(unbalance, "0,004");
  QTest::keyClick(unbalance, Qt::Key_Return);
  EXPECT_EQ(window->Choices().unbalance_a, 0.004);
  const QString text = sheet->findChild<QTextBrowser*>("sheetText")->toPlainText();
  EXPECT_NE(text.indexOf("Разбаланс токов плеч"), -1);
  EXPECT_NE(text.indexOf("4 мА, постоянная индукция"), -1) << text.toStdString();
  EXPECT_NE(text.indexOf("Низкие по уровню"), -1);

  // Single-ended with a standing current and no gap given: the core takes its best gap, says
  // so, and plots L1 against the gap; the halves' unbalance is set aside.
  auto* singleEnded = sheet->findChild<QCheckBox*>("singleEnded");
  ASSERT_NE(singleEnded, nullptr);
  QTest::mouseClick(singleEnded, Qt::LeftButton, {}, QPoint(8, singleEnded->height() / 2));
  auto* current = sheet->findChild<QDoubleSpinBox*>("dcCurrent");
  ASSERT_NE(current, nullptr);
  current->setFocus();
  current->selectAll();
  QTest::keyClicks(current, "0,06");
  QTest::keyClick(current, Qt::Key_Return);
  EXPECT_TRUE(window->Choices().singleEnded);
  EXPECT_EQ(window->Choices().unbalance_a, 0.0);
  EXPECT_FALSE(window->Choices().gap_mm);
  const QString single = sheet->findChild<QTextBrowser*>("sheetText")->toPlainText();
  EXPECT_NE(single.indexOf("зазор наилучший: наибольшая L1"), -1) << single.toStdString();
  auto* gapChart = sheet->findChild<QChartView*>("gapChart");
  ASSERT_NE(gapChart, nullptr);
  EXPECT_TRUE(gapChart->isVisible());
  EXPECT_GT(gapChart->chart()->series().size(), 0);
  sheet->close();
}

TEST_F(MainWindow, TablesSortByTheirHeadingsAndCopyTheSelectedRows) {
  TypeWorkedExample();
  QWidget* cores = OpenFromMenu("Таблица &сердечников", "kevris::app::CoreTableWindow");
  ASSERT_NE(cores, nullptr);
  auto* table = cores->findChild<QTableWidget*>("cores");
  ASSERT_NE(table, nullptr);
  // A click on "Мощность, Вт" sorts by the number, a second click the other way round.
  int power = -1;
  for (int column = 0; column < table->columnCount(); ++column)
    if (table->horizontalHeaderItem(column)->text() == "Мощность, Вт") power = column;
  ASSERT_GE(power, 0);
  QHeaderView* header = table->horizontalHeader();
  const auto clickHeading = [&] {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(power) + 5, header->height() / 2));
  };
  const auto powerAt = [&](int row) {
    return table->item(row, power)->text().replace(',', '.').toDouble();
  };
  clickHeading();
  for (int row = 1; row < table->rowCount(); ++row) ASSERT_LE(powerAt(row - 1), powerAt(row));
  clickHeading();
  for (int row = 1; row < table->rowCount(); ++row) ASSERT_GE(powerAt(row - 1), powerAt(row));

  // Two rows with Ctrl, Ctrl+C: the headings and the rows, tab-separated.
  const auto clickRow = [&](int row, Qt::KeyboardModifiers keys) {
    QTest::mouseClick(table->viewport(), Qt::LeftButton, keys,
                      table->visualItemRect(table->item(row, 0)).center());
  };
  clickRow(0, {});
  clickRow(2, Qt::ControlModifier);
  QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
  const QStringList lines = QApplication::clipboard()->text().split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3) << QApplication::clipboard()->text().toStdString();
  EXPECT_TRUE(lines[0].startsWith("Сердечник\tКерн, мм\tНабор, мм\t"));
  EXPECT_EQ(lines[1].split('\t').size(), 7);
  EXPECT_EQ(lines[2].split('\t')[0], table->item(2, 0)->text());

  // Taking the core takes the row as shown, not the catalogue's first.
  const QString name = table->item(2, 0)->text();
  const QString stack = table->item(2, 2)->text();
  for (QPushButton* button : cores->findChildren<QPushButton*>())
    if (button->text() == "Взять выбранный сердечник") button->click();
  ASSERT_TRUE(window->Choices().core);
  EXPECT_EQ(QString::fromStdString(window->Choices().core->lamination), name);
  EXPECT_EQ(QString::number(window->Choices().core->stack_mm, 'f', 2).replace('.', ','), stack);
  cores->close();

  // Resistance per metre with 4 significant digits, thick wire too.
  QWidget* wires = OpenFromMenu("Таблица &проводов", "kevris::app::WireTableWindow");
  ASSERT_NE(wires, nullptr);
  auto* awg = wires->findChild<QTableWidget*>("awgWires");
  ASSERT_NE(awg, nullptr);
  EXPECT_EQ(awg->item(0, 0)->text(), "0000");
  EXPECT_EQ(awg->horizontalHeaderItem(3)->text(), "Сопротивление, Ом/м");
  EXPECT_TRUE(QRegularExpression("^0,000\\d{4}$").match(awg->item(0, 3)->text()).hasMatch())
      << awg->item(0, 3)->text().toStdString();
  wires->close();
}

TEST_F(MainWindow, TheSheetTakesTheWindingPlanAndShowsTheScheduleAndTheCoil) {
  CalculateWorkedExample();
  kevris::design::DesignChoices choices;
  choices.core = kevris::design::CoreChoice{"EI-96", 32, 37.5};
  window->SetChoices(choices);
  QWidget* sheet = OpenFromMenu("&Лист проекта", "SheetWindow");
  ASSERT_NE(sheet, nullptr);
  // Typed into the plan field as a person does, Enter takes it.
  auto* plan = sheet->findChild<QLineEdit*>("plan");
  ASSERT_NE(plan, nullptr);
  plan->setFocus();
  QTest::keyClicks(plan, "P S P S P");
  QTest::keyClick(plan, Qt::Key_Return);
  ASSERT_EQ(window->Choices().plan.size(), 5u);
  // The assumptions show the plan, not a named arrangement it overrides.
  auto* arrangement = sheet->findChild<QComboBox*>("arrangement");
  ASSERT_NE(arrangement, nullptr);
  EXPECT_EQ(arrangement->currentText(), "по плану секций: P S P S P");
  EXPECT_FALSE(arrangement->isEnabled());
  const QString text = sheet->findChild<QTextBrowser*>("sheetText")->toPlainText();
  EXPECT_NE(text.indexOf("Намоточная таблица"), -1) << text.toStdString();
  // Counts in their Russian forms: 1 слой, 2 слоя, 5 слоёв.
  EXPECT_NE(text.indexOf("средняя точка на витке 1471"), -1) << text.toStdString();
  const auto russianForm = [](int n, const char* one, const char* few, const char* many) {
    if (n % 10 == 1 && n % 100 != 11) return QString::fromUtf8(one);
    if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 10 || n % 100 >= 20))
      return QString::fromUtf8(few);
    return QString::fromUtf8(many);
  };
  int counted = 0;
  QRegularExpressionMatchIterator counts =
      QRegularExpression("(?<!после )\\b(\\d+) (слой|слоя|слоёв|виток|витка|витков)\\b",
                         QRegularExpression::UseUnicodePropertiesOption)
          .globalMatch(text);
  while (counts.hasNext()) {
    const QRegularExpressionMatch count = counts.next();
    const int n = count.captured(1).toInt();
    const bool layers = count.captured(2).startsWith("сло");
    EXPECT_EQ(count.captured(2), layers ? russianForm(n, "слой", "слоя", "слоёв")
                                        : russianForm(n, "виток", "витка", "витков"))
        << count.captured(0).toStdString();
    ++counted;
  }
  EXPECT_GE(counted, 5);
  // A plan that cannot be read says why in the window's words, and the last good one stays.
  plan->selectAll();
  QTest::keyClicks(plan, "P X");
  QTest::keyClick(plan, Qt::Key_Return);
  EXPECT_EQ(window->Choices().plan.size(), 5u);
  const QLabel* problems = nullptr;
  for (const QLabel* label : sheet->findChildren<QLabel*>())
    if (label->text().contains("в плане «P X» стоит «X» там, где должна быть секция P или S"))
      problems = label;
  EXPECT_NE(problems, nullptr);
  // A wire past the table of choices' range: the window says so in its words, by the field's
  // label, and keeps the last good value.
  auto* wire = sheet->findChild<QLineEdit*>("primaryWire");
  ASSERT_NE(wire, nullptr);
  wire->selectAll();
  QTest::keyClicks(wire, "12,5");
  QTest::keyClick(wire, Qt::Key_Return);
  EXPECT_FALSE(window->Choices().primaryWire_mm);
  ASSERT_NE(problems, nullptr);
  EXPECT_TRUE(
      problems->text().contains("Провод первичной, мм: «12,5» вне пределов: от 0,01 "
                                "до 10"))
      << problems->text().toStdString();
  QWidget* coil = sheet->findChild<QWidget*>("coilView");
  ASSERT_NE(coil, nullptr);
  EXPECT_TRUE(coil->isVisible());
  if (const QByteArray shot = qgetenv("KEVRIS_SHEET_SHOT"); !shot.isEmpty())
    sheet->grab().save(QString::fromLocal8Bit(shot));
  sheet->close();
}

// The search window opened beside the sheet stands clear of it, comes back from the menu once
// minimised, and states the band the sheet asks for now.
TEST_F(MainWindow, TheSearchWindowComesBackInSightWithTheBandOfNow) {
  CalculateWorkedExample();
  QWidget* sheet = OpenFromMenu("&Лист проекта", "SheetWindow");
  QWidget* search = OpenFromMenu("Под&обрать…", "SearchWindow");
  ASSERT_TRUE(sheet && search);
  EXPECT_NE(search->pos(), sheet->pos());
  search->showMinimized();
  kevris::design::DesignChoices choices;
  choices.band = kevris::design::DesignChoices::Band{40, 25000, 1};
  window->SetChoices(choices);
  ASSERT_EQ(OpenFromMenu("Под&обрать…", "SearchWindow"), search);
  EXPECT_FALSE(search->isMinimized());
  const QString about = search->findChildren<QLabel*>().front()->text();
  EXPECT_NE(about.indexOf("Нужная полоса: 40 Гц … 25 кГц в пределах 1 дБ"), -1)
      << about.toStdString();
  search->close();
  sheet->close();
}

// «Подобрать…» from the Design menu: the search runs with its progress, its front fills a
// table, and taking a design fills the choices and the core and presses both buttons.
TEST_F(MainWindow, DesignForMeFindsDesignsAndTakesOne) {
  CalculateWorkedExample();
  kevris::design::DesignChoices choices;
  choices.plateResistance_ohm = 2000;
  choices.band = kevris::design::DesignChoices::Band{40, 25000, 1};
  window->SetChoices(choices);
  QWidget* search = OpenFromMenu("Под&обрать…", "SearchWindow");
  ASSERT_NE(search, nullptr);
  auto* start = search->findChild<QPushButton*>("startSearch");
  auto* table = search->findChild<QTableWidget*>("searchFront");
  auto* status = search->findChild<QLabel*>("searchStatus");
  ASSERT_TRUE(start && table && status);
  // Cancelled at once: said so, and nothing taken.
  QTest::mouseClick(start, Qt::LeftButton);
  EXPECT_FALSE(start->isEnabled());
  QTest::mouseClick(search->findChild<QPushButton*>("cancelSearch"), Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 60000);
  EXPECT_EQ(status->text(), "Подбор отменён.");
  EXPECT_EQ(table->rowCount(), 0);
  // Run to the end, its progress bar full.
  QTest::mouseClick(start, Qt::LeftButton);
  QTRY_VERIFY_WITH_TIMEOUT(start->isEnabled(), 60000);
  EXPECT_EQ(search->findChild<QProgressBar*>()->value(),
            search->findChild<QProgressBar*>()->maximum());
  ASSERT_GT(table->rowCount(), 0) << status->text().toStdString();
  EXPECT_TRUE(status->text().startsWith("Найдено проектов: ")) << status->text().toStdString();
  if (const QByteArray shot = qgetenv("KEVRIS_SEARCH_SHOT"); !shot.isEmpty())
    search->grab().save(QString::fromLocal8Bit(shot));
  // Sorted by the heaviest first, the row taken is the one selected, not the first found.
  table->sortItems(0, Qt::DescendingOrder);
  table->selectRow(0);
  const QString mass = table->item(0, 0)->text();
  QTest::mouseClick(search->findChild<QPushButton*>("takeDesign"), Qt::LeftButton);
  const kevris::design::DesignChoices taken = window->Choices();
  ASSERT_TRUE(taken.core && taken.primaryTurns && taken.primaryWire_mm);
  EXPECT_EQ(taken.band, choices.band);
  EXPECT_EQ(taken.plateResistance_ohm, choices.plateResistance_ohm);
  const kevris::design::DesignSheet sheet = kevris::design::MakeSheet(window->Fields(), taken);
  ASSERT_TRUE(sheet.circuit);
  EXPECT_EQ(QString::number(*sheet.circuit->magnetics.coreMass_kg +
                                sheet.circuit->builder.primaryMaterial.copperMass_kg +
                                sheet.circuit->builder.secondaryMaterial.copperMass_kg,
                            'f', 3)
                .replace('.', ','),
            mass);
  EXPECT_TRUE(*sheet.circuit->bandMet);
  // Both buttons pressed on the taken core: its Sc in Edit7, the form's results recomputed.
  EXPECT_EQ(form->Edit7->text().toStdString(), sheet.chosenCore->scText);
  EXPECT_EQ(form->Edit17->text().toStdString(), sheet.fields[Field::Edit17]);
  EXPECT_EQ(form->Edit13->text().toStdString(), sheet.fields[Field::Edit13]);
  // The sheet is of the design taken: it leads with it as built, and the form's results follow
  // as the starting estimate, their core verdict saying so.
  QWidget* sheetWindow = OpenFromMenu("&Лист проекта", "SheetWindow");
  ASSERT_NE(sheetWindow, nullptr);
  const QString shown = sheetWindow->findChild<QTextBrowser*>("sheetText")->toPlainText();
  const qsizetype circuitAt = shown.indexOf("Катушка и схема замещения");
  const qsizetype estimateAt = shown.indexOf("Начальная оценка формы");
  EXPECT_GE(circuitAt, 0) << shown.toStdString();
  EXPECT_GT(estimateAt, circuitAt) << shown.toStdString();
  EXPECT_EQ(shown.indexOf("Результаты"), -1);
  EXPECT_NE(shown.indexOf("по начальной оценке формы требуемая мощность"), -1);
  sheetWindow->close();
  // Taking another of the same results needs no question: the design taken is the builder's.
  auto* stale = search->findChild<QLabel*>("searchStale");
  ASSERT_NE(stale, nullptr);
  EXPECT_TRUE(stale->isHidden());
  // The front drawn, mass against insertion loss: a point for each design; the distortion
  // chosen for the height, the points follow; a click on the heaviest takes it.
  auto* view = search->findChild<QChartView*>("frontView");
  ASSERT_NE(view, nullptr);
  const auto points = [&] {
    return view->chart()->series().isEmpty()
               ? nullptr
               : qobject_cast<QScatterSeries*>(view->chart()->series().front());
  };
  ASSERT_NE(points(), nullptr);
  EXPECT_EQ(points()->count(), table->rowCount());
  search->findChild<QComboBox*>("frontY")->setCurrentIndex(3);
  ASSERT_NE(points(), nullptr);
  EXPECT_EQ(points()->count(), table->rowCount());
  int heaviest = 0;
  for (int i = 0; i < points()->count(); ++i)
    if (points()->at(i).x() > points()->at(heaviest).x()) heaviest = i;
  const QPointF point = points()->at(heaviest);
  const QPoint at =
      view->mapFromScene(view->chart()->mapToScene(view->chart()->mapToPosition(point, points())));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
  const kevris::design::DesignSheet clicked =
      kevris::design::MakeSheet(window->Fields(), window->Choices());
  ASSERT_TRUE(clicked.circuit);
  EXPECT_NEAR(*clicked.circuit->magnetics.coreMass_kg +
                  clicked.circuit->builder.primaryMaterial.copperMass_kg +
                  clicked.circuit->builder.secondaryMaterial.copperMass_kg,
              point.x(), 1e-9 * point.x());
  EXPECT_NEAR(*clicked.circuit->magnetics.thdFullPower_pct, point.y(), 1e-9 * point.y());

  // A limit typed in its box belongs to the design: saved with it, back at its default in a new
  // design, and back as typed when the file opens again.
  auto* thd = search->findChild<QDoubleSpinBox*>("maxThd");
  ASSERT_NE(thd, nullptr);
  thd->setFocus();
  thd->selectAll();
  QTest::keyClicks(thd, "1,5");
  EXPECT_DOUBLE_EQ(window->SearchLimits().thd_pct, 1.5);
  ASSERT_TRUE(window->SaveDesignAs(folder.filePath("limits.kevris")));
  for (QAction* action : window->findChildren<QAction*>())
    if (action->text() == "&Новый") {
      EXPECT_FALSE(WithBox([&] { action->trigger(); },
                           [](QMessageBox* box) { box->button(QMessageBox::Discard)->click(); }));
    }
  EXPECT_DOUBLE_EQ(thd->value(), 2);
  ASSERT_TRUE(window->OpenDesign(folder.filePath("limits.kevris")));
  EXPECT_DOUBLE_EQ(thd->value(), 1.5);
  thd->setValue(1.6);  // a change of the design's, which a new design asks about
  EXPECT_TRUE(window->IsModified());

  // A new design typed in the window: the open results belong to the old one, and say so;
  // taking one asks, and No keeps the new design as it is.
  for (QAction* action : window->findChildren<QAction*>())
    if (action->text() == "&Новый") {
      EXPECT_TRUE(WithBox([&] { action->trigger(); },
                          [](QMessageBox* box) { box->button(QMessageBox::Discard)->click(); }));
    }
  kevris::design::DesignChoices singleEnded;
  singleEnded.singleEnded = true;
  singleEnded.dcCurrent_a = 0.08;
  window->SetChoices(singleEnded);
  Type(form->Edit1, "8");
  QTRY_VERIFY(!stale->isHidden());
  table->selectRow(0);
  QString question;
  EXPECT_TRUE(WithBox(
      [&] { QTest::mouseClick(search->findChild<QPushButton*>("takeDesign"), Qt::LeftButton); },
      [&](QMessageBox* box) {
        question = box->text();
        box->button(QMessageBox::No)->click();
      }));
  EXPECT_TRUE(question.startsWith("Эти результаты найдены для прежнего проекта"))
      << question.toStdString();
  EXPECT_EQ(window->Choices(), singleEnded);
  EXPECT_EQ(form->Edit1->text(), "8");
  search->close();
}

// Every choice a front end writes, the others read back unchanged. Each row of the table of
// choices is set at its low end in one design and its high end in another (figures and whole
// numbers at their range's ends, each name of a list of names, the longest list of taps), with a
// catalogue lamination on a stack the catalogue does not list and a material file's material;
// each goes file -> kevris-cli -> file and file -> window -> file.
kevris::design::ChoiceText EndOf(const kevris::design::ChoiceRow& row, bool high) {
  using kevris::design::ChoiceKind;
  const std::string key(row.key);
  const auto figure = [](double value) {
    return kevris::design::FigureText(value, kevris::kDecimalPoint);
  };
  if (key == "core") return {key, "EI-96"};
  if (key == "stack_mm") return {key, "37.5"};
  if (key == "plan") return {key, high ? "P S P:2 S P S P:3 S P" : "S P"};
  if (key == "band") return {key, high ? "20 1000000 20" : "0.5 30000 0.001"};
  if (key == "taps_ohm") return {key, high ? "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 10000" : "1"};
  if (key == "single_ended") return {key, high ? "true" : "false"};
  if (key == "class") return {key, high ? "A" : "B"};
  if (key == "dc_current_a" && !high) return {key, "0"};
  if (key == "material") {
    if (high) return {key, "M6"};
    kevris::design::Material steel = *kevris::design::FindMaterial("M6");
    steel.name = "the builder's own steel";
    return {key, kevris::design::MaterialJson(steel, -1)};
  }
  switch (row.kind) {
    case ChoiceKind::Figure:
      return {key, figure(high ? row.most : row.leastExcluded ? row.least + 0.001 : row.least)};
    case ChoiceKind::Whole:
      return {key, std::to_string(static_cast<long long>(high ? row.most : row.least))};
    case ChoiceKind::Enum: {
      const auto names = kevris::design::NamesOf(row);
      return {key, std::string(high ? names.back() : names.front())};
    }
    default:
      return {key, ""};
  }
}

TEST_F(MainWindow, EveryChoiceComesBackFromKevrisCliAndTheWindowUnchanged) {
  using kevris::design::DesignChoices;
  for (const bool high : {false, true}) {
    SCOPED_TRACE(high ? "high ends" : "low ends");
    kevris::design::Design design;
    for (const auto& [field, text] : {std::pair{Field::Edit1, "100"},
                                      {Field::Edit2, "50"},
                                      {Field::Edit3, "0,95"},
                                      {Field::Edit4, "0,25"},
                                      {Field::Edit5, "1"},
                                      {Field::Edit10, "5000"},
                                      {Field::Edit11, "8"}})
      design.fields[field] = text;
    std::vector<kevris::design::ChoiceText> texts;
    for (const kevris::design::ChoiceRow& row : kevris::design::ChoiceRows()) {
      // A catalogue core has its own tongue, window and path.
      if (row.key == "tongue_mm" || row.key.starts_with("window_") || row.key == "path_length_mm")
        continue;
      // Two halves' unbalance in push-pull (the low ends); none in single-ended (the high ends).
      if (row.key == "unbalance_current_a") {
        texts.push_back({std::string(row.key), high ? "0" : "0.005"});
        continue;
      }
      texts.push_back(EndOf(row, high));
    }
    auto read = kevris::design::ReadChoiceTexts(texts, kevris::kDecimalPoint);
    ASSERT_TRUE(std::holds_alternative<DesignChoices>(read)) << kevris::design::ChoiceProblemText(
        std::get<kevris::design::ChoiceError>(read), kevris::design::kEnglish);
    design.choices = std::get<DesignChoices>(read);
    ASSERT_EQ(design.choices.core->stack_mm, 37.5);
    design.note = "every choice";
    const std::string start = Path(high ? "high.kevris" : "low.kevris");
    ASSERT_NO_THROW(kevris::design::WriteDesignFile(start, design));
    const DesignChoices written = kevris::design::ReadDesignFile(start).choices;
    EXPECT_EQ(written, design.choices);
    // Through kevris-cli: read, the sheet made (or refused with a reason), written again.
    const std::string cli = Path("cli.kevris");
    setenv("KEVRIS_CLI", KEVRIS_CLI_PATH, 0);
    const auto run = kevris::testing::Cli({"sheet", "--design", start, "--save", cli});
    if (QFile::exists(QString::fromStdString(cli)))
      EXPECT_EQ(kevris::design::ReadDesignFile(cli).choices, written) << run.err;
    else
      ADD_FAILURE() << "kevris-cli wrote nothing: " << run.err;
    QFile::remove(QString::fromStdString(cli));
    // Through the window, with the sheet open: opened, saved as another file.
    ASSERT_TRUE(window->OpenDesign(QString::fromStdString(start)));
    QWidget* sheet = OpenFromMenu("&Лист проекта", "SheetWindow");
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(window->SaveDesignAs(folder.filePath("window.kevris")));
    EXPECT_EQ(kevris::design::ReadDesignFile(Path("window.kevris")).choices, written);
    sheet->close();
  }
}

// A design the library takes is kept as it is by the sheet window: values at the ends of the
// library's ranges, figures with more digits than a box shows, a catalogue lamination on a
// stack the catalogue does not list. Changing one choice changes only that one.
TEST_F(MainWindow, TheSheetWindowKeepsEveryChoiceItDoesNotChange) {
  CalculateWorkedExample();
  kevris::design::DesignChoices choices;
  choices.core = kevris::design::CoreChoice{"EI-96", 32, 37.5};
  choices.bobbinWall_mm = 30;
  choices.wrap_mm = 30;
  choices.permittivity = 50;
  choices.interlayer_mm = 0.03125;
  choices.temperature_c = 250;
  choices.singleEnded = true;
  choices.dcCurrent_a = 0.0705;
  choices.bMax_t = 1.234;
  choices.gap_mm = 0.0625;
  choices.jointGap_mm = 0.025;
  choices.taps_ohm = {4, 8, 16};
  choices.band = kevris::design::DesignChoices::Band{30, 30000, 1};
  window->SetChoices(choices);
  QWidget* sheet = OpenFromMenu("&Лист проекта", "SheetWindow");
  ASSERT_NE(sheet, nullptr);
  auto* core = sheet->findChild<QComboBox*>("core");
  ASSERT_NE(core, nullptr);
  EXPECT_EQ(core->currentText(), "EI-96, набор 37,5 мм");
  auto* plan = sheet->findChild<QLineEdit*>("plan");
  plan->setFocus();
  QTest::keyClicks(plan, "P S P");
  QTest::keyClick(plan, Qt::Key_Return);
  kevris::design::DesignChoices expected = choices;
  expected.plan = kevris::design::ParsePlan("P S P");
  EXPECT_EQ(window->Choices(), expected);
  ASSERT_TRUE(window->SaveDesignAs(folder.filePath("kept")));
  EXPECT_EQ(kevris::design::ReadDesignFile(Path("kept.kevris")).choices, expected);

  // The mouse wheel over a box the builder is only scrolling past changes nothing.
  const auto boxes = sheet->findChildren<QDoubleSpinBox*>();
  ASSERT_FALSE(boxes.isEmpty());
  QDoubleSpinBox* passed = boxes.front();
  plan->setFocus();
  const double before = passed->value();
  QWheelEvent wheel(QPointF(5, 5), passed->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(passed, &wheel);
  EXPECT_EQ(passed->value(), before);
  EXPECT_EQ(window->Choices(), expected);

  // The core's material, picked as a person picks it: from the library, then the constant mu_r.
  auto* material = sheet->findChild<QComboBox*>("material");
  ASSERT_NE(material, nullptr);
  EXPECT_EQ(material->currentText(), "M400-50A");
  material->setFocus();
  for (const char* pick : {"M6", "постоянная μr (без потерь)"}) {
    const int index = material->findText(QString::fromUtf8(pick));
    ASSERT_GE(index, 0) << pick;
    material->setCurrentIndex(index);
    emit material->activated(index);
  }
  EXPECT_EQ(window->Choices().materialKind,
            kevris::design::DesignChoices::MaterialKind::ConstantMu);
  EXPECT_EQ(material->currentText(), "постоянная μr (без потерь)");
}

// One rule for the window, its sheet and its report: everything past the form follows the
// fields as they are now; the form keeps its results as the buttons wrote them and is marked
// out of date until they are pressed again.
TEST_F(MainWindow, ResultsLeftBehindTheFieldsAreMarkedOutOfDate) {
  CalculateWorkedExample();
  EXPECT_FALSE(window->ResultsMarkedOutOfDate());
  QWidget* sheet = OpenFromMenu("&Лист проекта", "SheetWindow");
  ASSERT_NE(sheet, nullptr);
  const auto sheetText = [&] {
    QApplication::processEvents();
    return sheet->findChild<QTextBrowser*>("sheetText")->toPlainText();
  };
  EXPECT_EQ(sheetText().indexOf("Результаты в форме устарели"), -1);

  Type(form->Edit1, "50");
  EXPECT_TRUE(window->ResultsMarkedOutOfDate());
  EXPECT_EQ(form->Edit6->text(), "Требуемая мощность:165,067916255101");  // as Button1 wrote it
  const QString text = sheetText();
  EXPECT_NE(text.indexOf("Результаты в форме устарели"), -1);
  EXPECT_NE(text.indexOf("82,53"), -1) << "the sheet follows the fields";

  QTest::mouseClick(form->Button1, Qt::LeftButton);
  QTest::mouseClick(form->Button2, Qt::LeftButton);
  EXPECT_FALSE(window->ResultsMarkedOutOfDate());
  EXPECT_EQ(sheetText().indexOf("Результаты в форме устарели"), -1);
}

TEST_F(MainWindow, KeysWorkFromTheSheetAndTheTablesAndCloseThem) {
  TypeWorkedExample();
  QWidget* sheet = OpenFromMenu("&Лист проекта", "SheetWindow");
  ASSERT_NE(sheet, nullptr);
  sheet->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
  // Ctrl+N from the sheet asks about the unsaved design; Cancel keeps it.
  EXPECT_TRUE(WithBox([&] { QTest::keyClick(sheet, Qt::Key_N, Qt::ControlModifier); },
                      [](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); }));
  EXPECT_EQ(form->Edit1->text(), "100");
  sheet->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
  QTest::keyClick(sheet, Qt::Key_Escape);
  EXPECT_FALSE(sheet->isVisible());

  QWidget* wires = OpenFromMenu("Таблица &проводов", "kevris::app::WireTableWindow");
  ASSERT_NE(wires, nullptr);
  wires->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(wires));
  QTest::keyClick(wires, Qt::Key_W, Qt::ControlModifier);
  EXPECT_FALSE(wires->isVisible());
}

TEST_F(MainWindow, AltAndALatinLetterOpenTheRussianMenus) {
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  QTest::keyClick(window.get(), Qt::Key_F, Qt::AltModifier);
  EXPECT_NE(window->menuBar()->activeAction(), nullptr);
  if (QAction* active = window->menuBar()->activeAction()) {
    EXPECT_EQ(active->text(), "&Файл");
  }
  QTest::keyClick(window->menuBar(), Qt::Key_Escape);
  EXPECT_EQ(form->Edit1->text(), "");  // nothing typed into the form
}

TEST_F(MainWindow, ARecentFileThatIsGoneLeavesTheList) {
  const QString path = folder.filePath("gone.kevris");
  ASSERT_TRUE(window->SaveDesignAs(path));
  window->NewDesign();
  QFile::remove(path);
  QAction* recent = nullptr;
  for (QAction* action : window->findChildren<QAction*>())
    if (action->text().endsWith("gone.kevris")) recent = action;
  ASSERT_NE(recent, nullptr);
  EXPECT_TRUE(WithBox([&] { recent->trigger(); }, PressOk));
  EXPECT_FALSE(QSettings().value("recentFiles").toStringList().contains(path));
}

TEST_F(MainWindow, ThePlateResistanceFieldSaysWhatItCannotTake) {
  TypeWorkedExample();
  QWidget* sheet = OpenFromMenu("&Лист проекта", "SheetWindow");
  ASSERT_NE(sheet, nullptr);
  auto* rp = sheet->findChild<QLineEdit*>("plateResistance");
  auto* problem = sheet->findChild<QLabel*>("plateProblem");
  ASSERT_TRUE(rp && problem);
  const auto type = [&](const QString& text) {
    rp->selectAll();
    QTest::keyClick(rp, Qt::Key_Backspace);
    QTest::keyClicks(rp, text);
    QTest::keyClick(rp, Qt::Key_Return);
  };
  type("2000");
  EXPECT_EQ(window->Choices().plateResistance_ohm, 2000.0);
  EXPECT_EQ(rp->text(), "2000");  // read back as typed, never "2 000"
  EXPECT_EQ(problem->text(), "");
  for (const QString& bad : {QStringLiteral("-500"), QStringLiteral("abc"), QStringLiteral("2,5,0"),
                             QStringLiteral("1e9")}) {
    type(bad);
    EXPECT_NE(problem->text().indexOf(bad), -1) << bad.toStdString();
    EXPECT_EQ(window->Choices().plateResistance_ohm, 2000.0);  // the last good value stays
  }
  type("");
  EXPECT_FALSE(window->Choices().plateResistance_ohm);
  EXPECT_EQ(problem->text(), "");
  sheet->close();
}

TEST_F(MainWindow, TakingACoreThatFailsShowsTheBoxAndLeavesTheWindings) {
  // Without the other inputs the core calculation fails as the button would.
  QString text;
  EXPECT_TRUE(WithBox(
      [&] {
        window->UseCore(kevris::design::CoreChoice{"EI-105", 35, 35});
      },
      [&](QMessageBox* box) {
        text = box->text();
        PressOk(box);
      }));
  EXPECT_EQ(text, "'' is not a valid floating point value.");
  EXPECT_EQ(form->Edit7->text(), "12,25");
  EXPECT_EQ(form->Edit13->text(), "");
}

TEST_F(MainWindow, ExportToPdfWritesTheReportAsText) {
  CalculateWorkedExample();
  // With the circuit and its plot: the longest report.
  kevris::design::DesignChoices choices;
  choices.core = kevris::design::CoreChoice{"", 32, 37.5};
  choices.plateResistance_ohm = 2000;
  window->SetChoices(choices);
  const QString pdf = folder.filePath("report.pdf");
  EXPECT_FALSE(WithBox([&] { window->ExportPdf(pdf); }, PressOk));
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.read(5), "%PDF-");
  const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
  if (pdftotext.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
  QProcess process;
  process.start(pdftotext, {pdf, "-"});
  ASSERT_TRUE(process.waitForFinished(20000));
  const QString text = QString::fromUtf8(process.readAllStandardOutput());
  // The header: the design's name, the date, the core.
  const QString header =
      QStringLiteral("Без имени · %1 · свой сердечник: керн 32,00 мм, набор 37,50 мм")
          .arg(QDate::currentDate().toString(Qt::ISODate));
  EXPECT_NE(text.indexOf(header), -1) << text.left(400).toStdString();
  for (const char* expected : {"Требуемая мощность:165,067916255101", "2942,19470723657",
                               "0,300161534590208", "сердечник мал"})
    EXPECT_NE(text.indexOf(QString::fromUtf8(expected)), -1) << expected;
  // The core's rows as the design library describes them, each name and value in the report.
  const kevris::design::DesignSheet sheet =
      kevris::design::MakeSheet(window->Fields(), window->Choices());
  ASSERT_TRUE(sheet.circuit);
  const auto squeezed = [](QString words) {
    return words.remove(QRegularExpression(QStringLiteral("\\s")));
  };
  const QString flat = squeezed(text);
  const auto russian = [](const kevris::design::Message& message) {
    return QString::fromStdString(
        kevris::design::MessageText(message, kevris::design::ResultLanguage::Russian));
  };
  for (const kevris::design::SheetRow& row :
       kevris::design::MagneticsRows(*sheet.circuit, 0, kevris::design::kRussian)) {
    EXPECT_NE(flat.indexOf(squeezed(russian(kevris::design::Message(row.label)))), -1) << row.key;
    EXPECT_NE(flat.indexOf(squeezed(russian(row.value))), -1) << row.key;
  }
  // One or two pages.
  process.start(QStandardPaths::findExecutable("pdfinfo"), {pdf});
  ASSERT_TRUE(process.waitForFinished(20000));
  const QString info = QString::fromUtf8(process.readAllStandardOutput());
  const QRegularExpressionMatch pages = QRegularExpression("Pages:\\s*(\\d+)").match(info);
  ASSERT_TRUE(pages.hasMatch()) << info.toStdString();
  const int count = pages.captured(1).toInt();
  EXPECT_GE(count, 1);
  EXPECT_LE(count, 2);
  // No heading is left at a page's foot: three lines of its own follow it on its page.
  const QStringList headings = {
      "Исходные данные",           "Результаты",        "Провода", "Подходящие сердечники",
      "Катушка и схема замещения", "Намоточная таблица"};
  int seen = 0;
  for (int page = 1; page <= count; ++page) {
    process.start(pdftotext,
                  {"-layout", "-f", QString::number(page), "-l", QString::number(page), pdf, "-"});
    ASSERT_TRUE(process.waitForFinished(20000));
    QStringList lines;
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
      const QString trimmed = line.trimmed();
      // Text lines only: not the page number, nor the form feed that ends the page.
      if (!trimmed.isEmpty() && !QRegularExpression("^\\d+$").match(trimmed).hasMatch() &&
          trimmed != "\f")
        lines << trimmed;
    }
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (!headings.contains(lines[i])) continue;
      ++seen;
      EXPECT_GE(lines.size() - i - 1, 3) << lines[i].toStdString() << " ends page " << page;
    }
  }
  EXPECT_EQ(seen, headings.size());

  // The table of designs every front end draws alike: each opened and exported, every row of
  // the sheet the report prints, its name and its value, is in the PDF's text.
  setenv("KEVRIS_CLI", KEVRIS_CLI_PATH, 0);
  for (const kevris::testing::SheetDesign& design : kevris::testing::SheetDesigns()) {
    SCOPED_TRACE(design.name);
    std::vector<std::string> args = {"sheet"};
    args.insert(args.end(), design.options.begin(), design.options.end());
    args.insert(args.end(), {"--save", Path("table.kevris")});
    ASSERT_EQ(kevris::testing::Cli(args).exitCode, 0);
    ASSERT_TRUE(window->OpenDesign(folder.filePath("table.kevris")));
    EXPECT_FALSE(WithBox([&] { window->ExportPdf(pdf); }, PressOk));
    process.start(pdftotext, {pdf, "-"});
    ASSERT_TRUE(process.waitForFinished(20000));
    const QString printed = squeezed(QString::fromUtf8(process.readAllStandardOutput()));
    const kevris::design::DesignSheet drawn =
        kevris::design::MakeSheet(window->Fields(), window->Choices());
    const bool built = kevris::design::LeadsAsBuilt(drawn);
    for (const kevris::design::SheetPart& part :
         kevris::design::SheetParts(drawn, kevris::design::kRussian)) {
      if (built && part.id == "candidates") continue;  // a built design offers no other core
      for (const kevris::design::SheetRow& row : part.rows) {
        if (row.detail || !row.printed) continue;
        EXPECT_NE(printed.indexOf(squeezed(russian(kevris::design::Message(row.label)))), -1)
            << row.key;
        EXPECT_NE(printed.indexOf(squeezed(russian(row.value))), -1)
            << row.key << ": " << russian(row.value).toStdString();
      }
    }
  }
}

TEST_F(MainWindow, AFailedPdfExportLeavesTheOldFileAndWritesNothing) {
  const QString pdf = folder.filePath("old.pdf");
  {
    QFile old(pdf);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("the report printed last week");
  }
  // An empty form has no sheet: the box shows and the file stays as it was.
  EXPECT_TRUE(WithBox([&] { window->ExportPdf(pdf); }, PressOk));
  QFile kept(pdf);
  ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
  EXPECT_EQ(kept.readAll(), "the report printed last week");
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"old.pdf"});
}

TEST_F(MainWindow, APdfNameWithoutItsEndingGetsIt) {
  TypeWorkedExample();
  EXPECT_FALSE(WithBox([&] { window->ExportPdf(folder.filePath("bench")); }, PressOk));
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"bench.pdf"});
  QFile file(folder.filePath("bench.pdf"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.read(5), "%PDF-");
}

// Answers the file dialog `action` opens with `path` typed as its file name.
void WithFileDialog(const std::function<void()>& action, const QString& path) {
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr) return;
    poll.stop();
    // As a person types it into the name field.
    dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
    QMetaObject::invokeMethod(dialog, "accept");
  });
  poll.start(10);
  action();
}

TEST_F(MainWindow, ExportSpiceModelFromTheFileMenu) {
  // Whatever the machine's locale (the comma-locale run sets LC_ALL), the model takes points.
  if (const char* all = std::getenv("LC_ALL")) {
    EXPECT_EQ(std::string(std::setlocale(LC_CTYPE, nullptr)), all) << "locale not installed";
  }
  CalculateWorkedExample();
  QAction* spice = nullptr;
  for (QAction* action : window->findChildren<QAction*>())
    if (action->text() == "Экспорт &модели SPICE…") spice = action;
  ASSERT_NE(spice, nullptr);

  // No core chosen: the reason, and no file.
  QString reason;
  EXPECT_TRUE(WithBox([&] { WithFileDialog([&] { spice->trigger(); }, folder.filePath("amp")); },
                      [&](QMessageBox* box) {
                        reason = box->text();
                        PressOk(box);
                      }));
  EXPECT_EQ(reason, "модели нет: сердечник не выбран (из каталога или свой: ширина керна и набор)");
  EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());

  kevris::design::DesignChoices choices;
  choices.core = kevris::design::CoreChoice{"EI-96", 32, 32};
  choices.arrangement = kevris::design::Arrangement::PSP;
  window->SetChoices(choices);
  EXPECT_FALSE(
      WithBox([&] { WithFileDialog([&] { spice->trigger(); }, folder.filePath("amp")); }, PressOk));
  QFile file(folder.filePath("amp.cir"));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QString model = QString::fromUtf8(file.readAll());
  EXPECT_TRUE(model.startsWith("* kevris ")) << model.toStdString();
  EXPECT_NE(model.indexOf(".subckt KEVRIS_OT A1 CT A2 S+ S- T4\n"), -1);
  EXPECT_NE(model.indexOf(QRegularExpression("\nR1A A1 ia \\d+\\.\\d+\n")), -1)
      << model.toStdString();
  // With the core's curve: the magnetising branch a behavioural source, no L1.
  for (QAction* action : window->findChildren<QAction*>())
    if (action->text() == "Экспорт модели SPICE с &кривой сердечника…") spice = action;
  EXPECT_FALSE(WithBox([&] { WithFileDialog([&] { spice->trigger(); }, folder.filePath("curve")); },
                       PressOk));
  QFile curve(folder.filePath("curve.cir"));
  ASSERT_TRUE(curve.open(QIODevice::ReadOnly));
  const QString curved = QString::fromUtf8(curve.readAll());
  EXPECT_NE(curved.indexOf("\nBCORE ia ib I={sgn(V(bcore))*pwl("), -1) << curved.toStdString();
  EXPECT_EQ(curved.indexOf("\nL1 "), -1);
}

// Export onto a FIFO that is there, the overwrite question answered Yes: the FIFO stays a FIFO
// and the window says why nothing was written.
TEST_F(MainWindow, ExportNeverReplacesAFifo) {
  const QString fifo = folder.filePath("amp.cir");
  ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
  CalculateWorkedExample();
  kevris::design::DesignChoices choices;
  choices.core = kevris::design::CoreChoice{"EI-96", 32, 32};
  window->SetChoices(choices);
  QAction* spice = nullptr;
  for (QAction* action : window->findChildren<QAction*>())
    if (action->text() == "Экспорт &модели SPICE…") spice = action;
  ASSERT_NE(spice, nullptr);
  QStringList boxes;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    boxes << box->text();
    if (QAbstractButton* yes = box->button(QMessageBox::Yes))
      yes->click();
    else
      PressOk(box);
  });
  poll.start(10);
  WithFileDialog([&] { spice->trigger(); }, fifo);
  poll.stop();
  struct stat info {};
  ASSERT_EQ(::lstat(QFile::encodeName(fifo).constData(), &info), 0);
  EXPECT_TRUE(S_ISFIFO(info.st_mode));
  ASSERT_FALSE(boxes.isEmpty());
  EXPECT_TRUE(boxes.constLast().endsWith("это не обычный файл.")) << boxes.join('|').toStdString();
}

TEST_F(MainWindow, AFailureMessageIsPlainTextAlways) {
  Type(form->Edit1, "<b>5</b>&lt;   x");
  QMessageBox* seen = nullptr;
  QString text;
  Qt::TextFormat format = Qt::AutoText;
  WithBox([&] { QTest::mouseClick(form->Button1, Qt::LeftButton); },
          [&](QMessageBox* box) {
            seen = box;
            text = box->text();
            format = box->textFormat();
            PressOk(box);
          });
  ASSERT_NE(seen, nullptr);
  EXPECT_EQ(format, Qt::PlainText);
  EXPECT_EQ(text, "'<b>5</b>&lt;   x' is not a valid floating point value.");
}

TEST_F(MainWindow, EnterAndKeypadEnterPressTheFocusedButton) {
  TypeWorkedExample();
  form->Button1->setFocus();
  QTest::keyClick(form->Button1, Qt::Key_Return);
  EXPECT_EQ(form->Edit9->text(), "120");
  form->Button2->setFocus();
  QTest::keyClick(form->Button2, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(form->Edit13->text(), "Первичка: 2942,19470723657 Витков");
}

TEST_F(MainWindow, ALongPasteIsKeptWhole) {
  const QString longText(40000, QChar('7'));
  QApplication::clipboard()->setText(longText);
  form->Edit1->setFocus();
  QTest::keySequence(form->Edit1, QKeySequence::Paste);
  EXPECT_EQ(form->Edit1->text().size(), 40000);
}

TEST_F(MainWindow, ALongMessageWrapsAndTheBoxStaysOnTheScreen) {
  const QRect screen = QApplication::primaryScreen()->availableGeometry();
  for (const QString& typed : {QString(3000, QChar('x')), QString(200, QChar('y'))}) {
    Type(form->Edit1, typed);
    QRect box;
    QString clipboard;
    WithBox([&] { QTest::mouseClick(form->Button1, Qt::LeftButton); },
            [&](QMessageBox* shown) {
              box = shown->frameGeometry();
              QTest::keySequence(shown, QKeySequence::Copy);
              clipboard = QApplication::clipboard()->text();
              PressOk(shown);
            });
    EXPECT_TRUE(screen.contains(box))
        << typed.size() << ": " << box.x() << "," << box.y() << " " << box.width() << "x"
        << box.height() << " on " << screen.width() << "x" << screen.height();
    // Ctrl+C copies the whole message, as typed.
    EXPECT_NE(clipboard.indexOf("'" + typed + "' is not a valid floating point value."), -1);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Settings of a test run stay in a folder of its own.
  QTemporaryDir settings;
  qputenv("XDG_CONFIG_HOME", settings.path().toLocal8Bit());
  ::testing::InitGoogleTest(&argc, argv);
  kevris::toolkit::Application app(argc, argv);
  QCoreApplication::setOrganizationName("kevris-test");
  QCoreApplication::setApplicationName("kevris-test");
  return RUN_ALL_TESTS();
}
