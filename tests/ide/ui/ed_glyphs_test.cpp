// The debugger's line glyphs in a script editor's gutter, with the main window's glyph
// pictures, read back from the editor's back buffer: each glyph shows its own picture.
#include <QImage>

#include "debugger/inspect/debug_glyphs.h"
#include "editor/ui/widget_fixture.h"
#include "ide/ui/main_window/artwork.h"

namespace {

// What a picture in a gutter cell is made of, by kind of pixel.
struct TInk {
  int red = 0;    // a breakpoint's disc
  int green = 0;  // the paused line's arrow
  int pale = 0;   // the timer mark's clock face
  int white = 0;  // the conditional breakpoint's "?"
};

class EdGlyphsTest : public WidgetTest {
 protected:
  // The ink of the user glyph's place (x = 17, 12 by 12 pixels) in ROW.
  TInk InkOf(int row) {
    TInk ink;
    const QImage& image = w.BackBuffer();
    for (int y = RowY(row); y < RowY(row) + c.GetLineHeight(); ++y)
      for (int x = 17; x < 17 + 12; ++x) {
        const QRgb p = image.pixel(x, y);
        const int r = qRed(p), g = qGreen(p), b = qBlue(p);
        if (r > 150 && g < 100 && b < 100) ++ink.red;
        if (g > 120 && r < 120 && b < 140) ++ink.green;
        if (r > 235 && g > 235 && b > 180 && b < 225) ++ink.pale;
        if (r > 235 && g > 235 && b > 235) ++ink.white;
      }
    return ink;
  }
};

TEST_F(EdGlyphsTest, EachDebuggerGlyphShowsItsOwnPicture) {
  SetText("a\rb\rc\rd\re\rf\r");
  c.Settings().Options |= smoLineNumbers;
  c.Settings().GutterColor = clSilver;  // the "?" and the clock face stand out from it
  c.Settings().GutterUseDefault = false;
  w.SetUserGlyphs(MakeEdGlyphs());
  // Rows 1 to 5 (1-based) as the debugger marks them; the paused line under a breakpoint
  // carries both glyphs, and the higher one shows.
  c.AddLineGlyph(dgTimerMark, 1);
  c.AddLineGlyph(dgBreakpoint, 2);
  c.AddLineGlyph(dgConditional, 3);
  c.AddLineGlyph(dgPausedLine, 4);
  c.AddLineGlyph(dgPausedLine, 5);
  c.AddLineGlyph(dgBreakOnPaused, 5);
  Paint();
  const TInk timer = InkOf(0), plain = InkOf(1), conditional = InkOf(2), paused = InkOf(3), both = InkOf(4);
  EXPECT_GT(timer.pale, 20);  // the clock face, no disc
  EXPECT_EQ(timer.red, 0);
  EXPECT_GT(plain.red, 20);  // a plain red disc
  EXPECT_EQ(plain.pale + plain.white + plain.green, 0);
  EXPECT_GT(conditional.red, 10);  // the red disc with its white "?"
  EXPECT_GT(conditional.white, 2);
  EXPECT_GT(paused.green, 15);  // the green arrow alone
  EXPECT_EQ(paused.red, 0);
  EXPECT_GT(both.red, 5);  // the disc under the arrow
  EXPECT_GT(both.green, 5);
  // Row 6 has no glyph: its number shows, and nothing at the glyph's place.
  const TInk none = InkOf(5);
  EXPECT_EQ(none.red + none.green + none.pale + none.white, 0);
}

}  // namespace
