// Printing through a recording printer: pages, header and footer, line numbers, pieces of
// long rows, selections, prints into a caller's job, and single pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/control/control_parts.h"
#include "editor/control/messages.h"
#include "support/fake_editor_window.h"

namespace {
struct TDrawn {
  int32_t Page;
  std::string Text;
  int32_t X, Y;
  TColor Color, Back;
};

// A surface that records the text drawn on it, page by page.
class TRecordingSurface : public TRenderSurface {
 public:
  void FillRect(const TRect&, TColor) override {}
  void SetFont(const TFontAttributes&) override {}
  void TextOut(const TRect&, int32_t x, int32_t y, std::string_view text, TColor color, TColor back, bool,
               const int32_t*) override {
    Drawn.push_back({Page, std::string(text), x, y, color, back});
  }
  void Line(int32_t, int32_t, int32_t, int32_t, TColor, TPenStyle) override {}
  void DrawGlyph(TGlyphSet, int32_t, int32_t, int32_t) override {}
  TSize GlyphSize(TGlyphSet, int32_t) const override { return {}; }
  void InvertRect(const TRect&) override {}
  int32_t InvertSymbol(TSymbolGlyph, int32_t, int32_t, int32_t) override { return 0; }

  // The texts drawn on PAGE.
  std::vector<std::string> On(int32_t page) const {
    std::vector<std::string> texts;
    for (const TDrawn& d : Drawn)
      if (d.Page == page) texts.push_back(d.Text);
    return texts;
  }
  // The first run of TEXT drawn (on PAGE when it is not 0); null when none.
  const TDrawn* Find(const std::string& text, int32_t page = 0) const {
    for (const TDrawn& d : Drawn)
      if ((page == 0 || d.Page == page) && d.Text == text) return &d;
    return nullptr;
  }
  bool Has(int32_t page, const std::string& text) const { return Find(text, page) != nullptr; }

  int32_t Page = 1;
  std::vector<TDrawn> Drawn;
};

class TRecordingPrinter : public TPrinter {
 public:
  void BeginDoc(const std::string& title) override {
    Title = title;
    ++Jobs;
    Surface.Page = 1;
  }
  void EndDoc() override { ++Ended; }
  void NewPage() override { ++Surface.Page; }
  int32_t PageNumber() const override { return Surface.Page; }
  TSize PageSize() const override { return Size; }
  TRenderSurface& Canvas() override { return Surface; }

  TRecordingSurface Surface;
  TSize Size{800, 1000};
  std::string Title;
  int Jobs = 0, Ended = 0;
};

std::string Lines(int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += "line " + std::to_string(i) + "\r";
  return text;
}
}  // namespace

class PrintingTest : public ::testing::Test {
 protected:
  PrintingTest() {
    window.Host(c, 400, 300);
    c.SetPrinter(&printer);
    TControlParts::Transfer(c).FFileName = "/tmp/script.pl";
  }
  // Rows per page: the body runs from three rows below the top to four rows above the bottom.
  int32_t RowsPerPage() const { return (printer.Size.Height - 4 * 16 - 3 * 16) / 16; }

  TFakeEditorWindow window;
  TCustomVizodiVidu c;
  TRecordingPrinter printer;
};

TEST_F(PrintingTest, TwoHundredLinesFillPagesWithHeaderFooterAndLineNumbers) {
  c.LoadText(Lines(200));
  c.Print();
  EXPECT_EQ(printer.Jobs, 1);
  EXPECT_EQ(printer.Ended, 1);
  EXPECT_EQ(printer.Title, "/tmp/script.pl");
  const int32_t rows = RowsPerPage();
  ASSERT_EQ(rows, 55);
  EXPECT_EQ(printer.Surface.Page, (200 + rows - 1) / rows);
  for (int32_t page = 1; page <= printer.Surface.Page; ++page) {
    SCOPED_TRACE(page);
    EXPECT_TRUE(printer.Surface.Has(page, "/tmp/script.pl"));
    EXPECT_TRUE(printer.Surface.Has(page, Format("- %d -", page)));
  }
  // The date right-aligned in the header line.
  const TDrawn& date = printer.Surface.Drawn[1];
  EXPECT_NE(date.Text.find(" - "), std::string::npos);
  EXPECT_EQ(date.Y, 0);
  EXPECT_EQ(date.X + 8 * static_cast<int32_t>(date.Text.size()), 800);
  // Page 1 holds lines 1 .. 55, each numbered, the body starting three rows down.
  EXPECT_TRUE(printer.Surface.Has(1, "     1:"));
  EXPECT_TRUE(printer.Surface.Has(1, "line 55"));
  EXPECT_FALSE(printer.Surface.Has(1, "line 56"));
  EXPECT_TRUE(printer.Surface.Has(2, "line 56"));
  EXPECT_TRUE(printer.Surface.Has(4, "   200:"));
  const TDrawn* first = printer.Surface.Find("line 1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Y, 48);
  EXPECT_EQ(first->X, 10 * c.GetCharWidth());
  EXPECT_FALSE(TControlParts::Print(c).FPrinting);
  EXPECT_EQ(c.Settings().Printing, 0);
}

TEST_F(PrintingTest, RenderPageAnswersWhetherMorePagesFollow) {
  TRecordingSurface canvas;
  const TRect page{0, 0, 800, 1000};
  c.LoadText(Lines(200));
  EXPECT_TRUE(c.RenderPage(canvas, page, 1));
  EXPECT_TRUE(canvas.Has(1, "- 1 -"));
  EXPECT_TRUE(canvas.Has(1, "line 55"));
  EXPECT_FALSE(canvas.Has(1, "line 56"));
  canvas.Drawn.clear();
  EXPECT_TRUE(c.RenderPage(canvas, page, 3));
  EXPECT_TRUE(canvas.Has(1, "- 3 -"));
  EXPECT_TRUE(canvas.Has(1, "line 111"));
  EXPECT_FALSE(canvas.Has(1, "line 110"));
  EXPECT_FALSE(c.RenderPage(canvas, page, 4));  // the last page
  EXPECT_FALSE(c.RenderPage(canvas, page, 9));  // past the end
  // A text that ends exactly on the page's last row has no more pages.
  c.LoadText(Lines(RowsPerPage()));
  EXPECT_FALSE(c.RenderPage(canvas, page, 1));
  c.LoadText(Lines(RowsPerPage() + 1));
  EXPECT_TRUE(c.RenderPage(canvas, page, 1));
  c.LoadText("");
  EXPECT_FALSE(c.RenderPage(canvas, page, 1));
}

TEST_F(PrintingTest, MonoPrintIsBlackOnWhiteWhateverTheFormatsSay) {
  c.LoadText("my $x = 1;\r");
  TFormatEntry red;
  red.TextColor = RGB(255, 0, 0);
  red.BackColor = RGB(0, 0, 255);
  red.InUse = 1;
  c.Settings().SetFormatEntry(0, red);
  c.Settings().Options &= ~(smoPrintFilename | smoPrintDate | smoPrintPageNos | smoPrintLineNos);
  c.Print();
  ASSERT_FALSE(printer.Surface.Drawn.empty());
  for (const TDrawn& d : printer.Surface.Drawn) {
    EXPECT_EQ(d.Color, 0x000000) << d.Text;
    EXPECT_EQ(d.Back, 0xFFFFFF) << d.Text;
  }
  c.SetMonoPrint(false);
  printer.Surface.Drawn.clear();
  c.Print();
  ASSERT_EQ(printer.Surface.Drawn.size(), 1u);
  EXPECT_EQ(printer.Surface.Drawn[0].Color, RGB(255, 0, 0));
  EXPECT_EQ(printer.Surface.Drawn[0].Back, RGB(0, 0, 255));
}

TEST_F(PrintingTest, LongRowsAreCutAtBlanksAndAPageNarrowerThanTheNumbersStillEnds) {
  c.Settings().Options &= ~(smoPrintFilename | smoPrintDate | smoPrintPageNos);
  c.LoadText("aaaa bbbb cccc dddd eeee\r");
  // 10 columns of numbers, then (240 - 80) / 8 - 1 = 19 columns of text.
  c.SetPrintRect({0, 0, 240, 1000});
  c.Print();
  EXPECT_EQ(printer.Surface.On(1), (std::vector<std::string>{"     1:", "aaaa bbbb cccc ", "dddd eeee"}));
  // Without wrapping the row is one piece, cut by the page's edge.
  c.Settings().Options &= ~smoPrintWrap;
  printer.Surface.Drawn.clear();
  c.Print();
  EXPECT_EQ(printer.Surface.On(1), (std::vector<std::string>{"     1:", "aaaa bbbb cccc dddd eeee"}));
  // Room for one column: one character a row.
  c.Settings().Options |= smoPrintWrap;
  c.SetPrintRect({0, 0, 100, 100000});
  printer.Surface.Drawn.clear();
  c.LoadText("abc\rd");
  c.Print();
  EXPECT_EQ(printer.Surface.On(1), (std::vector<std::string>{"     1:", "a", "b", "c", "     2:", "d"}));
  // Narrower than the line numbers: still one character a row, and the print ends.
  c.SetPrintRect({0, 0, 40, 100000});
  printer.Surface.Drawn.clear();
  c.Print();
  EXPECT_EQ(printer.Surface.On(1), (std::vector<std::string>{"     1:", "     2:"}));
  // A row of tabs is cut by display columns.
  c.SetPrintRect({0, 0, 240, 1000});
  c.LoadText("x\ty\tz\tw\tv\tu\r");
  printer.Surface.Drawn.clear();
  c.Print();
  const auto rows = printer.Surface.On(1);
  ASSERT_GE(rows.size(), 3u);
  for (size_t i = 1; i < rows.size(); ++i) EXPECT_LE(rows[i].size(), 19u) << rows[i];
}

TEST_F(PrintingTest, SelectionPrintsTakeTheSelectedRowsOnly) {
  c.Settings().Options &= ~(smoPrintFilename | smoPrintDate | smoPrintPageNos | smoPrintLineNos);
  c.LoadText("one\rtwo\rthree\rfour\r");
  // From inside "two" to the very start of "four": "four" is not printed.
  c.Perform(EM_SETSEL, 5, 14);
  c.PrintSelection();
  EXPECT_EQ(printer.Surface.On(1), (std::vector<std::string>{"two", "three"}));
  // Three rows whose middle one is cut in two print four pieces.
  c.LoadText("aaa\rbbbb bbbb bbbb\rccc\rddd\r");
  c.SetPrintRect({0, 0, 120, 1000});  // 14 columns
  c.Perform(EM_SETSEL, 0, 20);
  printer.Surface.Drawn.clear();
  c.PrintSelection();
  EXPECT_EQ(printer.Surface.On(1), (std::vector<std::string>{"aaa", "bbbb bbbb ", "bbbb", "ccc"}));
}

TEST_F(PrintingTest, InlinePrintsGoOnBelowTheCallersTextAndReportWhereTheyEnded) {
  c.Settings().Options &= ~smoPrintLineNos;
  c.LoadText("a\rb\r");
  int32_t y = 100;
  c.PrintInline(y);
  EXPECT_EQ(printer.Jobs, 0);
  EXPECT_EQ(printer.Surface.On(1), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(printer.Surface.Drawn[0].Y, 100);
  EXPECT_EQ(y, 132);
  // A negative height starts a new page, with its header.
  y = -1;
  c.PrintInline(y);
  EXPECT_EQ(printer.Surface.Page, 2);
  EXPECT_TRUE(printer.Surface.Has(2, "- 2 -"));
  // An empty selection prints nothing.
  printer.Surface.Drawn.clear();
  y = 0;
  c.PrintSelectionInLine(y);
  EXPECT_TRUE(printer.Surface.Drawn.empty());
  EXPECT_EQ(y, 0);
}

TEST_F(PrintingTest, AHeaderFooterHandlerReplacesTheBuiltInOnes) {
  c.LoadText(Lines(3));
  int calls = 0;
  c.OnPrintHeaderFooter = [&](TObject*, TRenderSurface* canvas, TRect& rect, bool& transparent) {
    ++calls;
    canvas->TextOut(rect, 0, 0, "my header", 0, 0xFFFFFF, false, nullptr);
    rect.Top += 100;
    transparent = true;
  };
  c.Print();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(printer.Surface.Has(1, "- 1 -"));
  EXPECT_FALSE(printer.Surface.Has(1, "/tmp/script.pl"));
  EXPECT_TRUE(printer.Surface.Has(1, "my header"));
  const TDrawn* first = printer.Surface.Find("line 1");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Y, 100);
}

TEST_F(PrintingTest, OnlyTheFirstRowOfAWrappedLineIsNumbered) {
  c.Settings().Options &= ~(smoPrintFilename | smoPrintDate | smoPrintPageNos);
  c.Settings().Options |= smoWordWrap;
  c.SetWrapColumn(10);
  c.Perform(SM_OPTIONS, smSet, static_cast<intptr_t>(c.Settings().Options));
  c.LoadText("first line that wraps\rsecond\r");
  ASSERT_GT(TControlParts::Store(c)->NumLines, 2);
  c.Print();
  int numbers = 0;
  for (const std::string& text : printer.Surface.On(1))
    if (text.size() == 7 && text.back() == ':') ++numbers;
  EXPECT_EQ(numbers, 2);
  EXPECT_TRUE(printer.Surface.Has(1, "     2:"));
}
