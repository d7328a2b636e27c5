// Undo and redo: steps as the user sees them, the Modified flag, and a damaged log.
#include <gtest/gtest.h>

#include <functional>

#include "platform/stream.h"

#include "base/stack.h"
#include "editor/control/control_parts.h"
#include "editor/editor_fixture.h"

class UndoTest : public EditorTest {
 protected:
  int UndoAll() {
    int steps = 0;
    while (c.Perform(EM_CANUNDO, 0, 0)) {
      c.Perform(EM_UNDO, 0, 0);
      ++steps;
    }
    return steps;
  }
};

TEST_F(UndoTest, ThreeKeystrokesAreThreeStepsAndOnePasteIsOne) {
  SetText("");
  for (char ch : std::string("abc")) Type(ch);
  EXPECT_EQ(UndoAll(), 3);
  EXPECT_EQ(c.Text(), "");
  SetText("");
  Paste("abc");
  EXPECT_EQ(UndoAll(), 1);
  EXPECT_EQ(c.Text(), "");
}

TEST_F(UndoTest, UndoOfATwoLineDeletionRestoresLinesAndSelection) {
  SetText("first\rsecond\rthird");
  Select(9, 2);  // backwards, across a line end
  c.UndoTransBegin(utDelete);
  Replace("");
  c.UndoTransEnd(utDelete);
  EXPECT_EQ(c.Text(), "fiond\rthird");
  c.Perform(EM_UNDO, 0, 0);
  EXPECT_EQ(c.Text(), "first\rsecond\rthird");
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{9, 2}));
  EXPECT_EQ(Segments().size(), 3u);
  ExpectSound();
}

TEST_F(UndoTest, RedoFollowsUndoUntilANewEdit) {
  SetText("x");
  Select(1, 1);
  Type('a');
  Type('b');
  c.Perform(EM_UNDO, 0, 0);
  EXPECT_EQ(c.Perform(SM_CANREDO, 0, 0), 1);
  c.Perform(SM_REDO, 0, 0);
  EXPECT_EQ(c.Text(), "xab");
  c.Perform(EM_UNDO, 0, 0);
  Type('c');
  EXPECT_EQ(c.Perform(SM_CANREDO, 0, 0), 0);
  EXPECT_EQ(c.Text(), "xac");
  // Undoing everything, then one edit: exactly that edit is left to undo.
  UndoAll();
  Type('d');
  EXPECT_EQ(c.Perform(EM_CANUNDO, 0, 0), 1);
  EXPECT_EQ(UndoAll(), 1);
  EXPECT_EQ(c.Text(), "x");
}

TEST_F(UndoTest, ModifiedFollowsTheLog) {
  SetText("text");
  EXPECT_FALSE(c.GetModified());
  c.Perform(EM_UNDO, 0, 0);  // an empty log: nothing happens
  EXPECT_EQ(c.Text(), "text");
  c.Perform(SM_MODIFIED, smSet, 1);  // cannot be forced on
  EXPECT_EQ(c.Perform(SM_MODIFIED, 0, 0), 0);
  Type('!');
  EXPECT_TRUE(c.GetModified());
  EXPECT_EQ(c.Perform(EM_GETMODIFY, 0, 0), 1);
  c.Perform(SM_MODIFIED, smSet, 0);
  EXPECT_FALSE(c.GetModified());
  EXPECT_EQ(c.Perform(EM_CANUNDO, 0, 0), 0);
}

// A save keeps the log: Undo goes back past it, and Modified says whether the text differs
// from the saved one, both ways. A load starts a fresh log.
TEST_F(UndoTest, ASaveKeepsTheWayBackAndModifiedFollowsTheSavedText) {
  auto save = [&] {
    TMemoryStream stream;
    c.SaveToStream(&stream);
  };
  auto undo = [&] { c.Perform(EM_UNDO, 0, 0); };
  auto redo = [&] { c.DoReDo(); };
  SetText("abc");
  Type('x');
  Type('y');
  save();
  EXPECT_FALSE(c.GetModified());
  EXPECT_EQ(c.Perform(EM_CANUNDO, 0, 0), 1);
  struct TStep {
    const char* what;
    std::function<void()> act;
    std::string text;
    bool modified;
  } steps[] = {
      {"undo past the save", undo, "xabc", true},
      {"undo to the loaded text", undo, "abc", true},
      {"redo", redo, "xabc", true},
      {"redo to the save", redo, "xyabc", false},
      {"an edit after the save", [&] { Type('z'); }, "xyzabc", true},
      {"its undo, back at the save", undo, "xyabc", false},
      {"undo once more", undo, "xabc", true},
      // A new step discards the saved text with the undone ones: no undo or redo reaches it.
      {"a new edit where the saved text was undone", [&] { Type('q'); }, "xqabc", true},
      {"undo of it", undo, "xabc", true},
      {"undo to the loaded text again", undo, "abc", true},
      {"redo", redo, "xabc", true},
      {"redo brings the new edit back, not the saved text", redo, "xqabc", true},
      {"a second save", save, "xqabc", false},
      {"undo past the second save", undo, "xabc", true},
  };
  for (const TStep& step : steps) {
    step.act();
    EXPECT_EQ(c.Text(), step.text) << step.what;
    EXPECT_EQ(c.GetModified(), step.modified) << step.what;
  }
  // A load starts afresh: not modified, nothing to undo.
  SetText("new");
  EXPECT_FALSE(c.GetModified());
  EXPECT_EQ(c.Perform(EM_CANUNDO, 0, 0), 0);
  TMemoryStream file(std::string("loaded"));
  Type('w');
  c.LoadFromStream(file);
  EXPECT_FALSE(c.GetModified());
  EXPECT_EQ(c.Perform(EM_CANUNDO, 0, 0), 0);
}

TEST_F(UndoTest, ADocumentWithoutLogRecordsNothing) {
  SetText("");
  c.Perform(SM_UNDOSTACK, smSet, 0);
  Type('a');
  EXPECT_FALSE(c.GetModified());
  EXPECT_EQ(c.Perform(EM_CANUNDO, 0, 0), 0);
  c.Perform(SM_UNDOSTACK, smSet, reinterpret_cast<intptr_t>(new TUndoStack));
  Type('b');
  EXPECT_TRUE(c.GetModified());
}

TEST_F(UndoTest, RemovalsAndInsertionsRecordedByBlockOperations) {
  // Block indent and undent edit rows in place and record each change themselves.
  SetText("    abc\rdef");
  c.UndoTransBegin(utUndent);
  c.DoUndoNotify(uoRemoved, 0, 4);
  c.DoUndoNotify(uoIndented, 4, 2, std::string("\t\t"));
  c.DoUndoNotify(uoRecordOff);
  Select(0, 4);
  Replace("");
  Select(4, 4);
  Replace("\t\t");
  c.DoUndoNotify(uoRecordOn);
  c.UndoTransEnd(utUndent);
  EXPECT_EQ(c.Text(), "abc\r\t\tdef");
  EXPECT_EQ(UndoAll(), 1);
  EXPECT_EQ(c.Text(), "    abc\rdef");
}

TEST_F(UndoTest, ANotificationOutOfOrderEmptiesTheLogAndRaises) {
  SetText("abc");
  Type('x');
  c.DoUndoNotify(uoReplace, 1, 0, std::string("y"));
  int beeps = TControlParts::Frame(c).FBeeps;
  try {
    c.DoUndoNotify(uoReplace, 1, 0, std::string("z"));
    FAIL();
  } catch (const EVizodiVidu& e) {
    EXPECT_EQ(e.Message(), "Bad transaction log entry");
  }
  EXPECT_EQ(TControlParts::Frame(c).FBeeps, beeps + 1);
  EXPECT_FALSE(c.GetModified());
  EXPECT_THROW(c.DoUndoNotify(uoImport, 2), EVizodiVidu);
  // A log emptied inside a bracket forgets the bracket: its end adds no lone end marker.
  c.UndoTransBegin(utPaste);
  EXPECT_THROW(c.DoUndoNotify(uoReplace, 2), EVizodiVidu);
  beeps = TControlParts::Frame(c).FBeeps;
  Type('r');
  c.UndoTransEnd(utPaste);
  EXPECT_EQ(UndoAll(), 1);
  EXPECT_EQ(TControlParts::Frame(c).FBeeps, beeps);
}

TEST_F(UndoTest, ADamagedLogIsEmptiedWithABeep) {
  SetText("abc");
  Type('x');
  c.PushDoUndoOp(uiRange, 0, 0);  // not a marker where a group must end
  c.Perform(EM_UNDO, 0, 0);
  EXPECT_EQ(TControlParts::Frame(c).FBeeps, 1);
  EXPECT_FALSE(c.GetModified());
  EXPECT_EQ(c.Text(), "xabc");
}

TEST(Stack, PushPopLeaveAndLift) {
  std::vector<intptr_t> freed;
  TStack s;
  s.FreeItem = [&](void* item) { freed.push_back(reinterpret_cast<intptr_t>(item)); };
  auto item = [](intptr_t v) { return reinterpret_cast<void*>(v); };
  EXPECT_THROW(s.Pop(), Exception);
  EXPECT_THROW(s.PopLeave(), Exception);
  EXPECT_THROW(s.LiftLeave(), Exception);
  s.Push(item(1));
  s.Push(item(2));
  s.Push(item(3));
  EXPECT_EQ(s.Count(), 3);
  EXPECT_EQ(s.PopLeave(), item(3));
  EXPECT_EQ(s.PopLeave(), item(2));
  EXPECT_EQ(s.Count(), 1);
  EXPECT_FALSE(s.InsAtTop());
  EXPECT_EQ(s.LiftLeave(), item(2));
  EXPECT_EQ(s.Count(), 2);
  // A push discards what was left above the cursor.
  s.Push(item(4));
  EXPECT_EQ(freed, (std::vector<intptr_t>{3}));
  EXPECT_TRUE(s.InsAtTop());
  EXPECT_EQ(s.Count(), 3);
  EXPECT_EQ(s.Pop(), item(4));
  EXPECT_EQ(s.Count(), 2);
  try {
    TStack empty;
    empty.Pop();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Stack underflow");
  }
}
