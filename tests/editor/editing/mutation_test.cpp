// The mutation core: normalisation, segment cutting and rejoining, what rebuilt segments
// keep, and what is reported.
#include <gtest/gtest.h>

#include "base/fast_memory_stream.h"
#include "editor/control/control_parts.h"
#include "editor/document/normalise.h"
#include "editor/editor_fixture.h"

using Rows = std::vector<std::string>;

// Line breaks become one CR; every other byte, control characters and NUL included, stays.
TEST(Normalise, EveryLineBreakFormAndControlCharacter) {
  // Each case pairs raw input with its normalised form: "\r\n" and "\n\r" each collapse to one CR,
  // while "\r\r", "\n\n" and "\r\n\r\n" each stay two breaks, because a pair only forms from two
  // different break bytes.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a\r\nb", "a\rb"},
      {"a\nb", "a\rb"},
      {"a\rb", "a\rb"},
      {"a\n\rb", "a\rb"},
      {"a\n\nb", "a\r\rb"},
      {"a\r\n\r\nb", "a\r\rb"},
      {"a\r\rb", "a\r\rb"},
      {std::string("a\x01" "b\x1b" "c", 5), std::string("a\x01" "b\x1b" "c", 5)},
      {std::string("x\0y", 3), std::string("x\0y", 3)},
      {"tab\there", "tab\there"},
      {"\x0b\x0c\x1f\x7f", "\x0b\x0c\x1f\x7f"},
      {"\xe9\xff", "\xe9\xff"},
  };
  for (const auto& k : cases) EXPECT_EQ(NormaliseText(k.in), k.out) << k.in;
}

TEST(Normalise, APairIsNeverCutBetweenChunks) {
  char out[8];
  // Judging by the expectations, NormaliseChunk returns the bytes written to out and sets consumed
  // to the input bytes taken; out needs room for at most 3 bytes here.
  size_t consumed;
  // A trailing CR or LF waits for the next chunk when more follows...
  EXPECT_EQ(NormaliseChunk("ab\r", true, out, consumed), 2u);
  EXPECT_EQ(consumed, 2u);
  EXPECT_EQ(NormaliseChunk("ab\n", true, out, consumed), 2u);
  EXPECT_EQ(consumed, 2u);
  // ...but a complete pair at the end does not.
  EXPECT_EQ(NormaliseChunk("ab\r\n", true, out, consumed), 3u);
  EXPECT_EQ(consumed, 4u);
  // With no chunk to follow, the trailing CR can no longer join a pair, so all 3 bytes are taken
  // and written.
  EXPECT_EQ(NormaliseChunk("ab\r", false, out, consumed), 3u);
  EXPECT_EQ(consumed, 3u);
}

// The fixture supplies c, SetText, Replace, Select, Type, Paste, Segments, Row, changes and
// ExpectSound to every test below.
class MutationTest : public EditorTest {};

TEST_F(MutationTest, InsertingIntoAnEmptyControl) {
  struct Case {
    std::string text;
    Rows rows;
    // chars counts the stored bytes after normalisation, so "a\r\nb" counts 3 and the NUL in
    // "x\0y\nz" counts as one.
    int32_t chars;
  } cases[] = {
      {"a\r\nb", {"a\r", "b"}, 3},
      {"a\nb", {"a\r", "b"}, 3},
      {"a\rb\r", {"a\r", "b\r"}, 4},
      {std::string("1\x01" "2\x1b" "3", 5), {std::string("1\x01" "2\x1b" "3", 5)}, 5},
      {std::string("x\0y\nz", 5), {std::string("x\0y\r", 4), "z"}, 5},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.text);
    // Each case starts from an empty control, so the one reported change always starts at 0.
    SetText("");
    Replace(k.text);
    EXPECT_EQ(Segments(), k.rows);
    EXPECT_EQ(TControlParts::Store(c)->NumChars, k.chars);
    // An insertion into empty text is reported as a single (start, extent) pair: {0, 3} for
    // "a\r\nb".
    EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{0, k.chars}}));
    // The caret ends collapsed after the inserted text.
    EXPECT_EQ(TControlParts::Selection(c), (TChRange{k.chars, k.chars}));
    ExpectSound();
  }
}

TEST_F(MutationTest, ASingleCharacterIsNormalisedToo) {
  // One typed, pasted or dropped control character must not break the store: a line feed
  // is a line break, any other goes in as it is.
  struct Case {
    char ch;
    Rows rows;
  } cases[] = {{'\n', {"ab\r", "c"}}, {'\r', {"ab\r", "c"}}, {'\0', {std::string("ab\0c", 4)}}, {'\x1b', {"ab\x1b" "c"}}, {'\t', {"ab\tc"}}};
  for (const auto& k : cases) {
    // Printed as a number, because NUL and ESC would not show readably in the trace.
    SCOPED_TRACE(int{k.ch});
    SetText("abc");
    Select(2, 2);
    // Typed at index 2 of "abc": a CR or LF splits "ab" from "c", while NUL, ESC and tab stay
    // inside the one segment.
    Type(k.ch);
    EXPECT_EQ(Segments(), k.rows);
    ExpectSound();
  }
}

TEST_F(MutationTest, ANulByteInLoadedTextDropsNothing) {
  // The length constructor keeps all 19 bytes; a C-string constructor would stop at the NUL after
  // "first".
  std::string file("first\0second\r\nthird", 19);
  TFastMemoryStream stream(std::string_view(file.data(), file.size()));
  c.SelectAll();
  c.BeginLoading();
  // The stream's address travels through Perform's intptr_t parameter.
  c.Perform(SM_IMPORT, smQuiet, reinterpret_cast<intptr_t>(&stream));
  c.EndLoading();
  // The first row is 13 bytes: "first", NUL, "second" and the CR left from CR LF.
  EXPECT_EQ(Segments(), (Rows{std::string("first\0second\r", 13), "third"}));
  ExpectSound();
}

TEST_F(MutationTest, LongLinesAreCutAtTheSegmentLimit) {
  // 5000 characters are cut into 2047 + 2047 + 906; only the first segment starts the logical
  // line, the other two are marked as continuations.
  SetText(std::string(5000, 'x'));
  ASSERT_EQ(TControlParts::Store(c)->NumLines, 3);
  EXPECT_EQ(Row(0)->Len, 2047);
  EXPECT_EQ(Row(1)->Len, 2047);
  EXPECT_EQ(Row(2)->Len, 906);
  EXPECT_FALSE(Row(0)->IsContinuation());
  EXPECT_TRUE(Row(1)->IsContinuation());
  EXPECT_TRUE(Row(2)->IsContinuation());
  EXPECT_EQ(TControlParts::Store(c)->MaxLength, 2047);
  // Typing into a full segment re-cuts it instead of letting it grow past the limit.
  Select(10, 10);
  // Position 10 lies in the full first segment, so it would reach 2048; only the total and the
  // 2047 ceiling are checked, not where the new cut falls.
  Type('y');
  EXPECT_EQ(TControlParts::Store(c)->NumChars, 5001);
  EXPECT_LE(TControlParts::Store(c)->MaxLength, 2047);
  ExpectSound();
  // Joining two long rows by deleting between them re-cuts the join.
  SetText(std::string(2000, 'a') + "\r" + std::string(2000, 'b'));
  // Index 2000 is the CR between the runs; deleting it joins a 4000-character line that must be
  // cut again.
  Select(2000, 2001);
  Replace("");
  EXPECT_EQ(TControlParts::Store(c)->NumChars, 4000);
  EXPECT_LE(TControlParts::Store(c)->MaxLength, 2047);
  EXPECT_EQ(c.Text(), std::string(2000, 'a') + std::string(2000, 'b'));
  ExpectSound();
}

TEST_F(MutationTest, APasteKeepsALineBreakPairAtTheChunkBoundary) {
  // The 8192nd character begins a CR LF (or LF CR) pair: still one line break.
  for (const char* pair : {"\r\n", "\n\r"}) {
    std::string paste;
    while (paste.size() < 20000) paste += "line of text\r\n";
    paste.resize(20000);
    // 8191 % 14 is 1, so the pair overwrites the "in" of one "line" and has no other break next to
    // it; any "\r\r" in the result would mean the pair was split into two breaks.
    paste[8191] = pair[0];
    paste[8192] = pair[1];
    SetText("");
    Paste(paste);
    EXPECT_EQ(c.Text(), NormaliseText(paste));
    EXPECT_EQ(c.Text().find("\r\r"), std::string::npos);
    ExpectSound();
  }
}

TEST_F(MutationTest, ReplacingAcrossRowsJoinsHeadAndTailWithTheFirstRowsDecoration) {
  SetText("one\rtwo\rthree\rfour");
  TControlParts::Store(c)->SetMarkBits(Row(0), 0x4);
  TControlParts::Store(c)->SetGlyphBits(Row(0), 0x8);
  TControlParts::Store(c)->SetLineColor(Row(0), 0x123);
  TControlParts::Store(c)->SetLineTextColor(Row(0), 0x456);
  TControlParts::Store(c)->SetMarkBits(Row(2), 0x10);
  // The selection spans from inside row 0 to inside row 2, removing 10 characters.
  Select(1, 11);  // "ne\rtwo\rthr"
  Replace("X");
  EXPECT_EQ(Segments(), (Rows{"oXee\r", "four"}));
  // Row 0 keeps exactly its own bits; row 2's 0x10 is not merged into the joined row.
  EXPECT_EQ(TControlParts::Store(c)->MarkBits(Row(0)), 0x4);
  EXPECT_EQ(TControlParts::Store(c)->GlyphBits(Row(0)), 0x8);
  EXPECT_EQ(TControlParts::Store(c)->LineColor(Row(0)), 0x123);
  EXPECT_EQ(TControlParts::Store(c)->LineTextColor(Row(0)), 0x456);
  // A replacement is reported as two changes: the deletion {1, -10}, then the insertion {1, 1}.
  EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{1, -10}, {1, 1}}));
  ExpectSound();
}

TEST_F(MutationTest, DeletingAWholeRowPassesItsDecorationToTheNextRowButNotItsTrack) {
  SetText("a\rbbb\rccc");
  TControlParts::Store(c)->SetMarkBits(Row(1), 0x2);
  TControlParts::Store(c)->SetGlyphBits(Row(1), 0x1);
  TControlParts::Store(c)->SetLineColor(Row(1), 7);
  TControlParts::Store(c)->SetMarkBits(Row(2), 0x8);
  int32_t track = c.AddLineTrack(2, 99);
  // Index 2 to 6 is exactly "bbb\r", the whole of row 1.
  Select(2, 6);
  Replace("");
  EXPECT_EQ(Segments(), (Rows{"a\r", "ccc"}));
  // The row now at index 1 is "ccc", yet it carries the deleted row's bits and colour in place of
  // its own mark bits 0x8.
  EXPECT_EQ(TControlParts::Store(c)->MarkBits(Row(1)), 0x2);
  EXPECT_EQ(TControlParts::Store(c)->GlyphBits(Row(1)), 0x1);
  EXPECT_EQ(TControlParts::Store(c)->LineColor(Row(1)), 7);
  EXPECT_EQ(TControlParts::Store(c)->Track(Row(1)), nullptr);
  // Once its row is deleted, the track id no longer resolves.
  EXPECT_FALSE(c.IsLineTrackIDValid(track));
  ExpectSound();
}

TEST_F(MutationTest, TypingInsideALineTouchesOnlyThatSegment) {
  SetText("alpha\rbeta\rgamma\r");
  // Clearing every row's flags leaves only the bits set by the edit below to be checked.
  for (TLine* l = TControlParts::Store(c)->FirstLine(); l; l = l->Next()) l->Flags = 0;
  TLine* before[3] = {Row(0), Row(1), Row(2)};
  // "alpha\r" takes indexes 0 to 5, so index 7 is just after the b of "beta".
  Select(7, 7);
  Type('X');
  EXPECT_EQ(Segments(), (Rows{"alpha\r", "bXeta\r", "gamma\r"}));
  // The same TLine objects remain, so the typed character was put into the existing segment.
  EXPECT_EQ(Row(0), before[0]);
  EXPECT_EQ(Row(1), before[1]);
  EXPECT_EQ(Row(2), before[2]);
  EXPECT_EQ(Row(0)->Flags, 0u);
  EXPECT_EQ(Row(1)->Flags & (lfRepaint | lfReparse), lfRepaint | lfReparse);
  EXPECT_EQ(Row(2)->Flags, 0u);
}

TEST_F(MutationTest, DeletingEverythingReportsStartAndExtentZero) {
  SetText("abc\rdef");
  TControlParts::Store(c)->Breakpoints->EnableBreakpointAtLine(1);
  c.SelectAll();
  Replace("");
  // Deleting everything is reported as {0, 0}, not as {0, -7}.
  EXPECT_EQ(changes, (std::vector<std::pair<int32_t, int32_t>>{{0, 0}}));
  EXPECT_EQ(TControlParts::Store(c)->NumLines, 0);
  EXPECT_EQ(TControlParts::Store(c)->NumChars, 0);
  EXPECT_EQ(TControlParts::Store(c)->FirstLine(), nullptr);
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{0, 0}));
  // The marked rows went with the text.
  EXPECT_EQ(TControlParts::Store(c)->Breakpoints->Count(), 0);
  ExpectSound();
}

TEST_F(MutationTest, TypingInVirtualSpacePadsToTheCaretColumn) {
  c.Settings().Options |= smoCaretAfterEOL;
  c.Settings().Options &= ~smoSmartFill;
  SetText("ab\rcd");
  Select(2, 2);
  // The caret is placed past the end of "ab", at column 5 of a row that ends at column 2.
  TControlParts::Model(c).SetBeyondEOL(true);
  TControlParts::Model(c).SetCaretColumn(5);
  Type('x');
  // With smart fill off, three spaces fill columns 2 to 4 before the x at column 5; the caret then
  // sits at column 6 and is no longer beyond the end.
  EXPECT_EQ(Segments(), (Rows{"ab   x\r", "cd"}));
  EXPECT_FALSE(TControlParts::Model(c).BeyondEOL());
  EXPECT_EQ(TControlParts::Model(c).CaretColumn(), 6);
}

TEST_F(MutationTest, FormPaddingFillsWithTabsWhereTheyFit) {
  c.Settings().TabDefault = 4;
  // From column 1 to 10 with stops every 4: a tab to 4, a tab to 8, then two spaces.
  EXPECT_EQ(c.FormPadding(1, 10, true), "\t\t  ");
  c.Settings().Options &= ~smoUseTAB;
  // Without smoUseTAB the same 9 columns are all spaces.
  EXPECT_EQ(c.FormPadding(1, 10, true), std::string(9, ' '));
}
