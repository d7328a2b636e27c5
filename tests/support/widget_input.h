#pragma once
// Keys and clicks as the window system sends them to a widget.
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QString>
#include <QWidget>

// A key press and release sent to TARGET itself.
inline void KeyTo(QWidget* target, int key, Qt::KeyboardModifiers modifiers = {}, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
  QApplication::sendEvent(target, &release);
}

// Types TEXT into TARGET, one key per character.
inline void TypeInto(QWidget* target, const QString& text) {
  for (QChar ch : text) KeyTo(target, ch.toUpper().unicode(), {}, QString(ch));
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
