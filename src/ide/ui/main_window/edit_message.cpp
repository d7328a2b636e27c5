/*
 * Sends a standard edit request to a widget according to its concrete type. Line edits, text edits
 * and plain text edits share Qt's method names, so one template serves all three. An editable
 * combo box passes the request to its line edit, and the editor widget uses its control's own
 * clipboard methods. Any other non-null widget gets no request but still gets the focus.
 */
#include "ide/ui/main_window/edit_message.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "editor/control/messages.h"
#include "editor/ui/vizodi_vidu_widget.h"

namespace {
// The Qt text controls share the names of these requests.
template <class TEdit>
void Send(TEdit* edit, TEditMessage message) {
  // There is no default case because each TEditMessage value has its own branch.
  switch (message) {
    case TEditMessage::Undo: edit->undo(); break;
    case TEditMessage::Cut: edit->cut(); break;
    case TEditMessage::Copy: edit->copy(); break;
    case TEditMessage::Paste: edit->paste(); break;
    case TEditMessage::SelectAll: edit->selectAll(); break;
  }
}

void Send(TVizodiVidu& control, TEditMessage message) {
  switch (message) {
    case TEditMessage::Undo: control.Undo(); break;
    case TEditMessage::Cut: control.CutToClipboard(); break;
    case TEditMessage::Copy: control.CopyToClipboard(); break;
    case TEditMessage::Paste: control.PasteFromClipboard(); break;
    case TEditMessage::SelectAll: control.SelectAll(); break;
  }
}
}  // namespace

void SendEditMessage(QWidget* control, TEditMessage message) {
  if (!control) return;
  // A combo box with no line edit falls through to the editor check, fails it, and is sent
  // nothing.
  if (auto* edit = qobject_cast<QLineEdit*>(control)) Send(edit, message);
  else if (auto* text = qobject_cast<QTextEdit*>(control)) Send(text, message);
  else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) Send(plain, message);
  else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit()) Send(combo->lineEdit(), message);
  else if (auto* viz = dynamic_cast<TVizodiViduWidget*>(control)) Send(viz->Control(), message);
  // Focus is given whether or not any request was sent.
  control->setFocus();
}
