#pragma once
// Qt's keys as the programs see keys: virtual-key codes and shift states, so that key maps,
// hot keys and menu shortcuts stored as TShortCut values work unchanged. One table maps
// both ways. Punctuation follows the US layout: Qt names the character a key typed
// ("!" for Shift+1), the table gives the key it lies on ('1' with Shift).
#include <QKeySequence>
#include <Qt>

#include "platform/key_codes.h"
#include "platform/shortcut.h"

class QKeyEvent;

struct TVirtualKey {
  uint16_t Key = 0;       // virtual-key code, 0 for a key the table does not know
  TShiftState Shift = 0;  // ssShift, ssCtrl, ssAlt
  bool operator==(const TVirtualKey&) const = default;
};

// Shift, Ctrl and Alt of MODIFIERS, and the mouse buttons held.
TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
// The virtual key of a Qt key; keys of the number pad (Qt::KeypadModifier) have their own.
TVirtualKey VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers);
TVirtualKey VirtualKeyFromEvent(const QKeyEvent& event);
// The shortcut of a key press; 0 when the key is unknown.
TShortCut ShortCutFromEvent(const QKeyEvent& event);
// The Qt key sequence of a shortcut, for menu items and actions; empty when Qt has no key
// for it.
QKeySequence KeySequenceFromShortCut(TShortCut shortCut);
