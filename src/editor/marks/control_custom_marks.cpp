// Custom marks of TCustomVizodiVidu: the control's API over its document's mark list.
// Every identifier is looked up before use; one that is not a live mark is ignored.
#include <algorithm>
#include <climits>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"

namespace {
// Null both when the document has no list and when Find gives nothing; callers read null as "not a
// live mark" and do nothing.
TMarkNode* Live(const TTextStore& store, int32_t mark) {
  return store.ObjectList ? store.ObjectList->Find(mark) : nullptr;
}

// START + LENGTH without overflow.
int32_t RangeEnd(int32_t start, int32_t length) {
  // The sum is taken in 64 bits and clamped, so start 2147483600 with length 100 gives INT32_MAX
  // instead of wrapping to a negative end.
  return static_cast<int32_t>(std::clamp<int64_t>(int64_t{start} + length, INT32_MIN, INT32_MAX));
}
}  // namespace

void TCustomVizodiVidu::BindMarkReports() {
  if (!FModel.Store()->ObjectList) return;
  // The lambdas capture this, so the list's free and change reports reach this control's handlers
  // through NewMarkFree and NewMarkChange.
  FModel.Store()->ObjectList->OnFree = [this](int32_t mark) { NewMarkFree(mark); };
  FModel.Store()->ObjectList->OnChange = [this](int32_t mark) { NewMarkChange(mark); };
}

int32_t TCustomVizodiVidu::AddMark(int32_t start, int32_t length, int32_t userData) {
  if (!FModel.Store()->ObjectList) {
    // The list reports to the control that made it, and passes on with the document's
    // other reports when that control leaves it.
    FModel.Store()->ObjectList = std::make_unique<TObjectList>();
    // The fresh list is hooked up before its first Add, so reports from that first mark already
    // reach this control.
    BindMarkReports();
  }
  int32_t mark = FModel.Store()->ObjectList->Add(start, RangeEnd(start, length), userData);
  // Both the view's screen and the control are invalidated so the mark's range is drawn again.
  FView.InvalidateScreen();
  Invalidate();
  return mark;
}

void TCustomVizodiVidu::RemoveMark(int32_t mark) {
  // A false result from Remove means no such mark, and nothing is repainted.
  if (!FModel.Store()->ObjectList || !FModel.Store()->ObjectList->Remove(mark)) return;
  FView.InvalidateScreen();
  Invalidate();
}

bool TCustomVizodiVidu::IsMarkIDValid(int32_t mark) const { return Live(*FModel.Store(), mark) != nullptr; }

bool TCustomVizodiVidu::IsMarkPresent(int32_t start, int32_t length, int32_t& mark) {
  if (!FModel.Store()->ObjectList) return false;
  int32_t end = RangeEnd(start, length);
  // A negative length puts the end before the start; the swap makes the range ascending, so start
  // 10 with length -4 tests 6..10.
  if (end < start) std::swap(start, end);
  // The ID that FirstTouching gives is checked again through Live, so one that names no live mark
  // returns false.
  mark = FModel.Store()->ObjectList->FirstTouching(start, end);
  const TMarkNode* m = Live(*FModel.Store(), mark);
  if (!m) return false;
  // Overlap: the range's start lies inside the mark, or the mark begins inside the range; mark
  // 5..8 with range 7..12 meets the first test, mark 9..15 the second.
  return (start >= m->Start && start <= m->End) || (m->Start >= start && m->Start <= end);
}

bool TCustomVizodiVidu::NextMark(int32_t& mark) const {
  // 0 stands for "no mark": it is never advanced, and a step that yields 0 ends the walk.
  if (!FModel.Store()->ObjectList || mark == 0) return false;
  mark = FModel.Store()->ObjectList->Next(mark);
  return mark != 0;
}

bool TCustomVizodiVidu::PrevMark(int32_t& mark) const {
  if (!FModel.Store()->ObjectList || mark == 0) return false;
  mark = FModel.Store()->ObjectList->Prev(mark);
  return mark != 0;
}

int32_t TCustomVizodiVidu::GetFirstMark() const { return FModel.Store()->ObjectList ? FModel.Store()->ObjectList->First() : 0; }

int32_t TCustomVizodiVidu::GetLastMark() const { return FModel.Store()->ObjectList ? FModel.Store()->ObjectList->Last() : 0; }

int32_t TCustomVizodiVidu::GetMarkStartPos(int32_t mark) {
  const TMarkNode* m = Live(*FModel.Store(), mark);
  // -1 for an ID that is not a live mark.
  return m ? m->Start : -1;
}

int32_t TCustomVizodiVidu::GetMarkEndPos(int32_t mark) {
  const TMarkNode* m = Live(*FModel.Store(), mark);
  return m ? m->End : -1;
}

void TCustomVizodiVidu::SetMarkStartPos(int32_t mark, int32_t index) {
  TMarkNode* m = Live(*FModel.Store(), mark);
  if (!m) return;
  FModel.Store()->ObjectList->Move(m, index, m->End);
  FView.InvalidateScreen();
  Invalidate();
}

void TCustomVizodiVidu::SetMarkEndPos(int32_t mark, int32_t index) {
  TMarkNode* m = Live(*FModel.Store(), mark);
  if (!m) return;
  FModel.Store()->ObjectList->Move(m, m->Start, index);
  FView.InvalidateScreen();
  Invalidate();
}

bool TCustomVizodiVidu::GetMarkExtents(int32_t mark, int32_t& startRow, int32_t& startColumn, int32_t& endRow,
                                       int32_t& endColumn) {
  const TMarkNode* m = Live(*FModel.Store(), mark);
  if (!m) return false;
  const int32_t start = m->Start, end = m->End;
  // This API counts rows and columns from 1, while InfoFromIndex and ColumnOfIndex count from 0.
  startRow = InfoFromIndex(start).Row + 1;
  startColumn = ColumnOfIndex(start) + 1;
  endRow = InfoFromIndex(end).Row + 1;
  endColumn = ColumnOfIndex(end) + 1;
  return true;
}

void TCustomVizodiVidu::SetMarkExtents(int32_t mark, int32_t startRow, int32_t startColumn, int32_t endRow,
                                       int32_t endColumn) {
  TMarkNode* m = Live(*FModel.Store(), mark);
  if (!m) return;
  // Turns a 1-based row and column into a character index: the start of row row-1 plus the offset
  // of column column-1 within that segment.
  auto index = [&](int32_t row, int32_t column) {
    int32_t start = 0, reached = 0;
    TLine* line = LineFromLineIndex(row - 1, start, reached);
    return start + ColumnToCharOffset(column - 1, line);
  };
  FModel.Store()->ObjectList->Move(m, index(startRow, startColumn), index(endRow, endColumn));
  FView.InvalidateScreen();
  Invalidate();
}

int32_t TCustomVizodiVidu::GetMarkUserData(int32_t mark) const {
  const TMarkNode* m = Live(*FModel.Store(), mark);
  // A mark that is not live reads as 0, the same as a stored 0.
  return m ? m->UserData : 0;
}

void TCustomVizodiVidu::SetMarkUserData(int32_t mark, int32_t value) {
  if (TMarkNode* m = Live(*FModel.Store(), mark)) m->UserData = value;
}

void TCustomVizodiVidu::ClearCustomMarks() {
  // The document has no list from here on, also for a handler that adds a mark meanwhile.
  std::unique_ptr<TObjectList> list = std::move(FModel.Store()->ObjectList);
  if (list) list->Clear();
  Perform(WM_SETREDRAW, 1, 0);
  FView.InvalidateScreen();
  Invalidate();
}

void TCustomVizodiVidu::NewMarkFree(int32_t mark) {
  if (OnMarkFree) OnMarkFree(this, mark);
}

void TCustomVizodiVidu::NewMarkChange(int32_t mark) {
  if (OnMarkChange) OnMarkChange(this, mark);
}

void TCustomVizodiVidu::MarksAdding(int32_t count, int32_t position) {
  // Passes an edit's count and position on to the list; without a list there are no marks to move.
  if (FModel.Store()->ObjectList) FModel.Store()->ObjectList->Adding(count, position);
}

void TCustomVizodiVidu::MarksRemoving(int32_t count, int32_t position) {
  if (FModel.Store()->ObjectList) FModel.Store()->ObjectList->Removing(count, position);
}
