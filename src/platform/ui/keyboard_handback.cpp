#include "platform/ui/keyboard_handback.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <map>

#include "platform/ui/first_control.h"

namespace {
// Dialogs and tool windows; not pop-up menus, lists and tips, nor the splash window.
bool HandsBack(const QWidget& w) {
  switch (w.windowType()) {
    case Qt::Window:
    case Qt::Dialog:
    case Qt::Sheet:
    case Qt::Drawer:
    case Qt::Tool:
      return !w.testAttribute(Qt::WA_DontShowOnScreen);  // never on the screen, never had the keys
    default:
      return false;
  }
}

// The window that owns W (the window of its parent), or nullptr.
QWidget* Owner(const QWidget* w) {
  QWidget* parent = w->parentWidget();
  return parent ? parent->window() : nullptr;
}

bool Owns(const QWidget* owner, const QWidget* w) {
  for (const QWidget* o = Owner(w); o; o = Owner(o))
    if (o == owner) return true;
  return false;
}

// Whether the shown MODAL window keeps the keys from W: an application-modal window from all
// but itself and what it owns, a window-modal one from its owners.
bool BlockedBy(const QWidget* modal, const QWidget* w) {
  if (w == modal || Owns(modal, w)) return false;
  return modal->windowModality() == Qt::ApplicationModal || Owns(w, modal);
}

class TKeyboardHandback : public QObject {
 public:
  explicit TKeyboardHandback(QWidget& mainWindow) : QObject(&mainWindow), main_(&mainWindow) {
    qApp->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if ((event->type() != QEvent::Hide && event->type() != QEvent::Show) || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (!w->isWindow() || w == main_ || !HandsBack(*w)) return false;
    if (event->type() == QEvent::Show) {
      Opening(*w);
      return false;
    }
    left_[w] = w->focusWidget();
    if (!main_ || !main_->isVisible() || main_->isMinimized()) return false;
    // The user is in another program (a wait that ended, a window closed by a run's end):
    // nothing is taken from it.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) return false;
    QWidget* next = Next(*w);
    // Another window that has the keys keeps them (a tool window closed from the main window).
    // The next one is asked again: the closed window's own activation may still be on its way
    // (closed as soon as it showed), and would leave the keys with a hidden window.
    if (QWidget* active = QApplication::activeWindow(); active && active != w && active != next) return false;
    // Asked for now, not later: a close handler that activates a window of its own choice after
    // the hide (the editor's, for a hit found) comes after this and wins.
    next->activateWindow();
    return false;
  }

 private:
  // A window that opens starts at its first control, unless its own code chose another one
  // since it closed (the opening window's own show handler comes after this and may too).
  void Opening(QWidget& w) {
    for (auto it = left_.begin(); it != left_.end();)
      it = it->second ? std::next(it) : left_.erase(it);
    QWidget* focus = w.focusWidget();
    const auto left = left_.find(&w);
    if (!focus || (left != left_.end() && left->second == focus)) StartAtFirstControl(w);
  }

  QWidget* Next(const QWidget& closed) const {
    QWidget* next = main_;
    for (QWidget* o = Owner(&closed); o; o = Owner(o))
      if (o->isVisible() && !o->isMinimized()) {
        next = o;
        break;
      }
    // A modal dialog still open keeps the keys from the windows it blocks.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (qsizetype round = 0; round < windows.size(); ++round) {
      QWidget* blocker = nullptr;
      for (QWidget* m : windows)
        if (m != &closed && m->isVisible() && m->isModal() && HandsBack(*m) && BlockedBy(m, next)) blocker = m;
      if (!blocker) break;
      next = blocker;
    }
    return next;
  }

  QPointer<QWidget> main_;
  // The control each window had the focus on when it closed last.
  std::map<const QWidget*, QPointer<QWidget>> left_;
};
}  // namespace

void HandKeyboardBackOnClose(QWidget& mainWindow) { new TKeyboardHandback(mainWindow); }
