#include "editor/control/caret_control.h"
#include "editor/control/control_parts.h"

#include <algorithm>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/document/text_chars.h"

int32_t TSM_CaretControl::GetOffsetColumn() { return control_->OffsetIntoLine(TControlParts::Selection(*control_).End) + 1; }

int32_t TSM_CaretControl::GetVisibleColumn() {
  const TEditState& edit = TControlParts::Edit(*control_);
  if (edit.FBeyondEOL) return edit.FCaretColumn + 1;
  return control_->ColumnOfIndex(TControlParts::Selection(*control_).End) + 1;
}

int32_t TSM_CaretControl::GetCharacterColumn() {
  const int32_t visible = GetVisibleColumn();
  const int32_t caret = TControlParts::Selection(*control_).End;
  const TLineInfo info = control_->InfoFromIndex(caret);
  const TLine* line = info.Line;
  if (!line || !(line->Flags & lfHasHighByte) || !TextIsUtf8() || caret >= info.Start + line->Len) return visible;
  // Every wide character before the caret took one cell more than it counts.
  const int32_t end = TControlParts::Edit(*control_).FBeyondEOL ? line->TextLen() : caret - info.Start;
  int32_t wide = 0;
  for (int32_t i = 0; i < end;) {
    const int32_t n = CharLenAt(line->Data() + i, line->Len - i);
    if (CharCells(line->Data() + i, n) == 2) ++wide;
    i += n;
  }
  return visible - wide;
}

int32_t TSM_CaretControl::GetVisibleRow() { return control_->InfoFromIndex(TControlParts::Selection(*control_).End).Row + 1; }

void TSM_CaretControl::SetVisibleRow(int32_t row) { Place(row - 1, GetVisibleColumn() - 1); }

void TSM_CaretControl::SetVisibleColumn(int32_t column) { Place(GetVisibleRow() - 1, column - 1); }

void TSM_CaretControl::Place(int32_t row, int32_t wantedColumn) {
  TTextStore* store = TControlParts::Store(*control_);
  row = std::max(row, 0);
  int32_t start = 0, reached = 0;
  TLine* line = control_->LineFromLineIndex(row, start, reached);
  int32_t caret = 0;
  if (line && reached == row) {
    // The wanted value is converted as a character offset's column, as the IDE expects.
    int32_t offset = control_->CharOffsetToColumn(std::max(wantedColumn, 0), line);
    caret = start + std::min(offset, line->Len - 1);
  } else if (line) {
    caret = line->EndsWithCR() ? store->NumChars : start;
  }
  TChRange range{caret, caret};
  control_->SetSelectionRange(range, false);
}
