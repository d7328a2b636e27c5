#pragma once
// Where a window opens: centred on the screen, or centred on the program's main window.
class QWidget;

// WINDOW moved so that its centre is that of the screen its owner is on (the desktop's
// available area).
void CentreOnScreen(QWidget& window);
// WINDOW moved so that its centre is that of the window its chain of owners ends in (the
// program's main window); on the screen when it has no owner.
void CentreOnMainWindow(QWidget& window);
// The first time WINDOW shows, it goes to the top right of the client area of the window its
// chain of owners ends in (below that window's menu bar and tool bar, over its editors), kept
// on the screen; on the screen's centre when it has no owner. Later shows keep where the user
// left it.
void PlaceOverMainClientOnce(QWidget& window);
