// Printing to a PDF file through QPrinter, and pages rendered into an image.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <cstdlib>

#include "editor/control/control_parts.h"
#include "editor/ui/qt_printer.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "support/pdf_pages.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace {
// The printer of a test: what it draws also goes on record, page by page.
class TRecordedPrinter : public TQtPrinter, public TRenderSurface {
 public:
  using TQtPrinter::TQtPrinter;
  TRenderSurface& Canvas() override { return *this; }
  std::vector<std::pair<int32_t, std::string>> Texts;

  void FillRect(const TRect& r, TColor c) override { Real().FillRect(r, c); }
  void SetFont(const TFontAttributes& f) override { Real().SetFont(f); }
  void TextOut(const TRect& clip, int32_t x, int32_t y, std::string_view text, TColor color, TColor back, bool opaque,
               const int32_t* advances) override {
    Texts.emplace_back(PageNumber(), std::string(text));
    Real().TextOut(clip, x, y, text, color, back, opaque, advances);
  }
  void Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, TColor c, TPenStyle s) override {
    Real().Line(x1, y1, x2, y2, c, s);
  }
  void DrawGlyph(TGlyphSet s, int32_t i, int32_t x, int32_t y) override { Real().DrawGlyph(s, i, x, y); }
  TSize GlyphSize(TGlyphSet, int32_t) const override { return {}; }
  void InvertRect(const TRect& r) override { Real().InvertRect(r); }
  int32_t InvertSymbol(TSymbolGlyph s, int32_t x, int32_t t, int32_t h) override { return Real().InvertSymbol(s, x, t, h); }

  bool Has(int32_t page, const std::string& text) const {
    return std::find(Texts.begin(), Texts.end(), std::make_pair(page, text)) != Texts.end();
  }

 private:
  TRenderSurface& Real() { return TQtPrinter::Canvas(); }
};
}  // namespace

namespace {
// A shown editor and a QPrinter that writes the PDF file out.pdf of a temporary folder.
class PrintPdf : public ::testing::Test {
 protected:
  PrintPdf() {
    qprinter.setOutputFormat(QPrinter::PdfFormat);
    qprinter.setOutputFileName(QString::fromStdString(dir.file("out.pdf")));
    w.resize(400, 300);
    w.show();
  }
  TempDir dir;
  QPrinter qprinter{QPrinter::HighResolution};
  TVizodiViduWidget w;
  TVizodiVidu& c = w.Control();
};
}  // namespace

TEST_F(PrintPdf, TwoHundredLinesGiveTheExpectedPagesWithHeaderAndPageNumbers) {
  TRecordedPrinter printer(qprinter);
  std::string text;
  for (int i = 1; i <= 200; ++i) text += "print \"line " + std::to_string(i) + "\\n\";\n";
  c.LoadText(text);
  TControlParts::Transfer(c).FFileName = "/home/user/lines.pl";
  c.SetPrinter(&printer);
  c.Print();

  const int32_t lh = c.GetLineHeight();
  const int32_t rows = (printer.PageSize().Height - 7 * lh) / lh;
  ASSERT_GT(rows, 10);
  const int expected = (200 + rows - 1) / rows;
  EXPECT_EQ(printer.PageNumber(), expected);
  EXPECT_EQ(PdfPages(dir.read("out.pdf")), expected);
  EXPECT_TRUE(printer.Has(1, "/home/user/lines.pl"));
  EXPECT_TRUE(printer.Has(1, "- 1 -"));
  EXPECT_TRUE(printer.Has(expected, Format("- %d -", expected)));
  EXPECT_TRUE(printer.Has(1, "     1:"));
  EXPECT_TRUE(printer.Has(expected, "   200:"));
  // The date: the second text of the page header.
  EXPECT_NE(printer.Texts[1].second.find(" - "), std::string::npos);
  EXPECT_FALSE(TControlParts::Print(c).FPrinting);
}

TEST_F(PrintPdf, MonoPrintRendersBlackOnWhite) {
  c.SetFont({"Courier New", 16, 1, clWindowText, 0});
  c.LoadText("my $colour = 'red';\r");
  TFormatEntry red;
  red.TextColor = RGB(255, 0, 0);
  red.BackColor = RGB(0, 0, 255);
  red.InUse = 1;
  c.Settings().SetFormatEntry(0, red);
  auto render = [&](int page, bool& more) {
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::green);
    QPainter painter(&image);
    TQtFontCache fonts;
    TGlyphImages glyphs;
    TQtRenderSurface surface(painter, fonts, glyphs);
    more = c.RenderPage(surface, {0, 0, 600, 400}, page);
    return image;
  };
  auto coloured = [](const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QRgb p = image.pixel(x, y);
        if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p)) return true;
      }
    return false;
  };
  bool more = true;
  QImage mono = render(1, more);
  EXPECT_FALSE(more);
  EXPECT_FALSE(coloured(mono));
  EXPECT_EQ(mono.pixel(300, 200) & 0xFFFFFF, 0xFFFFFFu);  // the page is white
  c.SetMonoPrint(false);
  EXPECT_TRUE(coloured(render(1, more)));
  render(2, more);
  EXPECT_FALSE(more);
}

namespace {
// The box of the dark pixels of IMAGE inside AREA; empty when there are none.
QRect Ink(const QImage& image, const QRect& area) {
  QRect ink;
  const QRect inside = area & image.rect();
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
  return ink;
}
}  // namespace

// What the printer draws beside the code (the header's file name, the page number, the line
// numbers) comes out in the code's font size: each shows the same ink as the same characters
// printed as code. The PDF is rendered at the screen's 96 dpi, where a printed pixel is one
// pixel of the image.
TEST_F(PrintPdf, HeaderPageNumberAndLineNumbersComeOutAtTheCodesSize) {
  TQtPrinter printer(qprinter);
  // Row 0 holds the file name's characters, row 1 those of line number 2, row 2 the page number's.
  c.LoadText("hg.pl\r2:\r- 1 -\r");
  TControlParts::Transfer(c).FFileName = "hg.pl";
  c.SetPrinter(&printer);
  c.Print();

  const TRunResult render = RunProcess({"pdftoppm", "-r", "96", "-f", "1", "-l", "1", "-png", "-singlefile",
                                        dir.file("out.pdf"), dir.file("page")},
                                       dir.path().string());
  ASSERT_EQ(render.exitCode, 0) << render.err;
  QImage page(QString::fromStdString(dir.file("page.png")));
  if (const char* out = std::getenv("QM_LOOK_DIR")) page.save(QString(out) + "/printed_page.png");
  ASSERT_FALSE(page.isNull());
  // The print area on the rendered page.
  const QRectF paint = qprinter.pageLayout().paintRect(QPageLayout::Inch);
  const QRect area(qRound(paint.left() * 96), qRound(paint.top() * 96), printer.PageSize().Width,
                   printer.PageSize().Height);
  const int lh = c.GetLineHeight(), textLeft = area.left() + 10 * c.GetCharWidth();
  auto code = [&](int row) {
    return Ink(page, QRect(textLeft, area.top() + (3 + row) * lh, area.right() - textLeft, lh));
  };
  auto number = [&](int row) {
    return Ink(page, QRect(area.left(), area.top() + (3 + row) * lh, textLeft - area.left(), lh));
  };
  const QRect name = Ink(page, QRect(area.left(), area.top(), area.width() / 2, lh));
  const QRect pageNumber = Ink(page, QRect(area.left(), area.bottom() + 1 - 5 * lh / 2, area.width(), lh));
  struct TCase {
    const char* what;
    QRect printed, asCode;
  };
  for (const TCase& t : {TCase{"file name", name, code(0)}, TCase{"line number 2", number(1), code(1)},
                         TCase{"page number", pageNumber, code(2)}}) {
    SCOPED_TRACE(t.what);
    ASSERT_FALSE(t.asCode.isEmpty());
    ASSERT_FALSE(t.printed.isEmpty());
    EXPECT_LE(std::abs(t.printed.height() - t.asCode.height()), 1) << t.printed.height() << " vs " << t.asCode.height();
    EXPECT_LE(std::abs(t.printed.width() - t.asCode.width()), 2) << t.printed.width() << " vs " << t.asCode.width();
  }
  // The page number stands in the middle of the area.
  EXPECT_LE(std::abs(pageNumber.center().x() - area.center().x()), 2);
}
