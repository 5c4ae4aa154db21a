// The program's window: the form TForm1 as its client area, and around it the menu bar with
// design files, the sheet and tables, printing, the language and the about box.
#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QTranslator>
#include <memory>
#include <optional>
#include <vector>

#include "Unit1.h"
#include "kevris/design/design_file.h"
#include "sheet_module.h"

class QAction;
class QMenu;

class TMainWindow : public QMainWindow, public kevris::app::DesignHost {
  Q_OBJECT

 public:
  explicit TMainWindow(QWidget* parent = nullptr);
  ~TMainWindow() override;

  TForm1* Form() const { return form_; }

  // File menu actions, also for tests.
  void NewDesign();
  bool OpenDesign(const QString& path);  // false when the file cannot be used (box shown)
  // The design read from `path` into the window, as Open does; `remember` adds it to the recent
  // files.
  void ShowDesign(kevris::design::Design design, const QString& path, bool remember = true);
  bool SaveDesign();
  bool SaveDesignAs(const QString& path);
  void ExportPdf(const QString& path);
  // Adds ".cir" to a name without a suffix; `curveCore`: the core from the material's curve.
  void ExportSpice(const QString& path, bool curveCore = false);
  void SetLanguage(const QString& language);  // "ru" or "en"
  QString Language() const { return language_; }
  bool IsModified() const;
  QString FilePath() const { return filePath_; }
  // Whether the mark "results out of date" stands beside the menus.
  bool ResultsMarkedOutOfDate() const;

  // DesignHost
  kevris::design::FieldTexts Fields() const override;
  kevris::design::Language WindowLanguage() const override {
    return kevris::design::LanguageOfCode(language_.toStdString());
  }
  kevris::design::DesignChoices Choices() const override { return choices_; }
  void SetChoices(const kevris::design::DesignChoices& choices) override;
  kevris::design::SearchLimits SearchLimits() const override { return searchLimits_; }
  void SetSearchLimits(const kevris::design::SearchLimits& limits) override;
  void UseCore(const kevris::design::CoreChoice& core) override;
  QString DesignName() const override;
  QWidget* MainWidget() override { return this; }
  void ShowFailure(const std::exception& failure) override;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildMenus();
  void Retranslate();
  void UpdateTitle();
  void UpdateModified();
  // After any field's text changed: the out-of-date mark, and the open sheet follows.
  void FieldsEdited();
  void AddRecent(const QString& path);
  void RemoveRecent(const QString& path);
  void RebuildRecentMenu();
  bool MaySetDesignAside();  // asks about unsaved changes; false when the user cancels
  kevris::design::Design CurrentDesign() const;

 public:
  // The sheet module, loaded on first use (it throws where it cannot be loaded).
  kevris::app::SheetModule* Module();

 private:
  void About();

  TForm1* form_;
  QString filePath_;
  kevris::design::Design savedDesign_;  // as last made new, opened or saved
  kevris::design::DesignChoices choices_;
  kevris::design::SearchLimits searchLimits_;
  QString note_;
  QString language_;              // none until the first SetLanguage
  QTranslator translator_;        // kevris in English
  QTranslator qtTranslator_;      // Qt's own texts in Russian
  QTranslator countsTranslator_;  // Russian counts in their plural forms
  std::unique_ptr<kevris::app::SheetModule> module_;

  QMenu* fileMenu_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  QMenu* designMenu_ = nullptr;
  QMenu* languageMenu_ = nullptr;
  QMenu* helpMenu_ = nullptr;
  std::vector<class QShortcut*> latinMenuKeys_;
  // Beside the menus, outside the form: the form's results no longer follow its fields.
  class QLabel* outOfDate_ = nullptr;
  bool sheetUpdateDue_ = false;
  QAction *newAction_, *openAction_, *saveAction_, *saveAsAction_, *pdfAction_, *spiceAction_,
      *spiceCurveAction_, *printAction_, *quitAction_, *sheetAction_, *wiresAction_, *coresAction_,
      *searchAction_, *russianAction_, *englishAction_, *aboutAction_;
};
