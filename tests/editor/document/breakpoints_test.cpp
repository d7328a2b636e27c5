// Breakpoint and execution-point marks: rows marked by their start index, following the
// text through edits.
#include "editor/control/control_parts.h"
#include "editor/document/breakpoints.h"

#include <gtest/gtest.h>

#include "editor/editor_fixture.h"

class BreakpointsTest : public EditorTest {
 protected:
  BreakpointsTest() {
    c.OnBreakpointFree = [this](TObject*, TSM_BreakpointData* d) { events.push_back("free " + std::to_string(d->Line)); };
    c.OnBreakpointStateChange = [this](TObject*, TSM_BreakpointData* d) {
      events.push_back((bp().ChangeReasons == bpci_CREATE ? "create " : "enable ") + std::to_string(d->Line));
    };
  }
  ~BreakpointsTest() override {
    c.OnBreakpointFree = nullptr;  // the events vector goes before the control
    c.OnBreakpointStateChange = nullptr;
  }
  TSM_Breakpoints& bp() { return *TControlParts::Store(c)->Breakpoints; }
  TSM_CodeBreak& cb() { return *TControlParts::Store(c)->CodeBreak; }
  bool MarkedAt(int32_t row) {
    TSM_BreakpointData* d = nullptr;
    return bp().BreakpointExistsAtLine(row, d);
  }
  std::vector<std::string> events;
};

TEST_F(BreakpointsTest, EnablingTwiceLeavesOneEnabledBreakpoint) {
  SetText("a\rb\rc");
  TSM_BreakpointData* first = bp().EnableBreakpointAtLine(1);
  bp().DisableBreakpointAtLine(1);
  EXPECT_FALSE(first->Enabled());
  TSM_BreakpointData* second = bp().EnableBreakpointAtLine(1);
  EXPECT_EQ(first, second);
  EXPECT_TRUE(second->Enabled());
  EXPECT_EQ(bp().Count(), 1);
  EXPECT_EQ(events, (std::vector<std::string>{"create 1", "enable 1", "enable 1"}));
  EXPECT_EQ(bp().ChangeReasons, 0);
  EXPECT_EQ(second->CurrentLine(), 1);
}

TEST_F(BreakpointsTest, AddingOnAMarkedRowReplacesTheOldOne) {
  SetText("a\rb\rc");
  bp().EnableBreakpointAtLine(2);
  events.clear();
  auto* data = new TSM_BreakpointData(2, false, "cond", 7);
  bp().AddBreakpoint(data);
  EXPECT_EQ(events, (std::vector<std::string>{"free 2", "create 2"}));
  EXPECT_EQ(bp().Count(), 1);
  EXPECT_EQ(data->CharOffset, 4);
}

TEST_F(BreakpointsTest, PainterColoursAndGlyphs) {
  SetText("a\rb\rc");
  bp().EnableBreakpointAtLine(1);
  bp().AddBreakpoint(new TSM_BreakpointData(2, false, "", 0));
  int32_t glyph = 0, line = 0, text = 0;
  EXPECT_TRUE(bp().PrepareLineDraw(2, glyph, line, text));
  EXPECT_EQ(glyph, 11);
  EXPECT_EQ(line, 255);
  EXPECT_EQ(text, 0xFFFFFF);
  EXPECT_TRUE(bp().PrepareLineDraw(4, glyph, line, text));
  EXPECT_EQ(glyph, 12);
  EXPECT_EQ(line, 0x8000);
  EXPECT_EQ(text, 0xFFFF);
  EXPECT_FALSE(bp().PrepareLineDraw(0, glyph, line, text));
  // The execution point on row 1 wins for the painter, which asks it first.
  cb().MoveCodeBreakLineTo(1);
  EXPECT_TRUE(cb().PrepareLineDraw(2, glyph, line, text));
  EXPECT_EQ(line, 0x800000);
  EXPECT_EQ(cb().LineNumber(), 1);
  cb().ClearLastCodeBreakLine();
  EXPECT_FALSE(cb().PrepareLineDraw(2, glyph, line, text));
}

TEST_F(BreakpointsTest, MarksFollowInsertions) {
  SetText("a\rbbb\rccc");
  bp().EnableBreakpointAtLine(1);
  // A line break put in front of the marked row moves the mark down with the row's text.
  Select(2, 2);
  Replace("new\r");
  EXPECT_TRUE(MarkedAt(2));
  EXPECT_FALSE(MarkedAt(1));
  // Typing inside the row, or at its start, keeps the mark on the row.
  Select(7, 7);
  Type('x');
  EXPECT_TRUE(MarkedAt(2));
  Select(6, 6);
  Type('y');
  EXPECT_TRUE(MarkedAt(2));
  EXPECT_EQ(c.GetLineText(2), "ybxbb");
}

TEST_F(BreakpointsTest, MarksFollowDeletions) {
  struct Case {
    const char* name;
    std::string text;
    int32_t markRow;
    int32_t start, end;
    int32_t rowAfter;  // -1: the mark is gone
  } cases[] = {
      {"the whole row with its line end", "a\rbbb\rccc", 1, 2, 6, -1},
      {"the whole row, a long next row", "a\rbbb\rcccccccccccc", 1, 2, 6, -1},
      {"one character inside the row", "a\rbbb\rccc", 1, 3, 4, 1},
      {"the first character of the row", "a\rbbb\rccc", 1, 2, 3, 1},
      {"a row above", "a\rbbb\rccc", 2, 0, 2, 1},
      {"the line end above: the rows join", "a\rbbb\rccc", 1, 1, 2, 0},
      {"across the row start, its tail survives", "aaa\rbbbbbbbbb\rc", 1, 2, 6, 0},
      {"below the row", "a\rbbb\rccc", 1, 6, 8, 1},
      {"the last row of a text without line end", "a\rbbb", 1, 1, 5, -1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    SetText(k.text);
    bp().EnableBreakpointAtLine(k.markRow);
    events.clear();
    Select(k.start, k.end);
    Replace("");
    if (k.rowAfter < 0) {
      EXPECT_EQ(bp().Count(), 0);
      EXPECT_EQ(events, (std::vector<std::string>{"free " + std::to_string(k.markRow)}));
    } else {
      ASSERT_EQ(bp().Count(), 1);
      EXPECT_TRUE(MarkedAt(k.rowAfter));
      EXPECT_EQ(bp().Item(0)->CharOffset, c.Perform(EM_LINEINDEX, k.rowAfter, 0));
    }
    while (bp().Count()) bp().RemoveBreakpointAtLine(bp().Item(0)->CurrentLine());
  }
}

TEST_F(BreakpointsTest, AJoinOntoAMarkedRowKeepsOneMark) {
  SetText("a\rb\rc");
  bp().EnableBreakpointAtLine(0);
  bp().EnableBreakpointAtLine(1);
  Select(1, 2);  // row 1 joins row 0
  Replace("");
  EXPECT_EQ(bp().Count(), 1);
  EXPECT_TRUE(MarkedAt(0));
}

TEST_F(BreakpointsTest, TheExecutionPointIsDisabledWhenItsRowGoes) {
  SetText("a\rbbb\rccc");
  cb().MoveCodeBreakLineTo(2);
  Select(0, 0);
  Replace("x\r");
  EXPECT_EQ(cb().LineNumber(), 3);
  Select(8, 12);
  Replace("");
  EXPECT_FALSE(cb().Enabled());
}

TEST_F(BreakpointsTest, WithoutAnEditorNothingIsFound) {
  TSM_Breakpoints alone(nullptr);
  TSM_BreakpointData* d = reinterpret_cast<TSM_BreakpointData*>(1);
  EXPECT_FALSE(alone.BreakpointExistsAtLine(0, d));
  EXPECT_EQ(d, nullptr);
  auto* data = new TSM_BreakpointData(3, true, "", 0);
  alone.AddBreakpoint(data);
  EXPECT_EQ(data->CharOffset, 0);
  EXPECT_EQ(data->CurrentLine(), 0);
}

// Two controls show one document. Its breakpoint marks report to the control attached last,
// and when that one goes, to the control that stays: an edit through either moves the marks,
// and a marked row deleted after the other went fires the event of the control that stays.
TEST_F(BreakpointsTest, TheMarksOfASharedDocumentReportToTheControlThatStays) {
  SetText("a\rbbb\rccc");
  std::vector<std::string> secondEvents;
  auto second = std::make_unique<TCustomVizodiVidu>();
  second->OnBreakpointStateChange = [&](TObject* sender, TSM_BreakpointData* d) {
    EXPECT_EQ(sender, second.get());
    secondEvents.push_back("create " + std::to_string(d->Line));
  };
  second->Perform(SM_TEXTBUFFER, 1, reinterpret_cast<intptr_t>(TControlParts::Store(c)));
  bp().EnableBreakpointAtLine(1);
  EXPECT_EQ(secondEvents, std::vector<std::string>{"create 1"});
  EXPECT_TRUE(events.empty());
  // A line put in front of the marked row through the first control: the mark goes down with
  // the row's text.
  Select(2, 2);
  Replace("new\r");
  EXPECT_TRUE(MarkedAt(2));
  EXPECT_FALSE(MarkedAt(1));
  second.reset();
  EXPECT_EQ(bp().EditControl, &c);
  EXPECT_EQ(cb().EditControl, &c);
  Select(6, 10);
  Replace("");
  EXPECT_EQ(events, std::vector<std::string>{"free 1"});
  EXPECT_EQ(bp().Count(), 0);
  ExpectSound();
}
