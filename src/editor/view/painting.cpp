// Painting of the editor control on screen: the rows that changed are drawn into the window's
// back buffer, each with its gutter cell, margin strip, text runs in their display formats,
// selection, line-end glyph, custom marks and the margin lines.
#include <algorithm>
#include <cstdio>
#include <string>

#include "editor/control/control_parts.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/document/breakpoints.h"
#include "editor/document/custom_mark_list.h"
#include "editor/document/text_chars.h"

namespace {
constexpr int32_t kUserGlyphX = 17;
constexpr int32_t kInternalGlyphX = 1;
constexpr int32_t kWrapGlyph = 12;
constexpr TColor kSilver = 0xC0C0C0;
constexpr TColor kWhite = 0xFFFFFF;
constexpr TColor kRed = 0x0000FF;

int32_t HighestBit(uint32_t bits) {
  int32_t n = -1;
  for (; bits; bits >>= 1) ++n;
  return n;
}

// The state of one DoPaint call.
class TPainter {
 public:
  TPainter(TCustomVizodiVidu& c, TCustomVizodiVidu::TRenderData& data)
      : c_(c), s_(*data.Surface), settings_(c.Settings()), right_(data.Rect.Right), bottom_(data.Rect.Bottom) {}

  void Run();

 private:
  struct TRowState {
    TLine* Line = nullptr;
    int32_t Start = 0;
    int32_t Y = 0;
    bool Breakpoint = false;
    int32_t BreakGlyph = 0;
    TColor BreakLine = 0;
    TColor BreakText = 0;
  };

  TColor Rgb(TColor color) const { return ColorToRGB(color, *sysColors_); }
  void Setup();
  void PaintRow(TRowState& row, int32_t lineNumber);
  void PaintGutter(const TRowState& row, int32_t lineNumber);
  void PaintText(TRowState& row);
  // Draws cells FIRST .. END (exclusive) from the current x; FillRest fills the row's rest.
  void DrawCells(int32_t first, int32_t end, bool selected);
  void FillRest(bool selected);
  void DrawRun(uint8_t format, int32_t first, int32_t count, bool selected);
  void ShowAllChars(int32_t first, int32_t count, const TRect& rect, TColor back);
  void RunColors(const TFormatEntry& f, bool selected, TColor& text, TColor& back) const;
  void MarginLines(int32_t y);
  void DrawGlyphCentred(TGlyphSet set, int32_t index, int32_t x, int32_t y);
  void SelectFont(uint8_t style);
  // The width of TEXT, the bytes of CELLS cells, in the run's font.
  int32_t Width(std::string_view text, int32_t cells) const;

  TCustomVizodiVidu& c_;
  TRenderSurface& s_;
  const TSysColorTable* sysColors_ = &DefaultSysColors();
  TSM_Settings& settings_;
  const int32_t right_;
  const int32_t bottom_;
  int32_t lineHeight_ = 1;
  int32_t textLeft_ = 0;
  bool highlight_ = false;
  bool selectionVisible_ = false;
  bool wrapPen_ = false;
  bool showGutter_ = false;
  bool enabled_ = true;
  TChRange selection_;
  TColor gutterColor_ = 0;
  int32_t numberTop_ = 0;  // the line number's offset in its row
  TColor marginColor_ = 0;
  TFormatEntry format0_;
  int fontStyle_ = -1;
  TFontAttributes font_;
  // The row being drawn.
  const TRowState* row_ = nullptr;
  const TExpandedRow* cells_ = nullptr;
  int32_t x_ = 0;
  int32_t eolPlace_ = -1;
};

void TPainter::Setup() {
  if (c_.Window()) sysColors_ = &c_.Window()->SysColors();
  lineHeight_ = std::max(c_.GetLineHeight(), 1);
  highlight_ = settings_.Has(smoSyntaxHighlight);
  textLeft_ = c_.LeftRefPoint();
  showGutter_ = settings_.GutterWidth > 0 && settings_.Has(smoShowGutter);
  wrapPen_ = settings_.Has(smoWordWrap) && settings_.Has(smoShowWrapColumn) && settings_.WordWrapColumn >= 1;
  enabled_ = !c_.Window() || c_.Window()->Enabled();
  selection_ = Normalise(TControlParts::Selection(c_));
  selectionVisible_ = selection_.Start != selection_.End &&
                      ((c_.Window() && c_.Window()->Focused()) || !c_.GetHideSelection());
  format0_ = settings_.GetFormatEntry(0);
  // A zero margin still shows the gutter in its colour.
  gutterColor_ = Rgb(settings_.GutterUseDefault ? SysColor(COLOR_SCROLLBAR) : settings_.GutterColor);
  // The line number stands on its row's baseline whatever the two fonts' sizes; without
  // measured fonts, an 8-pixel number is centred in the row.
  numberTop_ = lineHeight_ < 9 ? 0 : (lineHeight_ - 8) / 2;
  if (showGutter_ && settings_.Has(smoLineNumbers) && c_.Window()) {
    TFontMetrics& metrics = c_.Window()->FontMetrics();
    const int32_t text = metrics.Metrics(c_.GetFont()).Ascent;
    const int32_t number = metrics.Metrics(settings_.GutterFont).Ascent;
    if (text > 0 && number > 0) numberTop_ = std::max(text - number, 0);
  }
  if (settings_.MarginUseDefault)
    marginColor_ = Rgb(format0_.UseDefaultBack ? SysColor(COLOR_WINDOW) : format0_.BackColor);
  else
    marginColor_ = Rgb(settings_.MarginColor);
}

void TPainter::SelectFont(uint8_t style) {
  if (style == fontStyle_) return;
  fontStyle_ = style;
  font_ = c_.GetFont();
  font_.Style = style;
  s_.SetFont(font_);
}

int32_t TPainter::Width(std::string_view text, int32_t cells) const {
  if (c_.FixedPitch() || !c_.Window()) return cells * c_.GetCharWidth();
  return c_.Window()->FontMetrics().TextWidth(font_, text);
}

void TPainter::Run() {
  Setup();
  TTextStore& store = *TControlParts::Store(c_);
  TViewState& view = TControlParts::View(c_);
  // The top segment through the position index: another view of a shared document may have
  // moved the document's cached top.
  view.FTopRow = store.NumLines ? std::clamp(view.FTopRow, 0, store.NumLines - 1) : 0;
  int32_t start = 0;
  TLine* line = store.NumLines ? store.LineAtRow(view.FTopRow, start) : nullptr;
  store.TopLine = line;
  view.FTopIndex = start;
  // The script line of the top row: rows differ from lines with word wrap on and below a
  // line long enough to be cut into several segments without it.
  int32_t lineNumber = line ? 1 + store.BreaksBefore(line) : view.FTopRow + 1;

  // Rows whose screen place shows something else than at the last paint are drawn too: edits
  // that add or remove rows move every row below them.
  auto& painted = view.FPaintedRows;
  const size_t rows = static_cast<size_t>((bottom_ + lineHeight_ - 1) / lineHeight_);
  if (painted.size() != rows) {
    painted.assign(rows, {});
    view.FScreenInvalid = true;
  }
  const bool all = view.FScreenInvalid;
  view.FScreenInvalid = false;
  SelectFont(0);
  TRowState row;
  for (size_t r = 0; r < rows; ++r) {
    row.Line = line;
    row.Start = start;
    row.Y = static_cast<int32_t>(r) * lineHeight_;
    auto& last = painted[r];
    const bool moved = last.Line != line || last.LineNumber != lineNumber;
    const bool draw = all || moved || (line && (line->Flags & lfRepaint)) || (line && store.NumLines == 1);
    if (draw) {
      PaintRow(row, lineNumber);
      last = {line, lineNumber};
      ++view.FRowsPainted;
    }
    if (!line) continue;
    start += line->Len;
    line->Flags &= static_cast<uint8_t>(~(lfRepaint | lfReparse | lfParseRequested));
    line = line->Next();
    if (line && !line->IsContinuation()) ++lineNumber;
  }
}

void TPainter::PaintRow(TRowState& row, int32_t lineNumber) {
  row_ = &row;
  row.Breakpoint = false;
  if (row.Line) {
    TTextStore& store = *TControlParts::Store(c_);
    int32_t glyph = 0, lineColor = 0, textColor = 0;
    if (store.CodeBreak->PrepareLineDraw(row.Start, glyph, lineColor, textColor) ||
        store.Breakpoints->PrepareLineDraw(row.Start, glyph, lineColor, textColor)) {
      row.Breakpoint = true;
      row.BreakGlyph = glyph;
      row.BreakLine = lineColor;
      row.BreakText = textColor;
    }
  }
  if (showGutter_) PaintGutter(row, lineNumber);
  if (settings_.MarginWidth > 0)
    s_.FillRect({textLeft_ - settings_.MarginWidth, row.Y, textLeft_, row.Y + lineHeight_}, marginColor_);
  x_ = textLeft_;
  if (!row.Line) {
    cells_ = nullptr;
    FillRest(false);
    MarginLines(row.Y);
    return;
  }
  PaintText(row);
}

void TPainter::DrawGlyphCentred(TGlyphSet set, int32_t index, int32_t x, int32_t y) {
  const TSize size = s_.GlyphSize(set, index);
  const int32_t top = lineHeight_ > size.Height ? (lineHeight_ - size.Height) / 2 : 0;
  s_.DrawGlyph(set, index, x, y + top);
}

void TPainter::PaintGutter(const TRowState& row, int32_t lineNumber) {
  const int32_t gutter = settings_.GutterWidth;
  const int32_t y = row.Y;
  s_.FillRect({0, y, gutter, y + lineHeight_}, gutterColor_);
  if (gutter > 9) s_.Line(gutter - 2, y, gutter - 2, y + lineHeight_ - 1, kWhite, TPenStyle::psSolid);
  const TLine* line = row.Line;
  int32_t x = kInternalGlyphX;
  const TTextStore& store = *TControlParts::Store(c_);
  const uint16_t markBits = line ? store.MarkBits(line) : 0;
  const uint16_t glyphBits = line ? store.GlyphBits(line) : 0;
  if (markBits) {
    uint32_t bits = markBits;
    if (!settings_.Has(smoShowWrapGlyph)) bits &= ~uint32_t{mbContinuation};
    if (bits) {
      const int32_t n = HighestBit(bits);
      DrawGlyphCentred(n == kWrapGlyph ? TGlyphSet::gsWrapped : TGlyphSet::gsGutter, n, x, y);
      x += 4;
    }
  }
  if (row.Breakpoint && row.BreakGlyph > 0) {
    const int32_t n = row.BreakGlyph - 1;
    DrawGlyphCentred(n == kWrapGlyph ? TGlyphSet::gsWrapped : TGlyphSet::gsGutter, n, x, y);
  }
  if (glyphBits) DrawGlyphCentred(TGlyphSet::gsUser, HighestBit(glyphBits), kUserGlyphX, y);
  if (line && settings_.Has(smoLineNumbers) && !glyphBits && !markBits) {
    std::string number = std::to_string(lineNumber).substr(0, 7);
    s_.SetFont(settings_.GutterFont);
    s_.TextOut({2, y, gutter, y + lineHeight_}, 2, y + numberTop_, number, Rgb(settings_.GutterFont.Color), 0, false,
               nullptr);
    fontStyle_ = -1;
  }
}

void TPainter::PaintText(TRowState& row) {
  TLine* line = row.Line;
  eolPlace_ = settings_.Has(smoShowAllChars) && c_.LeftColumn() == 0 ? textLeft_ : -1;
  const TExpandedRow& cells = c_.ExpandTabs(line, selection_, row.Start);
  cells_ = &cells;
  if (cells.Length > TControlParts::Store(c_)->MaxLength) TControlParts::Store(c_)->MaxLength = cells.Length;
  const char lastByte = cells.Length > 0 ? cells.ByteAt(cells.Length - 1) : '\0';
  const bool blankEnd = lastByte == '\r' || lastByte == ' ';
  const int32_t cellCount = blankEnd ? cells.Length : cells.Length + 1;
  const int32_t last = cellCount - 1;  // cells [FLeftColumn, last) are drawn
  const int32_t left = c_.LeftColumn();

  bool handled = false;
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

void TPainter::FillRest(bool selected) {
  if (x_ >= right_) return;
  TColor text, back;
  RunColors(format0_, selected, text, back);
  s_.FillRect({x_, row_->Y, right_, row_->Y + lineHeight_}, back);
  x_ = right_;
}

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
  if (c_.FixedPitch()) {
    width = c_.RunAdvances(*cells_, first, count, lead);
    advances = TControlParts::Metrics(c_).FCellWidths.data();
  } else {
    width = Width(cells_->CellText(first, first + count), count);
  }
  TRect rect{x_, row_->Y, x_ + width, row_->Y + lineHeight_};
  if (rect.Right > right_) {
    rect.Right = right_;
    const int32_t fit = (right_ - x_) / std::max(c_.GetCharWidth(), 1);
    count = std::min(std::max(fit * 3 / 2, 1), count);
  } else if (count > 0 && cells_->ByteAt(first + count - 1) == '\r') {
    --count;  // a line end is no character to draw; a control character is (as its symbol)
  }
  s_.TextOut(rect, x_ + lead, row_->Y, cells_->CellText(first, first + count), text, back, true, advances);
  if (settings_.Has(smoShowAllChars) && count > 0) ShowAllChars(first, count, rect, back);
  x_ = rect.Right;
  if (settings_.Has(smoShowAllChars)) eolPlace_ = x_;
}

void TPainter::ShowAllChars(int32_t first, int32_t count, const TRect& rect, TColor back) {
  const TLine* line = row_->Line;
  const int32_t* cellToChar = cells_->CellToChar;
  auto cellX = [&](int32_t cell) {
    if (c_.FixedPitch()) return rect.Left + (cell - first) * c_.GetCharWidth();
    return rect.Left + Width(cells_->CellText(first, cell), cell - first);
  };
  const TColor inverse = back ^ 0xFFFFFF;
  for (int32_t cell = first; cell < first + count;) {
    const char ch = line->Data()[cellToChar[cell]];
    int32_t next = cell + 1;
    if (ch == '\t') {
      while (next < first + count && cellToChar[next] == cellToChar[cell]) ++next;
      const int32_t left = cellX(cell), width = cellX(next) - left;
      s_.InvertSymbol(TSymbolGlyph::sgTab, left + width / 2 - std::max(c_.GetCharWidth(), 1) / 2, rect.Top, lineHeight_);
    } else if (ch == ' ') {
      const int32_t left = cellX(cell);
      s_.TextOut({left, rect.Top, cellX(next), rect.Bottom}, left, rect.Top - lineHeight_ / 4, ".", inverse, back,
                 false, nullptr);
    }
    cell = next;
  }
}
}  // namespace

TColor TCustomVizodiVidu::ResolveColor(TColor color) const {
  return ColorToRGB(color, FWindow ? FWindow->SysColors() : DefaultSysColors());
}

void TCustomVizodiVidu::Invalidate() {
  if (FWindow) FWindow->Invalidate();
}

void TCustomVizodiVidu::DoPaint(TRenderData& data) {
  if (FFontChangePending || FLineHeight <= 0) {
    FFontChangePending = false;
    FScreenInvalid = true;
    FontChanged();
  }
  if (data.Printing) {
    DoPrintPaint(data);
    return;
  }
  if (FPaintedView != TPaintedView{FTopRow, FLeftColumn, FClientWidth, FClientHeight, FLineHeight}) {
    FPaintedView = {FTopRow, FLeftColumn, FClientWidth, FClientHeight, FLineHeight};
    FScreenInvalid = true;
  }
  if (FStore->NumLines > 0) {
    // The rows on screen with their highlight bytes (most rows of a long text have none).
    int32_t start = 0;
    HighlightRows(FStore->LineAtRow(std::clamp(FTopRow, 0, FStore->NumLines - 1), start),
                  FClientHeight / std::max(FLineHeight, 1) + 1);
  }
  TPainter(*this, data).Run();
  FPaintedView.TopRow = FTopRow;
}

void TCustomVizodiVidu::Paint(TRenderSurface& surface) {
  if (!FWindow || FUpdateLock || !FRedraw || FPrintService.Printing() || !FWindow->Visible() || Loading() || FDestroying) return;
  TRenderData data;
  data.Rect = {0, 0, FClientWidth, FClientHeight};
  data.Surface = &surface;
  DoPaint(data);
  if (FShowFocusLine) DrawFocusLine(surface);
  // The caret: two pixels wide, or a block over the character in overwrite mode.
  TRect caret;
  // During a drag over the control the caret shows where a drop would go.
  const int32_t dropIndex = FDragDrop.DropCaret();
  const bool dropping = dropIndex >= 0;
  if (FWindow->Focused() || dropping) {
    TPoint at = PosFromIndex(dropping ? dropIndex : FSelection.End);
    if (!dropping && FBeyondEOL && CanProcessCaretAfterEOL()) at.X = LeftRefPoint() + (FCaretColumn - FLeftColumn) * FCharWidth;
    if (at.Y >= 0 && at.Y <= FClientHeight && at.X >= LeftRefPoint() && at.X <= FClientWidth) {
      int32_t width = 2;
      if (!FInsertMode && FSettings->Has(smoBlockOverwriteCursor)) {
        // As wide as the character under the caret.
        const int32_t caret = FSelection.End;
        const std::string ch = caret < FStore->NumChars ? TextRange(caret, NextCharIndex(caret)) : std::string();
        width = !ch.empty() && ch[0] != '\r' ? FMeasurer->TextWidth(0, ch, CharCells(ch.data(), static_cast<int32_t>(ch.size())))
                                              : FCharWidth;
      }
      caret = {at.X, at.Y, at.X + width, at.Y + FLineHeight};
    }
  }
  FWindow->SetCaret(caret);
  UpdateScrollBars();
}

void TCustomVizodiVidu::PaintCustomMarks(TRenderSurface& surface, const TLine* line, int32_t start,
                                         const TExpandedRow& cells, int32_t y) {
  const TObjectList* marks = FStore->ObjectList.get();
  if (!marks || marks->Count() == 0 || FLeftColumn >= cells.Length) return;
  const int32_t end = start + line->Len;
  const int32_t textEnd = line->TextLen();
  auto x = [&](int32_t offset) { return ColumnToXCoord(cells.CharToCell[offset], line); };
  for (int32_t id = marks->FirstTouching(start, end); id; id = marks->Next(id)) {
    const TMarkNode* mark = marks->Find(id);
    if (mark->Start >= end) break;  // the list is ordered by start
    if (mark->End <= start) continue;
    const int32_t last = std::min(mark->End, end) - start;
    if (cells.CharToCell[std::min(last, textEnd)] <= FLeftColumn) continue;
    TRect rect{LeftRefPoint(), y, FClientWidth, y + FLineHeight - 1};
    if (mark->Start > start && cells.CharToCell[mark->Start - start] > FLeftColumn) rect.Left = x(mark->Start - start);
    rect.Right = mark->End < end ? x(std::min(mark->End - start, textEnd)) : x(textEnd);
    if (OnDrawMark)
      OnDrawMark(this, &surface, &rect, id);
    else if (FMarkDrawHook)
      FMarkDrawHook(&surface, &rect, id);
    else
      DoSpellHighlight(surface, rect);
  }
}

void TCustomVizodiVidu::DrawFocusLine(TRenderSurface& surface) {
  const int32_t y = PosFromIndex(FSelection.End).Y;
  if (y < 0 || y >= FClientHeight) return;
  const TFormatEntry f = FSettings->GetFormatEntry(0);
  const TColor color = ResolveColor(f.UseDefaultBack ? SysColor(COLOR_WINDOW) : f.BackColor) ^ 0xFFFFFF;
  surface.Line(LeftRefPoint(), y, FClientWidth - 1, y, color, TPenStyle::psSolid);
  surface.Line(LeftRefPoint(), y + FLineHeight - 1, FClientWidth - 1, y + FLineHeight - 1, color, TPenStyle::psSolid);
}

void TCustomVizodiVidu::DoSpellHighlight(TRenderSurface& surface, const TRect& rect) {
  if (rect.Left < 0 || rect.Left > FClientWidth) return;
  const int32_t right = std::min(rect.Right, FClientWidth);
  int32_t x = rect.Left, y = rect.Bottom;
  bool up = true;
  for (int32_t next = x + 3; next < right; next += 3, up = !up) {
    const int32_t ny = up ? rect.Bottom - 2 : rect.Bottom;
    surface.Line(x, y, next, ny, kRed, TPenStyle::psSolid);
    x = next;
    y = ny;
  }
}
