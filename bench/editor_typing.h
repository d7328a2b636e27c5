#pragma once
// A key press in an editor control, as the keyboard sends it: the caret to AT, then one
// character in its own typing transaction.
#include <string_view>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/document/undo_stack.h"

inline void TypeAt(TCustomVizodiVidu& c, int32_t at, std::string_view ch = "x") {
  c.Select({at, at});
  c.UndoTransBegin(utTyping);
  c.SetSelText(ch);
  c.UndoTransEnd(utTyping);
}
