#include "platform/ui/keyboard_handback.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <map>

#include "platform/ui/first_control.h"

#ifdef QM_HAVE_XCB
#include <QGuiApplication>
#include <xcb/xcb.h>
#endif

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

namespace {
#ifdef QM_HAVE_XCB
// On X11: whether no window has the keys (they follow the pointer, or go nowhere).
bool NoWindowHasTheKeys(xcb_connection_t* connection) {
  xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr);
  if (!reply) return false;
  const xcb_window_t focus = reply->focus;
  free(reply);
  if (focus == XCB_NONE || focus == XCB_INPUT_FOCUS_POINTER_ROOT) return true;
  for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem; xcb_screen_next(&it))
    if (it.data->root == focus) return true;
  return false;
}
#endif

// Gives W the keys. On X11 the server's current time is used: the window that had the keys
// took them later than anything this program saw, and an older time would be ignored.
void GiveKeys(QWidget& w) {
#ifdef QM_HAVE_XCB
  auto* x11 = QGuiApplication::platformName() == QLatin1String("xcb")
                  ? qApp->nativeInterface<QNativeInterface::QX11Application>()
                  : nullptr;
  if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr) {
    if (!NoWindowHasTheKeys(connection)) return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(w.winId()), XCB_CURRENT_TIME);
    xcb_flush(connection);
    return;
  }
#endif
  w.activateWindow();
}
}  // namespace

void TakeKeyboardBack(QWidget& mainWindow) {
  if (QApplication::activeWindow() || !mainWindow.isVisible() || mainWindow.isMinimized()) return;
  QWidget* modal = QApplication::activeModalWidget();
  GiveKeys(modal && modal->isVisible() ? *modal : mainWindow);
}
