#include "toolkit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <clocale>

#include "keep_on_screen.h"
#include "kevris/failures.h"

namespace kevris::toolkit {

namespace {
Application* instance = nullptr;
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
                                       : QApplication::applicationFilePath())),
      icon_(QStringLiteral(":/kevris/kevris.png")) {
  instance = this;
  // The icon decodes a PNG; the first frame does not wait for it.
  QTimer::singleShot(0, &qt_, [this] { QApplication::setWindowIcon(icon_); });
  // QApplication takes the environment's locale for the C library too; in ru_RU printf and
  // strtod would then write and read a decimal comma, and the design library (option ranges,
  // design files, SPICE models) must always use a point. The window's own number format is a
  // value it carries, never the C locale.
  std::setlocale(LC_NUMERIC, "C");
}

Application::~Application() {
  mainForm_.reset();
  instance = nullptr;
}

Application& Application::Instance() { return *instance; }

void Application::Initialize() {}

int Application::Run() {
  if (mainForm_) mainForm_->show();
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
