#include "platform/ui/menu_bar_keys.h"

#include <QAction>
#include <QActionEvent>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <functional>
#include <utility>

#include "platform/ui/frame_clicks.h"

namespace {
// Draws the menu bar's current item highlighted while the bar holds the keys, as it is while
// its menu is open; the application's style draws it so only under an open menu.
class TMenuBarStyle : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (element == CE_MenuBarItem && widget && widget->hasFocus() && (option->state & State_Selected)) {
      if (const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option)) {
        QStyleOptionMenuItem held(*item);
        held.state |= State_Sunken;
        QProxyStyle::drawControl(element, &held, painter, widget);
        return;
      }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }
};

// Calls its handler with each event of the application, before any other filter or the
// receiver sees it; it keeps none.
class TEveryEvent : public QObject {
 public:
  TEveryEvent(QObject* parent, std::function<void(QObject*, QEvent*)> seen) : QObject(parent), seen_(std::move(seen)) {
    qApp->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    seen_(watched, event);
    return false;
  }

 private:
  std::function<void(QObject*, QEvent*)> seen_;
};

class TMenuBarKeys : public QObject {
 public:
  explicit TMenuBarKeys(QMenuBar& bar) : QObject(&bar), bar_(&bar) {
    auto* style = new TMenuBarStyle;
    style->setParent(this);
    bar.setStyle(style);
    bar.installEventFilter(this);
    for (QAction* a : bar.actions()) Watch(a);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
      if (now && now != bar_ && now->window() == bar_->window() && !qobject_cast<QMenu*>(now)) control_ = now;
    });
    new TEveryEvent(this, [this](QObject* watched, QEvent* event) { Elsewhere(watched, event); });
    WatchFrameClicks(*bar.window(), [self = QPointer<TMenuBarKeys>(this)] {
      if (self && self->Holds() && !QApplication::activePopupWidget()) self->LeaveMenuBar();
    });
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == bar_) return BarEvent(event);
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape ||
        static_cast<QKeyEvent*>(event)->modifiers() != Qt::NoModifier)
      return false;
    // Opened by keys: Escape goes back to the menu bar, which keeps the keys and shows it.
    if (!openedByMouse_) return false;
    // Opened by a click: the menu closes its own way (to the menu bar), and the bar lets go at
    // once, so the control that had the keys has them again.
    static_cast<QObject*>(menu)->event(event);
    LeaveMenuBar();
    return true;
  }

 private:
  void Watch(QAction* action) {
    if (action && action->menu()) action->menu()->installEventFilter(this);
  }

  bool BarEvent(QEvent* event) {
    switch (event->type()) {
      case QEvent::ActionAdded:
        Watch(static_cast<QActionEvent*>(event)->action());
        return false;
      case QEvent::MouseButtonPress:
        openedByMouse_ = true;
        return false;
      case QEvent::Shortcut:
        openedByMouse_ = false;
        return false;
      case QEvent::KeyPress: {
        openedByMouse_ = false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier) return false;
        LeaveMenuBar();
        return true;
      }
      default:
        return false;
    }
  }

  // Whether the bar holds the keys of its window: typed letters open and choose its menus.
  bool Holds() const { return bar_->window()->focusWidget() == bar_; }

  // A click outside the bar ends its hold on the keys, as on any desktop: they go where the
  // click put them (a control that takes the focus on a click has it already), else back to the
  // control that had them. So does a click on the window's frame or title bar (see
  // WatchFrameClicks), and the window losing the activation: the bar's own focus handling
  // gives the keys back to that control then.
  void Elsewhere(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType() || !Holds()) return;
    auto* clicked = static_cast<QWidget*>(watched);
    // A click on the bar is its own; one beside an open menu comes here again once the menu
    // has closed and passed it on.
    if (clicked == bar_ || bar_->isAncestorOf(clicked) || clicked->window() != bar_->window()) return;
    LeaveMenuBar();
  }

  // The menu bar lets go of the keys (its own Escape, past this watcher), and the control
  // that had them before gets them back, in a window that is active again.
  void LeaveMenuBar() {
    if (bar_->hasFocus()) {
      QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      static_cast<QObject*>(bar_)->event(&escape);
    }
    GiveBack();
    // Without a window manager the closed menu may still count as the active window, or hand
    // the activation to nobody, after this: asked again once that has come through.
    QTimer::singleShot(0, this, [this] {
      const QWidget* active = QApplication::activeWindow();
      if ((!active || !active->isVisible()) && !QApplication::activePopupWidget()) GiveBack();
    });
  }

  void GiveBack() {
    QWidget* window = bar_->window();
    if (!window->isVisible()) return;
    if (!window->isActiveWindow()) window->activateWindow();
    QWidget* focus = window->focusWidget();
    if (focus && focus != bar_) return;
    if (control_ && control_->isVisible() && control_->isEnabled() && control_->window() == window)
      control_->setFocus(Qt::MenuBarFocusReason);
    else
      window->setFocus(Qt::MenuBarFocusReason);
  }

  QMenuBar* bar_;  // this watcher's parent: it lives as long as this does
  QPointer<QWidget> control_;  // the control of the bar's window that last had the keys
  bool openedByMouse_ = false;
};
}  // namespace

void GiveKeysBackFromMenus(QMenuBar& bar) { new TMenuBarKeys(bar); }
