// Printing, the editor control's print service: the rows cut into pieces that fit the page width, a header
// with the file name and the date, "- n -" page numbers, line numbers, page breaks; print jobs
// of the whole text or the selection, prints into a caller's job, and one page on any canvas.
#include <algorithm>
#include <ctime>
#include <vector>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/document/text_chars.h"
#include "editor/transfer/print_service.h"

namespace {
constexpr TColor kBlack = 0x000000;
constexpr TColor kWhite = 0xFFFFFF;

// A piece of a segment: the characters [Start, Start + Len) printed as one row.
struct TPiece {
  int32_t Start = 0;
  int32_t Len = 0;
};

// Cuts LINE into pieces of at most COLUMNS display columns, at blanks where it can. Every
// piece takes at least one character, however narrow the page, and ends at the end of a
// character.
void CutPieces(const TCustomVizodiVidu& c, const TLine* line, int32_t columns, bool wrap, std::vector<TPiece>& out) {
  out.clear();
  const int32_t len = line->Len;
  if (!wrap || len == 0) {
    out.push_back({0, len});
    return;
  }
  columns = std::max(columns, 1);
  const bool tabs = (line->Flags & lfHasTab) != 0;
  const char* data = line->Data();
  // With tabs, the characters that fit in the columns left before the last tab stop's width.
  const int32_t limit = tabs ? std::max(columns - c.GetTabDefault(), 1) : columns;
  for (int32_t p = 0; p < len;) {
    if (!out.empty() && data[p] == '\r') break;
    // Q: the first character that does not fit.
    TCellWalk walk(data + p, len - p, c.Settings().GetTabStops(), c.GetTabDefault());
    while (!walk.AtEnd() && walk.NextColumn() <= limit) walk.Step();
    const int32_t q = p + walk.Offset();
    int32_t take = len - p;
    if (q < len) {
      int32_t b = q;
      while (b > p && static_cast<unsigned char>(data[b - 1]) > 32) --b;
      if (b > p && !tabs) {
        while (b < len && data[b] == ' ') ++b;  // the blanks after a word stay on its row
      }
      take = b > p ? b - p : q - p;
    }
    if (take <= 0) take = CharLenAt(data + p, len - p);
    take = std::clamp(take, 1, len - p);
    out.push_back({p, take});
    p += take;
  }
}

// The current date and time as a printed header shows them.
std::string PrintDateText() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char date[64], time[32];
  std::strftime(date, sizeof date, "%x", &local);
  std::strftime(time, sizeof time, "%H:%M", &local);
  return std::string(date) + " - " + time;
}

// Rows given their highlight bytes at once while printing.
constexpr int32_t kRowsHighlighted = 256;
}  // namespace

// One print or page rendering: DoPaint in print mode.
class TPrintPainter {
 public:
  TPrintPainter(TCustomVizodiVidu& c, TCustomVizodiVidu::TRenderData& data)
      : c_(c), d_(data), s_(*data.Surface), settings_(c.Settings()) {}

  void Run();

 private:
  // Lays out the top of a page: the header and footer (drawn unless HEADER is false) and the
  // body's edges.
  void PageTop(bool header = true);
  void DrawPiece(const TLine* line, const TPiece& piece);
  void DrawLineNumber(int32_t number);
  void RunColors(const TFormatEntry& f, const TLine* line, TColor& text, TColor& back) const;
  void SelectFont(uint8_t style);
  bool Drawing() const { return !d_.OnePage || d_.Page == d_.First; }
  int32_t PageNumber() const { return d_.OnePage || !d_.Printer ? d_.Page : d_.Printer->PageNumber(); }

  TCustomVizodiVidu& c_;
  TCustomVizodiVidu::TRenderData& d_;
  TRenderSurface& s_;
  const TSM_Settings& settings_;
  int32_t lineHeight_ = 1;
  int32_t textLeft_ = 0;
  int32_t right_ = 0;
  int32_t bottom_ = 0;
  int32_t y_ = 0;
  int32_t startY_ = 0;
  bool transparent_ = false;
  int fontStyle_ = -1;
};

void TPrintPainter::SelectFont(uint8_t style) {
  if (style == fontStyle_) return;
  fontStyle_ = style;
  TFontAttributes font = c_.GetFont();
  font.Style = style;
  s_.SetFont(font);
}

void TPrintPainter::PageTop(bool header) {
  const TRect& r = d_.Rect;
  const int32_t numbers = settings_.Has(smoPrintLineNos) ? 10 * c_.GetCharWidth() : 0;
  textLeft_ = r.Left + numbers;
  right_ = r.Right;
  bottom_ = r.Bottom;
  transparent_ = false;
  if (c_.OnPrintHeaderFooter) {
    TRect body = r;
    bool transparent = false;
    c_.OnPrintHeaderFooter(&c_, &s_, body, transparent);
    y_ = body.Top;
    bottom_ = body.Bottom;
    right_ = body.Right;
    textLeft_ = body.Left + numbers;
    transparent_ = transparent;
    return;
  }
  y_ = std::max(y_, r.Top);
  const bool name = settings_.Has(smoPrintFilename), date = settings_.Has(smoPrintDate);
  if (!name && !date && !settings_.Has(smoPrintPageNos)) return;
  const bool draw = header && Drawing();
  fontStyle_ = -1;
  SelectFont(0);
  const TRect band{r.Left, r.Top, r.Right, r.Top + lineHeight_};
  if (draw && name) s_.TextOut(band, r.Left, r.Top, c_.GetFileName(), kBlack, kWhite, false, nullptr);
  if (draw && date) {
    const std::string text = PrintDateText();
    const int32_t width = c_.Measurer().TextWidth(0, text);
    s_.TextOut(band, r.Right - width, r.Top, text, kBlack, kWhite, false, nullptr);
  }
  if (name || date) {
    if (draw) s_.Line(r.Left, r.Top + 2 * lineHeight_, r.Right - 1, r.Top + 2 * lineHeight_, kBlack, TPenStyle::psSolid);
    if (header) y_ = std::max(y_, r.Top + 3 * lineHeight_);
  }
  if (settings_.Has(smoPrintPageNos)) {
    if (draw) {
      const std::string text = Format("- %d -", PageNumber());
      const int32_t top = r.Bottom - (5 * lineHeight_) / 2;
      const int32_t width = c_.Measurer().TextWidth(0, text);
      s_.TextOut({r.Left, top, r.Right, top + lineHeight_}, r.Left + (r.Width() - width) / 2, top, text, kBlack,
                 kWhite, false, nullptr);
      s_.Line(r.Left, r.Bottom - 3 * lineHeight_, r.Right - 1, r.Bottom - 3 * lineHeight_, kBlack, TPenStyle::psSolid);
    }
    bottom_ = r.Bottom - 4 * lineHeight_;
  }
}

void TPrintPainter::DrawLineNumber(int32_t number) {
  if (!Drawing()) return;
  fontStyle_ = -1;
  SelectFont(0);
  const std::string text = Format("%6d:", number);
  s_.TextOut({d_.Rect.Left, y_, textLeft_, y_ + lineHeight_}, d_.Rect.Left, y_, text, kBlack, kWhite, false, nullptr);
}

void TPrintPainter::RunColors(const TFormatEntry& f, const TLine* line, TColor& text, TColor& back) const {
  if (c_.GetMonoPrint()) {
    text = kBlack;
    back = kWhite;
    return;
  }
  const TFormatEntry f0 = settings_.GetFormatEntry(0);
  if (!settings_.Has(smoSyntaxHighlight)) {
    text = f0.TextColor;
    back = f0.BackColor;
  } else if (c_.Document().LineColor(line) != -1) {
    back = c_.Document().LineColor(line);
    const int32_t lineText = c_.Document().LineTextColor(line);
    text = lineText == -1 ? clBlack : lineText;
  } else {
    text = f.UseDefaultText ? (f0.UseDefaultText ? clWindowText : f0.TextColor) : f.TextColor;
    back = f.UseDefaultBack ? (f0.UseDefaultBack ? clWindow : f0.BackColor) : f.BackColor;
  }
  text = c_.ResolveColor(text);
  back = c_.ResolveColor(back);
}

void TPrintPainter::DrawPiece(const TLine* line, const TPiece& piece) {
  if (!Drawing()) return;
  TRowText part(line->Data() + piece.Start, line->Formats() ? line->Formats() + piece.Start : nullptr, piece.Len,
                false, (line->Flags & lfHasHighByte) != 0);
  part.HasTab = std::find(part.Data, part.Data + part.Len, '\t') != part.Data + part.Len;
  const TExpandedRow& cells = c_.ExpandTabs(&part, {-1, -1}, 0);
  int32_t count = cells.Length;
  const bool endsWithCR = count > 0 && cells.ByteAt(count - 1) == '\r';
  if (endsWithCR) --count;
  const bool highlight = settings_.Has(smoSyntaxHighlight);
  int32_t x = textLeft_;
  for (int32_t run = 0; run < count && x < right_;) {
    int32_t next = run + 1;
    const uint8_t code = cells.Formats ? cells.Formats[run] : 0;
    while (next < count && (cells.Formats ? cells.Formats[next] : 0) == code) ++next;
    const TFormatEntry f = settings_.GetFormatEntry(settings_.GetMapEntry(code));
    TColor text, back;
    RunColors(f, line, text, back);
    SelectFont(highlight ? f.Style : 0);
    const std::string_view chars = cells.CellText(run, next);
    const int32_t* advances = nullptr;
    int32_t width, lead = 0;
    if (c_.FixedPitch()) {
      width = c_.RunAdvances(cells, run, next - run, lead);
      advances = c_.CellAdvances();
    } else {
      width = c_.Measurer().TextWidth(code, chars, next - run);
    }
    const TRect clip{x, y_, std::min(x + width, right_), y_ + lineHeight_};
    s_.TextOut(clip, x + lead, y_, chars, text, back, !transparent_, advances);
    x += width;
    run = next;
  }
  if (endsWithCR && settings_.Has(smoShowAllChars) && x < right_)
    s_.InvertSymbol(TSymbolGlyph::sgEol, x, y_, lineHeight_);
}

void TPrintPainter::Run() {
  const TTextStore& store = c_.Document();
  lineHeight_ = std::max(c_.GetLineHeight(), 1);
  d_.Page = 1;
  int32_t lineNumber = 1;
  TLine* line = store.FirstLine();
  int32_t row = 0;
  if (d_.LineRange) {
    d_.First = std::max(d_.First, 1);
    int32_t start = 0;
    line = d_.First - 1 < store.NumLines ? store.LineAtRow(d_.First - 1, start) : nullptr;
    row = d_.First - 1;
    if (line) lineNumber = store.BreaksBefore(line) + 1;
  }
  y_ = std::max(d_.Y, 0);
  startY_ = y_;
  const bool wrap = settings_.Has(smoPrintWrap);
  std::vector<TPiece> pieces;
  bool pageTop = true;
  // Columns per printed row, from the text left of the page's body.
  auto columns = [&] { return (right_ - textLeft_) / std::max(c_.GetCharWidth(), 1) - 1; };
  if (!line) {
    PageTop(!(d_.Inline && startY_ > 0));
    d_.Y = y_;
    if (d_.OnePage) d_.Page = -1;
    return;
  }
  // A print into the caller's page goes on below what is there, without a header over it.
  PageTop(!(d_.Inline && startY_ > 0));
  pageTop = false;
  while (line) {
    // Rows are given their highlight bytes a page or so at a time.
    if (!line->Formats()) c_.HighlightRows(line, kRowsHighlighted);
    if (pieces.empty()) CutPieces(c_, line, columns(), wrap, pieces);
    for (size_t i = 0; i < pieces.size(); ++i) {
      if (pageTop) {
        PageTop();
        pageTop = false;
      }
      if (i == 0 && settings_.Has(smoPrintLineNos) && !line->IsContinuation()) DrawLineNumber(lineNumber);
      DrawPiece(line, pieces[i]);
      const bool lastPiece = i + 1 == pieces.size();
      const bool lastRow = d_.LineRange && row + 1 >= d_.Last;
      if (lastPiece && (!line->Next() || lastRow)) {
        d_.Y = y_ + lineHeight_;
        if (d_.OnePage) d_.Page = -1;
        return;
      }
      y_ += lineHeight_;
      if (y_ + lineHeight_ > bottom_) {
        y_ = 0;
        pageTop = true;
        if (d_.OnePage) {
          if (++d_.Page > d_.First) return;
        } else if (d_.Printer) {
          d_.Printer->NewPage();
        }
      }
    }
    if (line->EndsWithCR()) ++lineNumber;
    line = line->Next();
    ++row;
    pieces.clear();
  }
}

void TCustomVizodiVidu::DoPrintPaint(TRenderData& data) { TPrintPainter(*this, data).Run(); }

void TPrintService::SetPrintRect(const TRect& rect) {
  s_.FPrintRect = rect;
  s_.FPrintRectIsDefault = false;
}

void TPrintService::FetchPrintRect() {
  if (!s_.FPrintRectIsDefault || !s_.FPrinter) return;
  const TSize page = s_.FPrinter->PageSize();
  s_.FPrintRect = {0, 0, page.Width, page.Height};
}

namespace {
// The rows (1-based, both included) of the selection, as a selection print takes them.
void SelectionRows(TCustomVizodiVidu& c, int32_t& first, int32_t& last) {
  const TChRange range = Normalise(c.Selection());
  first = static_cast<int32_t>(c.Perform(EM_LINEFROMCHAR, static_cast<uintptr_t>(range.Start), 0)) + 1;
  const auto endRow = static_cast<int32_t>(c.Perform(EM_LINEFROMCHAR, static_cast<uintptr_t>(range.End), 0));
  const auto endRowStart = static_cast<int32_t>(c.Perform(EM_LINEINDEX, static_cast<uintptr_t>(endRow), 0));
  last = endRowStart == range.End && range.End > range.Start ? endRow : endRow + 1;
}
}  // namespace

// While it lives the control prints; when it goes (also on an error) the job ends and the
// control measures and paints for the screen again.
struct TPrinting {
  TCustomVizodiVidu& c;
  TPrintState& print;
  bool ownJob;
  TPrinting(TCustomVizodiVidu& control, TPrintState& state, bool job) : c(control), print(state), ownJob(job) {
    print.FPrinting = true;
    c.Settings().Printing = 1;
  }
  ~TPrinting() {
    c.Settings().Printing = 0;
    if (ownJob && print.FPrinter) print.FPrinter->EndDoc();
    print.FPrinting = false;
    c.FontChanged();
    c.RepaintEveryRow();
    c.DoChange();
    c.Invalidate();
  }
  TPrinting(const TPrinting&) = delete;
  TPrinting& operator=(const TPrinting&) = delete;
};

template <class TData>
void TPrintService::Run(TData& data, bool ownJob) {
  TPrinting printing(c_, s_, ownJob);
  if (ownJob) s_.FPrinter->BeginDoc(c_.GetFileName());
  c_.FontChanged();
  FetchPrintRect();
  data.Rect = s_.FPrintRect;
  data.Surface = &s_.FPrinter->Canvas();
  data.Printer = s_.FPrinter;
  data.Printing = true;
  c_.DoPaint(data);
}

void TPrintService::Print(bool selection) {
  if (!s_.FPrinter) return;
  TCustomVizodiVidu::TRenderData data;
  if (selection) {
    data.LineRange = true;
    SelectionRows(c_, data.First, data.Last);
  }
  Run(data, true);
}

void TPrintService::PrintInline(int32_t& y, bool selection) {
  if (!s_.FPrinter) return;
  if (selection && c_.Selection().Start == c_.Selection().End) return;
  if (y < 0) {
    s_.FPrinter->NewPage();
    y = 0;
  }
  TCustomVizodiVidu::TRenderData data;
  data.Inline = true;
  data.Y = y;
  if (selection) {
    data.LineRange = true;
    SelectionRows(c_, data.First, data.Last);
  }
  Run(data, false);
  y = data.Y;
}

bool TPrintService::RenderPage(TRenderSurface& canvas, const TRect& rect, int32_t pageNo) {
  TPrinting printing(c_, s_, false);
  c_.FontChanged();
  canvas.FillRect({0, 0, rect.Width(), rect.Height()}, kWhite);
  TCustomVizodiVidu::TRenderData data;
  data.Rect = rect;
  data.Surface = &canvas;
  data.OnePage = true;
  data.Printing = true;
  data.First = data.Last = pageNo;
  c_.DoPaint(data);
  return c_.GetNumChars() > 0 && data.Page > 0;
}
