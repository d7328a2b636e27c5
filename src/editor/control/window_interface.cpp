// What the windows do with an editor, typed: they reach the control's state through these,
// never through its members or by message codes.
#include <algorithm>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/document/undo_stack.h"

void TCustomVizodiVidu::Select(TChRange range) { SetSelectionRange(range, false); }

int32_t TCustomVizodiVidu::FindFrom(int32_t from, const std::string& text, uintptr_t flags) {
  // The search starts at the selection's start; nothing is repainted or reported, so the
  // selection is put back as it was.
  const TChRange saved = FModel.Selection();
  FModel.SetSelection({from, from});
  const int32_t hit = DoFindText(flags, text.c_str());
  FModel.SetSelection(saved);
  return hit;
}

void TCustomVizodiVidu::ReplaceWithoutUndo(TChRange range, std::string_view text) {
  DoUndoNotify(uoRecordOff);
  SetSelectionRange(range, false);
  SetSelText(text);
  DoUndoNotify(uoRecordOn);
}

void TCustomVizodiVidu::AppendWithoutUndo(std::string_view text) {
  const int32_t end = GetTextLen();
  ReplaceWithoutUndo({end, end}, text);
}

void TCustomVizodiVidu::EmptyUndo() { DoUndoNotify(uoEmpty); }

void TCustomVizodiVidu::ScrollToRow(int32_t row) { NewScrollPos(FView.LeftColumn(), row, false, true); }

uint32_t TCustomVizodiVidu::OptionBits() const { return FSettings->Options; }

void TCustomVizodiVidu::Undo() {
  DoUndo();
  Invalidate();
}

int32_t TCustomVizodiVidu::RowCount() const { return std::max(FModel.Store()->NumLines, 1); }

int32_t TCustomVizodiVidu::RowStart(int32_t row) {
  if (row == -1) return InfoFromIndex(FModel.Selection().End).Start;
  if (row >= FModel.Store()->NumLines) return FModel.Store()->NumChars;
  int32_t start = 0;
  FModel.Store()->LineAtRow(row, start);
  return start;
}
