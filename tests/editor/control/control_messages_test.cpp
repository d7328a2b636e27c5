// The control's message interface as windows and the rest of the control use it.
#include <cstring>
#include <memory>

#include "editor/control/control_parts.h"
#include "editor/control/lines_adapter.h"
#include "editor/editor_fixture.h"
#include "support/fake_editor_window.h"

namespace {
class ControlMessagesTest : public EditorTest {
 protected:
  // The cast keeps the bit pattern, so a negative wParam such as -1 reaches Perform as the largest
  // uintptr_t value; the cases below show the control still reads it as -1.
  intptr_t Send(uint32_t msg, intptr_t wParam, intptr_t lParam = 0) {
    return c.Perform(msg, static_cast<uintptr_t>(wParam), lParam);
  }
  // A wParam of 0 asks the control to fill the range that lParam points at; with smSet and a null
  // pointer the same message just answers 0.
  TChRange Selection() {
    TChRange range;
    Send(SM_SELECTION, 0, reinterpret_cast<intptr_t>(&range));
    return range;
  }
};

// "ab\rcd\ref" holds 8 characters in rows starting at 0, 3 and 6, so row 1 starts at 3 and
// character 4 (the "d") lies in row 1.
TEST_F(ControlMessagesTest, SelectionAndRowMessages) {
  SetText("ab\rcd\ref");
  struct Case {
    int32_t start, end;
    TChRange expected;
  } cases[] = {
      {-1, 5, {0, 8}},  // a start of -1 means the whole text
      {0, -1, {0, 8}},
      {2, 4, {2, 4}},
      {7, 99, {7, 8}},  // clamped into the text
  };
  for (const Case& k : cases) {
    Send(EM_SETSEL, k.start, k.end);
    EXPECT_EQ(Selection(), k.expected) << k.start << " " << k.end;
  }
  EXPECT_EQ(Send(EM_LINEINDEX, 1), 3);
  EXPECT_EQ(Send(EM_LINEINDEX, 99), 8);  // past the end: the text length
  EXPECT_EQ(Send(EM_GETLINECOUNT, 0), 3);
  EXPECT_EQ(Send(EM_LINEFROMCHAR, 4), 1);
  // An empty text still counts as one row, and any row index past it answers 0, the empty text's
  // length.
  SetText("");
  EXPECT_EQ(Send(EM_GETLINECOUNT, 0), 1);
  EXPECT_EQ(Send(EM_LINEINDEX, 5), 0);
}

// The stored "ab\rcd" has 5 characters, but each lone \r goes out as \r\n, so 6 are copied; the
// buffer is filled with 'x' first so EXPECT_STREQ also proves the terminating zero was written.
TEST_F(ControlMessagesTest, GetTextCopiesWithCrLfAndLeavesTheSelection) {
  SetText("ab\rcd");
  Select(1, 2);
  char buffer[10];
  std::memset(buffer, 'x', sizeof buffer);
  EXPECT_EQ(Send(WM_GETTEXT, sizeof buffer, reinterpret_cast<intptr_t>(buffer)), 6);
  EXPECT_STREQ(buffer, "ab\r\ncd");
  EXPECT_EQ(Selection(), (TChRange{1, 2}));
  // A short buffer takes what fits and its terminating zero.
  char small[4];
  // Four bytes leave room for 3 characters and the zero, so the \r\n pair is cut after its \r.
  EXPECT_EQ(Send(WM_GETTEXT, sizeof small, reinterpret_cast<intptr_t>(small)), 3);
  EXPECT_STREQ(small, "ab\r");
  // The length counts the expanded \r\n form, not the 5 stored characters.
  EXPECT_EQ(Send(WM_GETTEXTLENGTH, 0), 6);
}

TEST_F(ControlMessagesTest, SetTextReplacesEverythingWithoutUndo) {
  SetText("old");
  // Both \r\n and a bare \n are stored as a single \r, which ends each segment but the last.
  Send(WM_SETTEXT, 0, reinterpret_cast<intptr_t>("one\r\ntwo\nthree"));
  EXPECT_EQ(Segments(), (std::vector<std::string>{"one\r", "two\r", "three"}));
  EXPECT_FALSE(c.CanUndo());
  EXPECT_EQ(Selection(), (TChRange{0, 0}));
  // A null text pointer empties the control.
  Send(WM_SETTEXT, 0, 0);
  EXPECT_EQ(TControlParts::Store(c)->NumChars, 0);
  ExpectSound();
}

TEST_F(ControlMessagesTest, DialogCodeFollowsWantTab) {
  EXPECT_EQ(Send(WM_GETDLGCODE, 0), 131);
  c.SetWantTab(false);
  EXPECT_EQ(Send(WM_GETDLGCODE, 0), 129);
}

// Invalidations is zeroed only after the lock is taken, so the count covers the locked edits and
// the unlock; OnChange fires once for all three edits, only when the lock goes back to 0.
TEST_F(ControlMessagesTest, UpdateLockHoldsNotificationsUntilUnlockedThenRepaintsOnce) {
  TFakeEditorWindow window;
  window.Host(c, 400, 160);
  SetText("one\rtwo");
  int changes = 0;
  c.OnChange = [&](TObject*) { ++changes; };
  Send(SM_UPDATELOCK, smSet, 1);
  // With wParam 0 the message reads back the value set.
  EXPECT_EQ(Send(SM_UPDATELOCK, 0), 1);
  window.Invalidations = 0;
  Select(0, 3);
  Replace("ONE");
  Select(4, 5);
  EXPECT_EQ(changes, 0);
  Send(SM_UPDATELOCK, smSet, 0);
  EXPECT_EQ(changes, 1);
  EXPECT_GE(window.Invalidations, 1);
  EXPECT_EQ(c.Text(), "ONE\rtwo");
}

TEST_F(ControlMessagesTest, IdentificationText) {
  // The result is a pointer to a zero-terminated string, passed back through the intptr_t return.
  const char* text = reinterpret_cast<const char*>(Send(SM_IDENT, 0));
  EXPECT_STREQ(text, "<TVizodiVidu>:3.00.39");
}

TEST_F(ControlMessagesTest, NullPointersAndUnknownNumbersAreHarmless) {
  SetText("ab\rcd");
  Select(1, 3);
  // Each message that would read or write through a null lParam answers 0 instead, except
  // EM_CHARFROMPOS, which answers -1.
  EXPECT_EQ(Send(EM_GETSEL, 0, 0), 0);
  EXPECT_EQ(Send(EM_POSFROMCHAR, 0, 1), 0);
  EXPECT_EQ(Send(EM_CHARFROMPOS, 0, 0), -1);
  EXPECT_EQ(Send(WM_GETTEXT, 10, 0), 0);
  EXPECT_EQ(Send(EM_GETLINE, 0, 0), 0);
  EXPECT_EQ(Send(SM_SELECTION, smSet, 0), 0);
  EXPECT_EQ(Send(SM_GETFORMATS, 0, 0), 0);
  EXPECT_EQ(Send(SM_SETFORMATS, 0, 0), 0);
  EXPECT_EQ(Send(SM_TEXTBUFFER, 0, 0), 0);
  EXPECT_EQ(Send(SM_TEXTBUFFER, 1, 0), 0);
  EXPECT_EQ(Send(SM_IMPORT, 0, 0), 0);
  // With selection 1..3 over "ab\rcd", "b\r" is removed, leaving "acd".
  EXPECT_EQ(Send(SM_REPLACESEL, smQuiet, 0), 0);  // no text: the selection goes
  EXPECT_EQ(c.Text(), "acd");
  // Numbers the control leaves to the default handling answer 0 and touch no buffer.
  char buffer[8] = "keep";
  // The same buffer goes in both parameters; its unchanged text proves none of these numbers wrote
  // through either pointer.
  for (uint32_t msg : {0x0C03u, 0x0C16u, 0x0C20u, 0x0C3Fu, 0x0436u, 0x044Bu, 0x0447u})
    EXPECT_EQ(Send(msg, reinterpret_cast<intptr_t>(buffer), reinterpret_cast<intptr_t>(buffer)), 0) << msg;
  EXPECT_STREQ(buffer, "keep");
  ExpectSound();
}

// One byte per character: rows are "ab\r" (3 bytes), "cde\r" (4) and "f" (1), 8 in all, and a
// wParam of 0 covers the whole text.
TEST_F(ControlMessagesTest, HighlightBytesRoundTripByRows) {
  SetText("ab\rcde\rf");
  uint8_t all[] = {1, 1, 1, 2, 2, 2, 2, 3};
  Send(SM_SETFORMATS, 0, reinterpret_cast<intptr_t>(all));
  uint8_t back[8] = {};
  Send(SM_GETFORMATS, 0, reinterpret_cast<intptr_t>(back));
  EXPECT_EQ(std::memcmp(all, back, sizeof all), 0);
  // Only the middle row.
  int32_t rows[2] = {1, 1};
  uint8_t middle[4] = {9, 9, 9, 9};
  // wParam points at a first and last row, here both 1, so the 4 bytes land only on characters 3
  // to 6.
  Send(SM_SETFORMATS, reinterpret_cast<intptr_t>(rows), reinterpret_cast<intptr_t>(middle));
  Send(SM_GETFORMATS, 0, reinterpret_cast<intptr_t>(back));
  const uint8_t expected[] = {1, 1, 1, 9, 9, 9, 9, 3};
  EXPECT_EQ(std::memcmp(expected, back, sizeof expected), 0);
  // A segment never highlighted reads as zeros.
  Select(8, 8);
  Replace("\rnew");
  uint8_t tail[12];
  std::memset(tail, 0xEE, sizeof tail);
  Send(SM_GETFORMATS, 0, reinterpret_cast<intptr_t>(tail));
  EXPECT_EQ(tail[9], 0);
  EXPECT_EQ(tail[11], 0);
}

TEST_F(ControlMessagesTest, OptionsMessageSetsAndGets) {
  int changes = 0;
  c.OnChange = [&](TObject*) { ++changes; };
  // A plain smSet fires OnChange once; adding smQuiet stores the options without it.
  Send(SM_OPTIONS, smSet, smoLineNumbers | smoShowGutter);
  EXPECT_EQ(Send(SM_OPTIONS, 0), smoLineNumbers | smoShowGutter);
  EXPECT_EQ(changes, 1);
  Send(SM_OPTIONS, smSet | smQuiet, smoShowGutter);
  EXPECT_EQ(c.Settings().Options, uint32_t{smoShowGutter});
  EXPECT_EQ(changes, 1);
}

TEST_F(ControlMessagesTest, OptionsPropertyRoundTripsEveryValue) {
  // The property has 25 option bits; each alone and all together read back unchanged.
  for (uint32_t ordinal = 0; ordinal < 25; ++ordinal) {
    c.SetOptions(1u << ordinal);
    EXPECT_EQ(c.GetOptions(), 1u << ordinal) << ordinal;
  }
  c.SetOptions((1u << 25) - 1);
  EXPECT_EQ(c.GetOptions(), (1u << 25) - 1);
  // Writing Options drops the bits outside the set; writing WordWrap keeps them.
  c.Settings().Options |= 0xE;
  c.SetOptions(c.GetOptions());
  EXPECT_EQ(c.Settings().Options & 0xE, 0u);
  c.Settings().Options |= 0xE;
  c.SetWordWrap(false);
  EXPECT_EQ(c.Settings().Options & 0xE, 0xEu);
  EXPECT_FALSE(c.GetWordWrap());
  int changes = 0;
  c.OnChange = [&](TObject*) { ++changes; };
  c.SetWordWrap(false);  // the value it has: no message
  EXPECT_EQ(changes, 0);
}

TEST_F(ControlMessagesTest, LineScrollAndScrollMessagesMoveTheView) {
  TFakeEditorWindow window;
  // Each of the 30 rows holds 40 'x' and a \r, 41 characters.
  window.Host(c, 36 + 2 + 80, 5 * 16);
  std::string text;
  for (int i = 0; i < 30; ++i) text += std::string(40, 'x') + "\r";
  SetText(text);
  // wParam scrolls columns and lParam rows.
  Send(EM_LINESCROLL, 3, 7);
  EXPECT_EQ(c.TopRow(), 7);
  EXPECT_EQ(c.LeftColumn(), 3);
  Send(WM_VSCROLL, 1);  // a row down
  EXPECT_EQ(Send(SM_TOPROW, 0), 8);
  // From top row 8 a page down lands on 13, a step of 5 rows.
  Send(WM_VSCROLL, 3);  // a page down: the rows that fit
  EXPECT_EQ(c.TopRow(), 13);
  // The low word 5 selects the thumb and the high word carries the target column, 12.
  Send(WM_HSCROLL, 5 | (12 << 16));  // thumb
  EXPECT_EQ(Send(SM_LEFTCOLUMN, 0), 12);
  Send(SM_TOPROW, smSet, 2);
  EXPECT_EQ(c.TopRow(), 2);
  // FTopIndex is the character index where the top row starts: row 2 times 41 characters is 82.
  EXPECT_EQ(TControlParts::View(c).FTopIndex, 2 * 41);
}
}  // namespace
