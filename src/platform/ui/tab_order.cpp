#include "platform/ui/tab_order.h"

#include <QKeyEvent>
#include <QWidget>

void SetTabOrder(std::initializer_list<QWidget*> chain) {
  QWidget* previous = nullptr;
  for (QWidget* w : chain) {
    if (previous) QWidget::setTabOrder(previous, w);
    previous = w;
  }
}

namespace {
class TCtrlTabLeaves : public QObject {
 public:
  explicit TCtrlTabLeaves(QWidget& control) : QObject(&control), control_(control) {}

  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) || (mods & ~Qt::ShiftModifier) != Qt::ControlModifier)
      return false;
    if (event->type() == QEvent::ShortcutOverride) {
      event->accept();  // no shortcut of the window takes it first
      return true;
    }
    const bool forward = key->key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
    for (QWidget* w = forward ? control_.nextInFocusChain() : control_.previousInFocusChain(); w && w != &control_;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain())
      if (w->window() == control_.window() && (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() &&
          w->isVisible() && w->isEnabled()) {
        w->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        break;
      }
    return true;
  }

 private:
  QWidget& control_;
};
}  // namespace

void LeaveWithCtrlTab(QWidget& control) { control.installEventFilter(new TCtrlTabLeaves(control)); }
