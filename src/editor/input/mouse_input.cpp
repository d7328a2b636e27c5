// The editor control's mouse input: clicks (single, double for a word, triple for a row,
// Shift to extend), the gutter and the margin strip, dragging the margin lines, selecting
// with automatic scrolling at the edges, hyperlinks, the cursor, and the token lookups under
// the pointer.
#include <algorithm>

#include "editor/input/mouse_input.h"

#include "editor/editing/edit_model.h"
#include "editor/input/drag_drop_handler.h"
#include "editor/input/input_target.h"
#include "editor/settings/editor_settings.h"
#include "editor/view/text_measurer.h"

namespace {
constexpr int32_t kMaxTokenText = 4096;

int32_t CharWidth(const TInputTarget& c) { return std::max(c.Measurer().CharWidth(), 1); }
int32_t LineHeight(const TInputTarget& c) { return std::max(c.Measurer().LineHeight(), 1); }

// The column under X as the cells of a fixed-pitch font lie.
int32_t CellColumn(const TInputTarget& c, int32_t x) {
  return (x - c.LeftRefPoint()) / CharWidth(c) + c.LeftColumn();
}

// Whether INDEX lies on INFO's segment (not on the empty row after a final line break).
bool OnOwnRow(const TLineInfo& info, int32_t index) {
  return info.Line && (index < info.Start + info.Line->Len || !info.Line->EndsWithCR());
}

// The lines from the line ANCHOR to the line LINE, whole: the selection runs from the far
// side of ANCHOR to the far side of LINE.
TChRange LinesBetween(TChRange anchor, TChRange line) {
  if (line.Start >= anchor.Start) return {anchor.Start, line.End};
  return {anchor.End, line.Start};
}

// The segment of the row of DOC under Y and its start; null below the last row.
TLine* RowUnder(TInputTarget& c, const TTextStore& doc, int32_t y, int32_t& start) {
  c.FixRefPoint();
  start = 0;
  const int32_t row = c.TopRow() + std::max(y, 0) / LineHeight(c);
  if (row >= doc.NumLines) return nullptr;
  return doc.LineAtRow(row, start);
}

// Rows given their highlight bytes at once when a run of equal bytes goes on below.
constexpr int32_t kRowsHighlighted = 256;

// The character of the row under (X, Y) inside its text: its index, or -1.
int32_t CharUnder(TInputTarget& c, const TEditModel& m, int32_t x, int32_t y) {
  int32_t start = 0;
  const TLine* line = RowUnder(c, *m.Store(), y, start);
  if (!line) return -1;
  const int32_t offset = m.ColumnToCharOffset(c.XCoordToColumn(x, line), line);
  if (offset >= line->TextLen()) return -1;
  return start + offset;
}
}  // namespace

// The codes of an edit not re-highlighted yet (a key handler asks before the change is
// reported) are brought up to date before a token is read.
void TMouseInput::CodesUpToDate() {
  if (c_.ParsePending()) c_.ParseText();
}

// The highlight byte of character INDEX, or -1 when its segment has none or it lies past it.
int32_t TMouseInput::FormatAt(int32_t index) {
  if (index < 0 || index >= m_.Store()->NumChars) return -1;
  CodesUpToDate();
  int32_t row = 0, start = 0;
  TLine* line = m_.Store()->LineAtChar(index, row, start);
  if (line) c_.HighlightRows(line, 1);
  if (!line || !line->Formats() || index - start >= line->Len) return -1;
  return line->Formats()[index - start];
}

// The run of characters around INDEX whose highlight bytes equal the byte at INDEX, crossing
// into neighbouring segments while they have highlight bytes (given them as it goes): its
// start and at most LIMIT of its characters.
int32_t TMouseInput::TokenRun(int32_t index, size_t limit, std::string& text) {
  text.clear();
  if (index < 0 || index >= m_.Store()->NumChars) return index;
  CodesUpToDate();
  int32_t row = 0, start = 0;
  TLine* line = m_.Store()->LineAtChar(index, row, start);
  int32_t offset = index - start;
  // The run that gives the row its codes gives them to the rows of a token that began above.
  if (line) c_.HighlightRows(line, 1);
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
    if (prev && !prev->Formats()) c_.HighlightRows(prev, 1);
    if (!prev || !prev->Formats() || prev->Len == 0 || prev->Formats()[prev->Len - 1] != t) break;
    line = prev;
    offset = prev->Len - 1;
    --index;
  }
  for (TLine* l = line; l && text.size() < limit; l = l->Next(), offset = 0) {
    if (!l->Formats()) c_.HighlightRows(l, kRowsHighlighted);
    if (!l->Formats()) break;
    while (offset < l->Len && l->Formats()[offset] == t && text.size() < limit) text.push_back(l->Data()[offset++]);
    if (offset < l->Len) break;
  }
  return index;
}


void TMouseInput::SetToCursor(TCursor cursor) {
  // A cursor the owner chose (the hourglass, say) stays until the owner takes it back.
  const bool own = s_.FCursor == crHSplit || s_.FCursor == crVSplit || s_.FCursor == crIBeam || s_.FCursor == crDefault ||
                   (s_.FCursor >= 22 && s_.FCursor <= 30) || s_.FCursor == s_.FHyperCursor;
  if (own) s_.FCursor = cursor;
}

void TMouseInput::MouseDown(uint8_t button, TShiftState shift, int32_t x, int32_t y, uint32_t time) {
  if (c_.InputEvents().OnMouseDown) c_.InputEvents().OnMouseDown(&c_.Sender(), static_cast<TInputEvents::TMouseButton>(button), shift, x, y);
  if (!c_.AcceptsInput(true)) return;
  c_.SetUI();
  if (button != TInputEvents::mbLeft || x < 0 || x > c_.Get_ClientWidth()) return;
  // The click sequence: 1 -> 2 -> 3 while the presses come quickly, 3 -> 4 -> 1.
  const bool quick = time - s_.FLastClickTime <= s_.FDoubleClickTime;
  switch (s_.FClickCount) {
    case 1: s_.FClickCount = quick ? 2 : 1; break;
    case 2: s_.FClickCount = quick ? 3 : 1; break;
    case 3: s_.FClickCount = 4; break;
    default: s_.FClickCount = 1; break;
  }
  s_.FLastClickTime = time;
  const int32_t left = c_.LeftRefPoint();

  if (left > 0 && x < left - c_.Settings().MarginWidth) {
    // The gutter reports the row clicked, the first row of a wrapped line with word wrap.
    const int32_t index = c_.IndexFromPos({left, y});
    const TLineInfo info = m_.InfoAt(index);
    int32_t row = info.Row;
    if (OnOwnRow(info, index) && m_.HasOption(smoWordWrap) && c_.InputEvents().OnGutterClick)
      for (const TLine* l = info.Line; l->IsContinuation() && l->Prev(); l = l->Prev()) --row;
    if (c_.InputEvents().OnGutterClick) {
      // The owner may select lines from this press (SelectGutterLine): it is told the Shift.
      struct TPress {
        TMouseState& s;
        ~TPress() { s.FGutterPress = s.FGutterShift = false; }
      } press{s_};
      s_.FGutterPress = true;
      s_.FGutterShift = (shift & ssShift) != 0;
      c_.InputEvents().OnGutterClick(&c_.Sender(), row + 1);
    }
    return;
  }
  if (x < left) {
    // The margin strip selects the whole line, every row word wrap made of it.
    const int32_t index = c_.IndexFromPos({left + 1, y});
    const TLineInfo info = m_.InfoAt(index);
    TChRange range{index, index};
    if (OnOwnRow(info, index)) range = m_.LineRangeAt(index);
    m_.SetSelectionRange(range, false);
    s_.FMouseSelecting = true;
    return;
  }
  if (s_.FOverMarginLine) {
    s_.FMarginDrag = true;
    s_.FMarginDragColumn = CellColumn(c_, x);
    s_.FMarginDragX = left + (s_.FMarginDragColumn - c_.LeftColumn()) * CharWidth(c_);
    s_.FMarginDragIsRightMargin = m_.HasOption(smoShowRMargin) && c_.GetRightMargin() == s_.FMarginDragColumn;
    c_.Invalidate();
    return;
  }

  const int32_t index = c_.IndexFromPos({x, y});
  const TLineInfo info = m_.InfoAt(index);
  const int32_t column = CellColumn(c_, x);
  if (c_.CanProcessCaretAfterEOL()) {
    m_.SetCaretColumn(column);
    m_.SetBeyondEOL(OnOwnRow(info, index) && column > m_.CharOffsetToColumn(info.Line->TextLen(), info.Line));
  } else if (c_.Measurer().FixedPitch()) {
    m_.SetCaretColumn(column);
  }
  m_.SetTrackColumn(m_.ColumnOfIndex(index));

  if (shift & ssShift) {
    // Shift extends the selection to the click, on the side where it lies.
    TChRange range = Normalise(m_.Selection());
    if (index >= range.Start)
      range.End = index;
    else
      range.Start = index;
    m_.SetSelectionRange(range, false);
    s_.FMouseSelecting = true;
    return;
  }
  if (s_.FClickCount == 2) {
    // The word follows with the double click.
    s_.FLastClickRow = info.Row;
    m_.SetSelectionRange({index, index}, false);
    return;
  }
  if (s_.FClickCount == 3 && info.Row == s_.FLastClickRow) {
    s_.FDragPending = false;
    if (c_.InputEvents().OnTripleClick)
      c_.InputEvents().OnTripleClick(&c_.Sender(), {x, y}, index);
    else if (OnOwnRow(info, index))
      m_.SetSelectionRange(m_.LineRangeAt(index), false);  // the whole line, as the margin strip
    return;
  }
  // A single click; inside the selection it may start a drag instead.
  s_.FLastClickRow = info.Row;
  const TChRange range = Normalise(m_.Selection());
  s_.FDragPending = range.Start != range.End && index >= range.Start && index <= range.End;
  if (!s_.FDragPending) SelectAtPos(x, y, index);
}

void TMouseInput::SelectGutterLine(int32_t row) {
  int32_t start = m_.Store()->NumChars;  // the empty row after a final line end, or beyond
  if (row - 1 < m_.Store()->NumLines) m_.Store()->LineAtRow(std::max(row - 1, 0), start);
  const TChRange line = m_.LineRangeAt(start);
  TChRange anchor = line;
  if (s_.FGutterPress && s_.FGutterShift) {
    // Shift extends from the line of the selection's anchor; an anchor at a line's start with
    // the caret before it closes the line above (a selection made upwards by lines ends there).
    const TChRange selection = m_.Selection();
    int32_t at = selection.Start;
    if (selection.End < at && m_.LineRangeAt(at - 1).End == at) --at;
    anchor = m_.LineRangeAt(at);
  }
  m_.SetSelectionRange(LinesBetween(anchor, line), false);
  if (!s_.FGutterPress) return;
  // A drag from here, until the release, goes on by whole lines.
  s_.FLineAnchor = anchor;
  s_.FLineSelecting = true;
  s_.FMouseSelecting = true;
}

void TMouseInput::DoubleClick(int32_t x, int32_t) {
  if (!c_.AcceptsInput(true) || x < c_.LeftRefPoint() || !m_.HasOption(smoWordSelect)) return;
  if (s_.FClickCount != 3 && s_.FClickCount != 4) DoSelectWord();
  s_.FDragPending = false;
  s_.FMouseSelecting = true;
  drag_.StopDragging();
}

void TMouseInput::MouseMove(TShiftState shift, int32_t x, int32_t y) {
  s_.FMousePos = {x, y};
  if (c_.InputEvents().OnMouseMove) c_.InputEvents().OnMouseMove(&c_.Sender(), shift, x, y);
  if (!c_.AcceptsInput(true)) return;
  const int32_t left = c_.LeftRefPoint();
  const int32_t cw = CharWidth(c_);
  const int32_t lh = LineHeight(c_);
  if (s_.FDragPending && !drag_.Dragging()) {
    s_.FDragPending = false;
    c_.StartOleDrag();
  } else if (s_.FMouseSelecting || drag_.Dragging() || s_.FMarginDrag) {
    // Beyond the edges (near them during a drag) the view follows the pointer.
    int32_t top = c_.TopRow();
    int32_t h = c_.LeftColumn();
    const int32_t edgeRows = drag_.Dragging() ? 2 * lh : 0;
    if (y < edgeRows && c_.TopRow() > 0)
      --top;
    else if (y > c_.Get_ClientHeight() - edgeRows)
      ++top;
    const int32_t edgeColumns = drag_.Dragging() || s_.FMarginDrag ? 2 * cw : 0;
    const int32_t rightEdge = drag_.Dragging() || (s_.FMarginDrag && s_.FMarginDragIsRightMargin) ? 2 * cw : 0;
    if (x < left - c_.Settings().MarginWidth + edgeColumns && h > 0)
      --h;
    else if (x > c_.Get_ClientWidth() - rightEdge)
      ++h;
    top = std::clamp(top, 0, std::max(m_.Store()->NumLines - 1, 0));
    h = std::max(h, 0);
    if (h != c_.LeftColumn() && s_.FMarginDrag) s_.FMarginDragX = -1;
    if (h != c_.LeftColumn() || top != c_.TopRow()) c_.NewScrollPos(h, top, true, true);

    // The caret goes to the row and column under the pointer, also beyond the view; the
    // selection setter brings it into view.
    const int32_t px = std::max(x, left);
    const int32_t index = c_.IndexFromPos({px, y});
    if (c_.CanProcessCaretAfterEOL()) {
      const TLineInfo info = m_.InfoAt(index);
      const int32_t caretColumn = CellColumn(c_, px);
      m_.SetCaretColumn(caretColumn);
      m_.SetBeyondEOL(OnOwnRow(info, index) && caretColumn > m_.CharOffsetToColumn(info.Line->TextLen(), info.Line));
    }
    if (drag_.Dragging()) {
      c_.Invalidate();
    } else if (s_.FMarginDrag) {
      s_.FMarginDragColumn = CellColumn(c_, x);
      const bool shown = x >= left && s_.FMarginDragColumn >= 0 && s_.FMarginDragColumn < c_.LeftColumn() + c_.VisibleColumns();
      s_.FMarginDragX = shown ? left + (s_.FMarginDragColumn - c_.LeftColumn()) * cw : -1;
      c_.Invalidate();
    } else if (s_.FLineSelecting) {
      m_.SetSelectionRange(LinesBetween(s_.FLineAnchor, m_.LineRangeAt(index)), false);
    } else {
      m_.SetSelectionRange({m_.Selection().Start, index}, false);
    }
  }

  if (x < left) {
    SetToCursor(crDefault);
    return;
  }
  // The margin lines can be grabbed beyond the end of a row's text.
  const int32_t column = CellColumn(c_, x);
  s_.FOverMarginLine = (m_.HasOption(smoShowRMargin) && column == c_.GetRightMargin()) ||
                    (m_.HasOption(smoWordWrap) && m_.HasOption(smoShowWrapColumn) && column == c_.GetWrapColumn());
  if (s_.FOverMarginLine) {
    int32_t start = 0;
    const TLine* line = RowUnder(c_, *m_.Store(), y, start);
    s_.FOverMarginLine = line && column > m_.CharOffsetToColumn(line->TextLen(), line);
  }
  if (c_.Settings().GetHasActiveSites()) {
    const int32_t index = CharUnder(c_, m_, x, y);
    const int32_t format = index >= 0 ? FormatAt(index) : -1;
    if (format >= 0 && c_.Settings().GetFormatEntry(c_.Settings().GetMapEntry(static_cast<uint8_t>(format))).Hotspot) {
      s_.FOverHyperlink = true;
      SetToCursor(s_.FHyperCursor);
      if (c_.InputEvents().OnHyperlinkHover) c_.InputEvents().OnHyperlinkHover(&c_.Sender());
      return;
    }
  }
  s_.FOverHyperlink = false;
  if (s_.FOverMarginLine) {
    SetToCursor(crHSplit);
    return;
  }
  const TChRange range = Normalise(m_.Selection());
  bool overSelection = false;
  if (range.Start != range.End && m_.HasOption(smoOLEDragSource)) {
    const int32_t index = c_.IndexFromPos({x, y});
    overSelection = index >= range.Start && index < range.End;
  }
  SetToCursor(overSelection ? crDefault : crIBeam);
}

void TMouseInput::MouseUp(uint8_t button, TShiftState shift, int32_t x, int32_t y) {
  if (c_.InputEvents().OnMouseUp) c_.InputEvents().OnMouseUp(&c_.Sender(), static_cast<TInputEvents::TMouseButton>(button), shift, x, y);
  if (!c_.AcceptsInput(true) || button != TInputEvents::mbLeft) return;
  if (s_.FDragPending) {
    // No drag followed: the click collapses the selection after all.
    s_.FDragPending = false;
    SelectAtPos(x, y, c_.IndexFromPos({x, y}));
  }
  s_.FMouseSelecting = false;
  s_.FLineSelecting = false;
  drag_.StopDragging();
  if (s_.FMarginDrag) {
    s_.FMarginDrag = false;
    s_.FMarginDragX = -1;
    // A line dragged off to the left of the text sets nothing: a negative column would wrap
    // at the far end of the 16-bit property's range.
    if (s_.FMarginDragColumn >= 0) {
      if (s_.FMarginDragIsRightMargin) c_.SetRightMargin(s_.FMarginDragColumn);
      else c_.SetWrapColumn(s_.FMarginDragColumn);
    }
    c_.Invalidate();
  }
}

void TMouseInput::SelectAtPos(int32_t x, int32_t y, int32_t index) {
  s_.FMouseSelecting = true;
  m_.SetSelectionRange({index, index}, false);
  if (!c_.Settings().GetHasActiveSites() || !s_.FOverHyperlink || CharUnder(c_, m_, x, y) < 0 || !c_.InputEvents().OnHyperlinkClick) return;
  std::string text;
  TokenRun(index, std::string::npos, text);
  const int32_t type = FormatAt(index);
  m_.SetSelectionRange({index, index}, false);
  c_.InputEvents().OnHyperlinkClick(&c_.Sender(), text, type);
}

void TMouseInput::DoSelectWord() {
  const int32_t caret = m_.Selection().End;
  const TLineInfo info = m_.InfoAt(caret);
  if (!OnOwnRow(info, caret)) return;
  const TLine* line = info.Line;
  const int32_t end = line->TextLen();
  auto word = [&](int32_t p) {
    return p < end && (c_.IsWordChar(line->Data()[p]) || c_.IsWordStart(line->Data()[p]));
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
  m_.SetCaretColumn(m_.CharOffsetToColumn(to, line));
  m_.SetBeyondEOL(false);
  m_.SetSelectionRange({info.Start + from, info.Start + to}, false);
}

uint8_t TMouseInput::GetTokenAtCursorPos() {
  const int32_t index = CharUnder(c_, m_, s_.FMousePos.X, s_.FMousePos.Y);
  const int32_t format = index >= 0 ? FormatAt(index) : -1;
  return format < 0 ? 255 : static_cast<uint8_t>(format);
}

uint8_t TMouseInput::GetTokenAtCharPos(int32_t index) {
  const int32_t format = FormatAt(index);
  return format < 0 ? 0 : static_cast<uint8_t>(format);
}

std::string TMouseInput::GetTokenTextAtCursorPos() {
  std::string text;
  const int32_t index = CharUnder(c_, m_, s_.FMousePos.X, s_.FMousePos.Y);
  if (index >= 0) TokenRun(index, std::string::npos, text);
  return text;
}

void TMouseInput::TokenTextAtPos(int32_t index, int32_t& start, std::string& text) {
  start = index;
  text.clear();
  if (index < 0 || index >= m_.Store()->NumChars) return;
  start = TokenRun(index, kMaxTokenText, text);
}
