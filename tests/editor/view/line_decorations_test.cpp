// User glyphs and colours per row, and the gutter, margin and colour properties with the
// values their setters refuse.
#include "editor/control/control_parts.h"
#include "editor/editor_fixture.h"

namespace {
class LineDecorationsTest : public EditorTest {
 protected:
  void TenRows() {
    std::string text;
    for (int i = 1; i <= 10; ++i) text += "row " + std::to_string(i) + "\r";
    text.pop_back();
    SetText(text);
  }
};
}  // namespace

// The window clears glyphs on every row that lines come to (a whole file's rows when it is
// loaded): a glyph removed that a row does not have, or added that it has, repaints nothing.
TEST_F(LineDecorationsTest, OnlyAGlyphThatChangesRepaints) {
  TenRows();
  auto repainted = [&] {
    bool any = false;
    for (TLine* l = TControlParts::Store(c)->FirstLine(); l; l = l->Next()) any = any || (l->Flags & lfRepaint);
    return any;
  };
  auto clear = [&] {
    for (TLine* l = TControlParts::Store(c)->FirstLine(); l; l = l->Next()) l->Flags &= static_cast<uint8_t>(~lfRepaint);
  };
  clear();
  for (int32_t row = 1; row <= 10; ++row) c.RemoveLineGlyph(11, row);
  EXPECT_FALSE(repainted());
  c.AddLineGlyph(11, 4);
  EXPECT_TRUE(Row(3)->Flags & lfRepaint);
  clear();
  c.AddLineGlyph(11, 4);
  c.SetLineGlyph(4, c.GetLineGlyph(4));
  EXPECT_FALSE(repainted());
  c.RemoveLineGlyph(11, 4);
  EXPECT_TRUE(Row(3)->Flags & lfRepaint);
  EXPECT_FALSE(c.LineHasGlyph(11, 4));
}

TEST_F(LineDecorationsTest, GlyphsByRow) {
  TenRows();
  struct Case {
    const char* name;
    uint16_t glyph;
    int32_t row;       // the row given
    int32_t segment;   // the segment that carries it (0-based), -1: none
  } cases[] = {
      {"row 3", 11, 3, 2},
      {"row past the end: the last", 13, 500, 9},
      {"row 0: the first", 4, 0, 0},
      {"row 1: the first too", 5, 1, 0},
      {"negative row: the first", 6, -3, 0},
      {"glyph 16", 16, 2, 1},
      {"glyph 0 does nothing", 0, 3, -1},
      {"glyph 17 sets nothing", 17, 3, -1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    for (TLine* l = TControlParts::Store(c)->FirstLine(); l; l = l->Next()) l->Flags &= ~uint32_t{lfRepaint};
    c.AddLineGlyph(k.glyph, k.row);
    uint16_t bit = k.glyph >= 1 && k.glyph <= 16 ? static_cast<uint16_t>(1u << (k.glyph - 1)) : 0;
    for (int32_t s = 0; s < 10; ++s) EXPECT_EQ((TControlParts::Store(c)->GlyphBits(Row(s)) & bit) != 0, s == k.segment && bit) << s;
    EXPECT_EQ(c.LineHasGlyph(k.glyph, k.row), k.segment >= 0);
    if (k.segment >= 0) {
      EXPECT_TRUE(Row(k.segment)->Flags & lfRepaint);
    }
    c.RemoveLineGlyph(k.glyph, k.row);
    EXPECT_FALSE(c.LineHasGlyph(k.glyph, k.row));
  }
  c.SetLineGlyph(4, 0x8001);
  EXPECT_EQ(c.GetLineGlyph(4), 0x8001);
  EXPECT_TRUE(c.LineHasGlyph(16, 4));
  EXPECT_TRUE(c.LineHasGlyph(1, 4));
  EXPECT_EQ(c.GetLineGlyph(5), 0);
}

TEST_F(LineDecorationsTest, ColoursByRow) {
  TenRows();
  EXPECT_EQ(c.GetLineColor(2), -1);
  EXPECT_EQ(c.GetLineTextColor(2), -1);
  c.SetLineColor(2, clYellow);
  c.SetLineTextColor(2, clRed);
  c.SetLineColor(99, clBlue);
  EXPECT_EQ(TControlParts::Store(c)->LineColor(Row(1)), clYellow);
  EXPECT_EQ(TControlParts::Store(c)->LineTextColor(Row(1)), clRed);
  EXPECT_EQ(c.GetLineColor(10), clBlue);
  EXPECT_EQ(c.GetLineTextColor(10), -1);
  c.SetLineColor(2, -1);
  EXPECT_EQ(c.GetLineColor(2), -1);
}

TEST_F(LineDecorationsTest, AnEmptyDocumentHasNothingToDecorate) {
  c.AddLineGlyph(3, 1);
  c.SetLineGlyph(1, 7);
  c.SetLineColor(1, clRed);
  c.SetLineTextColor(1, clRed);
  EXPECT_FALSE(c.LineHasGlyph(3, 1));
  EXPECT_EQ(c.GetLineGlyph(1), 0);
  EXPECT_EQ(c.GetLineColor(1), -1);
  EXPECT_EQ(c.GetLineTextColor(1), -1);
}

TEST_F(LineDecorationsTest, GutterWidthsTheSetterRefuses) {
  struct Case {
    int32_t clientWidth, value, kept;
  } cases[] = {
      {300, 20, 34},   // 1 to 33 are refused
      {300, 1, 34},    {300, 33, 34},  {300, -1, 34},
      {300, 0, 0},     // no gutter at all
      {300, 61, 61},   // 20.3 % rounds to 20: taken
      {300, 62, 34},   // 20.7 % rounds to 21: refused
      {200, 41, 41},   // 20.5 % rounds to the even 20: taken
      {600, 129, 34},  // 21.5 % rounds to the even 22: refused
      {0, 40, 34},     // no window width yet: refused
  };
  for (const auto& k : cases) {
    c.Settings().GutterWidth = 34;
    TControlParts::View(c).FClientWidth = k.clientWidth;
    c.SetGutter(k.value);
    EXPECT_EQ(c.GetGutter(), k.kept) << k.value << " on " << k.clientWidth;
  }
}

TEST_F(LineDecorationsTest, MarginAtMostOneCharacterWide) {
  struct Case {
    int32_t value, kept;
  } cases[] = {{8, 8}, {9, 8}, {0, 0}, {-1, 0}, {3, 3}};
  for (const auto& k : cases) {
    c.SetMargin(k.value);
    EXPECT_EQ(c.GetMargin(), k.kept) << k.value;
  }
}

TEST_F(LineDecorationsTest, ColourPropertiesLiveInTheSharedSettings) {
  TCustomVizodiVidu second;
  TControlParts::Slots(second).FSettings = TControlParts::Slots(c).FSettings;  // two editors of one language
  c.SetGutterColor(clRed);
  c.SetMarginColor(clGreen);
  c.SetSelTextColor(clWhite);
  c.SetSelTextBack(clNavy);
  EXPECT_EQ(second.GetGutterColor(), clRed);
  EXPECT_EQ(second.GetMarginColor(), clGreen);
  EXPECT_EQ(second.GetSelTextColor(), clWhite);
  EXPECT_EQ(second.GetSelTextBack(), clNavy);

  TFormatEntry format = c.Settings().GetFormatEntry(0);
  format.UseDefaultText = format.UseDefaultBack = 1;
  c.Settings().SetFormatEntry(0, format);
  // The change is applied at once: the editor is told of an effect change.
  uint32_t told = 0;
  c.OnChange = [&](TObject*) { told |= TControlParts::Model(c).ChangeReasons(); };
  c.Setdef_TextColor(clMaroon);
  EXPECT_EQ(second.Getdef_TextColor(), clMaroon);
  EXPECT_TRUE(told & smrcEFFECT);
  c.Setdef_BackColor(clSilver);
  EXPECT_EQ(second.Getdef_BackColor(), clSilver);
  EXPECT_EQ(c.Settings().GetFormatEntry(0).UseDefaultBack, 0);
  EXPECT_EQ(c.Settings().GetFormatEntry(0).UseDefaultText, 1);
  c.Setdef_FontStyle(fsBold | fsItalic);
  EXPECT_EQ(second.Getdef_FontStyle(), fsBold | fsItalic);
  EXPECT_EQ(c.Settings().GetFormatEntry(0).UseDefaultText, 0);
  TControlParts::Slots(second).FSettings = &TControlParts::Slots(second).FOwnSettings;
}

TEST_F(LineDecorationsTest, AGutterChangeMovesTheWindowWidthWrap) {
  TControlParts::View(c).FClientWidth = 36 + 12 * 8;  // eleven cells right of the gutter and margin
  c.Perform(SM_OPTIONS, smSet, c.Settings().Options | smoWordWrap);
  SetText("aaaa bbbbbb cc");
  EXPECT_EQ(Segments(), (std::vector<std::string>{"aaaa bbbbbb ", "cc"}));
  c.SetGutter(0);  // 34 pixels more for the text
  EXPECT_EQ(Segments(), (std::vector<std::string>{"aaaa bbbbbb cc"}));
}
