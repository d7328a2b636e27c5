// Custom marks: ranges that follow insertions and deletions, their notifications, and
// identifiers that stay safe to use after their mark went away.
#include "editor/control/control_parts.h"
#include "editor/editor_fixture.h"

namespace {
// Fixture that records every mark id passed to OnMarkFree and OnMarkChange, so tests can check
// which marks were dropped or moved and in what order.
class CustomMarksTest : public EditorTest {
 protected:
  CustomMarksTest() {
    c.OnMarkFree = [this](TObject*, int32_t mark) { freed.push_back(mark); };
    c.OnMarkChange = [this](TObject*, int32_t mark) { changed.push_back(mark); };
  }
  // Packs a mark's start and end offsets into one range; for an unknown id both are -1, which the
  // edit table uses as its "freed" value.
  TChRange Range(int32_t mark) { return {c.GetMarkStartPos(mark), c.GetMarkEndPos(mark)}; }
  std::vector<int32_t> Order() {
    std::vector<int32_t> marks;
    // Walks the marks front to back with NextMark until the id becomes 0, which ends the list.
    for (int32_t m = c.GetFirstMark(); m; c.NextMark(m)) marks.push_back(m);
    return marks;
  }
  std::vector<int32_t> freed;
  std::vector<int32_t> changed;
};

// Forty plain characters, enough room for every edit offset used below.
const std::string kText(40, 'x');
}  // namespace

TEST_F(CustomMarksTest, MarksFollowInsertionsAndDeletions) {
  struct Case {
    const char* name;
    int32_t from, to;  // the range replaced
    int32_t inserted;  // by this many characters
    TChRange after;    // the mark 10 .. 20 afterwards; {-1, -1}: freed
    bool notified;
  };
  const std::vector<Case> cases = {
      {"insert before", 5, 5, 3, {13, 23}, true},
      {"insert at the start moves it", 10, 10, 3, {13, 23}, true},
      {"insert inside grows it", 15, 15, 3, {10, 23}, true},
      {"insert at the end grows it", 20, 20, 3, {10, 23}, true},
      {"insert after", 21, 21, 3, {10, 20}, false},
      {"delete before", 0, 5, 0, {5, 15}, true},
      {"delete inside", 12, 15, 0, {10, 17}, true},
      {"delete over the end", 15, 25, 0, {10, 15}, true},
      {"delete over the start", 5, 15, 0, {5, 10}, true},
      {"delete after the end", 20, 25, 0, {10, 20}, false},
      {"delete exactly the mark", 10, 20, 0, {-1, -1}, false},
      {"delete around the mark", 5, 25, 0, {-1, -1}, false},
      {"replace over the start", 5, 12, 4, {9, 17}, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetText(kText);
    // AddMark takes start, length and user data, so this mark spans 10 .. 20; the lists are
    // cleared afterwards so that only the edit's notifications are checked.
    int32_t mark = c.AddMark(10, 10, 42);
    freed.clear();
    changed.clear();
    Select(k.from, k.to);
    // Only inserted characters replace the range; for "replace over the start", deleting 5 .. 12
    // cuts the mark to 5 .. 13, then 4 characters inserted at its start move it to 9 .. 17.
    Replace(std::string(static_cast<size_t>(k.inserted), 'y'));
    EXPECT_EQ(Range(mark), k.after);
    bool gone = k.after.Start < 0;
    EXPECT_EQ(c.IsMarkIDValid(mark), !gone);
    EXPECT_EQ(freed, gone ? std::vector<int32_t>{mark} : std::vector<int32_t>{});
    EXPECT_EQ(!changed.empty(), k.notified);
    // Clearing between cases keeps one case's leftover marks out of the next case's lists.
    c.ClearCustomMarks();
  }
}

TEST_F(CustomMarksTest, ClearingFreesTheLastMarkFirst) {
  SetText(kText);
  int32_t first = c.AddMark(1, 2, 0), second = c.AddMark(5, 2, 0), third = c.AddMark(9, 2, 0);
  c.ClearCustomMarks();
  // ClearCustomMarks reports the marks in reverse order of creation and drops the whole list,
  // leaving no first mark and a null ObjectList.
  EXPECT_EQ(freed, (std::vector<int32_t>{third, second, first}));
  EXPECT_EQ(c.GetFirstMark(), 0);
  EXPECT_EQ(TControlParts::Store(c)->ObjectList, nullptr);
}

TEST_F(CustomMarksTest, StaleIdentifiersAreIgnored) {
  SetText(kText);
  int32_t removed = c.AddMark(1, 2, 7);
  int32_t deleted = c.AddMark(10, 2, 8);
  int32_t cleared = c.AddMark(20, 2, 9);
  c.RemoveMark(removed);
  EXPECT_TRUE(freed.empty());  // RemoveMark tells nobody
  // Deleting 9 .. 13 swallows the mark at 10 .. 12, so the edit frees it rather than RemoveMark.
  Select(9, 13);
  Replace("");
  c.ClearCustomMarks();
  // Made after every other mark is gone, so the check below also shows that ids are not handed out
  // again.
  int32_t fresh = c.AddMark(1, 2, 10);
  TCustomVizodiVidu other;
  int32_t foreign = other.AddMark(1, 2, 11);
  // Ids from each way a mark can go, one from another control and two never issued; every setter
  // must do nothing and every getter must return its "no mark" value.
  for (int32_t stale : {removed, deleted, cleared, foreign, 0, -5}) {
    SCOPED_TRACE(stale);
    EXPECT_NE(stale, fresh);
    EXPECT_FALSE(c.IsMarkIDValid(stale));
    c.RemoveMark(stale);
    c.SetMarkStartPos(stale, 3);
    c.SetMarkEndPos(stale, 30);
    c.SetMarkUserData(stale, 99);
    c.SetMarkExtents(stale, 1, 1, 1, 5);
    EXPECT_EQ(c.GetMarkStartPos(stale), -1);
    EXPECT_EQ(c.GetMarkEndPos(stale), -1);
    EXPECT_EQ(c.GetMarkUserData(stale), 0);
    // Sentinels show that GetMarkExtents leaves its out-parameters untouched when it fails.
    int32_t row = -7, column = -7;
    EXPECT_FALSE(c.GetMarkExtents(stale, row, column, row, column));
    EXPECT_EQ(row, -7);
  }
  EXPECT_EQ(Range(fresh), (TChRange{1, 3}));
  EXPECT_EQ(c.GetMarkUserData(fresh), 10);
  EXPECT_EQ(other.GetMarkUserData(foreign), 11);
}

TEST_F(CustomMarksTest, MarksAreKeptInOrderOfTheirStart) {
  SetText(kText);
  int32_t b = c.AddMark(20, 5, 0);
  int32_t a = c.AddMark(2, 3, 0);
  int32_t d = c.AddMark(30, -4, 0);  // a negative length is ordered: 26 .. 30
  int32_t cc = c.AddMark(20, 1, 0);  // after the mark that starts where it starts
  EXPECT_EQ(Order(), (std::vector<int32_t>{a, b, cc, d}));
  EXPECT_EQ(Range(d), (TChRange{26, 30}));
  EXPECT_EQ(c.GetFirstMark(), a);
  EXPECT_EQ(c.GetLastMark(), d);
  // PrevMark steps backwards; with nothing before, it returns false and sets the id to 0.
  int32_t m = d;
  EXPECT_TRUE(c.PrevMark(m));
  EXPECT_EQ(m, cc);
  m = a;
  EXPECT_FALSE(c.PrevMark(m));
  EXPECT_EQ(m, 0);
  EXPECT_FALSE(c.NextMark(m));  // 0 is no mark
  // Moving an end past the other end swaps them and re-orders the mark.
  c.SetMarkStartPos(a, 35);
  // a was 2 .. 5; a start of 35 lies past its end, so the ends swap to 5 .. 35, and since 5 still
  // comes before 20 the order holds.
  EXPECT_EQ(Range(a), (TChRange{5, 35}));
  EXPECT_EQ(Order(), (std::vector<int32_t>{a, b, cc, d}));
  // b was 20 .. 25; the new end 0 lies before its start, giving 0 .. 20, which now starts first.
  c.SetMarkEndPos(b, 0);
  EXPECT_EQ(Range(b), (TChRange{0, 20}));
  EXPECT_EQ(Order(), (std::vector<int32_t>{b, a, cc, d}));
  c.SetMarkUserData(cc, 5);
  EXPECT_EQ(c.GetMarkUserData(cc), 5);
}

TEST_F(CustomMarksTest, IsMarkPresentFindsTheFirstMarkTouchingARange) {
  int32_t mark = -3;
  EXPECT_FALSE(c.IsMarkPresent(0, 5, mark));  // no list: the mark is left alone
  EXPECT_EQ(mark, -3);
  SetText(kText);
  int32_t a = c.AddMark(5, 5, 0);    // 5 .. 10
  int32_t b = c.AddMark(20, 10, 0);  // 20 .. 30
  struct Case {
    int32_t start, length;
    bool present;
    int32_t mark;
  } cases[] = {
      {0, 4, false, a},  {0, 5, true, a},   {7, 0, true, a},   {10, 2, false, b}, {11, 2, false, b},
      {25, 1, true, b},  {30, 3, true, b},  {31, 3, false, b}, {18, 2, true, b},
  };
  // Each case gives a probe as start and length; 0 .. 5 ends where a starts and counts as
  // touching, while 0 .. 4 does not. On a miss the out-parameter still receives the mark listed in
  // the table.
  for (const auto& k : cases) {
    EXPECT_EQ(c.IsMarkPresent(k.start, k.length, mark), k.present) << k.start << "+" << k.length;
    EXPECT_EQ(mark, k.mark) << k.start << "+" << k.length;
  }
}

TEST_F(CustomMarksTest, ExtentsAreRowsAndTabExpandedColumns) {
  SetText("ab\r\tcd\r");
  int32_t mark = c.AddMark(1, 4, 0);  // "b", CR, tab, "c"
  int32_t startRow = 0, startColumn = 0, endRow = 0, endColumn = 0;
  ASSERT_TRUE(c.GetMarkExtents(mark, startRow, startColumn, endRow, endColumn));
  // Rows and columns are 1-based: "b" is row 1 column 2, and the end after "c" is column 6 because
  // the tab before "c" is widened.
  EXPECT_EQ(std::vector<int32_t>({startRow, startColumn, endRow, endColumn}), std::vector<int32_t>({1, 2, 2, 6}));
  c.SetMarkExtents(mark, 2, 5, 1, 1);  // ordered: from the first row's start to "c"
  EXPECT_EQ(Range(mark), (TChRange{0, 4}));
}

TEST_F(CustomMarksTest, AHandlerMayChangeTheMarksWhileTheyAreAdjusted) {
  SetText(kText);
  std::vector<int32_t> marks;
  // Ten marks of length 2 at 0 .. 2, 3 .. 5, 6 .. 8 and so on, each with its index as user data.
  for (int32_t i = 0; i < 10; ++i) marks.push_back(c.AddMark(i * 3, 2, i));
  // A freed mark takes another one with it; the first changes add marks far away.
  c.OnMarkFree = [&](TObject*, int32_t mark) {
    freed.push_back(mark);
    // Both freed marks remove marks[3]; the second call gets an id that is already gone and does
    // nothing.
    c.RemoveMark(marks[3]);
  };
  int32_t added = 0;
  c.OnMarkChange = [&](TObject*, int32_t) {
    // Only the first three change notifications add a mark, so the handler cannot keep growing the
    // list.
    if (added++ < 3) c.AddMark(39, 1, 0);
  };
  Select(3, 8);  // marks 1 (3 .. 5) and 2 (6 .. 8) lie inside
  Replace("");
  EXPECT_EQ(freed, (std::vector<int32_t>{marks[1], marks[2]}));
  EXPECT_FALSE(c.IsMarkIDValid(marks[3]));  // taken by the handler, so never reported changed
  EXPECT_TRUE(c.IsMarkIDValid(marks[4]));
  // marks[4] was 12 .. 14 and moves back by the five deleted characters.
  EXPECT_EQ(Range(marks[4]), (TChRange{7, 9}));
  ExpectSound();
  // Three marks are gone (two freed, one removed) and the change handler added three.
  EXPECT_EQ(TControlParts::Store(c)->ObjectList->Count(), 10 - 3 + 3);
}
