// Display metrics, tab expansion and documents shown by several controls.
#include <memory>

#include "editor/control/control_parts.h"
#include "editor/editor_fixture.h"
#include "support/fake_editor_window.h"

namespace {
class DisplayTest : public EditorTest {};

TEST_F(DisplayTest, TabsExpandToTheirStops) {
  TDisplayBuffers buffers;
  TTabStops stops;
  stops.fill(-1);
  stops[0] = 4;
  stops[1] = 10;
  TLine* line = NewLine("a\tb\tc\td");
  const TExpandedRow& row = buffers.ExpandTabs(line, {0, 0}, 0, stops, 8);
  const std::string cells(row.Text, static_cast<size_t>(row.Length));
  EXPECT_EQ(cells.find('a'), 0u);
  EXPECT_EQ(cells.find('b'), 4u);
  EXPECT_EQ(cells.find('c'), 10u);
  EXPECT_EQ(cells.find('d'), 16u);
  EXPECT_EQ(row.CharToCell[2], 4);
  EXPECT_EQ(row.CellToChar[7], 3);  // a blank of the second tab
  EXPECT_EQ(row.CharToCell[line->Len], row.Length);
  DisposeLine(line);

  // A stop at 0 makes a tab at column 0 one cell wide.
  stops.fill(-1);
  stops[0] = 0;
  line = NewLine("\tx");
  EXPECT_EQ(buffers.ExpandTabs(line, {0, 0}, 0, stops, 8).Length, 2);
  DisposeLine(line);
}

TEST_F(DisplayTest, SelectionCellsShiftOnlyAfterATab) {
  TDisplayBuffers buffers;
  TTabStops stops;
  stops.fill(-1);
  TLine* line = NewLine("a\tbc");
  // Starting on b (after the tab) moves right by the tab's extra cells; starting on the tab
  // does not.
  const TExpandedRow& after = buffers.ExpandTabs(line, {102, 104}, 100, stops, 4);
  EXPECT_EQ(after.SelStart, 4);
  EXPECT_EQ(after.SelEnd, 6);
  const TExpandedRow& before = buffers.ExpandTabs(line, {101, 102}, 100, stops, 4);
  EXPECT_EQ(before.SelStart, 1);
  EXPECT_EQ(before.SelEnd, 4);
  DisposeLine(line);
}

TEST_F(DisplayTest, ALongRunOfTabsGrowsTheBuffers) {
  TDisplayBuffers buffers;
  TTabStops stops;
  stops.fill(-1);
  TLine* line = NewLine(std::string(2047, '\t'));
  const TExpandedRow& row = buffers.ExpandTabs(line, {0, 0}, 0, stops, 8);
  EXPECT_EQ(row.Length, 2047 * 8);
  EXPECT_GT(buffers.Cells(), 2047 * 8);
  EXPECT_EQ((buffers.Cells() - TDisplayBuffers::kInitialCells) % TDisplayBuffers::kGrowCells, 0);
  EXPECT_EQ(row.CellToChar[2047 * 8 - 1], 2046);
  EXPECT_EQ(row.Text[2047 * 8 - 1], ' ');
  DisposeLine(line);
}

TEST_F(DisplayTest, WithoutAWindowTheFontMeasuresSevenBySeventeen) {
  c.FontChanged();
  EXPECT_EQ(c.GetCharWidth(), 7);
  EXPECT_EQ(TControlParts::Metrics(c).FTextHeight, 17);
  EXPECT_EQ(c.GetLineHeight(), 17);
  EXPECT_FALSE(c.FixedPitch());
}

TEST_F(DisplayTest, MetricsComeFromTheWindowsFont) {
  TFakeEditorWindow window;
  window.Host(c, 36 + 2 + 800, 160);
  EXPECT_EQ(c.GetCharWidth(), 8);
  EXPECT_EQ(c.GetLineHeight(), 16);  // 15 and the extra pixel between rows
  EXPECT_TRUE(c.FixedPitch());
  EXPECT_EQ(c.VisibleColumns(), 100);
  EXPECT_EQ(c.VisibleRows(), 10);
  c.SetLHExtra(3);
  EXPECT_EQ(c.GetLineHeight(), 18);
  EXPECT_EQ(c.VisibleRows(), 8);
  c.FontChanged();  // the font's own leading again
  EXPECT_EQ(c.GetLHExtra(), 1);
  EXPECT_EQ(c.AdjustCells(3), 24);
}

TEST_F(DisplayTest, TwoControlsShareADocumentAndTheLastOneFreesIt) {
  SetText("shared\rtext");
  auto second = std::make_unique<TCustomVizodiVidu>();
  TTextStore* store = nullptr;
  c.Perform(SM_TEXTBUFFER, 0, reinterpret_cast<intptr_t>(&store));
  ASSERT_EQ(store, TControlParts::Store(c));
  second->Perform(SM_TEXTBUFFER, 1, reinterpret_cast<intptr_t>(store));
  EXPECT_EQ(TControlParts::Store(*second), store);
  EXPECT_EQ(store->EditorCount(), 2u);
  EXPECT_EQ(second->Text(), "shared\rtext");
  // An edit through one shows in the other.
  TChRange end{11, 11};
  second->Perform(SM_SELECTION, smSet, reinterpret_cast<intptr_t>(&end));
  std::string_view more = "!";
  second->Perform(SM_REPLACESEL, 0, reinterpret_cast<intptr_t>(&more));
  EXPECT_EQ(c.Text(), "shared\rtext!");
  // A line track of the leaving control leaves with it; the document stays.
  int32_t id = second->AddLineTrack(1, 7);
  EXPECT_TRUE(second->IsLineTrackIDValid(id));
  // Custom marks are the document's: the control that made them may go, and their reports
  // then reach the control that stays.
  const int32_t mark = second->AddMark(8, 2, 0);
  std::vector<int32_t> changed;
  c.OnMarkChange = [&](TObject*, int32_t m) { changed.push_back(m); };
  second.reset();
  EXPECT_EQ(store->EditorCount(), 1u);
  EXPECT_EQ(store->Breakpoints->EditControl, &c);
  EXPECT_EQ(c.Text(), "shared\rtext!");
  Select(0, 0);
  Replace(">");
  EXPECT_EQ(c.Text(), ">shared\rtext!");
  EXPECT_EQ(c.GetMarkStartPos(mark), 9);
  EXPECT_EQ(changed, std::vector<int32_t>{mark});
  ExpectSound();
  // The fixture's control frees the document when it goes (leak checks see the rest).
}

TEST_F(DisplayTest, AControlThatShowsAnotherDocumentFreesItsOwnWhenAlone) {
  auto a = std::make_unique<TCustomVizodiVidu>();
  auto b = std::make_unique<TCustomVizodiVidu>();
  TTextStore* doc = TControlParts::Store(*a);
  // B's first document had no one else: it goes (LeakSanitizer would see it otherwise).
  b->Perform(SM_TEXTBUFFER, 1, reinterpret_cast<intptr_t>(doc));
  b->Perform(SM_TEXTBUFFER, 1, reinterpret_cast<intptr_t>(doc));
  EXPECT_EQ(doc->EditorCount(), 2u);
  a.reset();
  EXPECT_EQ(TControlParts::Store(*b), doc);
  EXPECT_EQ(doc->EditorCount(), 1u);
  EXPECT_EQ(doc->Breakpoints->EditControl, b.get());
}
}  // namespace
