/*
 * Lets a window stay usable while a modal dialog shows. While the dialog shows, the window is made
 * a transient child of it, and its earlier transient parent is restored afterwards. beside_ makes
 * Back undo only a Beside that happened. A null window installs no filter, so nothing happens.
 */
#include "platform/ui/usable_beside_dialog.h"

#include <QDialog>
#include <QEvent>

TUsableBesideDialog::TUsableBesideDialog(QWidget* window, QDialog& dialog) : window_(window), dialog_(&dialog) {
  if (!window) return;
  dialog.installEventFilter(this);
  if (dialog.isVisible()) Beside();
}

TUsableBesideDialog::~TUsableBesideDialog() {
  if (dialog_) dialog_->removeEventFilter(this);
  Back();
}

// The dialog's window exists when it shows, and it becomes modal just after.
bool TUsableBesideDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dialog_ && event->type() == QEvent::Show) Beside();
  if (watched == dialog_ && event->type() == QEvent::Hide) Back();
  return false;
}

void TUsableBesideDialog::Beside() {
  // Without visible native windows nothing changes, and the dialog's next Show tries again.
  if (beside_ || !window_ || !window_->isVisible() || !window_->windowHandle() || !dialog_->windowHandle()) return;
  beside_ = true;
  parent_ = window_->windowHandle()->transientParent();
  window_->windowHandle()->setTransientParent(dialog_->windowHandle());
}

void TUsableBesideDialog::Back() {
  if (!beside_) return;
  beside_ = false;
  if (!window_ || !window_->windowHandle()) return;
  QWindow* parent = parent_;
  // When the earlier parent is gone or was none, the parent widget's window takes its place.
  if (!parent && window_->parentWidget()) parent = window_->parentWidget()->window()->windowHandle();
  window_->windowHandle()->setTransientParent(parent);
}
