// The lexer stream over an editor's segments.
#include "editor/ed_stream.h"

#include <gtest/gtest.h>

#include "editor_fixture.h"

namespace {
class EdStreamTest : public EditorTest {
 protected:
  // "ab", CR, "c": two segments.
  void SetUp() override { SetText("ab\rc"); }
  TEdStream AtStart() {
    TEdStream s(&c);
    s.UseBuffer(c.FStore->Buffer, 0, 0);
    return s;
  }
};
}  // namespace

TEST_F(EdStreamTest, AdvancesAcrossSegmentsToTheEnd) {
  TEdStream s = AtStart();
  // Three advances cross the CR at index 2 into the second segment, where 'c' sits at index 3.
  for (int i = 0; i < 3; ++i) s.yyadvance();
  EXPECT_EQ(s.GetYYpos(), 3);
  EXPECT_EQ(s.Segment(), Row(1));
  EXPECT_EQ(s.GetYYchar(), 'c');
  EXPECT_FALSE(s.yyeof());
  // Advancing past the last character reaches the end: position 4 is the text length, offset 1 in
  // the last segment, and the character read is '\0'.
  s.yyadvance();
  EXPECT_EQ(s.GetYYpos(), 4);
  EXPECT_EQ(s.Offset(), 1);
  EXPECT_EQ(s.GetYYchar(), '\0');
  EXPECT_TRUE(s.yyeof());
  // Another advance at the end leaves the position at 4.
  s.yyadvance();
  EXPECT_EQ(s.GetYYpos(), 4);
  // And back.
  for (int i = 0; i < 4; ++i) s.yyretard();
  EXPECT_EQ(s.GetYYpos(), 0);
  EXPECT_EQ(s.GetYYchar(), 'a');
  // Retarding at index 0 stays at 0.
  s.yyretard();
  EXPECT_EQ(s.GetYYpos(), 0);
}

TEST_F(EdStreamTest, PositionsAndSeeks) {
  TEdStream s = AtStart();
  // A position past the end reads as end of text but still reports the requested 100.
  s.SetYYpos(100);
  EXPECT_EQ(s.GetYYpos(), 100);
  EXPECT_TRUE(s.yyeof());
  EXPECT_EQ(s.GetYYchar(), '\0');
  s = AtStart();
  s.SetYYpos(2);
  EXPECT_EQ(s.GetYYchar(), '\r');
  s.SetYYpos(-5);  // stops at the text's start, reports what was asked
  EXPECT_EQ(s.GetYYchar(), 'a');
  EXPECT_EQ(s.GetYYpos(), -5);
  s = AtStart();
  // One back from the end of the 4-character text is 3; then -2 from there gives 1.
  EXPECT_EQ(s.Seek(1, TSeekOrigin::soEnd), 3);
  EXPECT_EQ(s.GetYYchar(), 'c');
  EXPECT_EQ(s.Seek(-2, TSeekOrigin::soCurrent), 1);
  EXPECT_EQ(s.GetYYchar(), 'b');
  char buffer[10] = {};
  s.Seek(0, TSeekOrigin::soBeginning);
  // Read copies only the 4 characters there are, not the 10 asked.
  EXPECT_EQ(s.Read(buffer, 10), 4);
  EXPECT_EQ(std::string(buffer, 4), "ab\rc");
  // The stream only reads; Write throws EStreamError.
  EXPECT_THROW(s.Write("x", 1), EStreamError);
}

TEST_F(EdStreamTest, WalksLongSegments) {
  std::string line(kMaxSegmentLen + 500, 'x');
  // 'y' is the first character past the segment limit, so it begins the second row.
  line[kMaxSegmentLen] = 'y';
  SetText(line + "\rz");
  TEdStream s = AtStart();
  for (int i = 0; i < kMaxSegmentLen; ++i) s.yyadvance();
  EXPECT_EQ(s.Segment(), Row(1));
  EXPECT_EQ(s.GetYYchar(), 'y');
  // The line's length plus one for its CR lands on 'z'.
  s.SetYYpos(static_cast<int32_t>(line.size()) + 1);
  EXPECT_EQ(s.GetYYchar(), 'z');
  s.SetYYpos(kMaxSegmentLen - 1);
  EXPECT_EQ(s.Segment(), Row(0));
  EXPECT_EQ(s.GetSegOffset(), kMaxSegmentLen - 1);
}
