#include "highlighter/ui/sm_hot_key.h"

#include <QKeyEvent>

#include "platform/ui/text_codec.h"
#include "platform/ui/qt_keys.h"

TSM_HotKey::TSM_HotKey(QWidget* parent) : QLineEdit(parent) { setReadOnly(true); }

void TSM_HotKey::SetShortCut(TShortCut value) {
  shortCut_ = value;
  setText(value ? DecodeText(ShortCutToText(value)) : QString());
  emit ShortCutChanged();
}

namespace {
// Plain Tab, Shift+Tab and Escape are the ways on and out of the window: they move the focus or
// close the dialog as everywhere, and are never recorded.
bool PassesThrough(const QKeyEvent& key) {
  const Qt::KeyboardModifiers mods = key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier | Qt::MetaModifier);
  switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
      return (mods & ~Qt::ShiftModifier) == Qt::NoModifier;
    case Qt::Key_Escape:
      return mods == Qt::NoModifier;
    default:
      return false;
  }
}
}  // namespace

bool TSM_HotKey::event(QEvent* event) {
  const bool key = event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress;
  if (key && PassesThrough(*static_cast<QKeyEvent*>(event))) return QLineEdit::event(event);
  // Every other key is ours: no shortcut or dialog button takes it first.
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  if (event->type() == QEvent::KeyPress) {
    keyPressEvent(static_cast<QKeyEvent*>(event));
    return true;
  }
  return QLineEdit::event(event);
}

void TSM_HotKey::keyPressEvent(QKeyEvent* event) {
  if (PassesThrough(*event)) {
    QLineEdit::keyPressEvent(event);  // Escape goes on to the dialog
    return;
  }
  event->accept();
  TShortCut value = ShortCutFromEvent(*event);
  const uint16_t key = value & 0xFF;
  // A modifier alone changes nothing; the combination it starts arrives with the next key.
  if (!key || key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) return;
  if (AddAltToPlainKeys && !(value & (scCtrl | scAlt))) value |= scAlt;
  SetShortCut(value);
}

void TSM_HotKey::keyReleaseEvent(QKeyEvent* event) { event->accept(); }
