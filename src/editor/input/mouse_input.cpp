// Mouse input of the editor control: clicks (single, double for a word, triple for a row,
// Shift to extend), the gutter and the margin strip, dragging the margin lines, selecting
// with automatic scrolling at the edges, hyperlinks, the cursor, and the token lookups under
// the pointer.
#include <algorithm>

#include "editor/control/control_parts.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/control/script_lines.h"

namespace {
constexpr int32_t kMaxTokenText = 4096;

int32_t CharWidth(const TCustomVizodiVidu& c) { return std::max(c.Measurer().CharWidth(), 1); }
int32_t LineHeight(const TCustomVizodiVidu& c) { return std::max(c.Measurer().LineHeight(), 1); }

// The column under X as the cells of a fixed-pitch font lie.
int32_t CellColumn(const TCustomVizodiVidu& c, int32_t x) {
  return (x - c.LeftRefPoint()) / CharWidth(c) + c.LeftColumn();
}

// Whether INDEX lies on INFO's segment (not on the empty row after a final line break).
bool OnOwnRow(const TLineInfo& info, int32_t index) {
  return info.Line && (index < info.Start + info.Line->Len || !info.Line->EndsWithCR());
}

// The segment of the row under Y and its start; null below the last row.
TLine* RowUnder(TCustomVizodiVidu& c, int32_t y, int32_t& start) {
  c.FixRefPoint();
  start = 0;
  const int32_t row = c.TopRow() + std::max(y, 0) / LineHeight(c);
  if (row >= TControlParts::Store(c)->NumLines) return nullptr;
  return TControlParts::Store(c)->LineAtRow(row, start);
}

// Rows given their highlight bytes at once when a run of equal bytes goes on below.
constexpr int32_t kRowsHighlighted = 256;

// The codes of an edit not re-highlighted yet (a key handler asks before the change is
// reported) are brought up to date before a token is read.
void CodesUpToDate(TCustomVizodiVidu& c) {
  if (TControlParts::PendingParseLine(c)) c.ParseText();
}

// The highlight byte of character INDEX, or -1 when its segment has none or it lies past it.
int32_t FormatAt(TCustomVizodiVidu& c, int32_t index) {
  if (index < 0 || index >= TControlParts::Store(c)->NumChars) return -1;
  CodesUpToDate(c);
  int32_t row = 0, start = 0;
  TLine* line = TControlParts::Store(c)->LineAtChar(index, row, start);
  if (line) c.HighlightRows(line, 1);
  if (!line || !line->Formats() || index - start >= line->Len) return -1;
  return line->Formats()[index - start];
}

// The run of characters around INDEX whose highlight bytes equal the byte at INDEX, crossing
// into neighbouring segments while they have highlight bytes (given them as it goes): its
// start and at most LIMIT of its characters.
int32_t TokenRun(TCustomVizodiVidu& c, int32_t index, size_t limit, std::string& text) {
  text.clear();
  if (index < 0 || index >= TControlParts::Store(c)->NumChars) return index;
  CodesUpToDate(c);
  int32_t row = 0, start = 0;
  TLine* line = TControlParts::Store(c)->LineAtChar(index, row, start);
  int32_t offset = index - start;
  // The run that gives the row its codes gives them to the rows of a token that began above.
  if (line) c.HighlightRows(line, 1);
  if (!line || !line->Formats() || offset >= line->Len) return index;
  const uint8_t t = line->Formats()[offset];
  for (;;) {
    if (offset > 0) {
      if (line->Formats()[offset - 1] != t) break;
      --offset;
      --index;
      continue;
    }
    TLine* prev = line->Prev();
    if (prev && !prev->Formats()) c.HighlightRows(prev, 1);
    if (!prev || !prev->Formats() || prev->Len == 0 || prev->Formats()[prev->Len - 1] != t) break;
    line = prev;
    offset = prev->Len - 1;
    --index;
  }
  for (TLine* l = line; l && text.size() < limit; l = l->Next(), offset = 0) {
    if (!l->Formats()) c.HighlightRows(l, kRowsHighlighted);
    if (!l->Formats()) break;
    while (offset < l->Len && l->Formats()[offset] == t && text.size() < limit) text.push_back(l->Data()[offset++]);
    if (offset < l->Len) break;
  }
  return index;
}

// The character of the row under (X, Y) inside its text: its index, or -1.
int32_t CharUnder(TCustomVizodiVidu& c, int32_t x, int32_t y) {
  int32_t start = 0;
  const TLine* line = RowUnder(c, y, start);
  if (!line) return -1;
  const int32_t offset = c.ColumnToCharOffset(c.XCoordToColumn(x, line), line);
  if (offset >= line->TextLen()) return -1;
  return start + offset;
}
}  // namespace

void TCustomVizodiVidu::SetToCursor(TCursor cursor) {
  // A cursor the owner chose (the hourglass, say) stays until the owner takes it back.
  const bool own = FCursor == crHSplit || FCursor == crVSplit || FCursor == crIBeam || FCursor == crDefault ||
                   (FCursor >= 22 && FCursor <= 30) || FCursor == FHyperCursor;
  if (own) FCursor = cursor;
}

void TCustomVizodiVidu::MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y, uint32_t time) {
  if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
  if (!AcceptsInput(true)) return;
  SetUI();
  if (button != mbLeft || x < 0 || x > FView.ClientWidth()) return;
  // The click sequence: 1 -> 2 -> 3 while the presses come quickly, 3 -> 4 -> 1.
  const bool quick = time - FLastClickTime <= FDoubleClickTime;
  switch (FClickCount) {
    case 1: FClickCount = quick ? 2 : 1; break;
    case 2: FClickCount = quick ? 3 : 1; break;
    case 3: FClickCount = 4; break;
    default: FClickCount = 1; break;
  }
  FLastClickTime = time;
  const int32_t left = LeftRefPoint();

  if (left > 0 && x < left - FSettings->MarginWidth) {
    // The gutter reports the row clicked, the first row of a wrapped line with word wrap.
    const int32_t index = IndexFromPos({left, y});
    const TLineInfo info = InfoFromIndex(index);
    int32_t row = info.Row;
    if (OnOwnRow(info, index) && HasOption(smoWordWrap) && OnGutterClick)
      for (const TLine* l = info.Line; l->IsContinuation() && l->Prev(); l = l->Prev()) --row;
    if (OnGutterClick) OnGutterClick(this, row + 1);
    return;
  }
  if (x < left) {
    // The margin strip selects the whole line, every row word wrap made of it.
    const int32_t index = IndexFromPos({left + 1, y});
    const TLineInfo info = InfoFromIndex(index);
    TChRange range{index, index};
    if (OnOwnRow(info, index)) range = ScriptLineRange(*this, index);
    SetSelectionRange(range, false);
    FMouseSelecting = true;
    return;
  }
  if (FOverMarginLine) {
    FMarginDrag = true;
    FMarginDragColumn = CellColumn(*this, x);
    FMarginDragX = left + (FMarginDragColumn - FView.LeftColumn()) * CharWidth(*this);
    FMarginDragIsRightMargin = HasOption(smoShowRMargin) && GetRightMargin() == FMarginDragColumn;
    Invalidate();
    return;
  }

  const int32_t index = IndexFromPos({x, y});
  const TLineInfo info = InfoFromIndex(index);
  const int32_t column = CellColumn(*this, x);
  if (CanProcessCaretAfterEOL()) {
    FCaretColumn = column;
    FBeyondEOL = OnOwnRow(info, index) && column > CharOffsetToColumn(info.Line->TextLen(), info.Line);
  } else if (FView.Measurer().FixedPitch()) {
    FCaretColumn = column;
  }
  FTrackColumn = ColumnOfIndex(index);

  if (shift & ssShift) {
    // Shift extends the selection to the click, on the side where it lies.
    TChRange range = Normalise(FSelection);
    if (index >= range.Start)
      range.End = index;
    else
      range.Start = index;
    SetSelectionRange(range, false);
    FMouseSelecting = true;
    return;
  }
  if (FClickCount == 2) {
    // The word follows with the double click.
    FLastClickRow = info.Row;
    SetSelectionRange({index, index}, false);
    return;
  }
  if (FClickCount == 3 && info.Row == FLastClickRow) {
    FDragPending = false;
    if (OnTripleClick)
      OnTripleClick(this, {x, y}, index);
    else if (OnOwnRow(info, index))
      SetSelectionRange(ScriptLineRange(*this, index), false);  // the whole line, as the margin strip
    return;
  }
  // A single click; inside the selection it may start a drag instead.
  FLastClickRow = info.Row;
  const TChRange range = Normalise(FSelection);
  FDragPending = range.Start != range.End && index >= range.Start && index <= range.End;
  if (!FDragPending) SelectAtPos(x, y, index);
}

void TCustomVizodiVidu::DoubleClick(int32_t x, int32_t) {
  if (!AcceptsInput(true) || x < LeftRefPoint() || !HasOption(smoWordSelect)) return;
  if (FClickCount != 3 && FClickCount != 4) DoSelectWord();
  FDragPending = false;
  FMouseSelecting = true;
  FOleDragging = false;
}

void TCustomVizodiVidu::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  FMousePos = {x, y};
  if (OnMouseMove) OnMouseMove(this, shift, x, y);
  if (!AcceptsInput(true)) return;
  const int32_t left = LeftRefPoint();
  const int32_t cw = CharWidth(*this);
  const int32_t lh = LineHeight(*this);
  if (FDragPending && !FOleDragging) {
    FDragPending = false;
    StartOleDrag();
  } else if (FMouseSelecting || FOleDragging || FMarginDrag) {
    // Beyond the edges (near them during a drag) the view follows the pointer.
    int32_t top = FView.TopRow();
    int32_t h = FView.LeftColumn();
    const int32_t edgeRows = FOleDragging ? 2 * lh : 0;
    if (y < edgeRows && FView.TopRow() > 0)
      --top;
    else if (y > FView.ClientHeight() - edgeRows)
      ++top;
    const int32_t edgeColumns = FOleDragging || FMarginDrag ? 2 * cw : 0;
    const int32_t rightEdge = FOleDragging || (FMarginDrag && FMarginDragIsRightMargin) ? 2 * cw : 0;
    if (x < left - FSettings->MarginWidth + edgeColumns && h > 0)
      --h;
    else if (x > FView.ClientWidth() - rightEdge)
      ++h;
    top = std::clamp(top, 0, std::max(FStore->NumLines - 1, 0));
    h = std::max(h, 0);
    if (h != FView.LeftColumn() && FMarginDrag) FMarginDragX = -1;
    if (h != FView.LeftColumn() || top != FView.TopRow()) NewScrollPos(h, top, true, true);

    // The caret goes to the row and column under the pointer, also beyond the view; the
    // selection setter brings it into view.
    const int32_t px = std::max(x, left);
    const int32_t index = IndexFromPos({px, y});
    if (CanProcessCaretAfterEOL()) {
      const TLineInfo info = InfoFromIndex(index);
      FCaretColumn = CellColumn(*this, px);
      FBeyondEOL = OnOwnRow(info, index) && FCaretColumn > CharOffsetToColumn(info.Line->TextLen(), info.Line);
    }
    if (FOleDragging) {
      Invalidate();
    } else if (FMarginDrag) {
      FMarginDragColumn = CellColumn(*this, x);
      const bool shown =
          x >= left && FMarginDragColumn >= 0 && FMarginDragColumn < FView.LeftColumn() + FView.VisibleColumns();
      FMarginDragX = shown ? left + (FMarginDragColumn - FView.LeftColumn()) * cw : -1;
      Invalidate();
    } else {
      SetSelectionRange({FSelection.Start, index}, false);
    }
  }

  if (x < left) {
    SetToCursor(crDefault);
    return;
  }
  // The margin lines can be grabbed beyond the end of a row's text.
  const int32_t column = CellColumn(*this, x);
  FOverMarginLine = (HasOption(smoShowRMargin) && column == GetRightMargin()) ||
                    (HasOption(smoWordWrap) && HasOption(smoShowWrapColumn) && column == GetWrapColumn());
  if (FOverMarginLine) {
    int32_t start = 0;
    const TLine* line = RowUnder(*this, y, start);
    FOverMarginLine = line && column > CharOffsetToColumn(line->TextLen(), line);
  }
  if (FSettings->GetHasActiveSites()) {
    const int32_t index = CharUnder(*this, x, y);
    const int32_t format = index >= 0 ? FormatAt(*this, index) : -1;
    if (format >= 0 && FSettings->GetFormatEntry(FSettings->GetMapEntry(static_cast<uint8_t>(format))).Hotspot) {
      FOverHyperlink = true;
      SetToCursor(FHyperCursor);
      if (OnHyperlinkHover) OnHyperlinkHover(this);
      return;
    }
  }
  FOverHyperlink = false;
  if (FOverMarginLine) {
    SetToCursor(crHSplit);
    return;
  }
  const TChRange range = Normalise(FSelection);
  bool overSelection = false;
  if (range.Start != range.End && HasOption(smoOLEDragSource)) {
    const int32_t index = IndexFromPos({x, y});
    overSelection = index >= range.Start && index < range.End;
  }
  SetToCursor(overSelection ? crDefault : crIBeam);
}

void TCustomVizodiVidu::MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
  if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
  if (!AcceptsInput(true) || button != mbLeft) return;
  if (FDragPending) {
    // No drag followed: the click collapses the selection after all.
    FDragPending = false;
    SelectAtPos(x, y, IndexFromPos({x, y}));
  }
  FMouseSelecting = false;
  FOleDragging = false;
  if (FMarginDrag) {
    FMarginDrag = false;
    FMarginDragX = -1;
    // A line dragged off to the left of the text sets nothing: a negative column would wrap
    // at the far end of the 16-bit property's range.
    if (FMarginDragColumn >= 0) {
      if (FMarginDragIsRightMargin) SetRightMargin(FMarginDragColumn);
      else SetWrapColumn(FMarginDragColumn);
    }
    Invalidate();
  }
}

void TCustomVizodiVidu::SelectAtPos(int32_t x, int32_t y, int32_t index) {
  FMouseSelecting = true;
  SetSelectionRange({index, index}, false);
  if (!FSettings->GetHasActiveSites() || !FOverHyperlink || CharUnder(*this, x, y) < 0 || !OnHyperlinkClick) return;
  std::string text;
  TokenRun(*this, index, std::string::npos, text);
  const int32_t type = FormatAt(*this, index);
  SetSelectionRange({index, index}, false);
  OnHyperlinkClick(this, text, type);
}

void TCustomVizodiVidu::DoSelectWord() {
  const int32_t caret = FSelection.End;
  const TLineInfo info = InfoFromIndex(caret);
  if (!OnOwnRow(info, caret)) return;
  const TLine* line = info.Line;
  const int32_t end = line->TextLen();
  auto word = [&](int32_t p) {
    return p < end && (IsWordChar(line->Data()[p]) || IsWordStart(line->Data()[p]));
  };
  auto forward = [&](int32_t p) {
    while (word(p)) ++p;
    return p;
  };
  int32_t p = caret - info.Start;
  int32_t from = p;
  int32_t to = p;
  if (p > 0 && word(p) && !word(p - 1)) {
    to = forward(p);  // at the start of a word
  } else {
    while (p > 0 && !word(p)) --p;
    if (p == 0) {
      while (p < end && !word(p)) ++p;
      from = p < end ? p : 0;
      to = p < end ? forward(p) : 0;
    } else {
      while (p > 0 && word(p)) --p;
      if (!word(p)) ++p;
      from = p;
      to = forward(p);
    }
  }
  const_cast<TLine*>(line)->Flags |= lfReparse;
  FCaretColumn = CharOffsetToColumn(to, line);
  FBeyondEOL = false;
  SetSelectionRange({info.Start + from, info.Start + to}, false);
}

uint8_t TCustomVizodiVidu::GetTokenAtCursorPos() {
  const int32_t index = CharUnder(*this, FMousePos.X, FMousePos.Y);
  const int32_t format = index >= 0 ? FormatAt(*this, index) : -1;
  return format < 0 ? 255 : static_cast<uint8_t>(format);
}

uint8_t TCustomVizodiVidu::GetTokenAtCharPos(int32_t index) {
  const int32_t format = FormatAt(*this, index);
  return format < 0 ? 0 : static_cast<uint8_t>(format);
}

std::string TCustomVizodiVidu::GetTokenTextAtCursorPos() {
  std::string text;
  const int32_t index = CharUnder(*this, FMousePos.X, FMousePos.Y);
  if (index >= 0) TokenRun(*this, index, std::string::npos, text);
  return text;
}

void TCustomVizodiVidu::TokenTextAtPos(int32_t index, int32_t& start, std::string& text) {
  start = index;
  text.clear();
  if (index < 0 || index >= FStore->NumChars) return;
  start = TokenRun(*this, index, kMaxTokenText, text);
}
