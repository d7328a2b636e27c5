#include "editor/control/control_parts.h"
#include "editor/document/ed_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "base/keywords.h"
#include "editor/editor_fixture.h"
#include "editor/settings/code_templates.h"

namespace {
class EdStreamTest : public EditorTest {
 protected:
  // A stream standing on character INDEX, placed as every user places it.
  void PlaceAt(TEdStream& s, int32_t index) {
    int32_t row, start;
    TLine* line = TControlParts::Store(c)->LineAtChar(index, row, start);
    s.UseBuffer(line, index - start, start);
  }
};
}  // namespace

TEST_F(EdStreamTest, TwoLines) {
  SetText("ab\rc");
  TEdStream s(&c.Document());
  s.UseBuffer(TControlParts::Store(c)->FirstLine(), 0, 0);
  for (int i = 0; i < 3; ++i) s.yyadvance();
  EXPECT_EQ(s.GetYYpos(), 3);
  EXPECT_EQ(s.Segment(), TControlParts::Store(c)->FirstLine()->Next());
  EXPECT_EQ(s.GetYYchar(), 'c');
  EXPECT_FALSE(s.yyeof());
  s.yyadvance();
  EXPECT_EQ(s.GetYYpos(), 4);
  EXPECT_EQ(s.GetSegOffset(), 1);
  EXPECT_EQ(s.GetYYchar(), '\0');
  EXPECT_TRUE(s.yyeof());
  s.yyadvance();
  EXPECT_EQ(s.GetYYpos(), 4);

  s.UseBuffer(TControlParts::Store(c)->FirstLine(), 0, 0);
  s.yyretard();
  EXPECT_EQ(s.GetYYpos(), 0);
  EXPECT_EQ(s.GetYYchar(), 'a');

  s.SetYYpos(100);
  EXPECT_EQ(s.GetYYpos(), 100);
  EXPECT_TRUE(s.yyeof());
  EXPECT_EQ(s.GetYYchar(), '\0');  // past the end of "c"
  EXPECT_EQ(s.Segment(), TControlParts::Store(c)->FirstLine()->Next());

  EXPECT_EQ(s.Seek(1, TSeekOrigin::soEnd), 3);
  EXPECT_EQ(s.GetYYchar(), 'c');
  EXPECT_EQ(s.Seek(-2, TSeekOrigin::soCurrent), 1);
  EXPECT_EQ(s.GetYYchar(), 'b');
  EXPECT_EQ(s.Seek(0, TSeekOrigin::soBeginning), 0);
  EXPECT_EQ(s.Size(), 4);

  char buf[10] = {};
  EXPECT_EQ(s.Read(buf, 10), 4);
  EXPECT_EQ(std::string(buf, 4), "ab\rc");
  EXPECT_EQ(s.GetYYpos(), 4);
  EXPECT_EQ(s.Segment(), nullptr);  // a read to the text's end leaves no segment
  EXPECT_EQ(s.Read(buf, 10), 0);

  try {
    s.Write("x", 1);
    FAIL();
  } catch (const EStreamError& e) {
    EXPECT_EQ(e.Message(), "Cannot write to a read-only stream");
  }
}

TEST_F(EdStreamTest, WithoutTextOrSegment) {
  TEdStream none(nullptr);
  EXPECT_EQ(none.Size(), 0);
  EXPECT_EQ(none.GetYYchar(), '\0');
  none.yyadvance();
  none.yyretard();
  none.SetYYpos(5);
  EXPECT_EQ(none.GetYYpos(), 0);
  EXPECT_FALSE(none.yyeof());  // an empty text is not at its end at position 0
  EXPECT_EQ(none.Seek(3, TSeekOrigin::soEnd), 0);
  char buf[4];
  EXPECT_EQ(none.Read(buf, 4), 0);

  SetText("");
  TEdStream empty(&c.Document());
  EXPECT_EQ(TControlParts::Store(c)->FirstLine(), nullptr);
  EXPECT_FALSE(empty.yyeof());
}

TEST_F(EdStreamTest, AnswersTheProtocolAtEveryPosition) {
  // Short lines, an empty line, a line of 5,000 characters kept as 2047 + 2047 + 906, and a
  // last line without a break.
  std::string longLine;
  for (int i = 0; i < 5000; ++i) longLine.push_back(static_cast<char>('a' + i % 26));
  const std::string text = "first\r\rshort\r" + longLine + "\rx\ttab\rlast";
  SetText(text);
  ASSERT_GE(TControlParts::Store(c)->NumLines, 7);
  const int32_t n = static_cast<int32_t>(text.size());
  ASSERT_EQ(TControlParts::Store(c)->NumChars, n);
  auto at = [&](int32_t p) { return p >= 0 && p < n ? text[static_cast<size_t>(p)] : '\0'; };

  TEdStream s(&c.Document());
  for (int32_t p = 0; p <= n; ++p) {
    PlaceAt(s, p);
    ASSERT_EQ(s.GetYYchar(), at(p)) << p;
    ASSERT_EQ(s.GetYYpos(), p);
    ASSERT_EQ(s.yyeof(), p > n - 1) << p;
  }

  // Forward over every character, then back.
  s.UseBuffer(TControlParts::Store(c)->FirstLine(), 0, 0);
  for (int32_t p = 0; p < n; ++p) {
    ASSERT_EQ(s.GetYYchar(), at(p)) << p;
    ASSERT_EQ(s.GetYYpos(), p);
    s.yyadvance();
  }
  EXPECT_EQ(s.GetYYpos(), n);
  EXPECT_TRUE(s.yyeof());
  for (int32_t p = n - 1; p >= 0; --p) {
    s.yyretard();
    ASSERT_EQ(s.GetYYpos(), p);
    ASSERT_EQ(s.GetYYchar(), at(p)) << p;
  }

  // Jumps of every size, and reads, land where a fresh placement would.
  std::mt19937 rng(42);
  std::uniform_int_distribution<int32_t> pos(0, n);
  for (int i = 0; i < 2000; ++i) {
    const int32_t from = pos(rng), to = pos(rng);
    PlaceAt(s, from);
    s.SetYYpos(to);
    ASSERT_EQ(s.GetYYchar(), at(to)) << from << " -> " << to;
    TEdStream fresh(&c.Document());
    PlaceAt(fresh, to);
    ASSERT_EQ(s.GetSegOffset(), fresh.GetSegOffset()) << from << " -> " << to;
    ASSERT_EQ(s.Segment(), fresh.Segment());

    const int32_t len = std::uniform_int_distribution<int32_t>(0, 3000)(rng);
    std::string read(static_cast<size_t>(len), '?');
    PlaceAt(s, from);
    read.resize(static_cast<size_t>(s.Read(read.data(), len)));
    ASSERT_EQ(read, text.substr(static_cast<size_t>(from), static_cast<size_t>(len))) << from;
    ASSERT_EQ(s.GetYYpos(), from + static_cast<int32_t>(read.size()));
    if (s.GetYYpos() < n) {
      ASSERT_EQ(s.GetYYchar(), at(s.GetYYpos()));
    }
  }

  // Moving beyond either end stops the segment there but reports the position asked for.
  PlaceAt(s, 10);
  s.SetYYpos(-5);
  EXPECT_EQ(s.GetYYpos(), -5);
  EXPECT_EQ(s.Segment(), TControlParts::Store(c)->FirstLine());
  EXPECT_EQ(s.GetSegOffset(), 0);
  s.SetYYpos(n + 50);
  EXPECT_EQ(s.Segment(), TControlParts::Store(c)->LastLine());
  EXPECT_EQ(s.GetSegOffset(), TControlParts::Store(c)->LastLine()->Len);
}

TEST_F(EdStreamTest, TriesMatchAcrossSegmentBoundaries) {
  // The 2047-character limit cuts the line inside "print".
  const std::string text = std::string(2045, 'x') + " print(1)";
  SetText(text);
  ASSERT_EQ(TControlParts::Store(c)->FirstLine()->Len, 2047);

  TKeywords trie;
  TSM_CharGroup wordEnd;
  int p = 1;
  TSM_CharGroup_SetFromString("[^a-zA-Z0-9_]", p, wordEnd);
  trie.Add("print", true, 14, TSet256::Of({0}), wordEnd);
  trie.CurrentStates = TSet256::Of({0});
  TEdStream s(&c.Document());
  PlaceAt(s, 2046);
  int32_t seg, start, length;
  TKeywordPayload* hit = trie.MatchStream(s, true, true, seg, start, length);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->Data, 14);
  EXPECT_EQ(seg, 2046);
  EXPECT_EQ(start, 2046);
  EXPECT_EQ(length, 5);
  EXPECT_EQ(s.GetYYpos(), 2051);
  EXPECT_EQ(s.GetYYchar(), '(');

  // The name before the caret, found backwards over the same boundary.
  TCodeTemplates templates;
  templates.Define("print", "", "print STDERR |;");
  PlaceAt(s, 2051);
  const TTemplateEntry* e = templates.MatchBeforeCaret(s);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(templates.TypedWord, "print");
  EXPECT_EQ(s.GetYYpos(), 2046);
}

// A forward match over the editor's rows finds, at every position, the longest word whose
// follow group admits the next character, as trying every word in turn finds it: also where a
// node has many children, where the first three characters already rule every longer word
// out (leaving a word of one character, which any character or only a non-word one may
// follow), or lie across a row's end.
TEST_F(EdStreamTest, ForwardMatchesAgreeWithEveryWordTriedInTurn) {
  const std::vector<std::string> words = {"s",    "if",   "eq",   "sab",   "sbc",    "scd",   "sde",
                                          "sef",  "sfg",  "sgh",  "select", "send",  "set",   "iffy",
                                          "$ENV", "for",  "foreach", "x",  "xor",    "q",     "y"};
  // Words of one character may be followed by anything, but "y" only by a non-word character.
  const auto AnyFollows = [](const std::string& w) { return w.size() == 1 && w != "y"; };
  TSM_CharGroup wordEnd, any;
  int p = 1;
  TSM_CharGroup_SetFromString("[^a-zA-Z0-9_]", p, wordEnd);
  const std::string text = "set sets s/a/ iffy ifx if( foreach fore xor xo\r$ENV{x} $ENVY q{s} "
                           "sab sa sbcd seL SET Send\rse\ri\rfor\r$E\rsef yes y( yx Y)";
  for (const bool caseSensitive : {true, false}) {
    TKeywords trie;
    for (size_t i = 0; i < words.size(); ++i) {
      trie.Add(words[i], caseSensitive, static_cast<intptr_t>(i + 1), TSet256::Of({0}), AnyFollows(words[i]) ? any : wordEnd);
    }
    trie.CurrentStates = TSet256::Of({0});
    std::string rows = text;
    std::replace(rows.begin(), rows.end(), '\\', '\r');
    SetText(rows);
    std::string all;
    for (const std::string& row : Segments()) all += row;
    ASSERT_EQ(all, rows);
    auto fold = [caseSensitive](char ch) { return caseSensitive ? ch : static_cast<char>(std::tolower(ch)); };
    for (int32_t at = 0; at < static_cast<int32_t>(all.size()); ++at) {
      // Every word tried in turn: the longest that stands here and may be followed by what follows.
      size_t expected = 0, expectedLength = 1;
      for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (at + w.size() > all.size() || w.size() < expectedLength || (expected && w.size() == expectedLength)) continue;
        bool same = true;
        for (size_t k = 0; k < w.size(); ++k) same = same && fold(all[at + k]) == fold(w[k]);
        const size_t after = at + w.size();
        const char next = after < all.size() ? all[after] : '\0';
        if (same && (AnyFollows(w) || wordEnd.ContainsChar(next))) {
          expected = i + 1;
          expectedLength = w.size();
        }
      }
      TEdStream s(&c.Document());
      PlaceAt(s, at);
      int32_t seg, start, length;
      const TKeywordPayload* hit = trie.MatchStream(s, caseSensitive, true, seg, start, length);
      const std::string where = "at " + std::to_string(at) + (caseSensitive ? " (case)" : " (any case)");
      EXPECT_EQ(hit ? static_cast<size_t>(hit->Data) : 0, expected) << where;
      EXPECT_EQ(length, static_cast<int32_t>(expectedLength)) << where;
      EXPECT_EQ(s.GetYYpos(), at + static_cast<int32_t>(expectedLength)) << where;
    }
  }
}

// The inline forms that the lexer uses answer exactly as the virtual operations do, in the
// middle of segments, across their edges and after moves past either end of the text.
TEST_F(EdStreamTest, InlineFormsAgreeWithTheVirtualOperations) {
  std::string longLine;
  for (int i = 0; i < 3000; ++i) longLine.push_back(static_cast<char>('a' + i % 26));
  SetText("ab\r\rc\r" + longLine + "\rx\ty\rz");
  const int32_t n = TControlParts::Store(c)->NumChars;
  TEdStream inlineStream(&c.Document()), virtualStream(&c.Document());
  TCustomEdStream& in = inlineStream;
  TCustomEdStream& virt = virtualStream;
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> op(0, 10);
  std::uniform_int_distribution<int32_t> pos(-5, n + 5);
  for (int round = 0; round < 500; ++round) {
    const int32_t from = std::clamp(pos(rng), 0, n);
    PlaceAt(inlineStream, from);
    PlaceAt(virtualStream, from);
    for (int step = 0; step < 60; ++step) {
      switch (op(rng)) {
        case 0: case 1: case 2: case 3:
          in.Advance();
          virt.yyadvance();
          break;
        case 4: case 5: case 6:
          in.Retard();
          virt.yyretard();
          break;
        case 7: case 8: {
          // Near jumps stay inside a segment, far ones cross segments or the text's ends.
          const int32_t to = op(rng) < 5 ? in.Pos() + std::uniform_int_distribution<int32_t>(-3, 3)(rng) : pos(rng);
          in.SetPos(to);
          virt.SetYYpos(to);
          break;
        }
        case 9: {
          char a[8], b[8];
          ASSERT_EQ(in.Read(a, 5), virt.Read(b, 5));
          break;
        }
        default: {
          // A run of letters, or the rest of the line, as the token procedures take them.
          const bool letters = op(rng) < 5;
          auto pred = [letters](char ch) { return letters ? ch >= 'a' && ch <= 'z' : ch != '\r'; };
          const int32_t from = virt.GetYYpos();
          for (int32_t at = from; !virt.yyeof() && pred(virt.GetYYchar()); at = virt.GetYYpos()) {
            virt.yyadvance();
            if (virt.GetYYpos() == at) break;  // a stream left without a segment stays put
          }
          ASSERT_EQ(in.AdvanceWhile(pred), virt.GetYYpos() - from) << round << "/" << step;
          break;
        }
      }
      ASSERT_EQ(in.Ch(), virt.GetYYchar()) << round << "/" << step;
      ASSERT_EQ(in.Pos(), virt.GetYYpos()) << round << "/" << step;
      ASSERT_EQ(in.Eof(), virt.yyeof()) << round << "/" << step;
      ASSERT_EQ(in.GetSegOffset(), virt.GetSegOffset()) << round << "/" << step;
      ASSERT_EQ(inlineStream.Segment(), virtualStream.Segment()) << round << "/" << step;
    }
  }
}
