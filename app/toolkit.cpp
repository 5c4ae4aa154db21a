#include "toolkit.h"

#include <QClipboard>
#include <QFont>
#include <QGuiApplication>
#include <QImageReader>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <clocale>
#include <utility>
#include <vector>

#include "keep_on_screen.h"
#include "kevris/failures.h"

namespace kevris::toolkit {

namespace {
Application* instance = nullptr;

// The work waiting for the main window's first frame, and whether it has been shown.
struct FirstFrame : QObject {
  bool expected = false;  // a main window is made, to be shown by Run
  bool shown = false;
  std::vector<std::pair<QPointer<QObject>, std::function<void()>>> waiting;

  void RunWaiting() {
    shown = true;
    for (auto& [context, work] : std::exchange(waiting, {}))
      if (context) work();
  }
  // The window's first expose is painted at once, before the next turn of the event loop.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
      watched->removeEventFilter(this);
      QTimer::singleShot(0, this, [this] { RunWaiting(); });
    }
    return false;
  }
};
FirstFrame* firstFrame = nullptr;

// The icon from its PNG by Qt's own PNG reader: naming the format, and not letting it guess,
// keeps the image plugins (GIF, JPEG, ...) from being loaded to look at the file.
QIcon LoadIcon() {
  QImageReader reader(QStringLiteral(":/kevris/kevris.png"), "png");
  reader.setAutoDetectImageFormat(false);
  return QIcon(QPixmap::fromImage(reader.read()));
}

}  // namespace

void AfterFirstFrame(QObject* context, std::function<void()> work) {
  if (firstFrame == nullptr || !firstFrame->expected || firstFrame->shown) {
    QTimer::singleShot(0, context, std::move(work));
    return;
  }
  firstFrame->waiting.emplace_back(context, std::move(work));
}

QString ApplicationTitle(const QString& executablePath) {
  QString name = executablePath;
  const qsizetype slash = std::max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
  name = name.mid(slash + 1);
  name = name.left(name.indexOf('.'));  // left(-1) keeps everything
  if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
  return name;
}

namespace {

// Ctrl+C copies the whole box as text, as users of desktop message boxes expect, so a failure
// can be pasted into a report.
class FailureBox : public QMessageBox {
 public:
  using QMessageBox::QMessageBox;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (event->matches(QKeySequence::Copy)) {
      const QString rule = QStringLiteral("---------------------------\n");
      QGuiApplication::clipboard()->setText(rule + windowTitle() + '\n' + rule +
                                            property("fullText").toString() + '\n' + rule +
                                            QStringLiteral("OK\n") + rule);
      return;
    }
    QMessageBox::keyPressEvent(event);
  }

  // Centred on its window, a box may hang over the edge of the screen: it is kept on it.
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    const QRect frame = frameGeometry();
    const QPoint corner =
        kevris::app::CornerInside(screen()->availableGeometry(), frame.topLeft(), frame.size());
    if (corner != frame.topLeft()) move(corner);
  }
};

}  // namespace

QString FailureBoxText(const QString& message) {
  // A message quotes what the user typed, which may be a whole pasted page: the box shows its
  // start and end, so that it stays on the screen. Ctrl+C still copies all of it.
  constexpr qsizetype kHead = 700, kTail = 200;
  QString shown = message.size() > kHead + kTail + 100
                      ? message.left(kHead) + QStringLiteral(" … ") + message.right(kTail)
                      : message;
  // A word longer than a line gets break opportunities (zero-width spaces) so it wraps.
  constexpr qsizetype kLongestUnbroken = 40;
  QString wrapped;
  qsizetype run = 0;
  for (const QChar c : shown) {
    run = c.isSpace() ? 0 : run + 1;
    if (run > kLongestUnbroken) {
      wrapped += QChar(0x200B);
      run = 1;
    }
    wrapped += c;
  }
  return wrapped;
}

void ShowFailure(const QString& title, const std::exception& failure) {
  ShowFailure(title, QString::fromStdString(failure.what()));
}

void ShowFailure(const QString& title, const QString& message) {
  const QString text = QString::fromStdString(FailureDisplayText(message.toStdString()));
  FailureBox box(QMessageBox::Critical, title, QString(), QMessageBox::Ok,
                 QApplication::activeWindow());
  // A message is plain text, always: it quotes the user's typing, which may look like markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(FailureBoxText(text));
  box.setProperty("fullText", text);
  box.exec();
}

Application::Application(int& argc, char** argv)
    : qt_(argc, argv),
      // The name the program was started by (a symbolic link keeps its own name), not the
      // file the link points to.
      title_(ApplicationTitle(argc > 0 ? QString::fromLocal8Bit(argv[0])
                                       : QApplication::applicationFilePath())) {
  instance = this;
  firstFrame = new FirstFrame;
  firstFrame->setParent(&qt_);
  // The form's family for every window and menu, at the desktop's size: one face on the first
  // frame, not the form's and a second for the menus.
  QFont font = QApplication::font();
  font.setFamilies({QStringLiteral("Arial")});
  QApplication::setFont(font);
  // The icon decodes a PNG; the first frame does not wait for it.
  AfterFirstFrame(&qt_, [this] {
    icon_ = LoadIcon();
    QApplication::setWindowIcon(icon_);
  });
  // QApplication takes the environment's locale for the C library too; in ru_RU printf and
  // strtod would then write and read a decimal comma, and the design library (option ranges,
  // design files, SPICE models) must always use a point. The window's own number format is a
  // value it carries, never the C locale.
  std::setlocale(LC_NUMERIC, "C");
}

Application::~Application() {
  mainForm_.reset();
  instance = nullptr;
  firstFrame = nullptr;
}

Application& Application::Instance() { return *instance; }

void Application::Initialize() {}

void Application::ExpectMainWindow() {
  if (!mainForm_) firstFrame->expected = true;
}

int Application::Run() {
  if (mainForm_) {
    mainForm_->show();
    mainForm_->windowHandle()->installEventFilter(firstFrame);
  } else {
    firstFrame->RunWaiting();
  }
  return QApplication::exec();
}

void Application::HandleException() const {
  try {
    throw;
  } catch (const std::exception& failure) {
    ShowFailure(title_, failure);
  } catch (...) {
    ShowFailure(title_, Exception("Unknown failure"));
  }
}

}  // namespace kevris::toolkit
