#pragma once
// A click on a window's frame or title bar, as far as the program can see it.
//
// On X11 the window manager draws the frame, so the program gets no mouse event for a click
// there: it sees only the window manager handing the window the keys again (WM_TAKE_FOCUS,
// which Qt asks for), even when the window has them already. Elsewhere nothing is reported.
#include <functional>

class QWidget;

// Calls CLICKED from the event loop each time the window manager hands WINDOW (a top-level
// window) the keys, for as long as WINDOW lives.
void WatchFrameClicks(QWidget& window, std::function<void()> clicked);
