// The settings edits follow and the columns of a row: where its tabs end, and which column
// each character stands in (a wide character takes two, a tab up to the next tab stop); and
// the rows and columns of the view against the logical lines and their character positions.
#include <algorithm>

#include "editor/editing/edit_model.h"
#include "editor/settings/editor_settings.h"
#include "editor/settings/setting_bounds.h"
#include "editor/settings/tab_stops.h"
#include "editor/view/tab_expansion.h"
#include "platform/text_encoding.h"

int32_t TEditModel::IndentStep() const { return std::clamp(Settings().IndentStep, 1, kMaxIndentStep); }

int32_t TEditModel::NextTabStop(int32_t column) const {
  return ::NextTabStop(column, Settings().GetTabStops(), Settings().TabDefault);
}

namespace {
// Rows whose columns are their byte offsets: no tab, and no character of several bytes.
bool PlainRow(const TLine* line) {
  return !(line->Flags & lfHasTab) && !((line->Flags & lfHasHighByte) && TextIsUtf8());
}
}  // namespace

int32_t TEditModel::CharOffsetToColumn(int32_t offset, const TLine* line) const {
  if (!line) return 0;
  if (PlainRow(line)) {
    if (offset < line->Len) return std::max(offset, 0);
    return line->EndsWithCR() && line->Next() ? line->Len - 1 : line->Len;
  }
  const int32_t n = std::clamp<int32_t>(offset, 0, line->Len);
  TCellWalk walk(line->Data(), line->Len, Settings().GetTabStops(), Settings().TabDefault);
  for (walk.SkipPlain(n); !walk.AtEnd() && walk.Offset() < n; walk.SkipPlain(n)) walk.Step();
  return walk.Column();
}

int32_t TEditModel::ColumnToCharOffset(int32_t column, const TLine* line) const {
  if (!line) return 0;
  // The caret never stands after a CR; only the end of a text without one lies past the
  // last character.
  int32_t endOffset = !line->Next() && !line->EndsWithCR() ? line->Len : line->Len - 1;
  if (PlainRow(line)) return column < line->Len ? std::max(column, 0) : endOffset;
  TCellWalk walk(line->Data(), line->Len, Settings().GetTabStops(), Settings().TabDefault);
  for (; !walk.AtEnd(); walk.Step()) {
    if (walk.Column() >= column) return std::min(walk.Offset(), endOffset);
    // Inside a tab's span or a wide character: the character after it.
    if (column < walk.NextColumn()) return std::min(walk.Offset() + walk.CharLen(), endOffset);
  }
  return endOffset;
}

int32_t TEditModel::ColumnOfIndex(int32_t index) const {
  TLineInfo info = InfoAt(index);
  if (!info.Line || index >= info.Start + info.Line->Len) {
    // The row after a final CR, or the end of a text without one.
    return info.Line && !info.Line->EndsWithCR() ? CharOffsetToColumn(info.Line->Len, info.Line) : 0;
  }
  return CharOffsetToColumn(index - info.Start, info.Line);
}

TPoint TEditModel::CurrentViewToUnwrapped(TPoint rowColumn) const {
  int32_t start = 0, reached = 0;
  TLine* line = RowLine(rowColumn.X - 1, start, reached);
  if (!line) return {1, 1};
  int32_t logical = FStore->BreaksBefore(line);
  int32_t position = 0;
  for (TLine* l = line; l->IsContinuation() && l->Prev(); l = l->Prev()) position += l->Prev()->Len;
  position += ColumnToCharOffset(rowColumn.Y - 1, line);
  return {logical + 1, position + 1};
}

TPoint TEditModel::UnwrappedToCurrentView(TPoint linePosition) const {
  TLine* line = FStore->LogicalLineStart(std::max(linePosition.X - 1, 0));
  if (!line) return {1, 1};
  int32_t position = std::max(linePosition.Y - 1, 0);
  while (line->Next() && line->Next()->IsContinuation() && position >= line->Len) {
    position -= line->Len;
    line = line->Next();
  }
  return {FStore->LineRow(line) + 1, CharOffsetToColumn(position, line) + 1};
}

int32_t TEditModel::CurrentViewColumnToCharOffset(int32_t column, int32_t row) const {
  int32_t start = 0, reached = 0;
  TLine* line = RowLine(row - 1, start, reached);
  return ColumnToCharOffset(column - 1, line);
}

int32_t TEditModel::CharOffsetToCurrentViewColumn(int32_t offset, int32_t row) const {
  int32_t start = 0, reached = 0;
  TLine* line = RowLine(row - 1, start, reached);
  return CharOffsetToColumn(offset, line);
}
