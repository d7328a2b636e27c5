#include "platform/ui/window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
// move() places the frame: the frame's middle goes to the area's.
void CentreOn(QWidget& window, const QRect& area) {
  window.move(area.center() - QRect(QPoint(), window.frameGeometry().size()).center());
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
