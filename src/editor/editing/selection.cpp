// The selection as the messages set it: kept within the text, and the caret's column tracked
// for vertical moves; its length as it leaves the control.
#include <algorithm>

#include "editor/editing/edit_model.h"
#include "editor/settings/editor_settings.h"

void TEditModel::SetSelectionRange(TChRange range, bool quiet) {
  const TChRange old = Normalise(FSelection);
  const int32_t n = FStore->NumChars;
  if (range.Start == -1) range = {0, n};
  range.Start = std::clamp(range.Start, 0, n);
  range.End = std::clamp(range.End, 0, n);
  if (!HasOption(smoCaretAfterEOL)) {
    const int32_t later = std::max(range.Start, range.End);
    if (FVerticalMove && HasOption(smoColumnTrack)) {
      TLineInfo info = InfoAt(range.End);
      if (info.Line && range.End < info.Start + info.Line->Len) {
        range.End = info.Start + ColumnToCharOffset(FTrackColumn, info.Line);
        range.Start = range.End;
      }
    } else {
      FTrackColumn = ColumnOfIndex(later);
    }
  }
  FVerticalMove = false;
  FListener->SelectionMoving(old, Normalise(range));
  SetSelection(range);
  if (!quiet) FListener->SelectionChanged(old);
}

int32_t TEditModel::SelLength() const {
  TChRange range = Normalise(FSelection);
  int32_t length = range.End - range.Start;
  if (FStore->SelLineStyle != lsCRLF || length == 0) return length;
  // Every CR inside the selection leaves the control as CR LF.
  int32_t row, start;
  TLine* line = FStore->LineAtChar(range.Start, row, start);
  for (; line && start < range.End; start += line->Len, line = line->Next())
    if (line->EndsWithCR() && start + line->Len <= range.End) ++length;
  return length;
}
