#pragma once
// Keys and clicks as the window system sends them to a widget.
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <optional>

// A key press and release sent to TARGET itself.
inline void KeyTo(QWidget* target, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(target, &release);
}

// Types TEXT into TARGET, one key per character (a character beyond U+FFFF comes as one key
// with both its UTF-16 units, as an input method sends it).
inline void TypeInto(QWidget* target, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (text[i].isHighSurrogate() && i + 1 < text.size()) {
      KeyTo(target, 0, {}, text.mid(i++, 2));
      continue;
    }
    KeyTo(target, text[i].toUpper().unicode(), {}, QString(text[i]));
  }
}

// A left click at POINT of TARGET.
inline void ClickAt(QWidget* target, QPoint point) {
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, QPointF(point), QPointF(target->mapToGlobal(point)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {},
                      QPointingDevice::primaryPointingDevice());
    QApplication::sendEvent(target, &event);
  }
}

// A left click in the middle of TARGET.
inline void ClickOn(QWidget* target) { ClickAt(target, target->rect().center()); }

// The context-menu key as the window system delivers it: a context-menu event for WINDOW,
// which hands it to its focus widget. Returns the frame of the menu that opened (closed again
// at once), or nothing when none opened.
inline std::optional<QRect> MenuKeyRect(QWidget& window) {
  std::optional<QRect> at;
  QTimer look;
  look.setInterval(5);
  QObject::connect(&look, &QTimer::timeout, [&] {
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      at = menu->geometry();
      menu->close();
    }
  });
  look.start();
  QWindow* handle = window.windowHandle();
  const QPoint pointer = handle->geometry().center();
  QContextMenuEvent event(QContextMenuEvent::Keyboard, handle->mapFromGlobal(pointer), pointer);
  QApplication::sendEvent(handle, &event);
  QApplication::processEvents();
  return at;
}

// The same, the menu's top-left corner.
inline std::optional<QPoint> MenuKeyTo(QWidget& window) {
  const std::optional<QRect> frame = MenuKeyRect(window);
  if (!frame) return std::nullopt;
  return frame->topLeft();
}
