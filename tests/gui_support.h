// What the window suites share: typing into a field as a person does, and answering the modal
// box an action opens.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <functional>

namespace kevris::testing {

inline void Type(QLineEdit* edit, const QString& text) {
  edit->clear();
  QTest::keyClicks(edit, text);
}

// Runs `action`; the modal box it opens (if any) is handed to `answer`, which closes it.
// Returns whether a box was shown.
inline bool WithModalBox(const std::function<void()>& action,
                         const std::function<void(QMessageBox*)>& answer) {
  bool shown = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    poll.stop();
    shown = true;
    answer(box);
  });
  poll.start(10);
  action();
  return shown;
}

}  // namespace kevris::testing
