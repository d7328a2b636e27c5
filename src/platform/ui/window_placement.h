#pragma once
// Where a window opens: centred on the screen, or centred on the program's main window, over
// its client area, or where it stood last, brought onto a screen.
class QPoint;
class QRect;
class QWidget;

// WINDOW moved so that its centre is that of the screen its owner is on (the desktop's
// available area).
void CentreOnScreen(QWidget& window);
// WINDOW moved so that its centre is that of the window its chain of owners ends in (the
// program's main window); on the screen when it has no owner.
void CentreOnMainWindow(QWidget& window);
// The first time WINDOW shows, it goes to the top right of the client area of the window its
// chain of owners ends in (below that window's menu bar, tool bar and page tabs, over the page
// shown), below any window placed so before that shows there, kept on the screen; on the
// screen's centre when it has no owner. Later shows keep where the user left it.
void PlaceOverMainClientOnce(QWidget& window);
// The top-left corner for a frame at FRAME (screen coordinates) that puts it on a screen: the
// screen showing most of it, else the primary one; the frame whole on it when it fits, else
// from the screen's top-left corner. A frame already whole on a screen stays where it is.
QPoint OnAScreen(const QRect& frame);
