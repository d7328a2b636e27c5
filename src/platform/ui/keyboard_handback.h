#pragma once
// A window that closes hands the keyboard back to the window it came from.
//
// A window manager activates the owner of a closed dialog; without one (X11 with no window
// manager, the offscreen platform) no window is active after it, so menu letters do nothing and
// an editor draws no selection, though keys may still arrive. So every dialog and tool window
// of the program, whatever closes it (Ok, Cancel, Escape, the close box, its own code),
// activates the next window itself as it hides: the open modal dialog under it, else its
// nearest shown owner, else the main window. The owner's own focus widget gets the keys again;
// the close handlers choose that widget (the editor, unless an output page is shown).
class QWidget;

// Watches every window of the application on behalf of MAINWINDOW, for as long as it lives.
void HandKeyboardBackOnClose(QWidget& mainWindow);

// A program this one started has ended (the edit window, the browser). Without a window
// manager its window took the keys with it and none of ours has them: the main window (or the
// modal dialog open over it) takes them back, wherever the pointer is. A window of ours that
// has the keys, or another program's that a window manager gave them to, keeps them.
void TakeKeyboardBack(QWidget& mainWindow);
