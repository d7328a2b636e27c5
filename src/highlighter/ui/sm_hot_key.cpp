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

bool TSM_HotKey::event(QEvent* event) {
  // Every key is ours: no shortcut, focus move or dialog button takes it first.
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
  event->accept();
  TShortCut value = ShortCutFromEvent(*event);
  const uint16_t key = value & 0xFF;
  // A modifier alone changes nothing; the combination it starts arrives with the next key.
  if (!key || key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU) return;
  if (AddAltToPlainKeys && !(value & (scCtrl | scAlt))) value |= scAlt;
  SetShortCut(value);
}

void TSM_HotKey::keyReleaseEvent(QKeyEvent* event) { event->accept(); }
