#include "platform/ui/window_placement.h"

#include <algorithm>

#include <QApplication>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QTabWidget>
#include <QWidget>

namespace {
// move() places the frame: the frame's middle goes to the area's.
void CentreOn(QWidget& window, const QRect& area) {
  window.move(area.center() - QRect(QPoint(), window.frameGeometry().size()).center());
}

// AT moved the least that puts a frame of FRAME's size whole in ROOM, or from ROOM's top-left
// corner when it is larger.
QPoint KeptIn(QPoint at, QSize frame, const QRect& room) {
  return {std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - frame.width())),
          std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - frame.height()))};
}
}  // namespace

void CentreOnScreen(QWidget& window) {
  const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : &window;
  QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
  if (screen) CentreOn(window, screen->availableGeometry());
}

void CentreOnMainWindow(QWidget& window) {
  const QWidget* main = nullptr;
  for (const QWidget* w = window.parentWidget(); w; w = w->window()->parentWidget()) main = w->window();
  if (main)
    CentreOn(window, main->frameGeometry());
  else
    CentreOnScreen(window);
}

void PlaceOverMainClientOnce(QWidget& window) {
  constexpr const char* kPlaced = "qmPlacedOnce";
  if (window.property(kPlaced).toBool()) return;
  window.setProperty(kPlaced, true);
  QWidget* main = nullptr;
  for (QWidget* w = window.parentWidget(); w; w = w->window()->parentWidget()) main = w->window();
  auto* mainWindow = qobject_cast<QMainWindow*>(main);
  QWidget* client = mainWindow ? mainWindow->centralWidget() : nullptr;
  if (!client || !main->isVisible()) {
    CentreOnScreen(window);
    return;
  }
  // Over the page shown, below a page control's tabs (and the buttons beside them).
  if (auto* pages = client->findChild<QTabWidget*>(); pages && pages->currentWidget() && pages->currentWidget()->isVisible())
    client = pages->currentWidget();
  constexpr int kMargin = 8;
  const QRect area(client->mapToGlobal(QPoint(0, 0)), client->size());
  const QSize frame = window.frameGeometry().size();
  QPoint at(std::max(area.left(), area.right() + 1 - frame.width() - kMargin), area.top() + kMargin);
  // Below the tool windows already placed there and shown: none hides another (with no window
  // manager none of them can be moved away).
  for (bool moved = true; moved;) {
    moved = false;
    for (QWidget* other : QApplication::topLevelWidgets()) {
      if (other == &window || !other->isVisible() || !other->property(kPlaced).toBool()) continue;
      const QRect taken = other->frameGeometry();
      if (taken.intersects(QRect(at, frame))) {
        at.setY(taken.bottom() + 1 + kMargin);
        moved = true;
      }
    }
  }
  if (const QScreen* screen = main->screen()) at = KeptIn(at, frame, screen->availableGeometry());
  window.move(at);
}

QPoint OnAScreen(const QRect& frame) {
  const QScreen* best = QGuiApplication::primaryScreen();
  long long shown = 0;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect common = screen->availableGeometry() & frame;
    const long long area = common.isEmpty() ? 0 : static_cast<long long>(common.width()) * common.height();
    if (area > shown) {
      shown = area;
      best = screen;
    }
  }
  if (!best) return frame.topLeft();
  return KeptIn(frame.topLeft(), frame.size(), best->availableGeometry());
}
