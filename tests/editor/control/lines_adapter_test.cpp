// The Lines adapter: rows read and changed through the control's messages.
#include "editor/control/control_parts.h"
#include "editor/control/lines_adapter.h"
#include "editor/editor_fixture.h"

namespace {
class LinesTest : public EditorTest {
 protected:
  // Every call on this reference reads or edits the fixture's control c.
  TVizodiViduStrings& lines = c.Lines();
};

// Get leaves out the row's line break and answers "" for a row past the last; GetTextStr joins the
// rows with \r\n and adds none after the last.
TEST_F(LinesTest, ReadsRowsWithoutLineBreaks) {
  EXPECT_EQ(lines.GetCount(), 0);
  SetText("one\rtwo\r\rfour");
  EXPECT_EQ(lines.GetCount(), 4);
  EXPECT_EQ(lines.Get(0), "one");
  EXPECT_EQ(lines.Get(2), "");
  EXPECT_EQ(lines.Get(3), "four");
  EXPECT_EQ(lines.Get(9), "");
  EXPECT_EQ(lines.GetTextStr(), "one\r\ntwo\r\n\r\nfour");
}

// A Put past the last row is ignored, an Insert past the end appends a row with its \r, and
// Delete(3) removes "end\r" while Delete(42) changes nothing.
TEST_F(LinesTest, WritesInsertsAndDeletesRows) {
  SetText("one\rtwo\rthree\r");
  lines.Put(1, "TWO");
  EXPECT_EQ(c.Text(), "one\rTWO\rthree\r");
  lines.Put(7, "nothing");  // past the last row
  EXPECT_EQ(c.Text(), "one\rTWO\rthree\r");
  lines.Insert(0, "zero");
  EXPECT_EQ(c.Text(), "zero\rone\rTWO\rthree\r");
  lines.Insert(99, "end");
  EXPECT_EQ(c.Text(), "zero\rone\rTWO\rthree\rend\r");
  lines.Delete(1);
  EXPECT_EQ(c.Text(), "zero\rTWO\rthree\rend\r");
  lines.Delete(3);
  EXPECT_EQ(c.Text(), "zero\rTWO\rthree\r");
  lines.Delete(42);
  EXPECT_EQ(lines.GetCount(), 3);
  ExpectSound();
}

// Add puts a \r before its row when the text lacks a final break, but an empty text gets no
// leading break; each added row ends with \r.
TEST_F(LinesTest, AddAfterATextWithoutFinalBreakStartsARow) {
  SetText("last");
  lines.Add("next");
  EXPECT_EQ(c.Text(), "last\rnext\r");
  SetText("");
  lines.Add("first");
  EXPECT_EQ(c.Text(), "first\r");
}

// SetTextStr stores \n as \r, and Assign ends every item with \r; both replace the text so that
// nothing can be undone.
TEST_F(LinesTest, TextAndAssignReplaceTheWholeText) {
  SetText("old\rtext");
  lines.SetTextStr("a\nb");
  EXPECT_EQ(c.Text(), "a\rb");
  EXPECT_EQ(lines.GetTextStr(), "a\r\nb");
  lines.Assign({"x", "y", "z"});
  EXPECT_EQ(c.Text(), "x\ry\rz\r");
  EXPECT_FALSE(c.CanUndo());
  lines.Clear();
  EXPECT_EQ(lines.GetCount(), 0);
}

// "same\ntext" becomes "same\rtext", equal to the stored text, so no OnChange fires.
TEST_F(LinesTest, SettingTheSameTextChangesNothing) {
  SetText("same\rtext");
  int changes = 0;
  c.OnChange = [&](TObject*) { ++changes; };
  lines.SetTextStr("same\ntext");
  EXPECT_EQ(changes, 0);
}

// BeginUpdate calls nest: FRedraw stays false until the outermost EndUpdate, which turns it back
// on.
TEST_F(LinesTest, UpdatesNestAndRedrawOnceAtTheEnd) {
  SetText("a\rb");
  lines.BeginUpdate();
  lines.BeginUpdate();
  EXPECT_FALSE(TControlParts::View(c).FRedraw);
  lines.Put(0, "A");
  lines.EndUpdate();
  EXPECT_FALSE(TControlParts::View(c).FRedraw);
  lines.EndUpdate();
  EXPECT_TRUE(TControlParts::View(c).FRedraw);
  EXPECT_EQ(c.Text(), "A\rb");
}

TEST_F(LinesTest, ReadingEveryRowOfALongTextIsLinear) {
  // Each row is found through the position index; walking from the start for every row
  // would take minutes for this many rows.
  std::string text;
  const int rows = 50000;
  for (int i = 0; i < rows; ++i) text += "row " + std::to_string(i) + "\r";
  SetText(text);
  ASSERT_EQ(lines.GetCount(), rows);
  size_t total = 0;
  for (int i = 0; i < rows; ++i) total += lines.Get(i).size();
  // Each of the 50000 rows loses one \r in Get, so the lengths add up to the text size minus the
  // row count.
  EXPECT_EQ(total, text.size() - rows);
  EXPECT_EQ(lines.Get(rows - 1), "row 49999");
}
}  // namespace
