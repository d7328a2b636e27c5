/*
 * Keeps breakpoint marks as a list of owned TSM_BreakpointData items. Each item sits at the
 * character index of its row's start, and lookups use a binary search over a list that is sorted
 * only when a lookup needs it. Deleting an item runs its OnFree hook back into ItemFreed, which
 * takes it out of the list, so the destructor and TextChanged remove marks just by deleting them.
 * An enable change goes from the item through OnStateChange to DoBreakpointChange and
 * OnItemChange. TSM_CodeBreak uses the same offset-following rules for one mark of its own, which
 * lies outside the list and has no Owner.
 */
#include "editor/document/breakpoints.h"

#include <algorithm>

// ---- TSM_BreakpointData

TSM_BreakpointData::~TSM_BreakpointData() {
  // For an item added through AddBreakpoint this reaches the owner's ItemFreed, which erases the
  // item from the list while its memory is still valid.
  if (OnFree) OnFree(this, this);
}

void TSM_BreakpointData::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  // Without an owner, as for TSM_CodeBreak's own mark, only the flag changes: there is no repaint
  // and no notification.
  if (!Owner) return;
  if (Owner->EditControl) Owner->EditControl->StoreMarksRepaint();
  // DoBreakpointChange clears ChangeReasons right after OnItemChange, so it names this change only
  // during that call.
  Owner->ChangeReasons = bpci_ENABLE;
  if (OnStateChange) OnStateChange(this, this);
}

int32_t TSM_BreakpointData::CurrentLine() const {
  if (!Owner || !Owner->EditControl) return 0;
  return Owner->EditControl->StoreRowOfChar(CharOffset);
}

// ---- TSM_Breakpoints

TSM_Breakpoints::~TSM_Breakpoints() {
  while (!items_.empty()) delete items_.front();  // each free takes the item out of the list
}

void TSM_Breakpoints::Repaint() {
  if (EditControl) EditControl->StoreMarksRepaint();
}

void TSM_Breakpoints::SetAndRepaint(int32_t& field, int32_t value) {
  if (field == value) return;
  field = value;
  Repaint();
}

// Character index of a row's start; without an editor this is 0 for every row.
int32_t TSM_Breakpoints::LineIndex(int32_t row) const {
  return EditControl ? EditControl->StoreRowStart(row) : 0;
}

void TSM_Breakpoints::ItemFreed(TSM_BreakpointData* data) {
  if (OnItemFree) OnItemFree(this, data);
  items_.erase(std::remove(items_.begin(), items_.end(), data), items_.end());
  Repaint();
}

void TSM_Breakpoints::DoBreakpointChange(TSM_BreakpointData* data) {
  if (OnItemChange) OnItemChange(this, data);
  ChangeReasons = 0;
}

void TSM_Breakpoints::AddBreakpoint(TSM_BreakpointData* data) {
  TSM_BreakpointData* old = nullptr;
  // The lookup uses the row given at creation; a mark found there is deleted first, and its OnFree
  // erases it from the list before DATA goes in.
  if (BreakpointExistsAtLine(data->Line, old)) delete old;
  data->OnFree = [this](TSM_BreakpointData*, TSM_BreakpointData* d) { ItemFreed(d); };
  data->OnStateChange = [this](TSM_BreakpointData*, TSM_BreakpointData* d) { DoBreakpointChange(d); };
  data->Owner = this;
  // Edits move the stored start index, while Line keeps the row given at creation.
  data->CharOffset = LineIndex(data->Line);
  items_.push_back(data);
  // Sorting waits for the next lookup, so several adds in a row cost a single sort.
  sortNeeded_ = true;
  ChangeReasons = bpci_CREATE;
  DoBreakpointChange(data);
  Repaint();
}

TSM_BreakpointData* TSM_Breakpoints::EnableBreakpointAtLine(int32_t row) {
  TSM_BreakpointData* data = nullptr;
  if (BreakpointExistsAtLine(row, data)) {
    data->SetEnabled(true);
    return data;
  }
  data = new TSM_BreakpointData(row, true, std::string(), 0);
  AddBreakpoint(data);
  return data;
}

void TSM_Breakpoints::DisableBreakpointAtLine(int32_t row) {
  TSM_BreakpointData* data = nullptr;
  if (!BreakpointExistsAtLine(row, data)) return;
  data->SetEnabled(false);
  Repaint();
}

void TSM_Breakpoints::RemoveBreakpointAtLine(int32_t row) {
  TSM_BreakpointData* data = nullptr;
  if (BreakpointExistsAtLine(row, data)) delete data;
}

bool TSM_Breakpoints::BreakpointExistsAtLine(int32_t row, TSM_BreakpointData*& data) {
  data = nullptr;
  if (!EditControl) return false;
  // The lookup is by the row's start index, so it finds a mark that edits have moved onto that
  // row.
  data = LocateBPAtCharOffset(LineIndex(row));
  return data != nullptr;
}

void TSM_Breakpoints::Sort() {
  if (!sortNeeded_) return;
  // The sort is stable, so marks with equal offsets keep their list order, and TextChanged deletes
  // the later of each such pair.
  std::stable_sort(items_.begin(), items_.end(),
                   [](const TSM_BreakpointData* a, const TSM_BreakpointData* b) { return a->CharOffset < b->CharOffset; });
  sortNeeded_ = false;
}

TSM_BreakpointData* TSM_Breakpoints::LocateBPAtCharOffset(int32_t index) {
  Sort();
  // lower_bound finds the first mark at or after INDEX, and only an exact offset counts. Example:
  // with offsets 0, 40 and 90, INDEX 40 answers the second mark and INDEX 50 answers none.
  auto it = std::lower_bound(items_.begin(), items_.end(), index,
                             [](const TSM_BreakpointData* d, int32_t i) { return d->CharOffset < i; });
  return it != items_.end() && (*it)->CharOffset == index ? *it : nullptr;
}

bool TSM_Breakpoints::PrepareLineDraw(int32_t index, int32_t& glyph, int32_t& lineColor, int32_t& textColor) {
  if (items_.empty()) return false;  // the painter asks for every row
  TSM_BreakpointData* data = LocateBPAtCharOffset(index);
  if (!data) return false;
  if (data->Enabled()) {
    glyph = EnabledBreakpointGlyphIndex;
    lineColor = BreakpointEnabledLineColor;
    textColor = BreakpointEnabledTextColor;
  } else {
    glyph = DisabledBreakpointGlyphIndex;
    lineColor = BreakpointDisabledLineColor;
    textColor = BreakpointDisabledTextColor;
  }
  return true;
}

int32_t TSM_Breakpoints::FollowInsertion(int32_t offset, int32_t start, int32_t extent) const {
  // Text put in front of a marked row stays on the row unless it ends with a line break:
  // the mark follows the row's own text to the start of the row that now holds it.
  if (offset != start || !EditControl) return offset + extent;
  // Example: a marked row starts at 100 and "ab\n" (EXTENT 3) is inserted at 100. The row's first
  // character now sits at 103 in a row starting at 103, so the mark moves there. Inserting "ab"
  // alone leaves that character in the row starting at 100, so the mark stays.
  return LineIndex(EditControl->StoreRowOfChar(start + extent));
}

bool TSM_Breakpoints::FollowDeletion(int32_t& offset, int32_t start, int32_t extent, const TDeletedRows& rows) {
  // EXTENT is negative, so END lies past START and the deleted range runs from START to END.
  int32_t end = start - extent;
  if (rows.Known && offset == rows.TailRowStart) {
    offset = rows.JoinedRowStart;  // what is left of the row now belongs to the row it joined
    return true;
  }
  // Marks past the range shift back. Example: deleting 5 characters at 100 gives END 105, and a
  // mark at 107 moves to 102.
  if (offset >= end) {
    offset += extent;
    return true;
  }
  // A mark inside the range goes, except one on START itself when the deleted rows are not known;
  // that mark stays where it is.
  return !rows.Known && offset == start;
}

void TSM_Breakpoints::TextChanged(int32_t start, int32_t extent, TDeletedRows rows) {
  if (extent == 0 || items_.empty()) return;
  // Offsets keep their order under every change but a join, which can bring a mark
  // onto the start of a row that has one already; the later one then goes.
  std::vector<TSM_BreakpointData*> gone;
  for (TSM_BreakpointData* data : items_) {
    // A change at START never moves a mark that lies before it.
    if (data->CharOffset < start) continue;
    if (extent > 0) {
      data->CharOffset = FollowInsertion(data->CharOffset, start, extent);
    } else if (!FollowDeletion(data->CharOffset, start, extent, rows)) {
      gone.push_back(data);
    }
  }
  // The deletes run after the loop because each one erases from items_ through ItemFreed, which
  // would upset the iteration above.
  for (TSM_BreakpointData* data : gone) delete data;
  sortNeeded_ = true;
  Sort();
  // Deleting items_[i] removes it from the list, so i stays the same and the next mark slides into
  // its place.
  for (size_t i = 1; i < items_.size();) {
    if (items_[i]->CharOffset == items_[i - 1]->CharOffset)
      delete items_[i];
    else
      ++i;
  }
}

// ---- TSM_CodeBreak

void TSM_CodeBreak::MoveCodeBreakLineTo(int32_t row) {
  // mark_ has no Owner, so its SetEnabled does not repaint; the Repaint call after it does the
  // painting.
  mark_.CharOffset = LineIndex(row);
  mark_.SetEnabled(true);
  Repaint();
}

void TSM_CodeBreak::ClearLastCodeBreakLine() {
  mark_.SetEnabled(false);
  Repaint();
}

void TSM_CodeBreak::SetEnabled(bool value) {
  if (value == mark_.Enabled()) return;
  mark_.SetEnabled(value);
  Repaint();
}

int32_t TSM_CodeBreak::LineNumber() const {
  return EditControl ? EditControl->StoreRowOfChar(mark_.CharOffset) : 0;
}

bool TSM_CodeBreak::PrepareLineDraw(int32_t index, int32_t& glyph, int32_t& lineColor, int32_t& textColor) {
  // Only the row whose start equals the mark's offset shows it, and a disabled mark shows on no
  // row.
  if (!mark_.Enabled() || mark_.CharOffset != index) return false;
  glyph = CodeBreakGlyphIndex;
  lineColor = CodeBreakLineColor;
  textColor = CodeBreakTextColor;
  return true;
}

void TSM_CodeBreak::TextChanged(int32_t start, int32_t extent, TDeletedRows rows) {
  // A disabled mark does not follow edits, and MoveCodeBreakLineTo sets its offset again later. A
  // deletion that removes the mark's row switches the mark off.
  if (!mark_.Enabled() || mark_.CharOffset < start || extent == 0) return;
  if (extent > 0)
    mark_.CharOffset = FollowInsertion(mark_.CharOffset, start, extent);
  else if (!FollowDeletion(mark_.CharOffset, start, extent, rows))
    mark_.SetEnabled(false);
}
