// The named calls the windows use answer and act as the messages they stand for, so a window
// that moved from a message to its call sees no change.
#include <string>

#include "editor/editor_fixture.h"

namespace {
using WindowInterfaceTest = EditorTest;

TEST_F(WindowInterfaceTest, RowCallsAnswerAsTheRowMessages) {
  const std::string longLine(5000, 'x');  // cut into segments: one line, several rows
  const struct {
    const char* name;
    std::string text;
    int32_t caret, rows;
  } cases[] = {
      {"empty", "", 0, 1},
      {"one line", "abc", 2, 1},
      {"three lines, caret on the last", "ab\rcd\ref", 7, 3},
      {"ends with a line end", "ab\r", 3, 1},  // the empty line after it has no segment
      {"a long line among short ones", "a\r" + longLine + "\rb", 2500, 5},
  };
  for (const auto& k : cases) {
    SetText(k.text);
    Select(k.caret, k.caret);
    const auto rows = static_cast<int32_t>(c.Perform(EM_GETLINECOUNT, 0, 0));
    EXPECT_EQ(rows, k.rows) << k.name;
    EXPECT_EQ(c.RowCount(), rows) << k.name;
    for (int32_t row = -1; row <= rows + 1; ++row)
      EXPECT_EQ(c.RowStart(row), c.Perform(EM_LINEINDEX, static_cast<uintptr_t>(static_cast<intptr_t>(row)), 0))
          << k.name << ", row " << row;
  }
}

TEST_F(WindowInterfaceTest, UndoTakesBackWhatTheUndoMessageTakesBack) {
  // Two controls get the same edits; one is undone by the call, the other by the message.
  TCustomVizodiVidu byMessage;
  auto edit = [](TCustomVizodiVidu& x) {
    x.LoadText("one\rtwo");
    for (const int32_t at : {3, 4}) {  // "a" after "one", then "b" after it
      x.Select({at, at});
      x.UndoTransBegin(utTyping);
      x.SetSelText(at == 3 ? "a" : "b");
      x.UndoTransEnd(utTyping);
    }
    x.Select({0, 3});
    x.UndoTransBegin(utPaste);
    x.SetSelText("ONE\r");
    x.UndoTransEnd(utPaste);
  };
  edit(c);
  edit(byMessage);
  ASSERT_EQ(c.Text(), byMessage.Text());
  for (int step = 1; step <= 4; ++step) {  // the last one finds nothing left to undo
    c.Undo();
    byMessage.Perform(EM_UNDO, 0, 0);
    EXPECT_EQ(c.Text(), byMessage.Text()) << "step " << step;
    EXPECT_EQ(c.Selection(), byMessage.Selection()) << "step " << step;
    EXPECT_EQ(c.GetModified(), byMessage.GetModified()) << "step " << step;
    EXPECT_EQ(c.CanRedo(), byMessage.CanRedo()) << "step " << step;
  }
  EXPECT_EQ(c.Text(), "one\rtwo");
}
}  // namespace
