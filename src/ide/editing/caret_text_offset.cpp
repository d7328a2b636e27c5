/*
 * Adds the caret's unwrapped line index to the selection start, turning one-character line ends
 * into two.
 */
#include "ide/editing/caret_text_offset.h"

#include <algorithm>

#include "editor/control/caret_control.h"
#include "editor/control/custom_vizodi_vidu.h"

int32_t GetCaretTextOffset(TCustomVizodiVidu& editor, int32_t& line) {
  const TPoint unwrapped =
      editor.CurrentViewToUnwrapped({editor.Caret().GetVisibleRow(), editor.Caret().GetVisibleColumn()});
  // X of the unwrapped point carries the 1-based line.
  line = unwrapped.X - 1;
  return std::max(editor.GetSelStart() + unwrapped.X - 1, 0);
}
