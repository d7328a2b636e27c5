// Painting, read back pixel by pixel from the widget's back buffer.
#include <QPainter>
#include <QScrollBar>

#include "editor/control/control_parts.h"
#include "highlighter/vizodi_vidu_parser.h"
#include "support/lexer_table_builder.h"
#include "widget_fixture.h"

namespace {
using PaintingTest = WidgetTest;

TEST_F(PaintingTest, SelectedCellsTakeTheSelectionColours) {
  SetText("abcdef\rgh");
  Select(1, 4);
  Paint();
  const QRgb white = Rgb(clWhite);
  const QRgb selBack = Rgb(c.Settings().SelTextBack);
  EXPECT_EQ(CellBack(0, 0), white);
  for (int column = 1; column < 4; ++column) EXPECT_EQ(CellBack(column, 0), selBack) << column;
  EXPECT_EQ(CellBack(4, 0), white);
  EXPECT_TRUE(CellShows(Rgb(c.Settings().SelTextColor), 2, 0));
  EXPECT_TRUE(CellShows(Rgb(clBlack), 4, 0));
  // A selection that runs past the row shows the line break selected to the right edge.
  Select(4, 8);
  Paint();
  EXPECT_EQ(CellBack(3, 0), white);
  EXPECT_EQ(CellBack(5, 0), selBack);
  EXPECT_EQ(Pixel(w.BackBuffer().width() - 1, RowY(0)), selBack);
  EXPECT_EQ(CellBack(0, 1), selBack);
  EXPECT_EQ(CellBack(1, 1), white);
  EXPECT_EQ(Pixel(w.BackBuffer().width() - 1, RowY(1)), white);
}

TEST_F(PaintingTest, HiddenSelectionWithoutFocus) {
  SetText("abcdef");
  Select(0, 6);
  c.SetHideSelection(true);
  Paint();
  EXPECT_FALSE(w.hasFocus());
  EXPECT_EQ(CellBack(1, 0), Rgb(clWhite));
  c.SetHideSelection(false);
  Paint();
  EXPECT_EQ(CellBack(1, 0), Rgb(c.Settings().SelTextBack));
}

TEST_F(PaintingTest, RowColoursColourTheirRow) {
  SetText("line one\rline two\rline three");
  TControlParts::Store(c)->SetLineColor(Row(0), clYellow);  // no text colour: black text
  TControlParts::Store(c)->SetLineColor(Row(1), clAqua);
  TControlParts::Store(c)->SetLineTextColor(Row(1), clBlue);
  TControlParts::View(c).FScreenInvalid = true;
  Paint();
  EXPECT_EQ(CellBack(0, 0), Rgb(clYellow));
  EXPECT_TRUE(CellShows(Rgb(clBlack), 0, 0));
  EXPECT_EQ(CellBack(0, 1), Rgb(clAqua));
  EXPECT_TRUE(CellShows(Rgb(clBlue), 0, 1));
  EXPECT_FALSE(CellShows(Rgb(clBlack), 0, 1));
  EXPECT_EQ(CellBack(0, 2), Rgb(clWhite));
  // The selection keeps its own colours on a coloured row.
  Select(0, 3);
  Paint();
  EXPECT_EQ(CellBack(1, 0), Rgb(c.Settings().SelTextBack));
  EXPECT_EQ(CellBack(5, 0), Rgb(clYellow));
}

TEST_F(PaintingTest, DisabledAndReadOnlyBackgrounds) {
  SetText("text");
  w.setEnabled(false);
  Paint();
  EXPECT_EQ(CellBack(1, 0), Rgb(0xC0C0C0));
  EXPECT_EQ(CellBack(1, 3), Rgb(0xC0C0C0));  // below the text too
  w.setEnabled(true);
  c.SetReadOnlyBgColor(0xE0F0FF);
  c.SetReadOnly(true);
  Paint();
  EXPECT_EQ(CellBack(1, 0), Rgb(clWhite));  // read-only colouring is off by default
  c.SetReadOnlyClrChange(true);
  Paint();
  EXPECT_EQ(CellBack(1, 0), Rgb(0xE0F0FF));
  EXPECT_TRUE(CellShows(Rgb(0xC0C0C0), 1, 0));  // the read-only text colour
}

TEST_F(PaintingTest, GutterHasItsWhiteLineGlyphsAndNumbers) {
  SetText("one\rtwo\rthree\rfour\rfive");
  c.Settings().Options |= smoLineNumbers;
  QImage green(15, 16, QImage::Format_RGB32);
  green.fill(qRgb(0, 200, 0));
  green.setPixel(0, 15, qRgb(255, 0, 255));  // the transparent colour
  QImage blue = green;
  blue.fill(qRgb(0, 0, 200));
  blue.setPixel(0, 15, qRgb(255, 0, 255));
  w.SetUserGlyphs({green, blue});
  TControlParts::Store(c)->SetGlyphBits(Row(1), 0x3);  // glyphs 1 and 2: the higher one shows
  TControlParts::Store(c)->SetMarkBits(Row(2), static_cast<uint16_t>(TControlParts::Store(c)->MarkBits(Row(2)) | (1 << 3)));  // bookmark 3
  TControlParts::Store(c)->SetGlyphBits(Row(2), 0x1);
  TControlParts::View(c).FScreenInvalid = true;
  Paint();
  const int gutter = c.Settings().GutterWidth;
  const QRgb face = Rgb(c.Settings().GutterColor);
  for (int row = 0; row < 6; ++row) {
    EXPECT_EQ(Pixel(gutter - 2, RowY(row) + 1), Rgb(clWhite)) << row;
    EXPECT_EQ(Pixel(gutter - 3, RowY(row) + 1), face) << row;
    EXPECT_EQ(Pixel(gutter - 1, RowY(row) + 1), face) << row;
  }
  const int middle = c.GetLineHeight() / 2;
  EXPECT_EQ(Pixel(18, RowY(1) + middle), qRgb(0, 0, 200) & 0xFFFFFF);
  EXPECT_EQ(Pixel(16, RowY(1) + middle), face);
  EXPECT_EQ(Pixel(18, RowY(2) + middle), qRgb(0, 200, 0) & 0xFFFFFF);
  // The user glyph's transparent colour shows the gutter.
  const int glyphTop = (c.GetLineHeight() - 16) / 2;
  EXPECT_EQ(Pixel(17, RowY(1) + glyphTop + 15), face);
  // The bookmark's tab at x = 1 .. 14 on row 2, and no line number on rows 1 and 2.
  EXPECT_FALSE(Filled(face, 2, RowY(2) + 2, 12, c.GetLineHeight() - 4));
  EXPECT_FALSE(Filled(face, 2, RowY(0), 14, c.GetLineHeight()));  // row 0 shows its number
  EXPECT_TRUE(Filled(face, 0, RowY(1), 16, c.GetLineHeight()));
  // Rows below the text have an empty gutter.
  EXPECT_TRUE(Filled(face, 0, RowY(6), gutter - 2, c.GetLineHeight()));
}

TEST_F(PaintingTest, ContinuationRowsShowNoNumber) {
  SetText("first row\rsecond");
  TControlParts::Store(c)->SetMarkBits(Row(1), static_cast<uint16_t>(TControlParts::Store(c)->MarkBits(Row(1)) | (mbContinuation)));
  c.Settings().Options |= smoLineNumbers;
  c.Settings().Options &= ~uint32_t{smoShowWrapGlyph};
  TControlParts::View(c).FScreenInvalid = true;
  Paint();
  const QRgb face = Rgb(c.Settings().GutterColor);
  const int gutter = c.Settings().GutterWidth;
  EXPECT_FALSE(Filled(face, 0, RowY(0), gutter - 2, c.GetLineHeight()));
  EXPECT_TRUE(Filled(face, 0, RowY(1), gutter - 2, c.GetLineHeight()));
  // With the wrap glyph shown, the continuation row shows it instead.
  c.Settings().Options |= smoShowWrapGlyph;
  TControlParts::View(c).FScreenInvalid = true;
  Paint();
  EXPECT_FALSE(Filled(face, 0, RowY(1), 14, c.GetLineHeight()));
}

// The gutter numbers lines, not rows: below a line cut into several rows without word wrap,
// a view scrolled down still numbers each line as it stands in the text.
TEST_F(PaintingTest, GutterNumbersCountLinesBelowALineCutIntoRows) {
  SetText(std::string(3000, 'x') + "\rsecond\rthird\r");
  c.Settings().Options |= smoLineNumbers;
  const int segments = c.Document().NumLines;
  ASSERT_GT(segments, 3);
  c.Perform(SM_TOPROW, smSet, segments - 2);  // "second" at the top
  TControlParts::View(c).FScreenInvalid = true;
  Paint();
  const auto& painted = TControlParts::View(c).FPaintedRows;
  ASSERT_GE(painted.size(), 2u);
  EXPECT_EQ(painted[0].LineNumber, 2);
  EXPECT_EQ(painted[1].LineNumber, 3);
}

// A line number is drawn from x = 2 and clipped at the gutter's edge: a number wider than the
// gutter is cut there, never drawn over the margin strip, and a wider gutter shows it whole.
TEST_F(PaintingTest, LineNumbersAreClippedAtTheGuttersEdge) {
  std::string text;
  for (int i = 0; i < 100001; ++i) text += "x\r";
  SetText(text);
  c.Settings().Options |= smoLineNumbers;
  c.Settings().MarginWidth = 3;
  TControlParts::View(c).FTopRow = 99999;  // row 0 shows line 100000
  auto inkIn = [&](int from, int to) {
    int dark = 0;
    for (int y = RowY(0); y < RowY(1); ++y)
      for (int x = from; x < to; ++x) dark += qGray(w.BackBuffer().pixel(x, y)) < 128;
    return dark;
  };
  TControlParts::View(c).FScreenInvalid = true;
  Paint();
  const int gutter = c.Settings().GutterWidth;
  EXPECT_GT(inkIn(2, 10), 0);  // the first digit
  EXPECT_EQ(inkIn(gutter, c.LeftRefPoint()), 0);
  const int narrow = inkIn(0, gutter);
  c.Settings().GutterWidth = 90;
  TControlParts::View(c).FScreenInvalid = true;
  Paint();
  EXPECT_GT(inkIn(0, 90), narrow);  // the digits the narrow gutter cut
  EXPECT_EQ(inkIn(60, 90), 0);      // six digits end well inside
}

TEST_F(PaintingTest, MarginStripAndRightMarginLine) {
  SetText("0123456789012345\rx");
  c.Settings().Options |= smoShowRMargin;
  c.Settings().RightMargin = 10;
  c.Settings().MarginColor = clYellow;
  TControlParts::View(c).FScreenInvalid = true;
  Paint();
  const int x = CellX(10);
  for (int row = 0; row < 4; ++row) {
    EXPECT_EQ(Pixel(x, RowY(row) + 1), Rgb(clSilver)) << row;
    EXPECT_EQ(Pixel(c.LeftRefPoint() - 1, RowY(row) + 1), Rgb(clYellow)) << row;
  }
  EXPECT_NE(Pixel(x - 1, RowY(1) + 1), Rgb(clSilver));
  // Scrolled past it, the line goes.
  c.NewScrollPos(12, 0, false, true);
  Paint();
  EXPECT_FALSE(Shows(Rgb(clSilver), c.LeftRefPoint(), RowY(1), 200, c.GetLineHeight()));
}

TEST_F(PaintingTest, ZigzagUnderARectangle) {
  SetText("marked text");
  Paint();
  QPainter painter(const_cast<QImage*>(&w.BackBuffer()));
  TQtFontCache fonts;
  TGlyphImages glyphs;
  TQtRenderSurface surface(painter, fonts, glyphs);
  const TRect rect{CellX(0), 0, CellX(6), c.GetLineHeight() - 1};
  c.DoSpellHighlight(surface, rect);
  painter.end();
  EXPECT_TRUE(Shows(qRgb(255, 0, 0), CellX(0), rect.Bottom - 2, 6 * c.GetCharWidth(), 3));
  EXPECT_FALSE(Shows(qRgb(255, 0, 0), CellX(7), 0, c.GetCharWidth() * 3, c.GetLineHeight()));
}

TEST_F(PaintingTest, TypingOneCharacterRepaintsOneRow) {
  std::string text;
  for (int i = 0; i < 8; ++i) text += "row " + std::to_string(i) + "\r";
  SetText(text);
  Select(2, 2);
  Paint();
  const int before = TControlParts::View(c).FRowsPainted;
  Type('x');
  Paint();
  EXPECT_EQ(TControlParts::View(c).FRowsPainted - before, 1);
  EXPECT_TRUE(CellShows(Rgb(clBlack), 2, 0));
  // Moving the caret repaints nothing; a new row moves every row below it.
  Select(10, 10);
  Paint();
  EXPECT_EQ(TControlParts::View(c).FRowsPainted - before, 1);
  Type('\r');
  Paint();
  EXPECT_GE(TControlParts::View(c).FRowsPainted - before, 8);
}

TEST_F(PaintingTest, EmptyDocumentsAndZeroSizesPaint) {
  Paint();
  EXPECT_EQ(CellBack(0, 0), Rgb(clWhite));
  w.resize(0, 0);
  Paint();
  SetText("a\rb");
  Select(3, 3);
  Paint();
  w.resize(200, 100);
  Paint();
  EXPECT_TRUE(CellShows(Rgb(clBlack), 0, 1));
}

TEST_F(PaintingTest, ScrollBarsFollowTheView) {
  std::string text;
  for (int i = 0; i < 100; ++i) text += "row\r";
  SetText(text);
  Paint();
  EXPECT_EQ(w.verticalScrollBar()->value(), 0);
  EXPECT_GT(w.verticalScrollBar()->maximum(), 80);
  w.verticalScrollBar()->setValue(30);
  EXPECT_EQ(c.TopRow(), 30);
  Paint();
  EXPECT_EQ(TControlParts::View(c).FTopIndex, 30 * 4);
}
}  // namespace

namespace {
TEST_F(PaintingTest, CaretAfterLineEndNeedsAFixedPitchFont) {
  c.Settings().Options |= smoCaretAfterEOL;
  Paint();
  EXPECT_TRUE(c.CanProcessCaretAfterEOL());
  c.SetFont({"DejaVu Sans", 20, 1, clWindowText, 0});
  Paint();
  EXPECT_FALSE(c.FixedPitch());
  EXPECT_FALSE(c.CanProcessCaretAfterEOL());
}
}  // namespace

namespace {
TEST_F(PaintingTest, AProportionalFontPaintsWhereTheCaretGoes) {
  c.SetFont({"DejaVu Sans", 20, 1, clWindowText, 0});
  SetText("iiiiWWWW mm");
  Select(4, 8);
  Paint();
  int32_t start = 0;
  TLine* line = TControlParts::Store(c)->LineAtRow(0, start);
  const int x4 = c.ColumnToXCoord(4, line), x8 = c.ColumnToXCoord(8, line);
  EXPECT_GT(x8 - x4, 4 * (x4 - c.LeftRefPoint()) / 4);  // W is wider than i
  EXPECT_EQ(Pixel(x4 + 1, 0), Rgb(c.Settings().SelTextBack));
  EXPECT_EQ(Pixel(x4 - 2, 0), Rgb(clWhite));
  EXPECT_EQ(Pixel(x8 - 2, 0), Rgb(c.Settings().SelTextBack));
  EXPECT_EQ(Pixel(x8 + 1, 0), Rgb(clWhite));
}
}  // namespace

namespace {
TEST_F(PaintingTest, ACustomMarkShowsARedZigzagOrItsOwnDrawing) {
  SetText("one two three\rfour");
  const int32_t mark = c.AddMark(4, 3, 0);  // "two"
  Paint();
  const int bottom = c.GetLineHeight() - 1;
  EXPECT_TRUE(Shows(qRgb(255, 0, 0), CellX(4), bottom - 2, 3 * c.GetCharWidth() - 1, 3));
  EXPECT_FALSE(Shows(qRgb(255, 0, 0), CellX(0), 0, 3 * c.GetCharWidth(), c.GetLineHeight()));
  EXPECT_FALSE(Shows(qRgb(255, 0, 0), CellX(8), 0, 5 * c.GetCharWidth(), c.GetLineHeight()));
  // The owner's drawing replaces the zigzag.
  std::vector<std::pair<int32_t, TRect>> drawn;
  c.OnDrawMark = [&](TObject*, TRenderSurface*, const TRect* rect, intptr_t id) {
    drawn.emplace_back(static_cast<int32_t>(id), *rect);
  };
  TControlParts::View(c).FScreenInvalid = true;
  Paint();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].first, mark);
  EXPECT_EQ(drawn[0].second, (TRect{CellX(4), 0, CellX(7), bottom}));
}
}  // namespace

// A gutter number stands on its row's baseline: the foot of the number "1" and of a typed "1"
// are on the same pixel row, whatever the sizes of the text and gutter fonts.
TEST_F(PaintingTest, GutterNumbersStandOnTheirRowsBaseline) {
  struct Case {
    int32_t textSize, gutterSize;
  };
  for (const Case& k : {Case{10, 8}, Case{20, 8}, Case{14, 10}}) {
    SCOPED_TRACE(std::to_string(k.textSize) + "/" + std::to_string(k.gutterSize));
    c.SetFont({"Courier New", k.textSize, 1, clWindowText, 0});
    c.Settings().GutterFont.Size = k.gutterSize;
    c.Settings().Options |= smoLineNumbers;
    SetText("1\r1\r1");
    TControlParts::View(c).FScreenInvalid = true;
    Paint();
    const QRgb face = Rgb(c.Settings().GutterColor);
    const QRgb back = CellBack(0, 1);
    // The lowest pixel row of RECT (within ROW) that is not BACKGROUND.
    auto foot = [&](int x, int width, int row, QRgb background) {
      for (int y = RowY(row) + c.GetLineHeight() - 1; y >= RowY(row); --y)
        for (int xx = x; xx < x + width; ++xx)
          if (Pixel(xx, y) != background) return y;
      return -1;
    };
    const int number = foot(2, c.Settings().GutterWidth - 5, 1, face);
    const int text = foot(CellX(0), c.GetCharWidth(), 1, back);
    ASSERT_GE(number, 0);
    ASSERT_GE(text, 0);
    EXPECT_EQ(number, text);
  }
}

// A long text keeps highlight bytes only for the rows that were on screen: the rows painted
// show their highlight, a row scrolled to gets it when it is painted, and the rows between
// hold none; the token under an index is answered for a row never painted.
TEST_F(PaintingTest, OnlyTheRowsPaintedHoldHighlightBytes) {
  TVizodiViduParser parser;
  TTableBuilder b(parser);
  b.ProcToken("[a-z]", 3, piSTD_IDENTIFIER);
  b.Tables().Complete();
  TFormatEntry blue;
  blue.TextColor = clBlue;
  blue.InUse = 1;
  parser.Settings().SetFormatEntry(1, blue);
  parser.Settings().SetMapEntry(3, 1);
  c.InstallNewParser(1, &parser);
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "abc 12;\r";
  SetText(text);
  Paint();
  EXPECT_TRUE(CellShows(Rgb(clBlue), 0, 0));
  EXPECT_FALSE(CellShows(Rgb(clBlue), 4, 0));
  ASSERT_NE(Row(0)->Formats(), nullptr);
  EXPECT_EQ(Row(1500)->Formats(), nullptr);
  c.Perform(SM_TOPROW, smSet, 1500);
  Paint();
  EXPECT_TRUE(CellShows(Rgb(clBlue), 0, 0));
  ASSERT_NE(Row(1500)->Formats(), nullptr);
  EXPECT_EQ(Row(1500)->Formats()[0], 3);
  EXPECT_EQ(Row(800)->Formats(), nullptr);
  EXPECT_EQ(c.GetTokenAtCharPos(TControlParts::Store(c)->LineStart(Row(1000)) + 1), 3);
  EXPECT_EQ(Row(800)->Formats(), nullptr);
  c.InstallNewParser(1, nullptr);
}
