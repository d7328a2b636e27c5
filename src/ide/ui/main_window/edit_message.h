#pragma once
// The standard edit requests (undo, cut, copy, paste, select all) sent to whatever control of
// an output page has the focus: a line edit, a text pane, an editable combo box or an editor
// control. A control of another kind ignores them, as a button ignores a select-all.
class QWidget;

enum class TEditMessage { Undo, Cut, Copy, Paste, SelectAll };

// Sends MESSAGE to CONTROL and gives it the focus; nothing for no control.
void SendEditMessage(QWidget* control, TEditMessage message);
