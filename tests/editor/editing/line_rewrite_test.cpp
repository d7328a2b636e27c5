// Lines changed in place: each line keeps its segment's track, bookmark, glyphs and colour
// through the change, its Undo and its Redo, with word wrap on or off; the change is one undo
// step; a text of another line count is an ordinary replacement.
#include "editor/editor_fixture.h"
#include "support/text_encoding_scope.h"

namespace {
class LineRewriteTest : public EditorTest {
 protected:
  void Undo() { c.Perform(EM_UNDO, 0, 0); }
  void Redo() { c.Perform(SM_REDO, 0, 0); }
  // Gives every line of the text (rows 1 to LINES, word wrap off) a track, a bookmark and a glyph.
  void MarkLines(int32_t lines) {
    tracks.clear();
    for (int32_t row = 1; row <= lines; ++row) {
      tracks.push_back(c.AddLineTrack(row, row));
      c.SetBookmark(row - 1, row, 1);
      c.AddLineGlyph(static_cast<uint16_t>(row), row);
    }
  }
  // Each line's marks, where they are now: "track row/bookmark row/glyph row; ...".
  std::string Marks(int32_t lines) {
    std::string out;
    for (int32_t k = 0; k < lines; ++k) {
      const int32_t line = k + 1;
      int32_t row = 0, column = 0;
      out += std::to_string(c.IsLineTrackIDValid(tracks[static_cast<size_t>(k)]) ? c.LineTrackIDToLineNo(tracks[static_cast<size_t>(k)]) : 0);
      out += "/" + std::to_string(c.IsBookmarkSet(k, row, column) ? row : 0);
      int32_t glyphRow = 0;
      for (int32_t r = 1; r <= static_cast<int32_t>(Segments().size()) && !glyphRow; ++r)
        if (c.LineHasGlyph(static_cast<uint16_t>(line), r)) glyphRow = r;
      out += "/" + std::to_string(glyphRow) + "; ";
    }
    return out;
  }
  std::vector<int32_t> tracks;
};
}  // namespace

TEST_F(LineRewriteTest, EachLineKeepsItsMarksThroughTheChangeItsUndoAndItsRedo) {
  struct Case {
    const char* name;
    std::string text;
    TChRange range;
    std::string lines;     // what replaces the range
    std::string expected;  // the whole text afterwards
  };
  const Case cases[] = {
      {"commented", "one\rtwo\rthree\r", {0, 13}, "#one\r\n#two\r\n#three", "#one\r#two\r#three\r"},
      {"uncommented", "#one\r#two\r#three\r", {0, 16}, "one\ntwo\nthree", "one\rtwo\rthree\r"},
      {"mixed, a line the same", "#one\rtwo\rthree", {0, 14}, "one\r#two\rthree", "one\r#two\rthree"},
      {"changed inside and at the end", "alpha\rbeta\rgamma", {0, 16}, "alPHa\rbetas\rgam", "alPHa\rbetas\rgam"},
      {"the last line in part", "one\rtwo\rthree", {0, 9}, "#one\r#two\r#t", "#one\r#two\r#three"},
      {"emptied and filled", "one\r\rthree\r", {0, 10}, "\rx\rthree", "\rx\rthree\r"},
  };
  for (const bool wrap : {false, true}) {
    for (const Case& k : cases) {
      SCOPED_TRACE(std::string(k.name) + (wrap ? ", word wrap on" : ""));
      c.SetWordWrap(false);
      SetText(k.text);
      MarkLines(3);
      const std::string marks = Marks(3);
      ASSERT_EQ(marks, "1/1/1; 2/2/2; 3/3/3; ");
      if (wrap) {
        c.SetWrapColumn(2);
        c.SetWordWrap(true);
      }
      const std::string wrapped = Marks(3);
      Select(k.range.Start, k.range.End);
      c.RewriteLines(k.range, k.lines);
      EXPECT_EQ(c.Text(), k.expected);
      // The caret after the new lines: the text after the range is as it was.
      const int32_t end = c.GetNumChars() - (static_cast<int32_t>(k.text.size()) - k.range.End);
      EXPECT_EQ(TControlParts::Selection(c), (TChRange{end, end}));
      if (!wrap) {
        EXPECT_EQ(Marks(3), marks);
      }
      Undo();
      EXPECT_EQ(c.Text(), k.text);
      EXPECT_FALSE(c.CanUndo());
      EXPECT_EQ(Marks(3), wrapped);
      Redo();
      EXPECT_EQ(c.Text(), k.expected);
      if (!wrap) {
        EXPECT_EQ(Marks(3), marks);
      }
      c.SetWordWrap(false);
      EXPECT_EQ(Marks(3), marks);
      ExpectSound();
    }
  }
}

TEST_F(LineRewriteTest, ACharacterIsReplacedWhole) {
  TTextEncodingScope utf8("UTF-8");
  SetText("caf\xC3\xA9\rna\xC3\xAF" "ve");
  c.RewriteLines({0, 12}, "caf\xC3\xA8\rna\xC3\xAE" "ve");
  EXPECT_EQ(c.Text(), "caf\xC3\xA8\rna\xC3\xAE" "ve");
  // Each replacement took a whole character: the one undo step puts back whole characters.
  EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{3, -2}, {3, 2}, {8, -2}, {8, 2}}));
  Undo();
  EXPECT_EQ(c.Text(), "caf\xC3\xA9\rna\xC3\xAF" "ve");
  ExpectSound();
}

TEST_F(LineRewriteTest, AnotherLineCountIsAReplacement) {
  SetText("one\rtwo\rthree\r");
  c.RewriteLines({0, 7}, "one two");
  EXPECT_EQ(c.Text(), "one two\rthree\r");
  EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{0, -7}, {0, 7}}));
  Undo();
  EXPECT_EQ(c.Text(), "one\rtwo\rthree\r");
  EXPECT_FALSE(c.CanUndo());
}
