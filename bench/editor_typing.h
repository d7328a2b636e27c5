#pragma once
// A key press in an editor control, as the keyboard sends it: the caret to AT, then one
// character in its own typing transaction.
#include <string_view>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/document/undo_stack.h"

inline void TypeAt(TCustomVizodiVidu& c, int32_t at, std::string_view ch = "x") {
  TChRange caret{at, at};
  c.Perform(SM_SELECTION, smSet, reinterpret_cast<intptr_t>(&caret));
  c.UndoTransBegin(utTyping);
  c.Perform(SM_REPLACESEL, 0, reinterpret_cast<intptr_t>(&ch));
  c.UndoTransEnd(utTyping);
}
