/*
 * Sets the focus order of controls and handles Ctrl+Tab. SetTabOrder links a chain pairwise. Two
 * key filters, each owned by the control it watches, handle Ctrl+Tab and Ctrl+Shift+Tab.
 * TCtrlTabLeaves moves focus to the next or previous focusable control in the same window.
 * TCtrlTabPasses sends the key to the control's parent instead.
 */
#include "platform/ui/tab_order.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

// {a, b, c} links a to b and b to c; a chain of fewer than two does nothing.
void SetTabOrder(std::initializer_list<QWidget*> chain) {
  QWidget* previous = nullptr;
  for (QWidget* w : chain) {
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

namespace {
// Only Ctrl, Alt and Shift are looked at: Ctrl is required, Alt rules the key out and Shift is
// free. Ctrl+Shift+Tab may arrive as Key_Backtab.
bool IsCtrlTab(const QKeyEvent& key) {
  const Qt::KeyboardModifiers mods = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
  return (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) && (mods & ~Qt::ShiftModifier) == Qt::ControlModifier;
}

class TCtrlTabPasses : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || !IsCtrlTab(*static_cast<QKeyEvent*>(event))) return false;
    auto* control = static_cast<QWidget*>(watched);
    // As a control that ignores the key: its owners are offered it in turn.
    if (QWidget* parent = control->parentWidget(); parent && !control->isWindow()) QCoreApplication::sendEvent(parent, event);
    event->accept();  // offered once
    return true;
  }
};

class TCtrlTabLeaves : public QObject {
 public:
  explicit TCtrlTabLeaves(QWidget& control) : QObject(&control), control_(control) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (!IsCtrlTab(*key)) return false;
    const Qt::KeyboardModifiers mods = key->modifiers();
    // Accepting the override sends the key on as a key press to this control.
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();  // no shortcut of the window takes it first
      return true;
    }
    const bool forward = key->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
    // The walk follows the focus chain until it comes back to the control. It takes the first
    // control in the same window that accepts Tab focus, has no focus proxy, and is visible and
    // enabled.
    for (QWidget* w = forward ? control_.nextInFocusChain() : control_.previousInFocusChain(); w && w != &control_;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain())
      if (w->window() == control_.window() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() &&
          w->isVisible() && w->isEnabled()) {
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        break;
      }
    // The key is consumed even when no control qualifies, so Ctrl+Tab never types a tab here.
    return true;
  }

 private:
  QWidget& control_;
};
}  // namespace

void LeaveWithCtrlTab(QWidget& control) { control.installEventFilter(new TCtrlTabLeaves(control)); }

void PassCtrlTabOn(QWidget& control) { control.installEventFilter(new TCtrlTabPasses(&control)); }
