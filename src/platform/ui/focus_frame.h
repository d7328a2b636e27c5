#pragma once
// A list shows that it holds the keyboard focus. The style marks the focus only on a list's
// current row, and only once Tab has moved the focus: a list clicked into, or one without
// rows, looked the same with and without it. Its frame takes the highlight colour instead,
// as an edit's does.
class QAbstractScrollArea;

// From now on VIEW's frame shows whether VIEW holds the focus.
void ShowFocusFrame(QAbstractScrollArea& view);
