#pragma once
// Where the keys start in a window that opens: at its first control, wherever they were left
// when it closed last.
class QWidget;

// The control of WINDOW that reads first (top to bottom, and left to right along a row) among
// those Tab reaches, past a page control's tabs; nullptr when there is none.
QWidget* FirstControl(QWidget& window);

// WINDOW's focus goes to its first control; a list there shows its first row as the current
// one when no row of it is.
void StartAtFirstControl(QWidget& window);
