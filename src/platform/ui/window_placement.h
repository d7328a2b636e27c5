#pragma once
// Where a window opens: centred on the screen, or centred on the program's main window.
class QWidget;

// WINDOW moved so that its centre is that of the screen its owner is on (the desktop's
// available area).
void CentreOnScreen(QWidget& window);
// WINDOW moved so that its centre is that of the window its chain of owners ends in (the
// program's main window); on the screen when it has no owner.
void CentreOnMainWindow(QWidget& window);
