/*
 * Keeps the document's segments as a linked list with a position index, a histogram of segment
 * lengths and side tables for the few rows that carry bookmarks, glyphs, colours or a line track.
 * Every change of links or lengths bumps changes_, which invalidates LineAtRow's cached lookup,
 * and moves the segment's count in lenCount_, so MaxLength can be recomputed from the histogram
 * instead of a walk. Side data is kept in hash maps keyed by segment pointer, and a Storage bit on
 * the segment says whether an entry exists, so other rows cost no lookup. Segments and the index
 * live in pool_, so EraseAll frees tracks row by row first and then clears the pool in one go.
 */
#include "editor/document/text_store.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "editor/document/breakpoints.h"
#include "editor/document/line_tracks.h"
#include "editor/document/undo_stack.h"
#include "platform/exceptions.h"

TTextStore::TTextStore()
    : UndoStack(new TUndoStack),
      Breakpoints(std::make_unique<TSM_Breakpoints>(nullptr)),
      CodeBreak(std::make_unique<TSM_CodeBreak>(nullptr)) {}

// EraseAll runs while the segments still exist, so each track is deleted through SetTrack before
// the pool holding the segments is cleared.
TTextStore::~TTextStore() {
  EraseAll();
  delete UndoStack;
}

void TTextStore::SetUndoStack(TUndoStack* stack) {
  // Handing in the stack already held must not delete it, or UndoStack would point at freed
  // memory.
  if (stack == UndoStack) return;
  delete UndoStack;
  UndoStack = stack;
}

void TTextStore::SetBookmarkCol(uint8_t index, int16_t value) {
  // An index past the ten slots is ignored; a negative value wraps in the cast, so -1 is stored as
  // 65535.
  if (index < BookmarkCol.size()) BookmarkCol[index] = static_cast<uint16_t>(value);
}

uint16_t TTextStore::GetBookmarkCol(uint8_t index) const {
  // An index past the ten slots reads as 0.
  return index < BookmarkCol.size() ? BookmarkCol[index] : 0;
}

void TTextStore::AttachEditor(TTextStoreListener* editor) {
  // An editor already in the list is not added again, so each editor appears at most once.
  if (!HasEditor(editor)) editors_.push_back(editor);
}

void TTextStore::DetachEditor(TTextStoreListener* editor) {
  editors_.erase(std::remove(editors_.begin(), editors_.end(), editor), editors_.end());
}

bool TTextStore::HasEditor(const TTextStoreListener* editor) const {
  return std::find(editors_.begin(), editors_.end(), editor) != editors_.end();
}

void TTextStore::ReportTo(TTextStoreListener* editor) {
  Breakpoints->EditControl = editor;
  CodeBreak->EditControl = editor;
  // Each callback captures EDITOR itself, so reports keep going to it until ReportTo is called
  // with another editor.
  Breakpoints->OnItemFree = [editor](TSM_Breakpoints* sender, TSM_BreakpointData* data) {
    editor->StoreBreakpointFree(sender, data);
  };
  Breakpoints->OnItemChange = [editor](TSM_Breakpoints* sender, TSM_BreakpointData* data) {
    editor->StoreBreakpointChange(sender, data);
  };
  CustomBookmarks->OnFree = [editor](TObject* sender, const std::string& name) {
    editor->StoreBookmarkFree(sender, name);
  };
  // The custom mark list exists only once a custom mark was made; CustomBookmarks, by contrast, is
  // created with the store.
  if (ObjectList) {
    ObjectList->OnFree = [editor](int32_t mark) { editor->StoreMarkFree(mark); };
    ObjectList->OnChange = [editor](int32_t mark) { editor->StoreMarkChange(mark); };
  }
}

void TTextStore::HandTracksTo(TTextStoreListener* editor) {
  // Only tracks present now get the callback; a track given to a row later through SetTrack keeps
  // whatever OnFree it came with.
  for (const auto& [line, track] : tracks_) {
    if (editor)
      track->OnFree = [editor](TLineTrack* sender, int32_t id) { editor->StoreTrackFree(sender, id); };
    else
      track->OnFree = nullptr;
  }
}

void TTextStore::TextChanged(int32_t start, int32_t extent, TDeletedRows rows) {
  // Most documents hold no breakpoint mark (the IDE marks its breakpoints with glyphs and
  // colours): an edit then costs these two tests, not a call into each list.
  if (Breakpoints->Count() > 0) Breakpoints->TextChanged(start, extent, rows);
  // CodeBreak follows text changes only while enabled.
  if (CodeBreak->Enabled()) CodeBreak->TextChanged(start, extent, rows);
}

TLine* TTextStore::LineAtRow(int32_t row, int32_t& start) const {
  TRowLookup& last = lastLookup_;
  // The cache holds only while changes_ is unchanged since it was filled: any link, unlink or
  // length change makes the next call go to the index.
  if (last.Line && last.Changes == changes_) {
    if (row == last.Row) {
      start = last.Start;
      return last.Line;
    }
    // Stepping down a row adds the cached row's length to its start: row 5 starting at 120 with
    // Len 40 gives row 6 starting at 160.
    if (row == last.Row + 1 && last.Line->Next()) {
      last.Start += last.Line->Len;
      last.Line = last.Line->Next();
      last.Row = row;
      start = last.Start;
      return last.Line;
    }
  }
  TLine* line = index_.AtRow(row, start);
  // The index clamps rows out of range, so the segment it returns then is not at ROW; only
  // in-range lookups are cached.
  if (line && row >= 0 && row < NumLines) last = {line, row, start, changes_};
  return line;
}

void TTextStore::LinkAfter(TLine* prev, TLine* line) {
  ++changes_;
  index_.InsertAfter(prev, line);
  // In an empty list PREV is null and last_ is null too, so the first segment becomes both first_
  // and last_.
  if (!prev) first_ = line;
  if (prev == last_) last_ = line;
  ++lenCount_[line->Len];
  ++NumLines;
  // MaxLength is only ever raised here; lowering it is left to RecomputeMaxLength.
  if (line->Len > MaxLength) MaxLength = line->Len;
}

void TTextStore::LinkRunAfter(TLine* prev, TLine* const* lines, int count) {
  // An empty run changes nothing, not even changes_.
  if (count <= 0) return;
  ++changes_;
  index_.InsertRunAfter(prev, lines, count);
  if (!prev) first_ = lines[0];
  if (prev == last_) last_ = lines[count - 1];
  for (int i = 0; i < count; ++i) {
    const uint16_t len = lines[i]->Len;
    ++lenCount_[len];
    if (len > MaxLength) MaxLength = len;
  }
  NumLines += count;
}

void TTextStore::Unlink(TLine* line) {
  ++changes_;
  // The neighbours are read while LINE is still linked; they become the new ends when LINE was
  // first or last.
  if (line == first_) first_ = line->Next();
  if (line == last_) last_ = line->Prev();
  index_.Remove(line);
  --lenCount_[line->Len];
  --NumLines;
  // A null TopLine makes the view rebuild it on demand. MaxLength is not lowered here; the length
  // count already dropped, so RecomputeMaxLength can find the new longest.
  if (TopLine == line) TopLine = nullptr;
}

void TTextStore::ReplaceText(TLine* line, std::string_view text) {
  ++changes_;
  // The count leaves the old length's bucket before SetLineText changes Len, and joins the new one
  // after.
  --lenCount_[line->Len];
  SetLineText(line, text, &pool_);
  ++lenCount_[line->Len];
  index_.Changed(line);
  if (line->Len > MaxLength) MaxLength = line->Len;
}

void TTextStore::InsertCharAt(TLine* line, int32_t offset, char c) {
  ++changes_;
  --lenCount_[line->Len];
  // The in-place path needs room for one more character plus the terminator.
  if (line->TextRoom() < line->Len + 2) {
    std::string text(line->Text());
    text.insert(text.begin() + offset, c);
    SetLineText(line, text, &pool_);
  } else {
    char* data = line->Data();
    // Moves the tail together with its terminating zero: with Len 5 and OFFSET 2, bytes 2 to 5 go
    // to 3 to 6.
    std::memmove(data + offset + 1, data + offset, line->Len - offset + 1);
    data[offset] = c;
    ++line->Len;
    if (!(line->Storage & TLine::lsOutside)) --line->Spare;  // the character took a byte of the block's room
    // The highlight bytes no longer match the characters, and the flags ask for repaint and
    // reparse and record a tab or a byte of 0x80 or above.
    FreeFormats(line);
    line->Flags |= static_cast<uint8_t>(lfRepaint | lfReparse | (c == '\t' ? lfHasTab : 0) |
                                        (static_cast<unsigned char>(c) >= 0x80 ? lfHasHighByte : 0));
  }
  ++lenCount_[line->Len];
  index_.Changed(line);
  if (line->Len > MaxLength) MaxLength = line->Len;
}

TLine* TTextStore::LogicalLineStart(int32_t k) const {
  if (k <= 0) return first_;
  // The segment after the one index_.AtBreak returns for K - 1 starts logical line K.
  TLine* end = index_.AtBreak(k - 1);
  if (end && end->Next()) return end->Next();
  // With no such segment, K lies at or past the last logical line: the walk goes back from last_
  // over continuation segments to the last logical line's first segment.
  TLine* line = last_;
  while (line && line->IsContinuation() && line->Prev()) line = line->Prev();
  return line;
}

void TTextStore::DisposeSegment(TLine* line) {
  // The side tables drop LINE before its memory returns to the pool, so neither map keeps a
  // pointer to freed memory.
  if (line->Storage & TLine::lsExtras) extras_.erase(line);
  SetTrack(line, nullptr);
  DisposeLine(line, &pool_);
}

TLineTrack* TTextStore::Track(const TLine* line) const {
  // The Storage bit spares the hash lookup for the many rows without a track.
  if (!(line->Storage & TLine::lsTrack)) return nullptr;
  auto it = tracks_.find(line);
  return it == tracks_.end() ? nullptr : it->second;
}

void TTextStore::SetTrack(TLine* line, TLineTrack* track) {
  TLineTrack* old = Track(line);
  // Giving a row the track it already has returns here; going on would delete the track still in
  // use.
  if (old == track) return;
  if (track) {
    tracks_[line] = track;
    line->Storage |= TLine::lsTrack;
  } else {
    tracks_.erase(line);
    line->Storage &= static_cast<uint8_t>(~TLine::lsTrack);
  }
  delete old;  // its items report that they go
}

TTextStore::TRowExtras TTextStore::Extras(const TLine* line) const {
  // A row without an entry reads as no bookmarks, no glyphs and colours -1.
  if (!(line->Storage & TLine::lsExtras)) return {};
  auto it = extras_.find(line);
  return it == extras_.end() ? TRowExtras{} : it->second;
}

void TTextStore::SetExtras(TLine* line, const TRowExtras& extras) {
  // A record equal to the defaults removes the entry and the bit, so the map holds only rows that
  // differ: resetting the only colour of a row to -1 drops it.
  if (extras == TRowExtras{}) {
    if (line->Storage & TLine::lsExtras) extras_.erase(line);
    line->Storage &= static_cast<uint8_t>(~TLine::lsExtras);
  } else {
    extras_[line] = extras;
    line->Storage |= TLine::lsExtras;
  }
}

uint16_t TTextStore::MarkBits(const TLine* line) const {
  // The continuation bit comes from the segment, not from the side table.
  return static_cast<uint16_t>(Extras(line).Bookmarks | (line->IsContinuation() ? mbContinuation : 0));
}

void TTextStore::SetMarkBits(TLine* line, uint16_t bits) {
  // Bits outside mbContinuation and mbBookmarks are dropped.
  line->SetContinuation(bits & mbContinuation);
  TRowExtras extras = Extras(line);
  extras.Bookmarks = bits & mbBookmarks;
  SetExtras(line, extras);
}

TLine* TTextStore::RowWithMarkBits(uint16_t bits) const {
  TLine* first = nullptr;
  int32_t firstRow = 0;
  // The map has no order, so every entry with a matching bit is ranked by its row; the cost grows
  // with the rows that carry extras.
  for (const auto& [line, extras] : extras_) {
    if (!(extras.Bookmarks & bits)) continue;
    const int32_t row = LineRow(line);
    if (!first || row < firstRow) {
      first = const_cast<TLine*>(line);
      firstRow = row;
    }
  }
  return first;
}

uint16_t TTextStore::GlyphBits(const TLine* line) const { return Extras(line).Glyphs; }

void TTextStore::SetGlyphBits(TLine* line, uint16_t bits) {
  TRowExtras extras = Extras(line);
  extras.Glyphs = bits;
  SetExtras(line, extras);
}

int32_t TTextStore::LineColor(const TLine* line) const { return Extras(line).Back; }

int32_t TTextStore::LineTextColor(const TLine* line) const { return Extras(line).Text; }

void TTextStore::SetLineColor(TLine* line, int32_t color) {
  TRowExtras extras = Extras(line);
  extras.Back = color;
  SetExtras(line, extras);
}

void TTextStore::SetLineTextColor(TLine* line, int32_t color) {
  TRowExtras extras = Extras(line);
  extras.Text = color;
  SetExtras(line, extras);
}

void TTextStore::EraseAll() {
  ++changes_;
  // The entries go without clearing each segment's bit, since the segments themselves are freed
  // below. NumChars and MaxLength stay as they are for the caller to set.
  extras_.clear();
  // What rows hold outside the pool goes row by row: tracks, whose items report in text order
  // that they go.
  if (!tracks_.empty()) {
    for (TLine* line = first_; line; line = line->Next())
      if (line->Storage & TLine::lsTrack) SetTrack(line, nullptr);
  }
  // Only the segments and the index live in the pool: the next text starts on fresh slabs, in
  // order, instead of on the old text's scattered blocks.
  index_.Clear();
  pool_.Clear();
  first_ = TopLine = last_ = nullptr;
  NumLines = 0;
  lenCount_.fill(0);
}

int32_t TTextStore::LineStart(const TLine* line) const {
  int32_t row, start;
  index_.PositionOf(line, row, start);
  return start;
}

int32_t TTextStore::LineRow(const TLine* line) const {
  int32_t row, start;
  index_.PositionOf(line, row, start);
  return row;
}

int32_t TTextStore::LongestLine() const {
  // Scans the histogram from the longest possible length down; 0 when no segment is counted.
  for (int32_t len = kMaxSegmentLen; len > 0; --len)
    if (lenCount_[len] > 0) return len;
  return 0;
}

void TTextStore::RecomputeMaxLength() {
  // Segments never exceed the limit, so the statistics answer in at most 2047 steps
  // (usually one) instead of a walk over the document.
  int32_t len = std::min(MaxLength, kMaxSegmentLen);
  while (len > 0 && lenCount_[len] == 0) --len;
  MaxLength = len;
}

std::string TTextStore::CheckInvariants() const {
  int32_t lines = 0, chars = 0, breaks = 0;
  std::array<int32_t, kMaxSegmentLen + 1> lens{};
  const TLine* prev = nullptr;
  // One walk recounts everything kept incrementally and compares it at the end; the first
  // difference found is returned.
  for (const TLine* l = first_; l; prev = l, l = l->Next()) {
    if (l->Prev() != prev) return Format("segment %d: Prev link broken", lines);
    if (l->Len == 0 || l->Len > kMaxSegmentLen) return Format("segment %d: Len %d", lines, int{l->Len});
    if (l->Data()[l->Len] != '\0') return Format("segment %d: Data not terminated", lines);
    if (l->Len + 1 > l->TextRoom()) return Format("segment %d: characters beyond their room", lines);
    for (int i = 0; i < l->Len; ++i) {
      unsigned char c = static_cast<unsigned char>(l->Data()[i]);
      if (c == '\r' && i != l->Len - 1) return Format("segment %d: CR inside", lines);
      if (c == '\n') return Format("segment %d: line feed", lines);
    }
    // A segment continues a logical line exactly when the segment before it does not end with CR,
    // so the first segment never does.
    bool shouldContinue = prev && !prev->EndsWithCR();
    if (l->IsContinuation() != shouldContinue) return Format("segment %d: continuation bit wrong", lines);
    int32_t row, start;
    index_.PositionOf(l, row, start);
    if (row != lines || start != chars) return Format("segment %d: index says row %d start %d", lines, row, start);
    if (l->EndsWithCR()) ++breaks;
    ++lens[l->Len];
    ++lines;
    chars += l->Len;
  }
  if (prev != last_) return "last segment pointer wrong";
  if (lines != NumLines || lines != index_.Lines()) return Format("NumLines %d, counted %d", NumLines, lines);
  if (chars != NumChars || chars != index_.Chars()) return Format("NumChars %d, counted %d", NumChars, chars);
  if (breaks != index_.Totals().Breaks) return "line-break count wrong";
  if (lens != lenCount_) return "line-length statistics wrong";
  if (LongestLine() > MaxLength) return "MaxLength below the longest segment";
  return {};
}
