// The thin layer the window stands on: the application object (title, icon, event loop), the
// failure display, and the slot boundary where failures leave a click handler.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QIcon>
#include <QString>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>

namespace kevris::toolkit {

// The application title from the executable's path: directory removed, cut at the first ".",
// every character after the first in lower case ("/opt/KEVRIS.Exe" -> "Kevris").
QString ApplicationTitle(const QString& executablePath);

// The text the failure box shows for a message: long words broken, a very long message cut in
// the middle.
QString FailureBoxText(const QString& message);

// The modal box a failure is shown in: stop icon, one OK button, the application title as
// caption, the message with its closing full stop.
void ShowFailure(const QString& title, const std::exception& failure);
// The same box for a message already in the window's words.
void ShowFailure(const QString& title, const QString& message);

// Runs `work` (while `context` lives) once the main window's first frame is on the screen: what
// the first frame does not need waits for it. Without a main window that is shown (a report, a
// test), it runs from the event loop's next turn.
void AfterFirstFrame(QObject* context, std::function<void()> work);

class Application {
 public:
  Application(int& argc, char** argv);
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  static Application& Instance();

  const QString& Title() const { return title_; }
  const QIcon& Icon() const { return icon_; }

  void Initialize();
  // Creates a window; the first one created is the main window, shown when Run starts.
  template <class Form>
  void CreateForm(Form*& form) {
    ExpectMainWindow();
    form = new Form();
    // After the first frame, like the application's icon.
    AfterFirstFrame(form, [form, this] { form->setWindowIcon(icon_); });
    if (!mainForm_) mainForm_.reset(form);
  }
  int Run();

  // The failure display for whatever a handler let escape; called from inside a catch block.
  void HandleException() const;

 private:
  // The first form made is the main window: work for after its first frame waits for it.
  void ExpectMainWindow();

  QApplication qt_;
  QString title_;
  QIcon icon_;
  std::unique_ptr<QWidget> mainForm_;
};

// Wires a button to a click handler. Failures must not unwind through Qt's event loop, so they
// are caught here, at the slot boundary, and shown; the handler itself catches nothing.
template <class Form>
void ConnectClick(QAbstractButton* button, Form* form, void (Form::*handler)()) {
  QObject::connect(button, &QAbstractButton::clicked, form, [form, handler] {
    try {
      (form->*handler)();
    } catch (...) {
      Application::Instance().HandleException();
    }
  });
}

}  // namespace kevris::toolkit
