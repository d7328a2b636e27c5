// Numbered bookmarks that travel with their rows, and the document's named bookmarks with
// their stream form.
#include "editor/control/control_parts.h"
#include "editor/editor_fixture.h"
#include "platform/stream.h"

namespace {
class BookmarksTest : public EditorTest {
 protected:
  BookmarksTest() {
    c.OnBookmarkSet = [this](TObject*, int32_t index) { events.push_back("set " + std::to_string(index)); };
    c.OnBookmarkClear = [this](TObject*, int32_t index) { events.push_back("clear " + std::to_string(index)); };
    c.OnCustomBookmarkFree = [this](TObject*, const std::string& name) { freed.push_back(name); };
  }
  // Row and column of bookmark INDEX, or (0, 0) when it is not set.
  std::pair<int32_t, int32_t> Where(int32_t index) {
    int32_t row = 0, column = 0;
    if (!c.IsBookmarkSet(index, row, column)) return {0, 0};
    return {row, column};
  }
  std::vector<std::string> events;
  std::vector<std::string> freed;
};

const std::string kSixRows = "row one\rrow two\rrow three\rrow four\rrow five\rrow six";
}  // namespace

TEST_F(BookmarksTest, NumberedBookmarksFollowTheirRows) {
  struct Case {
    const char* name;
    int32_t row, column;   // where bookmark 2 is set
    int32_t from, to;      // the range then replaced
    std::string text;      // by this text
    std::pair<int32_t, int32_t> expected;  // row and column after; (0, 0): gone
  };
  // Row starts in kSixRows: 0, 8, 16, 26, 35, 44; the text has 51 characters.
  const std::vector<Case> cases = {
      {"untouched", 4, 3, 0, 0, "", {4, 3}},
      {"three lines inserted above", 4, 3, 0, 0, "a\rb\rc\r", {7, 3}},
      {"typed at the row's start", 4, 3, 26, 26, "xy", {4, 3}},
      {"line break of the row deleted: joined with the next", 4, 3, 34, 35, "", {4, 3}},
      {"line break of the row before deleted: the joined row keeps only its own", 4, 3, 25, 26, "", {0, 0}},
      {"whole row deleted: the bookmark goes to the row after", 4, 3, 26, 35, "", {4, 3}},
      {"row split: the first part keeps it", 4, 3, 29, 29, "\r", {4, 3}},
      {"last row without line break deleted", 6, 2, 43, 51, "", {0, 0}},
      {"column cut to a shortened row", 2, 7, 11, 15, "", {2, 4}},
      {"everything deleted", 3, 1, 0, 51, "", {0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    SetText(kSixRows);
    c.SetBookmark(2, k.row, k.column);
    Select(k.from, k.to);
    Replace(k.text);
    EXPECT_EQ(Where(2), k.expected);
    ExpectSound();
  }
}

TEST_F(BookmarksTest, DeletingABookmarkedRowReplacesTheNextRowsOwn) {
  SetText(kSixRows);
  c.SetBookmark(4, 4, 1);
  c.SetBookmark(5, 5, 1);
  Select(26, 35);  // all of row 4 with its line break, as caDELETELINE does
  Replace("");
  EXPECT_EQ(Where(4), std::make_pair(4, 1));
  EXPECT_EQ(Where(5), std::make_pair(0, 0));
}

TEST_F(BookmarksTest, SettingTogglingAndClearing) {
  SetText(kSixRows);
  c.SetBookmark(3, 5, 2);
  c.SetBookmark(4, 5, 3);  // a row carries one numbered bookmark
  EXPECT_EQ(Where(3), std::make_pair(0, 0));
  EXPECT_EQ(Where(4), std::make_pair(5, 3));
  // At the caret: the caret's row and column; the second time on that row takes it away.
  Select(19, 19);
  c.SetBookmark(1, -1, 0);
  EXPECT_EQ(Where(1), std::make_pair(3, 4));
  c.SetBookmark(1, -1, 0);
  EXPECT_EQ(Where(1), std::make_pair(0, 0));
  c.ClearBookmark(4);
  EXPECT_EQ(Where(4), std::make_pair(0, 0));
  c.ClearBookmark(4);  // not set: no event
  // Rows below 1 mean the first row; columns below 1 the first column.
  c.SetBookmark(7, -5, -2);
  EXPECT_EQ(Where(7), std::make_pair(1, 1));
  EXPECT_EQ(events, (std::vector<std::string>{"set 3", "set 4", "set 1", "clear 4", "set 7"}));
  EXPECT_FALSE(TControlParts::Store(c)->MarkBits(Row(4)) & mbBookmarks);  // row 5 carries nothing after the clear
}

TEST_F(BookmarksTest, TogglingFromALaterRowOfAWrappedLineClearsIt) {
  c.SetWrapColumn(10);
  c.Perform(SM_OPTIONS, smSet, c.Settings().Options | smoWordWrap);
  SetText("aaaa bbbb cccc dddd\rnext");
  c.SetBookmark(0, 2, 1);  // a continuation row: the bookmark goes to the line's first row
  EXPECT_EQ(Where(0), std::make_pair(1, 1));
  c.SetBookmark(0, 2, 1);
  EXPECT_EQ(Where(0), std::make_pair(0, 0));
  EXPECT_EQ(events, (std::vector<std::string>{"set 0", "clear 0"}));
}

TEST_F(BookmarksTest, JumpingPutsTheCaretOnTheBookmarkCutToItsRow) {
  SetText(kSixRows);
  TControlParts::View(c).FVisibleRows = 4;
  c.SetBookmark(6, 5, 4);
  c.JumpToBookmark(6);
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{38, 38}));
  EXPECT_EQ(c.TopRow(), 2);  // the caret's row minus half the rows in view
  c.SetBookmark(6, 2, 40);  // beyond the row: the caret goes to its end
  c.JumpToBookmark(6);
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{15, 15}));
  c.SetBookmark(6, 6, 40);  // the last row has no line break: after its last character
  c.JumpToBookmark(6);
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{51, 51}));
  c.JumpToBookmark(8);  // not set: nothing happens
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{51, 51}));
}

TEST_F(BookmarksTest, LoadingATextUnsetsEveryBookmark) {
  SetText(kSixRows);
  c.SetBookmark(2, 2, 2);
  SetText(kSixRows);
  EXPECT_EQ(TControlParts::Store(c)->GetBookmarkCol(2), 2);  // the column stays, no row carries the bit
  EXPECT_EQ(Where(2), std::make_pair(0, 0));
}

TEST_F(BookmarksTest, IndexesOutsideZeroToNineRaise) {
  SetText(kSixRows);
  int32_t row = 0, column = 0;
  for (int32_t index : {10, -1, 255}) {
    SCOPED_TRACE(index);
    EXPECT_THROW(
        try { c.SetBookmark(index, 1, 1); } catch (const EVizodiVidu& e) {
          EXPECT_STREQ(e.what(), "Bookmark index range error");
          throw;
        },
        EVizodiVidu);
    EXPECT_THROW(c.JumpToBookmark(index), EVizodiVidu);
    EXPECT_THROW(c.IsBookmarkSet(index, row, column), EVizodiVidu);
    EXPECT_THROW(c.ClearBookmark(index), EVizodiVidu);
  }
  EXPECT_TRUE(events.empty());
}

TEST_F(BookmarksTest, NamedBookmarksAreSortedByNameAndKeptInIndexOrder) {
  SetText(kSixRows);
  c.AddCustomBookmark("beta", 30);
  c.AddCustomBookmark("Alpha", 10);
  c.AddCustomBookmark("gamma", 20);
  c.AddCustomBookmark("ALPHA", 12);  // the same name: replaced
  EXPECT_EQ(c.GetCustBMList(), (std::vector<TBookmarkName>{{"ALPHA", 12}, {"beta", 30}, {"gamma", 20}}));
  std::vector<int32_t> indexes;
  for (const TCustBookmark& r : TControlParts::Store(c)->CustomBookmarks->Records()) indexes.push_back(r.Index);
  EXPECT_EQ(indexes, (std::vector<int32_t>{12, 20, 30}));
  EXPECT_EQ(c.HasCustomBookmark("Gamma"), 20);
  EXPECT_EQ(c.HasCustomBookmark("delta"), -1);
  EXPECT_EQ(TControlParts::Store(c)->CustomBookmarks->SeekBMOffset(13)->Name, "gamma");
  EXPECT_EQ(TControlParts::Store(c)->CustomBookmarks->SeekBMOffset(40)->Name, "beta");  // none after: the last
  c.GotoCustomBookmark("beta");
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{30, 30}));
  c.GotoCustomBookmark("delta");  // unknown: the selection stays
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{30, 30}));
  TControlParts::Store(c)->CustomBookmarks->DeleteBookmarkRange(25, 11);
  EXPECT_EQ(c.GetCustBMList(), (std::vector<TBookmarkName>{{"beta", 30}}));
}

TEST_F(BookmarksTest, DeletingANameRemovesTheBookmarkThatCarriesIt) {
  // Two bookmarks at one index: removing the second must not take the first.
  c.AddCustomBookmark("first", 5);
  c.AddCustomBookmark("second", 5);
  c.AddCustomBookmark("third", 9);
  c.RemoveCustomBookmark("second");
  EXPECT_EQ(c.GetCustBMList(), (std::vector<TBookmarkName>{{"first", 5}, {"third", 9}}));
  c.RemoveCustomBookmark("nobody");
  EXPECT_EQ(TControlParts::Store(c)->CustomBookmarks->Count(), 2);
  EXPECT_TRUE(freed.empty());
}

TEST_F(BookmarksTest, NamedBookmarksFollowEditsAndGoWithTheirText) {
  SetText(kSixRows);
  c.AddCustomBookmark("a", 2);
  c.AddCustomBookmark("b", 10);
  c.AddCustomBookmark("c", 20);
  c.AddCustomBookmark("d", 30);
  Select(10, 10);
  Replace("xyz");  // at b: b moves on
  EXPECT_EQ(c.GetCustBMList(), (std::vector<TBookmarkName>{{"a", 2}, {"b", 13}, {"c", 23}, {"d", 33}}));
  Select(5, 24);  // b and c lie inside: freed, in index order; d moves back
  Replace("");
  EXPECT_EQ(c.GetCustBMList(), (std::vector<TBookmarkName>{{"a", 2}, {"d", 14}}));
  EXPECT_EQ(freed, (std::vector<std::string>{"b", "c"}));
  c.SelectAll();
  Replace("");
  EXPECT_EQ(TControlParts::Store(c)->CustomBookmarks->Count(), 0);
  EXPECT_EQ(freed, (std::vector<std::string>{"b", "c", "a", "d"}));
}

TEST_F(BookmarksTest, TheStreamFormRoundTripsByteForByte) {
  c.AddCustomBookmark("zeta", 70);
  c.AddCustomBookmark("Eta", 7);
  c.AddCustomBookmark("theta", -1);
  TMemoryStream stream;
  c.CustomBookmarksToStream(stream);
  const std::string expected = std::string("\x03\0\0\0", 4) + "\x03" "Eta" + std::string("\x07\0\0\0", 4) + "\x05" "theta" +
                               "\xFF\xFF\xFF\xFF" + "\x04" "zeta" + std::string("\x46\0\0\0", 4);
  EXPECT_EQ(stream.Bytes(), expected);

  TCustomVizodiVidu other;
  stream.SetPosition(0);
  other.CustomBookmarksFromStream(stream);
  EXPECT_EQ(other.GetCustBMList(), c.GetCustBMList());
  TMemoryStream again;
  other.CustomBookmarksToStream(again);
  EXPECT_EQ(again.Bytes(), expected);
}

TEST_F(BookmarksTest, ADamagedStreamAddsNothing) {
  c.AddCustomBookmark("kept", 1);
  const std::vector<std::string> damaged = {
      std::string("\x02\0\0\0\x01" "a\x01\0\0\0", 10),     // the second bookmark is missing
      std::string("\xFF\xFF\xFF\x7F", 4),                  // a count the stream cannot hold
      std::string("\xFF\xFF\xFF\xFF", 4),                  // a negative count
      std::string("\x01\0\0\0\x09" "ab", 7),               // a name longer than what follows
  };
  for (const std::string& bytes : damaged) {
    TMemoryStream stream(bytes);
    EXPECT_THROW(c.CustomBookmarksFromStream(stream), EReadError);
    EXPECT_EQ(c.GetCustBMList(), (std::vector<TBookmarkName>{{"kept", 1}}));
  }
}
