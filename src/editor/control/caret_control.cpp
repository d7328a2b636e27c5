/*
 * Reads and sets the caret's 1-based row and columns from the selection's end, which is where the
 * caret sits. Setting either one collapses the selection at the new place. The offset column
 * counts within the line, while the visible column counts cells in the view. The character column
 * also counts virtual space past a line's end.
 */
#include "editor/control/caret_control.h"
#include "editor/control/control_parts.h"

#include <algorithm>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/control/script_lines.h"

int32_t TSM_CaretControl::GetOffsetColumn() { return control_->OffsetIntoLine(TControlParts::Selection(*control_).End) + 1; }

int32_t TSM_CaretControl::GetVisibleColumn() {
  const TEditModel& edit = TControlParts::Model(*control_);
  // Past the line's end no text index can express the column, so the model's own caret column is
  // used.
  if (edit.BeyondEOL()) return edit.CaretColumn() + 1;
  return control_->ColumnOfIndex(TControlParts::Selection(*control_).End) + 1;
}

int32_t TSM_CaretControl::GetCharacterColumn() {
  const TEditModel& edit = TControlParts::Model(*control_);
  const int32_t caret = TControlParts::Selection(*control_).End;
  if (!edit.BeyondEOL()) return ScriptColumnOfIndex(*control_, caret, true) + 1;
  // In virtual space the columns past the row's end are blanks.
  const TLineInfo info = control_->InfoFromIndex(caret);
  if (!info.Line) return edit.CaretColumn() + 1;
  // These are the blank cells past the text. For example, caret column 10 with the text ending at
  // column 6 adds 4 to the script column of the line's end.
  const int32_t past = edit.CaretColumn() - control_->CharOffsetToColumn(info.Line->TextLen(), info.Line);
  return ScriptColumnOfIndex(*control_, info.Start + info.Line->TextLen(), true) + past + 1;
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
  // reached differs from row when the text has fewer rows. Then the caret goes to the end of the
  // text if that last line ends with CR, otherwise to the start of that line.
  if (line && reached == row) {
    // The wanted value is converted as a character offset's column, as the IDE expects.
    int32_t offset = control_->CharOffsetToColumn(std::max(wantedColumn, 0), line);
    // Clamping to Len - 1 stops an over-long column on the line's last position instead of running
    // into the next line.
    caret = start + std::min(offset, line->Len - 1);
  } else if (line) {
    caret = line->EndsWithCR() ? store->NumChars : start;
  }
  TChRange range{caret, caret};
  control_->SetSelectionRange(range, false);
}
