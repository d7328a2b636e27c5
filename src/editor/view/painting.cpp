// Painting of the editor control on screen: the rows that changed are drawn into the window's
// back buffer, each with its gutter cell and margin strip (the margin view draws them), text
// runs in their display formats, selection, line-end glyph, custom marks and the margin lines.
#include <algorithm>
#include <cstdio>
#include <string>

#include "editor/control/control_parts.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/document/breakpoints.h"
#include "editor/document/custom_mark_list.h"
#include "editor/document/text_chars.h"
#include "editor/view/margin_view.h"

namespace {
// Grey of the right-margin and wrap-column lines that MarginLines draws.
constexpr TColor kSilver = 0xC0C0C0;
// Colour of the zigzag that DoSpellHighlight draws; colours here are in 0x00BBGGRR order, so this
// is pure red.
constexpr TColor kRed = 0x0000FF;

// The state of one DoPaint call.
class TPainter {
 public:
  // Binds the surface as a reference to *data.Surface, so that pointer must be set before a
  // painter is built; right_ and bottom_ are the edges that rows and fills are clipped to.
  TPainter(TCustomVizodiVidu& c, TEditView& view, TMarginView& margin, TCustomVizodiVidu::TRenderData& data)
      : c_(c), view_(view), margin_(margin), s_(*data.Surface), settings_(c.Settings()), right_(data.Rect.Right),
        bottom_(data.Rect.Bottom) {}

  // Calls Setup, then walks the rows top to bottom, drawing the ones that need it and clearing
  // their lines' repaint flags.
  void Run();

 private:
  // Start is the character offset of the row's first character in the store, summed from the Len
  // of the lines above it; PaintRow fills the Break fields when a code break or breakpoint claims
  // the row.
  struct TRowState {
    TLine* Line = nullptr;
    int32_t Start = 0;
    int32_t Y = 0;
    bool Breakpoint = false;
    int32_t BreakGlyph = 0;
    TColor BreakLine = 0;
    TColor BreakText = 0;
  };

  // Goes through sysColors_, which Setup switches to the window's table when there is a window.
  TColor Rgb(TColor color) const { return ColorToRGB(color, *sysColors_); }
  // Must run before any row is drawn: it fills the per-paint fields and calls margin_.BeginPaint,
  // which sets the settings pointer that margin_.PaintRow reads.
  void Setup();
  void PaintRow(TRowState& row, int32_t lineNumber);
  void PaintText(TRowState& row);
  // Draws cells FIRST .. END (exclusive) from the current x; FillRest fills the row's rest.
  void DrawCells(int32_t first, int32_t end, bool selected);
  void FillRest(bool selected);
  void DrawRun(uint8_t format, int32_t first, int32_t count, bool selected);
  void ShowAllChars(int32_t first, int32_t count, const TRect& rect, TColor back);
  void RunColors(const TFormatEntry& f, bool selected, TColor& text, TColor& back) const;
  void MarginLines(int32_t y);
  void SelectFont(uint8_t style);
  // The width of TEXT, the bytes of CELLS cells, in the run's font.
  int32_t Width(std::string_view text, int32_t cells) const;

  TCustomVizodiVidu& c_;
  TEditView& view_;
  TMarginView& margin_;
  TRenderSurface& s_;
  // The default system colours until Setup finds a window.
  const TSysColorTable* sysColors_ = &DefaultSysColors();
  TSM_Settings& settings_;
  const int32_t right_;
  const int32_t bottom_;
  int32_t lineHeight_ = 1;
  int32_t textLeft_ = 0;
  bool highlight_ = false;
  bool selectionVisible_ = false;
  bool wrapPen_ = false;
  bool enabled_ = true;
  TChRange selection_;
  TFormatEntry format0_;
  // -1 means no known style is set on the surface, so the next SelectFont always sets one.
  int fontStyle_ = -1;
  TFontAttributes font_;
  // The row being drawn.
  const TRowState* row_ = nullptr;
  // The current row's tab-expanded cells; null for rows below the text.
  const TExpandedRow* cells_ = nullptr;
  // Pixel x where the next run or fill starts; DrawRun and FillRest advance it.
  int32_t x_ = 0;
  // Where the line-end symbol goes; -1 means none is drawn.
  int32_t eolPlace_ = -1;
};

void TPainter::Setup() {
  if (c_.Window()) sysColors_ = &c_.Window()->SysColors();
  // Clamped to 1 so the row-count division in Run cannot divide by zero.
  lineHeight_ = std::max(c_.GetLineHeight(), 1);
  highlight_ = settings_.Has(smoSyntaxHighlight);
  textLeft_ = c_.LeftRefPoint();
  wrapPen_ = settings_.Has(smoWordWrap) && settings_.Has(smoShowWrapColumn) && settings_.WordWrapColumn >= 1;
  enabled_ = !c_.Window() || c_.Window()->Enabled();
  selection_ = Normalise(TControlParts::Selection(c_));
  // A selection is shown only when it is non-empty and the window has focus or hiding the
  // selection is off.
  selectionVisible_ = selection_.Start != selection_.End &&
                      ((c_.Window() && c_.Window()->Focused()) || !c_.GetHideSelection());
  format0_ = settings_.GetFormatEntry(0);
  margin_.BeginPaint(settings_, *sysColors_, lineHeight_, c_.Window() ? &c_.Window()->FontMetrics() : nullptr,
                     c_.GetFont());
}

// Sets the surface font only when the style changes; styles are uint8_t, so they never equal -1
// and the first call always sets one.
void TPainter::SelectFont(uint8_t style) {
  if (style == fontStyle_) return;
  fontStyle_ = style;
  font_ = c_.GetFont();
  font_.Style = style;
  s_.SetFont(font_);
}

// Fixed pitch, or no window to measure with, counts cells: 5 cells at 8 pixels give 40.
int32_t TPainter::Width(std::string_view text, int32_t cells) const {
  if (c_.FixedPitch() || !c_.Window()) return cells * c_.GetCharWidth();
  return c_.Window()->FontMetrics().TextWidth(font_, text);
}

void TPainter::Run() {
  Setup();
  TTextStore& store = *TControlParts::Store(c_);
  int32_t start = 0;
  TLine* line = view_.LocateTopForPaint(store, start);
  // The script line of the top row: rows differ from lines with word wrap on and below a
  // line long enough to be cut into several segments without it.
  int32_t lineNumber = line ? 1 + store.BreaksBefore(line) : view_.TopRow() + 1;
  // Rounds up so a partly visible last row is painted: a bottom of 100 with 16-pixel rows gives
  // (100+15)/16 = 7 rows.
  const size_t rows = static_cast<size_t>((bottom_ + lineHeight_ - 1) / lineHeight_);
  const bool all = view_.BeginRows(rows);
  SelectFont(0);
  TRowState row;
  for (size_t r = 0; r < rows; ++r) {
    row.Line = line;
    row.Start = start;
    row.Y = static_cast<int32_t>(r) * lineHeight_;
    // A row is drawn when all rows are redrawn, its line or number moved since the last paint, its
    // line asks for a repaint, or the store holds a single line.
    const bool draw = all || view_.RowMoved(r, line, lineNumber) || (line && (line->Flags & lfRepaint)) ||
                      (line && store.NumLines == 1);
    if (draw) {
      PaintRow(row, lineNumber);
      view_.RowDrawn(r, line, lineNumber);
    }
    // Rows below the text keep start and lineNumber unchanged.
    if (!line) continue;
    start += line->Len;
    // The flags are cleared whether or not the row was drawn this time.
    line->Flags &= static_cast<uint8_t>(~(lfRepaint | lfReparse | lfParseRequested));
    line = line->Next();
    // Continuation segments keep their line's number, so every segment of a wrapped line shows the
    // same script line.
    if (line && !line->IsContinuation()) ++lineNumber;
  }
}

void TPainter::PaintRow(TRowState& row, int32_t lineNumber) {
  row_ = &row;
  row.Breakpoint = false;
  if (row.Line) {
    TTextStore& store = *TControlParts::Store(c_);
    int32_t glyph = 0, lineColor = 0, textColor = 0;
    // The code break is asked first; when it claims the row, the breakpoint list is not asked.
    if (store.CodeBreak->PrepareLineDraw(row.Start, glyph, lineColor, textColor) ||
        store.Breakpoints->PrepareLineDraw(row.Start, glyph, lineColor, textColor)) {
      row.Breakpoint = true;
      row.BreakGlyph = glyph;
      row.BreakLine = lineColor;
      row.BreakText = textColor;
    }
  }
  // When the margin view set its own gutter font, fontStyle_ is reset so the next run sets the
  // text font again.
  if (margin_.PaintRow(s_, *TControlParts::Store(c_), row.Line, row.Y, lineNumber, row.Breakpoint ? row.BreakGlyph : 0))
    fontStyle_ = -1;
  x_ = textLeft_;
  // A row below the text gets only the format-0 background from the text's left edge and the
  // margin lines.
  if (!row.Line) {
    cells_ = nullptr;
    FillRest(false);
    MarginLines(row.Y);
    return;
  }
  PaintText(row);
}

void TPainter::PaintText(TRowState& row) {
  TLine* line = row.Line;
  // Starts at the text's left edge only for an empty row at column 0; DrawRun moves it past each
  // run it draws.
  eolPlace_ = settings_.Has(smoShowAllChars) && c_.LeftColumn() == 0 ? textLeft_ : -1;
  const TExpandedRow& cells = c_.ExpandTabs(line, selection_, row.Start);
  cells_ = &cells;
  // The store's MaxLength only grows, to the longest expanded row painted.
  if (cells.Length > TControlParts::Store(c_)->MaxLength) TControlParts::Store(c_)->MaxLength = cells.Length;
  // A row ending in a line break or a space draws its cells up to that last cell; other rows draw
  // all their cells. "abc" has 3 cells, so cellCount is 4 and cells 0..2 are drawn; "ab\r" has 3
  // cells, so cellCount is 3 and only cells 0..1 are drawn.
  const char lastByte = cells.Length > 0 ? cells.ByteAt(cells.Length - 1) : '\0';
  const bool blankEnd = lastByte == '\r' || lastByte == ' ';
  const int32_t cellCount = blankEnd ? cells.Length : cells.Length + 1;
  const int32_t last = cellCount - 1;  // cells [the left column, last) are drawn
  const int32_t left = c_.LeftColumn();

  bool handled = false;
  // A handler that sets Handled replaces the text, selection, line-end symbol and custom marks of
  // the row; the margin lines are still drawn.
  if (c_.OnDrawLine) {
    TCustomVizodiVidu::TLineDrawData data;
    data.Text = cells.Text;
    data.Surface = &s_;
    data.Rect = {textLeft_, row.Y, right_, row.Y + lineHeight_};
    data.StartIndex = row.Start;
    data.LeftColumn = left;
    data.CellCount = cellCount;
    c_.OnDrawLine(&c_, &data);
    handled = data.Handled;
  }
  if (!handled) {
    // SelStart and SelEnd are cell numbers within this row: the selection touches the row when it
    // starts before the row and ends inside or past it, or when it starts inside the row.
    const bool touches = selectionVisible_ && ((cells.SelStart < 1 && cells.SelEnd > 0) ||
                                               (cells.SelStart >= 0 && cells.SelStart <= cellCount - 1));
    if (!touches) {
      DrawCells(left, last, false);
      FillRest(false);
    } else {
      // A selection that runs past the row shows the line break as selected to the right edge.
      const int32_t s = std::clamp(cells.SelStart, 0, cellCount);
      const int32_t e = std::clamp(cells.SelEnd, 0, cellCount);
      DrawCells(left, std::min(s, last), false);
      const int32_t from = std::max(s, left);
      if (e <= last) {
        DrawCells(from, e, true);
        DrawCells(std::max(e, left), last, false);
        FillRest(false);
      } else {
        DrawCells(from, last, true);
        FillRest(true);
      }
    }
    // A line ending in a line break shows the end-of-line symbol; with word wrap on, a segment
    // that does not end in one shows the wrap symbol instead.
    if (eolPlace_ >= 0 && eolPlace_ < right_) {
      if (line->EndsWithCR())
        s_.InvertSymbol(TSymbolGlyph::sgEol, eolPlace_, row.Y, lineHeight_);
      else if (settings_.Has(smoWordWrap))
        s_.InvertSymbol(TSymbolGlyph::sgWrap, eolPlace_, row.Y, lineHeight_);
    }
    c_.PaintCustomMarks(s_, line, row.Start, cells, row.Y);
  }
  MarginLines(row.Y);
}

// A line is drawn only for a column right of the left column and inside the visible columns. Right
// margin 80, left column 10 and 8-pixel cells give x = textLeft_ + 560.
void TPainter::MarginLines(int32_t y) {
  const int32_t left = c_.LeftColumn();
  const int32_t cw = std::max(c_.GetCharWidth(), 1);
  auto line = [&](int32_t column, TPenStyle style) {
    if (left < column && column - left < c_.VisibleColumns()) {
      const int32_t x = textLeft_ + (column - left) * cw;
      s_.Line(x, y, x, y + lineHeight_ - 1, kSilver, style);
    }
  };
  if (settings_.Has(smoShowRMargin)) line(settings_.RightMargin, TPenStyle::psSolid);
  if (wrapPen_) line(settings_.WordWrapColumn, TPenStyle::psDot);
}

// Fills from x_ to the right edge in format 0's colours, which still pass through RunColors'
// breakpoint, selection, disabled and read-only rules. It then sets x_ to the right edge, so later
// draws in the row do nothing.
void TPainter::FillRest(bool selected) {
  if (x_ >= right_) return;
  TColor text, back;
  RunColors(format0_, selected, text, back);
  s_.FillRect({x_, row_->Y, right_, row_->Y + lineHeight_}, back);
  x_ = right_;
}

// With no format bytes the cells form one run in format 0; otherwise each stretch of equal format
// bytes becomes one run, mapped through GetMapEntry. The loop stops once x_ reaches the right
// edge.
void TPainter::DrawCells(int32_t first, int32_t end, bool selected) {
  if (end <= first || x_ >= right_) return;
  const uint8_t* formats = cells_->Formats;
  if (!formats) {
    DrawRun(0, first, end - first, selected);
    return;
  }
  for (int32_t run = first; run < end && x_ < right_;) {
    int32_t next = run + 1;
    while (next < end && formats[next] == formats[run]) ++next;
    DrawRun(settings_.GetMapEntry(formats[run]), run, next - run, selected);
    run = next;
  }
}

// Breakpoint colours come first and return early, skipping the disabled and read-only overrides;
// selection swaps them. Otherwise, in order of precedence: selection colours, format 0 when
// highlighting is off, the run's format with defaults falling back to format 0 and then system
// colours, or the line's own colours with black text when it has none.
void TPainter::RunColors(const TFormatEntry& f, bool selected, TColor& text, TColor& back) const {
  const TLine* line = row_->Line;
  if (row_->Breakpoint) {
    text = row_->BreakText;
    back = row_->BreakLine;
    if (selected) std::swap(text, back);
    text = Rgb(text);
    back = Rgb(back);
    return;
  }
  if (selected) {
    text = settings_.SelTextUseDefault ? SysColor(COLOR_HIGHLIGHTTEXT) : settings_.SelTextColor;
    back = settings_.SelBackUseDefault ? SysColor(COLOR_HIGHLIGHT) : settings_.SelTextBack;
  } else if (!highlight_) {
    text = format0_.TextColor;
    back = format0_.BackColor;
  } else if (!line || TControlParts::Store(c_)->LineColor(line) == -1) {
    text = f.UseDefaultText ? (format0_.UseDefaultText ? SysColor(COLOR_WINDOWTEXT) : format0_.TextColor) : f.TextColor;
    back = f.UseDefaultBack ? (format0_.UseDefaultBack ? SysColor(COLOR_WINDOW) : format0_.BackColor) : f.BackColor;
  } else {
    back = TControlParts::Store(c_)->LineColor(line);
    const int32_t lineText = TControlParts::Store(c_)->LineTextColor(line);
    text = lineText == -1 ? clBlack : lineText;
  }
  if (!enabled_ && c_.GetDisabledClrChange()) {
    if (c_.GetDisabledBgApply()) back = c_.GetDisabledBgColor();
    if (c_.GetDisabledFgApply()) text = c_.GetDisabledFgColor();
  }
  // Read-only colours apply only to unselected text.
  if (c_.GetReadOnly() && !selected && c_.GetReadOnlyClrChange()) {
    if (c_.GetReadOnlyBgApply()) back = c_.GetReadOnlyBgColor();
    if (c_.GetReadOnlyFgApply()) text = c_.GetReadOnlyFgColor();
  }
  text = Rgb(text);
  back = Rgb(back);
}

void TPainter::DrawRun(uint8_t format, int32_t first, int32_t count, bool selected) {
  const TFormatEntry f = settings_.GetFormatEntry(format);
  TColor text, back;
  RunColors(f, selected, text, back);
  SelectFont(highlight_ ? f.Style : 0);
  const int32_t* advances = nullptr;
  int32_t width, lead = 0;
  // Fixed pitch takes the run's width, its lead offset and per-cell advances from the view's cell
  // widths; proportional fonts measure the run's text.
  if (c_.FixedPitch()) {
    width = c_.RunAdvances(*cells_, first, count, lead);
    advances = view_.CellWidths().data();
  } else {
    width = Width(cells_->CellText(first, first + count), count);
  }
  TRect rect{x_, row_->Y, x_ + width, row_->Y + lineHeight_};
  // Clips a run that passes the right edge and keeps at most half again as many cells as fit at
  // the average width: 40 pixels left at 8 per character keep at most 7 cells, and never fewer
  // than 1.
  if (rect.Right > right_) {
    rect.Right = right_;
    const int32_t fit = (right_ - x_) / std::max(c_.GetCharWidth(), 1);
    count = std::min(std::max(fit * 3 / 2, 1), count);
  } else if (count > 0 && cells_->ByteAt(first + count - 1) == '\r') {
    --count;  // a line end is no character to draw; a control character is (as its symbol)
  }
  s_.TextOut(rect, x_ + lead, row_->Y, cells_->CellText(first, first + count), text, back, true, advances);
  if (settings_.Has(smoShowAllChars) && count > 0) ShowAllChars(first, count, rect, back);
  // The next run starts at this run's clipped right edge, and the line-end symbol follows the last
  // run drawn.
  x_ = rect.Right;
  if (settings_.Has(smoShowAllChars)) eolPlace_ = x_;
}

// Maps each cell back to its character through CellToChar; a tab spans every following cell that
// maps to the same character.
void TPainter::ShowAllChars(int32_t first, int32_t count, const TRect& rect, TColor back) {
  const TLine* line = row_->Line;
  const int32_t* cellToChar = cells_->CellToChar;
  auto cellX = [&](int32_t cell) {
    if (c_.FixedPitch()) return rect.Left + (cell - first) * c_.GetCharWidth();
    return rect.Left + Width(cells_->CellText(first, cell), cell - first);
  };
  // Inverting every RGB bit of the background gives the colour of the dots drawn for spaces.
  const TColor inverse = back ^ 0xFFFFFF;
  for (int32_t cell = first; cell < first + count;) {
    const char ch = line->Data()[cellToChar[cell]];
    int32_t next = cell + 1;
    if (ch == '\t') {
      while (next < first + count && cellToChar[next] == cellToChar[cell]) ++next;
      const int32_t left = cellX(cell), width = cellX(next) - left;
      // Centres the tab symbol in the tab's span: a tab over 4 cells of 8 pixels puts the symbol
      // at its left + 16 - 4.
      s_.InvertSymbol(TSymbolGlyph::sgTab, left + width / 2 - std::max(c_.GetCharWidth(), 1) / 2, rect.Top, lineHeight_);
    } else if (ch == ' ') {
      const int32_t left = cellX(cell);
      // The dot is raised a quarter of a row so that it sits near the middle of the cell.
      s_.TextOut({left, rect.Top, cellX(next), rect.Bottom}, left, rect.Top - lineHeight_ / 4, ".", inverse, back,
                 false, nullptr);
    }
    cell = next;
  }
}
}  // namespace

TColor TCustomVizodiVidu::ResolveColor(TColor color) const {
  // Resolves through the window's system colours, or the default table without a window.
  return ColorToRGB(color, Window() ? Window()->SysColors() : DefaultSysColors());
}

void TCustomVizodiVidu::Invalidate() {
  if (TEditorWindow* window = Window()) window->Invalidate();
}

void TCustomVizodiVidu::DoPaint(TRenderData& data) {
  // Fonts are measured afresh before anything else when a change is pending or the line height is
  // not yet known, so the geometry passed to the view is current.
  if (FView.FontChangePending() || FView.LineHeight() <= 0) {
    FView.SetFontChangePending(false);
    FView.InvalidateScreen();
    FontChanged();
  }
  if (data.Printing) {
    DoPrintPaint(data);
    return;
  }
  FView.BeginPaint({FView.TopRow(), FView.LeftColumn(), FView.ClientWidth(), FView.ClientHeight(), FView.LineHeight()});
  if (FModel.Store()->NumLines > 0) {
    // The rows on screen with their highlight bytes (most rows of a long text have none).
    int32_t start = 0;
    // Prepares highlight bytes for the lines from the top row, which is clamped into the text, for
    // one row more than fit: a 100-pixel client with 16-pixel rows gives 7.
    HighlightRows(FModel.Store()->LineAtRow(std::clamp(FView.TopRow(), 0, FModel.Store()->NumLines - 1), start),
                  FView.ClientHeight() / std::max(FView.LineHeight(), 1) + 1);
  }
  TPainter(*this, FView, FMarginView, data).Run();
  FView.EndPaint();
}

void TCustomVizodiVidu::Paint(TRenderSurface& surface) {
  // Nothing is painted without a window, while updates are locked or redraw is off, while
  // printing, while hidden, while loading, or while the model is being destroyed.
  if (!Window() || FView.UpdateLock() || !FView.Redraw() || FPrintService.Printing() || !Window()->Visible() || Loading() ||
      FModel.Destroying())
    return;
  TRenderData data;
  data.Rect = {0, 0, FView.ClientWidth(), FView.ClientHeight()};
  data.Surface = &surface;
  DoPaint(data);
  if (GetShowFocusLine()) DrawFocusLine(surface);
  // The caret: two pixels wide, or a block over the character in overwrite mode.
  TRect caret;
  // During a drag over the control the caret shows where a drop would go.
  const int32_t dropIndex = FDragDrop.DropCaret();
  const bool dropping = dropIndex >= 0;
  if (Window()->Focused() || dropping) {
    TPoint at = PosFromIndex(dropping ? dropIndex : FModel.Selection().End);
    // Past the line's end, the caret goes to its column, counted in average character widths from
    // the left column.
    if (!dropping && FModel.BeyondEOL() && CanProcessCaretAfterEOL())
      at.X = LeftRefPoint() + (FModel.CaretColumn() - FView.LeftColumn()) * FView.CharWidth();
    // The caret is shown only when it lies inside the client area and right of the margins.
    if (at.Y >= 0 && at.Y <= FView.ClientHeight() && at.X >= LeftRefPoint() && at.X <= FView.ClientWidth()) {
      int32_t width = 2;
      if (!FModel.InsertMode() && FSettings->Has(smoBlockOverwriteCursor)) {
        // As wide as the character under the caret.
        const int32_t caret = FModel.Selection().End;
        const std::string ch = caret < FModel.Store()->NumChars ? TextRange(caret, NextCharIndex(caret)) : std::string();
        // A line break or the end of the text gives the block the average character width.
        width = !ch.empty() && ch[0] != '\r'
                    ? FView.Measurer().TextWidth(0, ch, CharCells(ch.data(), static_cast<int32_t>(ch.size())))
                                              : FView.CharWidth();
      }
      caret = {at.X, at.Y, at.X + width, at.Y + FView.LineHeight()};
    }
  }
  Window()->SetCaret(caret);
  UpdateScrollBars();
}

void TCustomVizodiVidu::PaintCustomMarks(TRenderSurface& surface, const TLine* line, int32_t start,
                                         const TExpandedRow& cells, int32_t y) {
  const TObjectList* marks = FModel.Store()->ObjectList.get();
  // Nothing is drawn when the row is scrolled out of view at its left.
  if (!marks || marks->Count() == 0 || FView.LeftColumn() >= cells.Length) return;
  const int32_t end = start + line->Len;
  const int32_t textEnd = line->TextLen();
  auto x = [&](int32_t offset) { return ColumnToXCoord(cells.CharToCell[offset], line); };
  for (int32_t id = marks->FirstTouching(start, end); id; id = marks->Next(id)) {
    const TMarkNode* mark = marks->Find(id);
    if (mark->Start >= end) break;  // the list is ordered by start
    if (mark->End <= start) continue;
    const int32_t last = std::min(mark->End, end) - start;
    // Skips marks that end at or left of the left column; the offset is clamped to the text's end,
    // so a line break is never measured.
    if (cells.CharToCell[std::min(last, textEnd)] <= FView.LeftColumn()) continue;
    // The mark runs from the text's left edge unless it starts inside this row at a visible cell;
    // its right edge is its end, or the text's end when it runs on past the row.
    TRect rect{LeftRefPoint(), y, FView.ClientWidth(), y + FView.LineHeight() - 1};
    if (mark->Start > start && cells.CharToCell[mark->Start - start] > FView.LeftColumn())
      rect.Left = x(mark->Start - start);
    rect.Right = mark->End < end ? x(std::min(mark->End - start, textEnd)) : x(textEnd);
    // OnDrawMark comes before the frame's hook, and the spelling zigzag is drawn only when neither
    // is set.
    if (OnDrawMark)
      OnDrawMark(this, &surface, &rect, id);
    else if (const TMarkDrawHook hook = FFrame.MarkDrawHook())
      hook(&surface, &rect, id);
    else
      DoSpellHighlight(surface, rect);
  }
}

// Draws lines along the top and bottom of the caret's row, in the inverse of format 0's
// background.
void TCustomVizodiVidu::DrawFocusLine(TRenderSurface& surface) {
  const int32_t y = PosFromIndex(FModel.Selection().End).Y;
  if (y < 0 || y >= FView.ClientHeight()) return;
  const TFormatEntry f = FSettings->GetFormatEntry(0);
  const TColor color = ResolveColor(f.UseDefaultBack ? SysColor(COLOR_WINDOW) : f.BackColor) ^ 0xFFFFFF;
  surface.Line(LeftRefPoint(), y, FView.ClientWidth() - 1, y, color, TPenStyle::psSolid);
  const int32_t bottom = y + FView.LineHeight() - 1;
  surface.Line(LeftRefPoint(), bottom, FView.ClientWidth() - 1, bottom, color, TPenStyle::psSolid);
}

// Draws a zigzag along the rectangle's bottom in 3-pixel steps, alternating between the bottom and
// 2 pixels above it. From Left 10 to Right 20 it draws 10→13 up, 13→16 down and 16→19 up, then
// stops at 22.
void TCustomVizodiVidu::DoSpellHighlight(TRenderSurface& surface, const TRect& rect) {
  if (rect.Left < 0 || rect.Left > FView.ClientWidth()) return;
  const int32_t right = std::min(rect.Right, FView.ClientWidth());
  int32_t x = rect.Left, y = rect.Bottom;
  bool up = true;
  for (int32_t next = x + 3; next < right; next += 3, up = !up) {
    const int32_t ny = up ? rect.Bottom - 2 : rect.Bottom;
    surface.Line(x, y, next, ny, kRed, TPenStyle::psSolid);
    x = next;
    y = ny;
  }
}
