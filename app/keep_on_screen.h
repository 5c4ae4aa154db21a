// A top-level window whose frame stays wholly on the screen's free area when it opens. A window
// manager frames a window only after it is mapped, so a window about to open has no frame Qt
// knows of; a title bar added then can push it past the screen's edge (a 726 px frame on a
// 768 px screen). Moving it once it is framed races the window manager, which may still be
// placing it, so the room for a frame is kept before it opens instead. Moves the user makes later
// are left alone.
#pragma once

#include <QEvent>
#include <QObject>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kevris::app {

// Where a frame of size `outer` wanted at `corner` lies wholly inside `area`: moved no further
// than it must, to the area's top left where it is the larger.
inline QPoint CornerInside(const QRect& area, QPoint corner, QSize outer) {
  return {
      std::clamp(corner.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width())),
      std::clamp(corner.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()))};
}

class KeepOnScreen : public QObject {
 public:
  // Room kept for a frame not yet known: a title bar and borders of the usual desktops.
  static constexpr QSize kUnknownFrame{8, 40};

  explicit KeepOnScreen(QWidget* window) : QObject(window) { window->installEventFilter(this); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show) Fit(static_cast<QWidget*>(watched));
    return false;
  }

 private:
  static void Fit(QWidget* window) {
    const QScreen* screen = window->screen();
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QSize known = frame.size() - window->size();
    const QSize decoration = known.isNull() ? kUnknownFrame : known;  // none yet: not framed
    if (window->width() + decoration.width() > area.width() ||
        window->height() + decoration.height() > area.height())
      window->resize(window->size().boundedTo(area.size() - decoration));
    const QPoint corner = CornerInside(area, frame.topLeft(), window->size() + decoration);
    if (corner != frame.topLeft()) window->move(corner);
  }
};

}  // namespace kevris::app
