// Word wrap of TCustomVizodiVidu: cutting logical lines into the rows the view shows, each
// fitting the wrap width, and the word-break rule. The settings that change the wrapping are
// the control's (control/settings_wiring.cpp).
#include <algorithm>
#include <bitset>
#include <cstring>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/document/text_chars.h"

namespace {
// Characters of code 32 and below, and the no-break space, separate words. In UTF-8 the
// byte 160 is part of a character of several bytes, never a character of its own.
bool IsDelimiter(char c) {
  auto u = static_cast<unsigned char>(c);
  return u <= 32 || (u == 160 && !TextIsUtf8());
}

// A logical line of this many characters is cut even without word wrap.
constexpr int32_t kCutLength = kMaxSegmentLen + 1;
// Characters are measured in runs of this many, so that a proportional font needs few
// text-extent calls.
constexpr int32_t kRun = 5;
}  // namespace

// Where the rows of a logical line end, for the settings of one re-format.
class TWrapCutter {
 public:
  explicit TWrapCutter(TCustomVizodiVidu& control)
      : c_(control),
        wrap_(control.HasOption(smoWordWrap)),
        useOverride_(control.HasOption(smoWrapOverride)),
        override_(CharSetOf(control.Settings().WrapOverride)),
        width_(control.WrapWidth()),
        charWidth_(std::max(control.Measurer().CharWidth(), 1)),
        fixed_(control.Measurer().FixedPitch()) {}

  // Fills ENDS with the offset after each row of the logical line J.
  void Cut(std::string_view j, std::vector<int32_t>& ends) const {
    ends.clear();
    const auto len = static_cast<int32_t>(j.size());
    bool overridden = useOverride_ && !j.empty() && override_.test(static_cast<unsigned char>(j[0]));
    if (len < kCutLength && (!wrap_ || overridden)) {
      ends.push_back(len);
      return;
    }
    for (int32_t from = 0; from < len;) {
      from = RowEnd(j, from);
      ends.push_back(from);
    }
  }

 private:
  // The width of the bytes FROM .. TO of J, CELLS cells (a CR measured as a blank).
  int64_t Measure(std::string_view j, int32_t from, int32_t to, int32_t cells) const {
    if (to <= from) return 0;
    if (fixed_) return int64_t{cells} * charWidth_;
    char text[kRun * 4 + 1];
    int32_t n = 0;
    for (int32_t i = from; i < to; ++i) text[n++] = j[static_cast<size_t>(i)] == '\r' ? ' ' : j[static_cast<size_t>(i)];
    return c_.Measurer().TextWidth(0, std::string_view(text, static_cast<size_t>(n)), cells);
  }

  int64_t Blanks(int32_t n) const {
    if (fixed_) return int64_t{n} * charWidth_;
    return c_.Measurer().TextWidth(0, std::string(static_cast<size_t>(std::max(n, 0)), ' '));
  }

  // The end of the row that starts at FROM; always at the end of a character.
  int32_t RowEnd(std::string_view j, int32_t from) const {
    const auto len = static_cast<int32_t>(j.size());
    const char* data = j.data();
    const int32_t limit = std::min(len, from + kMaxSegmentLen);
    int64_t x = 0;
    int32_t i = from, end = -1;
    // The pending run: up to kRun characters from runStart, measured in one call. Each
    // character's end offset and the cells up to it.
    int32_t runStart = from, count = 0;
    int32_t ends[kRun], cells[kRun];
    auto measure = [&](int32_t k) { return Measure(j, runStart, k ? ends[k - 1] : runStart, k ? cells[k - 1] : 0); };
    // Measures the pending run; when the row is full, shortens the run until it fits and ends
    // the row there.
    auto full = [&] {
      int64_t w = measure(count);
      if (x + w < width_) {
        x += w;
        runStart = i;
        count = 0;
        return false;
      }
      if (count == 0) {
        // Full before the run begins: the row ends before the character that filled it.
        end = runStart > 0 ? CharStartBefore(data, runStart) : runStart;
        return true;
      }
      int32_t k = count - 1;
      while (k > 0 && x + measure(k) >= width_) --k;
      end = k ? ends[k - 1] : runStart;
      return true;
    };
    while (i < limit) {
      if (data[i] == '\t') {
        if (full()) break;
        auto column = static_cast<int32_t>(x / charWidth_);
        int64_t tab = Blanks(c_.NextTabStop(column) - column);
        runStart = ++i;
        if (x + tab > width_) {
          end = i;  // the tab stays on this row
          break;
        }
        x += tab;
        continue;
      }
      const int32_t n = CharLenAt(data + i, len - i);
      if (i + n > limit) break;  // a character that the segment limit would cut starts the next row
      cells[count] = (count ? cells[count - 1] : 0) + CharCells(data + i, n);
      i += n;
      ends[count++] = i;
      if (count == kRun && full()) break;
    }
    if (end < 0 && !full()) end = i;
    if (end >= len) return len;
    // Rows keep at least one character and stay within the segment limit.
    const int32_t first = from + CharLenAt(data + from, len - from);
    end = std::max(end, first);
    int32_t moved = from + c_.DoWordBreakTest(data + from, end - from, 0, len - from);
    moved = std::clamp(moved, first, std::max(first, CharBoundaryAtOrBefore(data, len, limit)));
    return std::max(CharBoundaryAtOrBefore(data, len, moved), first);
  }

  TCustomVizodiVidu& c_;
  bool wrap_;
  bool useOverride_;
  std::bitset<256> override_;
  int64_t width_;
  int32_t charWidth_;
  bool fixed_;
};

int32_t TCustomVizodiVidu::WrapWidth() const {
  int64_t width = GetWrapColumn() != 0
                      ? int64_t{GetWrapColumn()} * std::max(FView.Measurer().CharWidth(), 1)
                      : int64_t{FView.ClientWidth()} - LeftRefPoint();
  if (width < 1) return 8;
  return static_cast<int32_t>(std::min<int64_t>(width, INT32_MAX));
}

int32_t TCustomVizodiVidu::DoWordBreakTest(const char* text, int32_t position, int32_t code, int32_t length) {
  if (OnWordBreakProc) return OnWordBreakProc(text, position, length, code);
  if (!text || length <= 0) return 0;
  position = std::clamp(position, 0, length);
  switch (code) {
    case 0:  // break left
      if (position >= length) return length;
      if (IsDelimiter(text[position])) {
        // Blanks after the piece stay on its row.
        while (position < length && IsDelimiter(text[position])) ++position;
        return position;
      }
      for (int32_t k = position - 1; k >= 1; --k)
        if (IsDelimiter(text[k])) return k + 1;
      return position;  // one word wider than the row: split where the width ran out
    case 1:  // start of the next word
      while (position < length && !IsDelimiter(text[position])) ++position;
      while (position < length && IsDelimiter(text[position])) ++position;
      return position;
    case 2:
      return position < length && IsDelimiter(text[position]) ? 1 : 0;
    default:
      return 0;
  }
}

TLine* TCustomVizodiVidu::ReformatLine(TLine* first, const TWrapCutter& cutter, bool& rowsChanged) {
  // The rows of the logical line and its text J.
  std::vector<TLine*>& rows = FModel.WrapRows();
  rows.clear();
  for (TLine* l = first;; l = l->Next()) {
    rows.push_back(l);
    if (l->EndsWithCR() || !l->Next()) break;
  }
  TLine* after = rows.back()->Next();
  std::string& j = FModel.WrapBuffer();
  j.clear();
  bool formats = true, reparse = false;
  for (TLine* l : rows) {
    j.append(l->Data(), l->Len);
    formats = formats && l->Formats();
    reparse = reparse || (l->Flags & lfReparse);
  }
  std::vector<int32_t>& ends = FModel.WrapEnds();
  cutter.Cut(j, ends);

  // Rows that keep their place at the front and at the back are left alone.
  const size_t oldCount = rows.size(), newCount = ends.size();
  size_t front = 0, back = 0;
  for (int32_t at = 0; front < oldCount && front < newCount && at + rows[front]->Len == ends[front]; ++front)
    at = ends[front];
  if (front == oldCount && front == newCount) return after;
  int32_t oldStart = static_cast<int32_t>(j.size()), newStart = oldStart;
  while (back < oldCount - front && back < newCount - front) {
    oldStart -= rows[oldCount - 1 - back]->Len;
    newStart = newCount - 1 - back == 0 ? 0 : ends[newCount - 2 - back];
    if (oldStart != newStart) break;
    ++back;
  }

  // The view's reference point is rebuilt when the rows at or above it change.
  if (FModel.Store()->TopLine && FModel.Store()->LineStart(first) <= FView.TopIndex()) FModel.Store()->TopLine = nullptr;
  if (oldCount != newCount) rowsChanged = true;
  std::basic_string<uint8_t>& jFormats = FModel.WrapFormats();
  jFormats.clear();
  if (formats) {
    for (TLine* l : rows) jFormats.append(l->Formats(), l->Len);
  }
  // Bookmarks go with the first row; one from a continuation row that goes away moves there
  // when the first row has none.
  uint16_t strayBookmarks = 0;
  for (size_t i = std::max<size_t>(front, 1); i < oldCount - back; ++i)
    if (!strayBookmarks) strayBookmarks = FModel.Store()->MarkBits(rows[i]) & mbBookmarks;
  if (strayBookmarks && !(FModel.Store()->MarkBits(first) & mbBookmarks))
    FModel.Store()->SetMarkBits(first, FModel.Store()->MarkBits(first) | strayBookmarks);

  auto shape = [&](TLine* row, size_t piece) {
    int32_t from = piece == 0 ? 0 : ends[piece - 1];
    if (formats) {
      std::memcpy(FModel.Store()->AllocFormats(row), jFormats.data() + from, row->Len);
      if (!reparse) row->Flags &= static_cast<uint8_t>(~lfReparse);
    }
    if (piece == 0) return;
    FModel.Store()->SetMarkBits(row, mbContinuation);
    FModel.Store()->SetGlyphBits(row, FModel.Store()->GlyphBits(first));
    FModel.Store()->SetLineColor(row, FModel.Store()->LineColor(first));
    FModel.Store()->SetLineTextColor(row, FModel.Store()->LineTextColor(first));
    FModel.Store()->SetTrack(row, nullptr);  // only the first row carries the line's track
  };
  TLine* firstRebuilt = nullptr;
  TLine* prev = front > 0 ? rows[front - 1] : nullptr;
  const size_t oldEnd = oldCount - back, newEnd = newCount - back;
  size_t piece = front;
  for (size_t i = front; piece < newEnd; ++piece) {
    int32_t from = piece == 0 ? 0 : ends[piece - 1];
    std::string_view text(j.data() + from, static_cast<size_t>(ends[piece] - from));
    TLine* row;
    if (i < oldEnd) {
      row = rows[i++];
      FModel.Store()->ReplaceText(row, text);
    } else {
      row = FModel.Store()->NewSegment(text);
      FModel.Store()->LinkAfter(prev, row);
    }
    shape(row, piece);
    if (!firstRebuilt) firstRebuilt = row;
    prev = row;
  }
  // Old rows beyond the new ones go.
  for (size_t i = std::min(oldEnd, newEnd); i < oldEnd; ++i) {
    LineDropped(rows[i]);
    FModel.Store()->Unlink(rows[i]);
    FModel.Store()->DisposeSegment(rows[i]);
  }
  // Rows without codes are lexed again, from here unless a run is pending already (one that
  // was to start at a dropped row starts here).
  if (firstRebuilt && !firstRebuilt->Formats()) RehighlightFrom(firstRebuilt, false);
  return after;
}

void TCustomVizodiVidu::UpdateFormat(TLine* first, TLine* last) {
  if (!FModel.Store()->FirstLine()) return;
  TLine* line = first ? first : FModel.Store()->FirstLine();
  while (line->IsContinuation() && line->Prev()) line = line->Prev();
  TLine* stop = nullptr;
  if (last) {
    while (!last->EndsWithCR() && last->Next()) last = last->Next();
    stop = last->Next();
  }
  TWrapCutter cutter(*this);
  bool rowsChanged = false;
  while (line && line != stop) line = ReformatLine(line, cutter, rowsChanged);
  if (rowsChanged) MarkVisibleForRepaint();
  FixRefPoint();
  FModel.Store()->SetMaxLength(FModel.Store()->LongestLine());
}
