#pragma once
// Key and mouse events built by hand and sent as the window system would send them: keys to
// the focus widget, mouse events to an editor's viewport with explicit time stamps.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QString>

#include "editor/ui/vizodi_vidu_widget.h"
#include "support/run_until.h"

// A key press and release for the focus widget (or TARGET when nothing has the focus).
inline void SendKey(QWidget& target, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
  QWidget* receiver = QApplication::focusWidget() ? QApplication::focusWidget() : &target;
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(receiver, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : &target, &release);
}

// Types TEXT: each character as the key that carries it (letters, digits, blank, ";").
inline void SendText(QWidget& target, const QString& text) {
  for (QChar ch : text) {
    int key = ch.toUpper().unicode();
    if (ch == ' ') key = Qt::Key_Space;
    SendKey(target, key, ch.isUpper() ? Qt::ShiftModifier : Qt::NoModifier, QString(ch));
  }
}

// A mouse event of TYPE at POINT of the viewport at TIME milliseconds.
inline void SendMouse(TVizodiViduWidget& w, QEvent::Type type, QPoint point, quint64 time,
                      Qt::MouseButtons buttons = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {}) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QWidget* viewport = w.viewport();
  QMouseEvent event(type, QPointF(point), QPointF(viewport->mapToGlobal(point)), button, buttons, modifiers,
                    QPointingDevice::primaryPointingDevice());
  event.setTimestamp(time);
  QApplication::sendEvent(viewport, &event);
}

// A press and release at POINT at TIME; a double click instead of the press when DOUBLE.
inline void SendClick(TVizodiViduWidget& w, QPoint point, quint64 time, Qt::KeyboardModifiers modifiers = {},
                      bool doubleClick = false) {
  SendMouse(w, doubleClick ? QEvent::MouseButtonDblClick : QEvent::MouseButtonPress, point, time, Qt::LeftButton,
            modifiers);
  SendMouse(w, QEvent::MouseButtonRelease, point, time, Qt::NoButton, modifiers);
}

// Runs the event loop for MS milliseconds.
inline void RunEvents(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Makes W's window active and gives W the focus, as a click into it would.
inline bool Focus(QWidget& w) {
  w.activateWindow();
  RunUntil([&] { return w.isActiveWindow(); }, std::chrono::seconds(2));
  w.setFocus();
  QApplication::processEvents();
  return w.hasFocus();
}
