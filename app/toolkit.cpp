#include "toolkit.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QWidget>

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
      QGuiApplication::clipboard()->setText(rule + windowTitle() + '\n' + rule + text() + '\n' +
                                            rule + QStringLiteral("OK\n") + rule);
      return;
    }
    QMessageBox::keyPressEvent(event);
  }
};

}  // namespace

void ShowFailure(const QString& title, const std::exception& failure) {
  const QString text = QString::fromStdString(FailureDisplayText(failure.what()));
  FailureBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, QApplication::activeWindow());
  box.exec();
}

Application::Application(int& argc, char** argv)
    : qt_(argc, argv),
      title_(ApplicationTitle(QApplication::applicationFilePath())),
      icon_(QStringLiteral(":/kevris/kevris.png")) {
  instance = this;
  QApplication::setWindowIcon(icon_);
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
