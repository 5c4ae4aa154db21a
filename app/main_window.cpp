#include "main_window.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QPalette>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

#include "keep_on_screen.h"
#include "kevris/design/core.h"
#include "kevris/design/sheet.h"
#include "kevris/failures.h"
#include "kevris/number_text.h"
#include "library_messages.h"
#include "save_dialog.h"
#include "spice_export.h"
#include "toolkit.h"

namespace {

using kevris::design::Design;
using kevris::design::FieldTexts;

constexpr int kMostRecent = 8;
const char kFileFilter[] = QT_TRANSLATE_NOOP("TMainWindow", "Проекты kevris (*.kevris)");

std::string LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

}  // namespace

TMainWindow::TMainWindow(QWidget* parent) : QMainWindow(parent), form_(new TForm1(this)) {
  setCentralWidget(form_);
  BuildMenus();
  QObject::connect(form_, &TForm1::Calculated, this, [this] {
    if (module_) module_->DesignChanged();
  });

  QSettings settings;
  SetLanguage(settings.value(QStringLiteral("language"), QStringLiteral("ru")).toString());
  // What New gives is the design with nothing to save; every change from here on is asked about.
  savedDesign_ = CurrentDesign();
  for (const kevris::design::FieldInfo& info : kevris::design::FieldTable()) {
    QObject::connect(form_->EditField(info.field), &QLineEdit::textChanged, this,
                     &TMainWindow::UpdateModified);
    QObject::connect(form_->EditField(info.field), &QLineEdit::textChanged, this,
                     &TMainWindow::FieldsEdited);
  }
  UpdateModified();
  FieldsEdited();
  // The form's client area keeps its size; the menu bar stands above it.
  form_->setMinimumSize(form_->size());
  resize(form_->width(), form_->height() + menuBar()->sizeHint().height());
  move(TForm1::kLeft, TForm1::kTop);
  // The form's own position where the screen holds the window there; on a smaller screen
  // (1366 x 768) as near to it as the screen allows, its frame never past an edge.
  new kevris::app::KeepOnScreen(this);
}

TMainWindow::~TMainWindow() = default;

void TMainWindow::BuildMenus() {
  outOfDate_ = new QLabel(this);
  outOfDate_->setObjectName(QStringLiteral("outOfDate"));
  // Red by its palette, not a style sheet: a style sheet anywhere wraps the whole style in
  // Qt's style sheet engine before the first frame.
  QPalette red = outOfDate_->palette();
  red.setColor(QPalette::WindowText, QColor(0xb0, 0x00, 0x20));
  outOfDate_->setPalette(red);
  outOfDate_->setContentsMargins(6, 0, 6, 0);
  outOfDate_->hide();
  menuBar()->setCornerWidget(outOfDate_, Qt::TopRightCorner);
  // The usual shortcuts, spelled out: a desktop without a platform theme defines none for some.
  fileMenu_ = menuBar()->addMenu(QString());
  newAction_ = fileMenu_->addAction(QString(), this, [this] { NewDesign(); });
  newAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
  openAction_ = fileMenu_->addAction(QString(), this, [this] {
    if (!MaySetDesignAside()) return;
    const QString path = QFileDialog::getOpenFileName(this, QString(), QString(), tr(kFileFilter),
                                                      nullptr, QFileDialog::DontUseNativeDialog);
    if (!path.isEmpty()) OpenDesign(path);
  });
  openAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  saveAction_ = fileMenu_->addAction(QString(), this, [this] { SaveDesign(); });
  saveAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
  saveAsAction_ = fileMenu_->addAction(QString(), this, [this] {
    const QString path =
        kevris::app::AskSavePath(this, filePath_, tr(kFileFilter), QStringLiteral("kevris"));
    if (!path.isEmpty()) SaveDesignAs(path);
  });
  saveAsAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  recentMenu_ = fileMenu_->addMenu(QString());
  fileMenu_->addSeparator();
  pdfAction_ = fileMenu_->addAction(QString(), this, [this] {
    QString suggested = filePath_.isEmpty() ? QString() : filePath_;
    if (!suggested.isEmpty()) suggested = QFileInfo(suggested).completeBaseName() + ".pdf";
    const QString path = kevris::app::AskSavePath(this, suggested, tr("Документы PDF (*.pdf)"),
                                                  QStringLiteral("pdf"));
    if (!path.isEmpty()) ExportPdf(path);
  });
  pdfAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
  spiceAction_ = fileMenu_->addAction(QString(), this, [this] {
    const QString suggested =
        filePath_.isEmpty() ? QString() : QFileInfo(filePath_).completeBaseName() + ".cir";
    const QString path = kevris::app::AskSavePath(
        this, suggested, tr("Модели SPICE (*.cir *.sp *.lib *.sub)"), QStringLiteral("cir"));
    if (!path.isEmpty()) ExportSpice(path);
  });
  // The same model with the magnetising branch from the material's curve: the core saturates
  // and distorts in the simulator as the sheet says.
  spiceCurveAction_ = fileMenu_->addAction(QString(), this, [this] {
    const QString suggested =
        filePath_.isEmpty() ? QString() : QFileInfo(filePath_).completeBaseName() + ".cir";
    const QString path = kevris::app::AskSavePath(
        this, suggested, tr("Модели SPICE (*.cir *.sp *.lib *.sub)"), QStringLiteral("cir"));
    if (!path.isEmpty()) ExportSpice(path, true);
  });
  printAction_ = fileMenu_->addAction(QString(), this, [this] {
    try {
      Module()->Print();
    } catch (const std::exception& failure) {
      ShowFailure(failure);
    }
  });
  printAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
  fileMenu_->addSeparator();
  quitAction_ = fileMenu_->addAction(QString(), this, &QWidget::close);
  quitAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

  designMenu_ = menuBar()->addMenu(QString());
  const auto open = [this](void (kevris::app::SheetModule::*showWindow)()) {
    return [this, showWindow] {
      try {
        (Module()->*showWindow)();
      } catch (const std::exception& failure) {
        ShowFailure(failure);
      }
    };
  };
  sheetAction_ =
      designMenu_->addAction(QString(), this, open(&kevris::app::SheetModule::ShowSheet));
  sheetAction_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  wiresAction_ =
      designMenu_->addAction(QString(), this, open(&kevris::app::SheetModule::ShowWires));
  coresAction_ =
      designMenu_->addAction(QString(), this, open(&kevris::app::SheetModule::ShowCores));
  designMenu_->addSeparator();
  searchAction_ =
      designMenu_->addAction(QString(), this, open(&kevris::app::SheetModule::ShowSearch));

  languageMenu_ = menuBar()->addMenu(QString());
  auto* languages = new QActionGroup(this);
  russianAction_ = languageMenu_->addAction(QStringLiteral("Русский"), this,
                                            [this] { SetLanguage(QStringLiteral("ru")); });
  englishAction_ = languageMenu_->addAction(QStringLiteral("English"), this,
                                            [this] { SetLanguage(QStringLiteral("en")); });
  for (QAction* action : {russianAction_, englishAction_}) {
    action->setCheckable(true);
    languages->addAction(action);
  }

  helpMenu_ = menuBar()->addMenu(QString());
  aboutAction_ = helpMenu_->addAction(QString(), this, [this] { About(); });
  RebuildRecentMenu();

  // The file and design shortcuts work from the sheet and the tables too.
  for (QAction* action : findChildren<QAction*>())
    if (!action->shortcut().isEmpty()) action->setShortcutContext(Qt::ApplicationShortcut);
  // Alt and a Latin letter open the menus on a Latin keyboard layout as well, where the
  // Russian titles' own letters cannot be typed; in English the titles' mnemonics are these.
  const std::pair<Qt::Key, QMenu*> latin[] = {{Qt::Key_F, fileMenu_},
                                              {Qt::Key_D, designMenu_},
                                              {Qt::Key_L, languageMenu_},
                                              {Qt::Key_H, helpMenu_}};
  for (const auto& [key, menu] : latin) {
    auto* shortcut = new QShortcut(QKeySequence(Qt::ALT | key), this);
    QObject::connect(shortcut, &QShortcut::activated, this,
                     [this, menu = menu] { menuBar()->setActiveAction(menu->menuAction()); });
    latinMenuKeys_.push_back(shortcut);
  }
}

void TMainWindow::Retranslate() {
  form_->Retranslate();
  fileMenu_->setTitle(tr("&Файл"));
  newAction_->setText(tr("&Новый"));
  openAction_->setText(tr("&Открыть…"));
  saveAction_->setText(tr("&Сохранить"));
  saveAsAction_->setText(tr("Сохранить &как…"));
  recentMenu_->setTitle(tr("&Последние файлы"));
  pdfAction_->setText(tr("&Экспорт в PDF…"));
  spiceAction_->setText(tr("Экспорт &модели SPICE…"));
  spiceCurveAction_->setText(tr("Экспорт модели SPICE с &кривой сердечника…"));
  printAction_->setText(tr("&Печать…"));
  quitAction_->setText(tr("В&ыход"));
  designMenu_->setTitle(tr("&Проект"));
  sheetAction_->setText(tr("&Лист проекта"));
  wiresAction_->setText(tr("Таблица &проводов"));
  coresAction_->setText(tr("Таблица &сердечников"));
  searchAction_->setText(tr("Под&обрать…"));
  languageMenu_->setTitle(tr("&Язык"));
  helpMenu_->setTitle(tr("&Справка"));
  aboutAction_->setText(tr("&О программе"));
  outOfDate_->setText(tr("Результаты устарели: нажмите кнопки расчёта"));
  RebuildRecentMenu();
  UpdateTitle();
  // In English the titles' mnemonics are the Latin letters; two shortcuts on one key would
  // cancel each other.
  for (QShortcut* shortcut : latinMenuKeys_) shortcut->setEnabled(language_ != QLatin1String("en"));
  if (module_) module_->Retranslate();
}

void TMainWindow::UpdateTitle() {
  const QString name = form_->windowTitle();  // "Кеврис", or its translation
  // "[*]" is where the platform shows its modified mark.
  setWindowTitle(filePath_.isEmpty()
                     ? name + QStringLiteral("[*]")
                     : QFileInfo(filePath_).fileName() + QStringLiteral("[*] — ") + name);
  UpdateModified();
}

void TMainWindow::UpdateModified() { setWindowModified(IsModified()); }

void TMainWindow::FieldsEdited() {
  outOfDate_->setVisible(!kevris::design::ResultsFollowFields(Fields()));
  // Once for all the fields a design or a button sets at a time.
  if (module_ && !sheetUpdateDue_) {
    sheetUpdateDue_ = true;
    QTimer::singleShot(0, this, [this] {
      sheetUpdateDue_ = false;
      if (module_) module_->DesignChanged();
    });
  }
}

bool TMainWindow::ResultsMarkedOutOfDate() const { return !outOfDate_->isHidden(); }

void TMainWindow::SetLanguage(const QString& language) {
  const QString chosen = language == QLatin1String("en") ? language : QStringLiteral("ru");
  russianAction_->setChecked(chosen == QLatin1String("ru"));
  englishAction_->setChecked(chosen == QLatin1String("en"));
  // Written only when it changes: a start-up that only reads its settings never locks them.
  if (QSettings settings; settings.value(QStringLiteral("language")).toString() != chosen)
    settings.setValue(QStringLiteral("language"), chosen);
  // The numbers in the fields follow the language's decimal separator.
  const kevris::design::Language to = kevris::design::LanguageOfCode(chosen.toStdString());
  if (!(form_->Format() == to.format) || form_->ResultWords() != to.words)
    form_->SetFields(form_->Fields().WithFormat(to.format).WithResultWords(to.words));
  form_->SetFormat(to.format);
  form_->SetResultWords(to.words);
  if (chosen != language_) {
    language_ = chosen;
    if (chosen == QLatin1String("en")) {
      if (translator_.isEmpty()) (void)translator_.load(QStringLiteral(":/i18n/kevris_en.qm"));
      QCoreApplication::installTranslator(&translator_);
      QCoreApplication::removeTranslator(&qtTranslator_);
      QCoreApplication::removeTranslator(&countsTranslator_);
    } else {
      QCoreApplication::removeTranslator(&translator_);
      if (countsTranslator_.isEmpty())
        (void)countsTranslator_.load(QStringLiteral(":/i18n/kevris_ru.qm"));
      QCoreApplication::installTranslator(&countsTranslator_);
      // Qt's own dialogs and buttons (Save As, Look in, Save / Discard / Cancel) in Russian,
      // from the translations the distribution packages with Qt; English is Qt's own. None of
      // them is on the first frame, so at start-up they are read once it is shown.
      const auto russianQt = [this] {
        if (language_ != QLatin1String("ru")) return;
        if (qtTranslator_.isEmpty())
          (void)qtTranslator_.load(QLocale(QLocale::Russian), QStringLiteral("qtbase"),
                                   QStringLiteral("_"),
                                   QLibraryInfo::path(QLibraryInfo::TranslationsPath));
        QCoreApplication::installTranslator(&qtTranslator_);
      };
      if (isVisible())
        russianQt();
      else
        kevris::toolkit::AfterFirstFrame(this, russianQt);
    }
  }
  // The language changes only here, so the texts are set here, once (the LanguageChange events
  // the translator posts are not needed).
  Retranslate();
}

FieldTexts TMainWindow::Fields() const { return form_->Fields(); }

QString TMainWindow::DesignName() const {
  return filePath_.isEmpty() ? tr("Без имени") : QFileInfo(filePath_).fileName();
}

void TMainWindow::SetChoices(const kevris::design::DesignChoices& choices) {
  choices_ = choices;
  UpdateModified();
}

void TMainWindow::SetSearchLimits(const kevris::design::SearchLimits& limits) {
  searchLimits_ = limits;
  UpdateModified();
}

void TMainWindow::UseCore(const kevris::design::CoreChoice& core) {
  try {
    const kevris::design::CoreFigures figures =
        kevris::design::FiguresOf(core, 1.0, form_->Format());
    form_->Edit7->setText(QString::fromStdString(figures.scText));
    form_->Edit8->setText(QString::fromStdString(figures.soText));
    choices_.core = core;
  } catch (const std::exception& failure) {
    ShowFailure(failure);
    return;
  }
  // The results on the form belong to the new core at once, as if both buttons were pressed;
  // after a failing core calculation the windings would rest on a stale current density, so
  // they are left for the user to recalculate.
  try {
    form_->Button1Click();
    form_->Button2Click();
  } catch (...) {
    kevris::toolkit::Application::Instance().HandleException();
  }
  UpdateModified();
}

void TMainWindow::ShowFailure(const std::exception& failure) {
  const QString& title = kevris::toolkit::Application::Instance().Title();
  // The calculations' failures are the form's own texts; the library's other messages come in
  // the window's language.
  if (dynamic_cast<const kevris::Exception*>(&failure) != nullptr)
    kevris::toolkit::ShowFailure(title, failure);
  else
    kevris::toolkit::ShowFailure(title,
                                 kevris::app::LibraryMessage(failure, WindowLanguage().words));
}

Design TMainWindow::CurrentDesign() const {
  Design design;
  design.fields = form_->Fields();
  design.choices = choices_;
  design.note = note_.toStdString();
  design.searchLimits = searchLimits_;
  return design;
}

bool TMainWindow::IsModified() const {
  Design saved = savedDesign_;
  saved.fields = saved.fields.WithFormat(form_->Format()).WithResultWords(form_->ResultWords());
  return !(saved == CurrentDesign());
}

bool TMainWindow::MaySetDesignAside() {
  if (!IsModified()) return true;
  const QString name = filePath_.isEmpty() ? tr("Без имени") : QFileInfo(filePath_).fileName();
  QMessageBox ask(QMessageBox::Question, form_->windowTitle(),
                  tr("Сохранить изменения в проекте «%1»?").arg(name),
                  QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
  ask.setTextFormat(Qt::PlainText);
  ask.setDefaultButton(QMessageBox::Save);
  switch (ask.exec()) {
    case QMessageBox::Save:
      return SaveDesign();
    case QMessageBox::Discard:
      return true;
    default:
      return false;
  }
}

void TMainWindow::NewDesign() {
  if (!MaySetDesignAside()) return;
  form_->SetFields(FieldTexts::StartTexts(form_->Format()));
  choices_ = {};
  searchLimits_ = {};
  note_.clear();
  filePath_.clear();
  savedDesign_ = CurrentDesign();
  UpdateTitle();
  if (module_) module_->DesignChanged();
}

bool TMainWindow::OpenDesign(const QString& path) {
  Design design;
  try {
    design = kevris::design::ReadDesignFile(LocalPath(path));
  } catch (const std::exception& failure) {
    ShowFailure(failure);  // nothing changes
    return false;
  }
  ShowDesign(std::move(design), path);
  return true;
}

void TMainWindow::ShowDesign(Design design, const QString& path, bool remember) {
  // Saved in either language, it opens in this one's separator and result words.
  design.fields = design.fields.WithFormat(form_->Format()).WithResultWords(form_->ResultWords());
  form_->SetFields(design.fields);
  choices_ = design.choices;
  searchLimits_ = design.searchLimits;
  note_ = QString::fromStdString(design.note);
  filePath_ = QFileInfo(path).absoluteFilePath();
  savedDesign_ = design;
  if (remember) AddRecent(filePath_);
  UpdateTitle();
  if (module_) module_->DesignChanged();
}

bool TMainWindow::SaveDesign() {
  if (filePath_.isEmpty()) {
    const QString path =
        kevris::app::AskSavePath(this, QString(), tr(kFileFilter), QStringLiteral("kevris"));
    return !path.isEmpty() && SaveDesignAs(path);
  }
  return SaveDesignAs(filePath_);
}

bool TMainWindow::SaveDesignAs(const QString& chosen) {
  QString path = chosen;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".kevris");
  const Design design = CurrentDesign();
  try {
    kevris::design::WriteDesignFile(LocalPath(path), design);
  } catch (const std::exception& failure) {
    ShowFailure(failure);
    return false;
  }
  filePath_ = QFileInfo(path).absoluteFilePath();
  savedDesign_ = design;
  AddRecent(filePath_);
  UpdateTitle();
  return true;
}

void TMainWindow::ExportPdf(const QString& chosen) {
  // A name without a suffix takes ".pdf" (the dialog has added it already); another suffix
  // the user typed is theirs to keep.
  QString path = chosen;
  if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
  try {
    Module()->ExportPdf(path);
  } catch (const std::exception& failure) {
    ShowFailure(failure);
  }
}

void TMainWindow::ExportSpice(const QString& chosen, bool curveCore) {
  try {
    kevris::app::ExportSpice(form_->Fields(), choices_, kevris::app::SpiceFilePath(chosen),
                             curveCore);
  } catch (const std::exception& failure) {
    ShowFailure(failure);
  }
}

void TMainWindow::AddRecent(const QString& path) {
  QSettings settings;
  QStringList recent = settings.value(QStringLiteral("recentFiles")).toStringList();
  recent.removeAll(path);
  recent.prepend(path);
  while (recent.size() > kMostRecent) recent.removeLast();
  settings.setValue(QStringLiteral("recentFiles"), recent);
  RebuildRecentMenu();
}

void TMainWindow::RemoveRecent(const QString& path) {
  QSettings settings;
  QStringList recent = settings.value(QStringLiteral("recentFiles")).toStringList();
  recent.removeAll(path);
  settings.setValue(QStringLiteral("recentFiles"), recent);
  RebuildRecentMenu();
}

void TMainWindow::RebuildRecentMenu() {
  recentMenu_->clear();
  const QStringList recent = QSettings().value(QStringLiteral("recentFiles")).toStringList();
  for (int i = 0; i < recent.size(); ++i) {
    const QString path = recent[i];
    recentMenu_->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(QFileInfo(path).fileName()),
                           this, [this, path] {
                             if (!MaySetDesignAside() || OpenDesign(path)) return;
                             // A file that is gone leaves the list once it failed to open.
                             if (!QFileInfo::exists(path)) RemoveRecent(path);
                           });
  }
  recentMenu_->setEnabled(!recent.isEmpty());
}

void TMainWindow::closeEvent(QCloseEvent* event) {
  if (MaySetDesignAside())
    event->accept();
  else
    event->ignore();
}

kevris::app::SheetModule* TMainWindow::Module() {
  if (!module_) module_.reset(kevris::app::LoadSheetModule(this));
  return module_.get();
}

void TMainWindow::About() {
  QMessageBox box(QMessageBox::Information, tr("О программе"),
                  tr("Кеврис %1\n\n"
                     "Расчёт выходного трансформатора лампового усилителя: требуемая и реальная "
                     "мощность сердечника, плотность тока, витки и диаметры проводов; "
                     "стандартные провода и сердечники, сборка катушки, потери, индуктивности "
                     "и частотная характеристика.\n\n"
                     "Лицензия MIT.")
                      .arg(QStringLiteral(KEVRIS_VERSION)),
                  QMessageBox::Ok, this);
  box.setTextFormat(Qt::PlainText);
  box.exec();
}
