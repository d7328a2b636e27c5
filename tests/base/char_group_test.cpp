#include "base/char_group.h"

#include <gtest/gtest.h>

#include "base/stream_primitives.h"

namespace {
// The characters of GROUP's set, ascending (the negation flag is reported separately).
std::string Members(const TSM_CharGroup& group) {
  std::string out;
  for (int c = 0; c < 256; ++c)
    if (group.Set().Contains(static_cast<uint8_t>(c))) out.push_back(static_cast<char>(c));
  return out;
}

std::string Range(char low, char high) {
  std::string out;
  for (int c = static_cast<uint8_t>(low); c <= static_cast<uint8_t>(high); ++c) out.push_back(static_cast<char>(c));
  return out;
}

TSM_CharGroup FromString(const std::string& text) {
  TSM_CharGroup g;
  int pos = 1;
  TSM_CharGroup_SetFromString(text, pos, g);
  return g;
}

const char* const kRangeOrder = "Characters not in correct order for range specifier";
}  // namespace

TEST(CharGroupSpec, Notation) {
  struct Case {
    std::string text;
    std::string members;
    bool negated;
    int endPos;  // 1-based position after what was consumed
  } cases[] = {
      {"[a-zA-Z_]", Range('A', 'Z') + "_" + Range('a', 'z'), false, 10},
      {"[^\\n]", "\r", true, 6},
      {"x", "x", false, 2},
      {"xyz", "x", false, 2},
      {"[\\x41-\\x43]", "ABC", false, 12},
      {"\\]", "]", false, 3},
      {"]", "]", false, 2},
      {"[a\\-]", "-a", false, 6},
      {"a-c", "abc", false, 4},
      {"[abc]def", "abc", false, 6},
      {"[a[^b]", "ab", true, 7},        // "[" inside a class opens nothing new but "^" still negates
      {"[\\[\\]]", "[]", false, 7},     // escaped brackets inside a class are characters
      {"\\[x", "", false, 3},           // an escaped "[" outside a class ends it, adding nothing
      {"[ab", "ab", false, 4},          // an open class ends with the text
      // Escapes, either case: tab, backspace, escape, space, CR for \n, LF for \r.
      {"[\\t\\b\\e\\s\\n\\r]", "\b\t\n\r\x1B ", false, 15},
      {"[\\T\\B\\E\\S\\N\\R]", "\b\t\n\r\x1B ", false, 15},
      {"\\u41", "A", false, 5},
      {"\\x141", "A", false, 6},        // every following hex digit counts, modulo 256
      {"\\xg", std::string(1, '\0'), false, 3},  // no digits: 0, the "g" is not consumed
      {"\\101", "A", false, 5},         // octal
      {"\\777", "\xFF", false, 5},      // 511 modulo 256
      {"\\08", std::string(1, '\0'), false, 3},
      {"\\\\", "\\", false, 3},
      {"\\q", "q", false, 3},
      {"\\x41-\\x43", "ABC", false, 10},
  };
  for (const auto& c : cases) {
    TSM_CharGroup g;
    int pos = 1;
    TSM_CharGroup_SetFromString(c.text, pos, g);
    EXPECT_EQ(Members(g), c.members) << c.text;
    EXPECT_EQ(g.Negated(), c.negated) << c.text;
    EXPECT_EQ(pos, c.endPos) << c.text;
  }
}

TEST(CharGroupSpec, StartsAtTheGivenPositionAndClearsTheGroupFirst) {
  TSM_CharGroup g;
  g.AddChar('z');
  g.SetNegated(true);
  int pos = 4;
  TSM_CharGroup_SetFromString("abc[de]", pos, g);
  EXPECT_EQ(Members(g), "de");
  EXPECT_FALSE(g.Negated());
  EXPECT_EQ(pos, 8);
}

TEST(CharGroupSpec, RangeOrderErrors) {
  // The range end is read with escapes; past the text's end it is character 0.
  for (std::string text : {"a-", "[a-]", "[z-a]", "\\x43-\\x41"}) {
    TSM_CharGroup g;
    int pos = 1;
    try {
      TSM_CharGroup_SetFromString(text, pos, g);
      ADD_FAILURE() << text;
    } catch (const Exception& e) {
      EXPECT_STREQ(e.ClassName(), "Exception");
      EXPECT_EQ(e.Message(), kRangeOrder) << text;
    }
  }
  // Characters added before the bad range stay.
  TSM_CharGroup g;
  int pos = 1;
  EXPECT_THROW(TSM_CharGroup_SetFromString("[xyb-a]", pos, g), Exception);
  EXPECT_EQ(Members(g), "xy");
}

TEST(CharGroup, MembershipFollowsNegation) {
  TSM_CharGroup g = FromString("[^\\n]");
  for (int c = 0; c < 256; ++c) EXPECT_EQ(g.ContainsChar(static_cast<char>(c)), c != 13) << c;
  TSM_CharGroup empty;
  empty.SetNegated(true);
  EXPECT_TRUE(empty.IsEmpty());  // negation is not considered
  EXPECT_TRUE(empty.ContainsChar('q'));
}

TEST(CharGroup, AddRangeIgnoresReversedEndsAndReachesCharacter255) {
  TSM_CharGroup g;
  g.AddRange('b', 'a');
  EXPECT_TRUE(g.IsEmpty());
  g.AddRange('\xFE', '\xFF');
  EXPECT_EQ(Members(g), "\xFE\xFF");
  TSet256 extra = TSet256::Of({'a', 'c'});
  g.AddCharSet(extra);
  EXPECT_EQ(Members(g), "ac\xFE\xFF");
}

TEST(CharGroup, EqualityNeedsSetAndNegation) {
  TSM_CharGroup a = FromString("[ab]"), b = FromString("[ba]"), c = FromString("[^ab]");
  EXPECT_TRUE(a.EqualTo(b));
  EXPECT_FALSE(a.EqualTo(c));
}

TEST(CharGroup, StreamIs37BytesAndRoundTrips) {
  TSM_CharGroup g = FromString("[^a-c]");
  TMemoryStream s;
  g.SaveToStream(s);
  ASSERT_EQ(s.Size(), 37);
  std::string expected(32, '\0');
  expected[12] = 0x0E;  // a, b, c are 97..99: byte 12, bits 1..3
  expected += std::string("\0\0\0\0\x01", 5);
  EXPECT_EQ(s.Bytes(), expected);
  s.SetPosition(0);
  TSM_CharGroup back;
  back.AddChar('z');
  back.LoadFromStream(s);
  EXPECT_TRUE(back.EqualTo(g));
}

TEST(CharGroup, LoadAddsCountedRanges) {
  TMemoryStream s;
  SWriteSet(s, TSet256::Of({'x'}));
  SWriteLongint(s, 2);
  SWriteByte(s, 0);
  SWriteWord(s, 0x161);  // only the low byte counts: 'a'
  SWriteWord(s, 'b');
  SWriteWord(s, '0');
  SWriteWord(s, '0');
  s.SetPosition(0);
  TSM_CharGroup g;
  g.LoadFromStream(s);
  EXPECT_EQ(Members(g), "0abx");
}

TEST(CharGroup, LoadRejectsARangeCountBeyondTheStream) {
  TMemoryStream s;
  SWriteSet(s, TSet256{});
  SWriteLongint(s, 0x7FFFFFFF);
  SWriteByte(s, 0);
  s.SetPosition(0);
  TSM_CharGroup g;
  EXPECT_THROW(g.LoadFromStream(s), EReadError);
}

TEST(CharGroup, AssignCopiesSetAndNegation) {
  TSM_CharGroup a = FromString("[^xy]"), b;
  b.Assign(a);
  EXPECT_TRUE(b.EqualTo(a));
}

TEST(CharGroupManager, RemovesDuplicatesAndGrowsBySixteen) {
  TSM_CharGroupManager m;
  EXPECT_EQ(m.Capacity(), 0);
  TSM_CharGroup g;
  for (int i = 0; i < 16; ++i) {
    g.Clear();
    g.AddChar(static_cast<char>('A' + i));
    EXPECT_EQ(m.IdOfSet(g), i);
  }
  EXPECT_EQ(m.Capacity(), 16);
  g.Clear();
  g.AddChar('C');
  EXPECT_EQ(m.IdOfSet(g), 2);  // equal to an entered group: its number, no growth
  EXPECT_EQ(m.Count(), 16);
  g.SetNegated(true);
  EXPECT_EQ(m.IdOfSet(g), 16);  // the 17th distinct group
  EXPECT_EQ(m.Capacity(), 32);
  EXPECT_TRUE(m.GetCharSet(16).Negated());
  g.AddChar('D');
  EXPECT_FALSE(m.GetCharSet(16).Set().Contains('D'));  // the manager keeps its own copy
}

TEST(CharGroupManager, InvalidSetId) {
  TSM_CharGroupManager m;
  m.IdOfSet(TSM_CharGroup());
  for (int id : {1, -1}) {
    try {
      m.GetCharSet(id);
      ADD_FAILURE();
    } catch (const EVizodiVidu& e) {
      EXPECT_EQ(e.Message(), Format("Invalid Set ID (%d)", id));
    }
  }
}

TEST(CharGroupManager, LoadCollapsesEqualGroupsInOrderOfFirstAppearance) {
  TMemoryStream s;
  SWriteLongint(s, 3);
  FromString("b").SaveToStream(s);
  FromString("a").SaveToStream(s);
  FromString("b").SaveToStream(s);
  s.SetPosition(0);
  TSM_CharGroupManager m;
  m.LoadFromStream(s);
  ASSERT_EQ(m.Count(), 2);
  EXPECT_EQ(Members(m.GetCharSet(0)), "b");
  EXPECT_EQ(Members(m.GetCharSet(1)), "a");

  TMemoryStream out;
  m.SaveToStream(out);
  EXPECT_EQ(out.Size(), 4 + 2 * 37);
}

TEST(CharGroupManager, AFailedLoadKeepsTheTable) {
  TSM_CharGroupManager m;
  m.IdOfSet(FromString("q"));
  for (int32_t count : {2, 1000000}) {
    TMemoryStream s;
    SWriteLongint(s, count);
    FromString("a").SaveToStream(s);  // one group where COUNT are promised
    s.SetPosition(0);
    EXPECT_THROW(m.LoadFromStream(s), EReadError);
    ASSERT_EQ(m.Count(), 1);
    EXPECT_EQ(Members(m.GetCharSet(0)), "q");
  }
}
