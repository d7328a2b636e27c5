/*
 * Watches a window's key presses and turns an unmodified F1 into a help request for the context
 * set last.
 */
#include "ide/ui/tools/help_key.h"

#include <QKeyEvent>
#include <QWidget>

THelpKey::THelpKey(QWidget* window, THelpService& help, int context)
    : QObject(window), help_(help), context_(context) {
  window->installEventFilter(this);
}

bool THelpKey::eventFilter(QObject* watched, QEvent* event) {
  // F1 with any modifier passes on unchanged.
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F1 &&
      static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier) {
    help_.ShowContext(context_);
    // Consumed, so the window's own handling never sees this F1.
    return true;
  }
  return QObject::eventFilter(watched, event);
}
