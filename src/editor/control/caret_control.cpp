#include "editor/control/caret_control.h"

#include <algorithm>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"

int32_t TSM_CaretControl::GetOffsetColumn() { return control_->OffsetIntoLine(control_->FSelection.End) + 1; }

int32_t TSM_CaretControl::GetVisibleColumn() {
  if (control_->FBeyondEOL) return control_->FCaretColumn + 1;
  return control_->ColumnOfIndex(control_->FSelection.End) + 1;
}

int32_t TSM_CaretControl::GetVisibleRow() { return control_->InfoFromIndex(control_->FSelection.End).Row + 1; }

void TSM_CaretControl::SetVisibleRow(int32_t row) { Place(row - 1, GetVisibleColumn() - 1); }

void TSM_CaretControl::SetVisibleColumn(int32_t column) { Place(GetVisibleRow() - 1, column - 1); }

void TSM_CaretControl::Place(int32_t row, int32_t wantedColumn) {
  TTextStore* store = control_->FStore;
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
