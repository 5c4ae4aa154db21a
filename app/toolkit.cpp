#include "toolkit.h"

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

void ShowFailure(const QString& title, const std::exception& failure) {
  const QString text = QString::fromStdString(FailureDisplayText(failure.what()));
  QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, QApplication::activeWindow());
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
