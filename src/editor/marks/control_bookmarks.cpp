// Bookmarks of TCustomVizodiVidu: the ten numbered bookmarks, which are bits of the rows (kept
// by the text store) and so travel with the text, and the document's named bookmarks.
#include <algorithm>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"

const char* const SBookmarkRange = "Bookmark index range error";

namespace {
void CheckIndex(int32_t index) {
  if (index < 0 || index > 9) throw EVizodiVidu(SBookmarkRange);
}

uint16_t Bit(int32_t index) { return static_cast<uint16_t>(1u << index); }

// The caret positions of ROW: after its last character only when it is the last row of a
// text without a final line break.
int32_t RowPositions(const TLine* row) { return row->EndsWithCR() || row->Next() ? row->Len : row->Len + 1; }
}  // namespace

TLine* TCustomVizodiVidu::BookmarkLine(int32_t index, int32_t& row, int32_t& start) const {
  row = 0;
  start = 0;
  TLine* line = FModel.Store()->RowWithMarkBits(Bit(index));
  if (line) FModel.Store()->LineRowAndStart(line, row, start);
  return line;
}

void TCustomVizodiVidu::SetBookmark(int32_t index, int32_t line, int32_t column) {
  CheckIndex(index);
  int32_t row, start;
  TLine* old = FModel.Store()->BookmarkCol[index] ? BookmarkLine(index, row, start) : nullptr;
  if (old) {
    FModel.Store()->SetMarkBits(old, FModel.Store()->MarkBits(old) & ~mbBookmarks);
    old->Flags |= lfRepaint;
  }
  TLine* target;
  if (line == -1) {
    TLineInfo caret = InfoFromIndex(FModel.Selection().End);
    // The row after a final line break has no segment.
    target = caret.Line && caret.Row == FModel.Store()->LineRow(caret.Line) ? caret.Line : nullptr;
    column = FModel.Selection().End - caret.Start + 1;
  } else {
    int32_t reached;
    target = LineFromLineIndex(std::max(line, 1) - 1, start, reached);
    column = std::max(column, 1);
  }
  if (old && old == target) {
    // Setting a bookmark on the row that carries it takes it away.
    Invalidate();
    return;
  }
  if (target && HasOption(smoWordWrap))
    while (target->IsContinuation() && target->Prev()) target = target->Prev();
  bool set = target && target != old;
  if (set) {
    FModel.Store()->SetMarkBits(target, static_cast<uint16_t>((FModel.Store()->MarkBits(target) & ~mbBookmarks) | Bit(index)));
    target->Flags |= lfRepaint;
  }
  FModel.Store()->SetBookmarkCol(static_cast<uint8_t>(index), static_cast<int16_t>(set ? std::min(column, 0xFFFF) : 0));
  // Toggling from a later row of the bookmarked line takes the bookmark away too: that is
  // reported as a clear, not as a set.
  if (set) {
    if (OnBookmarkSet) OnBookmarkSet(this, index);
  } else if (old) {
    if (OnBookmarkClear) OnBookmarkClear(this, index);
  }
  Invalidate();
}

bool TCustomVizodiVidu::IsBookmarkSet(int32_t index, int32_t& line, int32_t& column) {
  CheckIndex(index);
  if (!FModel.Store()->BookmarkCol[index]) return false;
  int32_t row, start;
  TLine* l = BookmarkLine(index, row, start);
  if (!l) return false;
  line = row + 1;
  column = std::min<int32_t>(FModel.Store()->BookmarkCol[index], RowPositions(l));
  return true;
}

void TCustomVizodiVidu::JumpToBookmark(int32_t index) {
  CheckIndex(index);
  int32_t row, start;
  TLine* l = BookmarkLine(index, row, start);
  if (!l) return;
  int32_t column = std::max<int32_t>(FModel.Store()->BookmarkCol[index], 1);
  int32_t caret = start + std::min(column, RowPositions(l)) - 1;
  TChRange range{caret, caret};
  SetSelectionRange(range, true);
  Perform(SM_TOPROW, smSet, std::max(row - FView.VisibleRows() / 2, 0));
}

void TCustomVizodiVidu::ClearBookmark(int32_t index) {
  CheckIndex(index);
  int32_t row, start;
  TLine* l = FModel.Store()->BookmarkCol[index] ? BookmarkLine(index, row, start) : nullptr;
  FModel.Store()->SetBookmarkCol(static_cast<uint8_t>(index), 0);
  if (l) {
    FModel.Store()->SetMarkBits(l, FModel.Store()->MarkBits(l) & ~mbBookmarks);
    l->Flags |= lfRepaint;
    if (OnBookmarkClear) OnBookmarkClear(this, index);
  }
  Invalidate();
}

// ---- Named bookmarks

void TCustomVizodiVidu::AddCustomBookmark(std::string_view name, int32_t index) {
  FModel.Store()->CustomBookmarks->AddBookmark(name, index);
}

void TCustomVizodiVidu::RemoveCustomBookmark(std::string_view name) { FModel.Store()->CustomBookmarks->DeleteBookmark(name); }

int32_t TCustomVizodiVidu::HasCustomBookmark(std::string_view name) const {
  return FModel.Store()->CustomBookmarks->SeekBookmarkByName(name);
}

void TCustomVizodiVidu::GotoCustomBookmark(std::string_view name) {
  int32_t index = HasCustomBookmark(name);
  if (index >= 0) Perform(EM_SETSEL, static_cast<uintptr_t>(index), index);
}

const std::vector<TBookmarkName>& TCustomVizodiVidu::GetCustBMList() {
  FModel.Store()->BookmarkNames = FModel.Store()->CustomBookmarks->RetrieveBookmarks();
  return FModel.Store()->BookmarkNames;
}

void TCustomVizodiVidu::CustomBookmarksToStream(TStream& stream) const { FModel.Store()->CustomBookmarks->SaveToStream(stream); }

void TCustomVizodiVidu::CustomBookmarksFromStream(TStream& stream) { FModel.Store()->CustomBookmarks->LoadFromStream(stream); }

void TCustomVizodiVidu::DoBookmarkFree(TObject*, const std::string& name) {
  if (OnCustomBookmarkFree) OnCustomBookmarkFree(this, name);
}

void TCustomVizodiVidu::BookmarksAdding(int32_t count, int32_t position) {
  FModel.Store()->CustomBookmarks->Adding(count, position);
}

void TCustomVizodiVidu::BookmarksRemoving(int32_t count, int32_t position) {
  FModel.Store()->CustomBookmarks->Removing(count, position);
}

void TCustomVizodiVidu::BookmarksClearAll() { FModel.Store()->CustomBookmarks->ClearAll(); }
