// Block indent and undent: whole logical lines shifted as one undo step, with the marks,
// bookmarks and listeners of the text following.
#include "editor/control/control_parts.h"
#include "editor/editor_fixture.h"
#include "support/text_encoding_scope.h"

namespace {
class BlockIndentTest : public EditorTest {
 protected:
  void Indent(int32_t count = 0, int32_t flags = 0) { c.Perform(SM_INDENT, static_cast<uintptr_t>(count), flags); }
  void Undent(int32_t count = 0) { c.Perform(SM_UNDENT, static_cast<uintptr_t>(count), 0); }
  // Undoes or redoes one step.
  void Undo() { c.Perform(EM_UNDO, 0, 0); }
  void Redo() { c.Perform(SM_REDO, 0, 0); }
};
}  // namespace

TEST_F(BlockIndentTest, IndentingFiveLinesIsOneUndoStep) {
  c.SetIndentStep(4);
  const std::string text = "one\rtwo\rthree\rfour\rfive\rsix";
  SetText(text);
  Select(0, 24);  // through the end of "five"
  Indent();
  EXPECT_EQ(c.Text(), "    one\r    two\r    three\r    four\r    five\rsix");
  EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{0, 4}, {8, 4}, {16, 4}, {26, 4}, {35, 4}}));
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{0, 44}));  // the selection grew with the lines
  Undo();
  EXPECT_EQ(c.Text(), text);
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{0, 24}));
  EXPECT_FALSE(c.CanUndo());
  Redo();
  EXPECT_EQ(c.Text(), "    one\r    two\r    three\r    four\r    five\rsix");
  ExpectSound();
}

TEST_F(BlockIndentTest, WhichLinesAShiftTakes) {
  struct Case {
    const char* name;
    TChRange selection;
    std::string indented;
  };
  const std::string text = "ab\rcd\ref";
  const std::vector<Case> cases = {
      {"a selection that ends at a line's start leaves that line", {0, 3}, "  ab\rcd\ref"},
      {"a selection inside one line shifts that line", {4, 5}, "ab\r  cd\ref"},
      {"a backward selection is the same", {5, 1}, "  ab\r  cd\ref"},
      {"an empty selection shifts nothing", {4, 4}, "ab\rcd\ref"},
      {"the last line without line break", {7, 8}, "ab\rcd\r  ef"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetText(text);
    Select(k.selection.Start, k.selection.End);
    Indent(2);
    EXPECT_EQ(c.Text(), k.indented);
  }
}

TEST_F(BlockIndentTest, TheSelectionKeepsItsText) {
  SetText("  abc\r  def\r");
  Select(3, 9);  // "bc\r  d"
  Undent(2);
  EXPECT_EQ(c.TextRange(TControlParts::Selection(c).Start, TControlParts::Selection(c).End), "bc\rd");
  Indent(3);
  EXPECT_EQ(c.TextRange(TControlParts::Selection(c).Start, TControlParts::Selection(c).End), "bc\r   d");
}

TEST_F(BlockIndentTest, UndentGivesBackTabsExactly) {
  // The no-break space is one character to undent: C2 A0 in UTF-8, the byte A0 in a
  // single-byte code page; in UTF-8 a stray A0 byte is no blank.
  struct Case {
    const char* codeset;
    std::string text, undented;
  } cases[] = {
      {"UTF-8", "  word\r\tword\r\xC2\xA0\xC2\xA0  \tdeep\rplain\r\r      six\r\xA0x",
       "word\rword\r\tdeep\rplain\r\r  six\r\xA0x"},
      {"CP1252", "  word\r\tword\r\xA0\xA0  \tdeep\rplain\r\r      six", "word\rword\r\tdeep\rplain\r\r  six"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.codeset);
    TTextEncodingScope encoding(k.codeset);
    c.SetIndentStep(4);
    SetText(k.text);
    c.SelectAll();
    Undent();
    EXPECT_EQ(c.Text(), k.undented);
    Undo();
    EXPECT_EQ(c.Text(), k.text);
    EXPECT_FALSE(c.CanUndo());
    ExpectSound();
  }
}

TEST_F(BlockIndentTest, UndentWithoutLeadingBlanksRecordsNothing) {
  SetText("one\rtwo\r");
  c.SelectAll();
  Undent(4);
  EXPECT_EQ(c.Text(), "one\rtwo\r");
  EXPECT_FALSE(c.CanUndo());
  EXPECT_TRUE(changes.empty());
}

TEST_F(BlockIndentTest, IndentStepTakesOneToNineteen) {
  struct Case {
    int32_t value, kept;
  } cases[] = {{4, 4}, {25, 4}, {0, 4}, {20, 4}, {-1, 4}, {19, 19}, {1, 1}};
  for (const Case& k : cases) {
    c.SetIndentStep(k.value);
    EXPECT_EQ(c.GetIndentStep(), k.kept) << k.value;
  }
}

TEST_F(BlockIndentTest, TabsOnlyWhenAskedForAndAllowed) {
  SetText("x\r");
  c.SelectAll();
  Indent(2, 1);  // smoUseTAB is on by default
  EXPECT_EQ(c.Text(), "\t\tx\r");
  c.Perform(SM_OPTIONS, smSet, c.Settings().Options & ~smoUseTAB);
  c.SelectAll();
  Indent(2, 1);
  EXPECT_EQ(c.Text(), "  \t\tx\r");
}

TEST_F(BlockIndentTest, LongLogicalLinesShiftOnceAndStayWithinTheLimit) {
  // Without word wrap a line of 3000 characters is stored as two rows; the shift belongs at
  // the start of the line only, and no row may pass the segment limit.
  const std::string longLine = std::string(2047, 'a') + std::string(953, 'b');
  SetText("  " + longLine + "\r  " + longLine + "\rend");
  ASSERT_EQ(TControlParts::Store(c)->NumLines, 5);
  c.SelectAll();
  Indent(19);
  const std::string pad(19, ' ');
  EXPECT_EQ(c.Text(), pad + "  " + longLine + "\r" + pad + "  " + longLine + "\r" + pad + "end");
  ExpectSound();
  c.SelectAll();
  Undent(19);
  Undent(19);
  EXPECT_EQ(c.Text(), longLine + "\r" + longLine + "\rend");
  ExpectSound();
  Undo();
  Undo();
  EXPECT_EQ(c.Text(), pad + "  " + longLine + "\r" + pad + "  " + longLine + "\r" + pad + "end");
  ExpectSound();
}

TEST_F(BlockIndentTest, WrappedLinesShiftOnce) {
  c.SetWrapColumn(10);
  c.Perform(SM_OPTIONS, smSet, c.Settings().Options | smoWordWrap);
  SetText("aaaa bbbb cccc dddd\rnext\r");
  ASSERT_EQ(Segments(), (std::vector<std::string>{"aaaa bbbb ", "cccc dddd\r", "next\r"}));
  Select(12, 21);  // from the second row of the first line into the next line
  Indent(2);
  EXPECT_EQ(c.Text(), "  aaaa bbbb cccc dddd\r  next\r");
  EXPECT_EQ(Segments(), (std::vector<std::string>{"  aaaa ", "bbbb cccc ", "dddd\r", "  next\r"}));
  ExpectSound();
}

TEST_F(BlockIndentTest, MarksBookmarksAndBreakpointsFollow) {
  SetText("one\rtwo\rthree\r");
  c.AddCustomBookmark("two", 4);
  int32_t mark = c.AddMark(5, 2, 0);  // "wo"
  c.SetBookmark(1, 2, 1);
  c.SelectAll();
  Indent(3);
  EXPECT_EQ(c.HasCustomBookmark("two"), 10);
  EXPECT_EQ(c.GetMarkStartPos(mark), 11);
  EXPECT_EQ(c.GetMarkEndPos(mark), 13);
  int32_t row = 0, column = 0;
  EXPECT_TRUE(c.IsBookmarkSet(1, row, column));
  EXPECT_EQ(row, 2);
  Undent(3);
  EXPECT_EQ(c.HasCustomBookmark("two"), 4);
  EXPECT_EQ(c.GetMarkStartPos(mark), 5);
}
