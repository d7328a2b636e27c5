/*
 * Tests the keyword trie and its stored form. Words go in through Add with their text, a case
 * flag, a data value, the states they belong to and a follow group that the character after the
 * word must fall in. CurrentStates is then set, and a match runs either over a TStringEdStream
 * with MatchStream, forwards or backwards, or over a word already cut out with MatchWord; each
 * result is checked against a table. Other tests inspect the shape of the nodes, how follow groups
 * are numbered, how a duplicate word is refused, and whether TSyntaxKeywords saves, loads, and
 * survives damaged streams with its words unchanged.
 */
#include "base/keywords.h"

#include <gtest/gtest.h>

#include "base/char_class.h"
#include "base/stream_primitives.h"
#include "support/lexer_table_builder.h"
#include "support/mutation.h"
#include "support/string_ed_stream.h"

namespace {
// The default state set, holding only state 0: words and CurrentStates use it unless a case names
// other states.
const TStateSet kState0 = TSet256::Of({0});
// The default follow group admits only a character that is not a letter, digit or underscore, so
// "if" is refused inside "iffy" but accepted before "(".
const std::string kWordEnd = "[^a-zA-Z0-9_]";

// Names for the backward match are added back to front, so "for" goes in as "rof" and a walk
// leftwards from the caret meets its characters in trie order.
std::string Reversed(std::string s) { return {s.rbegin(), s.rend()}; }

// One word for the tables: states and follow have defaults, so most cases give only text and data,
// as in {"if", 1}.
struct Word {
  std::string text;
  // Reported through the matched payload; the tables use 0 to mean no match, so every word here
  // has nonzero data.
  intptr_t data;
  TStateSet states = kState0;
  std::string follow = kWordEnd;
};

// Words go in in vector order under one case flag, and that order counts: where two payloads of
// one word both apply, the earlier one is answered.
void AddAll(TKeywords& trie, const std::vector<Word>& words, bool caseSensitive) {
  for (const auto& w : words) trie.Add(w.text, caseSensitive, w.data, w.states, GroupOf(w.follow));
}
}  // namespace

TEST(Keywords, ForwardMatchTable) {
  struct Case {
    const char* name;
    std::vector<Word> words;
    bool caseSensitive;
    TStateSet current;
    std::string text;
    // Where the stream starts; the match must also report it back through both start and seg.
    int32_t startPos;
    intptr_t data;    // 0: no match
    int32_t endPos;   // stream position afterwards
    // With no match the expected length is 1 and the stream has moved one character on ("ifd x"
    // ends at 1), except on empty text, where it stays at 0.
    int32_t length;
  } cases[] = {
      {"longest word", {{"if", 1}, {"ifdef", 2}}, false, kState0, "ifdef x", 0, 2, 5, 5},
      {"prefix only", {{"if", 1}, {"ifdef", 2}}, false, kState0, "ifd x", 0, 0, 1, 1},
      {"follow group admits (", {{"if", 1}, {"ifdef", 2}}, false, kState0, "if(", 0, 1, 2, 2},
      {"follow group refuses f", {{"if", 1}, {"ifdef", 2}}, false, kState0, "iffy", 0, 0, 1, 1},
      {"end of text follows as 0", {{"if", 1}}, false, kState0, "x if", 2, 1, 4, 2},
      {"shorter word when the longer is refused", {{"if", 1}, {"ifdef", 2}}, false, kState0, "ifdefs", 0, 0, 1, 1},
      {"empty follow group admits all", {{"a", 1, kState0, ""}, {"abc", 2}}, false, kState0, "abd", 0, 1, 1, 1},
      {"case-insensitive trie", {{"if", 1}}, false, kState0, "IF(", 0, 1, 2, 2},
      {"case-insensitive stores lower case", {{"IF", 1}}, false, kState0, "if(", 0, 1, 2, 2},
      {"case-sensitive trie", {{"if", 1}}, true, kState0, "IF(", 0, 0, 1, 1},
      {"case-sensitive exact", {{"If", 1}}, true, kState0, "If(", 0, 1, 2, 2},
      {"word of another state", {{"if", 1, TSet256::Of({3})}}, false, kState0, "if ", 0, 0, 1, 1},
      {"word of the current state", {{"if", 1, TSet256::Of({3})}}, false, TSet256::Of({0, 3}), "if ", 0, 1, 2, 2},
      {"disjoint payloads: state 3", {{"if", 1, TSet256::Of({1})}, {"if", 2, TSet256::Of({3})}}, false,
       TSet256::Of({3}), "if ", 0, 2, 2, 2},
      {"both payloads meet: first added wins", {{"if", 1, TSet256::Of({1})}, {"if", 2, TSet256::Of({3})}}, false,
       TSet256::Of({1, 3}), "if ", 0, 1, 2, 2},
      {"payload refused by follow, next accepted", {{"x", 1, TSet256::Of({1}), "a"}, {"x", 2, TSet256::Of({2}), "b"}},
       false, TSet256::Of({1, 2}), "xb", 0, 2, 1, 1},
      {"siblings in any order", {{"c", 3}, {"a", 1}, {"b", 2}}, false, kState0, "b ", 0, 2, 1, 1},
      {"deep siblings", {{"ac", 3}, {"aa", 1}, {"ab", 2}}, false, kState0, "ab ", 0, 2, 2, 2},
      {"a shorter word admitting a word character", {{"s", 1, kState0, "[^a-z]"}, {"sub", 2}}, false, kState0, "s_x",
       0, 1, 1, 1},
      {"the whole word before a shorter one", {{"s", 1, kState0, "[^a-z]"}, {"s_x", 2}}, false, kState0, "s_x ", 0, 2,
       3, 3},
      {"a shorter word refusing the next character", {{"s", 1, kState0, "[^a-z]"}, {"sub", 2}}, false, kState0,
       "self ", 0, 0, 1, 1},
      {"case-insensitive shorter word", {{"S", 1, kState0, "[^a-z]"}}, false, kState0, "S_X ", 0, 1, 1, 1},
      {"no first character", {{"if", 1}}, false, kState0, "zz", 0, 0, 1, 1},
      {"empty text", {{"if", 1}}, false, kState0, "", 0, 0, 0, 1},
  };
  for (const auto& c : cases) {
    // Each case gets a fresh trie, so words from one case cannot match in another.
    TKeywords trie;
    AddAll(trie, c.words, c.caseSensitive);
    // Only payloads whose states meet CurrentStates count: "if" in state 3 is not found under {0},
    // but is found under {0, 3}.
    trie.CurrentStates = c.current;
    TStringEdStream s(c.text, c.startPos);
    // Starting every output at -1 lets a missed write show up as a failed comparison.
    int32_t seg = -1, start = -1, length = -1;
    // The third argument is true here and false in the backward test below.
    TKeywordPayload* p = trie.MatchStream(s, c.caseSensitive, true, seg, start, length);
    EXPECT_EQ(p ? p->Data : 0, c.data) << c.name;
    EXPECT_EQ(s.GetYYpos(), c.endPos) << c.name;
    EXPECT_EQ(length, c.length) << c.name;
    EXPECT_EQ(start, c.startPos) << c.name;
    EXPECT_EQ(seg, c.startPos) << c.name;
    // A word that a character of another kind ends is looked up whole with the same answer.
    const auto at = static_cast<size_t>(c.startPos);
    // Counts the ASCII word characters from the start. The cross-check runs only when there is at
    // least one and some character follows them; that character is passed as the one after the
    // word. For "ifdef x", n is 5, so MatchWord sees "ifdef" followed by ' ' and must answer data
    // 2 with length 5; for "iffy", the word runs to the end of the text and the case is skipped.
    size_t n = 0;
    while (at + n < c.text.size() && IsAsciiWordChar(static_cast<uint8_t>(c.text[at + n]))) ++n;
    if (n == 0 || at + n >= c.text.size()) continue;
    const TKeywordPayload* whole = nullptr;
    int32_t wholeLength = -1;
    // MatchWord must agree here because every word in these tables is made only of word
    // characters; the next test shows it declining otherwise.
    ASSERT_TRUE(trie.MatchWord(c.text.data() + at, static_cast<int32_t>(n), c.text[at + n], c.caseSensitive, whole,
                               wholeLength))
        << c.name;
    EXPECT_EQ(whole ? whole->Data : 0, c.data) << c.name;
    EXPECT_EQ(wholeLength, c.length) << c.name;
  }
}

// MatchWord returns false when the trie holds any word with a non-word character, because such a
// word can run past the point where the cut-out word ends. The caller must then walk the stream.
TEST(Keywords, MatchWordLeavesTriesWithWordsOfOtherCharactersToTheWalk) {
  // "a-b" goes on past the word "a": only a walk of the text can tell.
  TKeywords trie;
  AddAll(trie, {{"a-b", 1}, {"if", 2}}, true);
  trie.CurrentStates = kState0;
  const TKeywordPayload* payload = nullptr;
  int32_t length = 0;
  EXPECT_FALSE(trie.MatchWord("if", 2, ' ', true, payload, length));
  // Words added afterwards are looked up again.
  TKeywords words;
  AddAll(words, {{"if", 2}}, true);
  words.CurrentStates = kState0;
  // A trie made only of word-character words answers the lookup directly.
  ASSERT_TRUE(words.MatchWord("if", 2, ' ', true, payload, length));
  ASSERT_NE(payload, nullptr);
  EXPECT_EQ(payload->Data, 2);
  // Adding "x-y" after a successful lookup makes the same lookup decline, so the check follows
  // every Add.
  AddAll(words, {{"x-y", 3}}, true);
  EXPECT_FALSE(words.MatchWord("if", 2, ' ', true, payload, length));
}

TEST(Keywords, BackwardMatchFindsTheLongestNameEndingBeforeTheCaret) {
  struct Case {
    const char* name;
    std::vector<std::string> names;
    std::string text;  // the caret stands at its end
    intptr_t data;     // 1-based index of the name matched, 0 for none
    int32_t firstPos;  // where the stream stands afterwards
    int32_t length;
  } cases[] = {
      {"whole text", {"for", "foreach"}, "foreach", 2, 0, 7},
      {"after a blank", {"for", "foreach"}, "  foreach", 2, 2, 7},
      {"after word characters", {"for"}, "xfor", 1, 1, 3},
      {"case ignored", {"for"}, "a FoR", 1, 2, 3},
      {"a partial longer name does not count", {"ab", "yxab"}, "zxab", 1, 2, 2},
      {"no name", {"for"}, "fox", 0, 3, 1},
  };
  for (const auto& c : cases) {
    TKeywords trie;
    // Each name is added reversed and case-insensitive, with the 1-based index as data and a
    // default TSM_CharGroup as follow, which, like an empty group, admits any character.
    for (size_t i = 0; i < c.names.size(); ++i)
      trie.Add(Reversed(c.names[i]), false, static_cast<intptr_t>(i + 1), kState0, TSM_CharGroup());
    trie.CurrentStates = kState0;
    const int32_t caret = static_cast<int32_t>(c.text.size());
    // The walk starts on the character just before the caret and moves left.
    TStringEdStream s(c.text, caret - 1);
    int32_t seg, start, length;
    TKeywordPayload* p = trie.MatchStream(s, false, false, seg, start, length);
    EXPECT_EQ(p ? p->Data : 0, c.data) << c.name;
    // After a match, the stream stands on the name's first character ("  foreach" gives 2). With
    // no match it stands at the caret with length 1. In "zxab", the walk follows "yxab" back
    // through "bax", fails at 'z' and falls back to "ab", which gives 2 and 2.
    EXPECT_EQ(s.GetYYpos(), c.firstPos) << c.name;
    EXPECT_EQ(length, c.length) << c.name;
    EXPECT_EQ(start, caret - 1) << c.name;
  }
}

// Adding "WORD" case-insensitively after "Word" with overlapping states ({1}) throws EKeywords,
// and the message shows the lower-cased word.
TEST(Keywords, DuplicateKeywordKeepsTheEarlierPayload) {
  TKeywords trie;
  trie.Add("Word", false, 1, TSet256::Of({0, 1}), GroupOf(""));
  try {
    trie.Add("WORD", false, 2, TSet256::Of({1, 2}), GroupOf(""));
    FAIL();
  } catch (const EKeywords& e) {
    EXPECT_EQ(e.Message(), "Duplicate keyword - 'word'");
  }
  trie.CurrentStates = TSet256::Of({1, 2});
  TStringEdStream s("word");
  int32_t seg, start, length;
  TKeywordPayload* p = trie.MatchStream(s, false, true, seg, start, length);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Data, 1);
  // The refused Add left no second payload chained after the first.
  EXPECT_EQ(p->Next, nullptr);
}

// A node's States is the union of the states of all words through it; a node's first child hangs
// from Child and later siblings from Next.
TEST(Keywords, NodesCarryTheUnionOfTheirWordsStates) {
  TKeywords trie;
  trie.Add("ab", false, 1, TSet256::Of({1}), GroupOf(""));
  trie.Add("ac", false, 2, TSet256::Of({2}), GroupOf(""));
  const TKeywordNode* a = trie.Root();
  ASSERT_TRUE(a);
  EXPECT_EQ(a->Character, 'a');
  EXPECT_EQ(a->States, TSet256::Of({1, 2}));
  EXPECT_EQ(a->Child->Character, 'b');
  EXPECT_EQ(a->Child->Next->Character, 'c');
  EXPECT_EQ(a->Child->States, TSet256::Of({1}));
}

TEST(Keywords, FollowGroupsShareNumbersWithTheEmptyGroupFirst) {
  TKeywords trie;
  trie.Add("a", false, 1, kState0, GroupOf(kWordEnd));
  trie.Add("b", false, 2, kState0, GroupOf(kWordEnd));
  trie.Add("c", false, 3, kState0, GroupOf(""));
  // A count of 2 shows that the two kWordEnd words share one number, and the empty group holds
  // number 0 even though "c" was added last.
  EXPECT_EQ(trie.Groups().Count(), 2);
  EXPECT_TRUE(trie.Groups().GetCharSet(0).IsEmpty());
  int unused = 0;
  // MatchKeyword gives the node of the word's last character; its first payload carries the follow
  // group number.
  EXPECT_EQ(trie.MatchKeyword("a", unused, false)->Payloads->FollowGroup, 1);
  EXPECT_EQ(trie.MatchKeyword("c", unused, false)->Payloads->FollowGroup, 0);
  // Clearing empties the manager: the next group entered takes number 0.
  trie.Clear();
  EXPECT_EQ(trie.Groups().Count(), 0);
  trie.Add("a", false, 1, kState0, GroupOf(kWordEnd));
  EXPECT_EQ(trie.MatchKeyword("a", unused, false)->Payloads->FollowGroup, 0);
}

// MatchKeyword answers the deepest node its walk reaches, even when that is not the end of a whole
// word. "forx" stops at 'r', which has payloads; "fore" stops at 'e', which has none; "x" and ""
// give null. "FOR" matches because the words went in case-insensitively.
TEST(Keywords, MatchKeywordAnswersTheDeepestNodeReached) {
  TKeywords trie;
  trie.Add("for", false, 1, kState0, GroupOf(""));
  trie.Add("foreach", false, 2, kState0, GroupOf(""));
  int unused = 0;
  struct Case {
    std::string word;
    char lastChar;  // 0: null
    bool payloads;
  } cases[] = {{"for", 'r', true}, {"FOR", 'r', true}, {"fore", 'e', false},
               {"forx", 'r', true}, {"foreach", 'h', true}, {"x", 0, false}, {"", 0, false}};
  for (const auto& c : cases) {
    TKeywordNode* n = trie.MatchKeyword(c.word, unused, false);
    EXPECT_EQ(n ? static_cast<char>(n->Character) : '\0', c.lastChar) << c.word;
    if (n) {
      EXPECT_EQ(n->Payloads != nullptr, c.payloads) << c.word;
    }
  }
}

TEST(Keywords, EmptyWordAddsNothingButSetsTheCaseFlag) {
  TKeywords trie;
  trie.Add("", true, 1, kState0, GroupOf(""));
  EXPECT_TRUE(trie.CaseSensitive());
  EXPECT_EQ(trie.Root(), nullptr);
}

// A stream of a flag longint, a zero longint and a zero byte loads and saves back byte for byte
// for both flags; an object that was never loaded saves nine zero bytes.
TEST(SyntaxKeywords, EmptyStreamsRoundTrip) {
  for (int flag : {0, 1}) {
    TMemoryStream in;
    SWriteLongint(in, flag);
    SWriteLongint(in, 0);
    SWriteByte(in, 0);
    in.SetPosition(0);
    TSyntaxKeywords k;
    k.LoadFromStream(in);
    TMemoryStream out;
    k.SaveToStream(out);
    EXPECT_EQ(out.Bytes(), in.Bytes()) << flag;
  }
  TSyntaxKeywords fresh;
  TMemoryStream out;
  fresh.SaveToStream(out);
  EXPECT_EQ(out.Bytes(), std::string(9, '\0'));
}

TEST(SyntaxKeywords, StreamKeepsWordsInOrderAsAdded) {
  TSyntaxKeywords k;
  k.Add("While", false, 14, kState0, GroupOf(kWordEnd));
  k.Add("if", false, 14, TSet256::Of({0, 5}), GroupOf(kWordEnd));
  k.Add("$ENV", false, 7, kState0, GroupOf(""));
  TMemoryStream first;
  k.SaveToStream(first);
  // 8 header bytes, then for each word a length byte, its text and 73 fixed bytes, then one
  // closing byte: 8 + 79 + 76 + 78 + 1 = 242.
  EXPECT_EQ(first.Size(), 4 + 4 + (1 + 5 + 37 + 32 + 4) + (1 + 2 + 37 + 32 + 4) + (1 + 4 + 37 + 32 + 4) + 1);
  // The word as added, not lower-cased.
  EXPECT_EQ(first.Bytes().substr(8, 6), std::string("\x05While", 6));

  first.SetPosition(0);
  TSyntaxKeywords back;
  back.LoadFromStream(first);
  TMemoryStream second;
  back.SaveToStream(second);
  // Loading and saving again gives identical bytes, so word order and the case as added both
  // survive.
  EXPECT_EQ(second.Bytes(), first.Bytes());

  // "IF " is found in state 5 because "if" was stored case-insensitive with states {0, 5}.
  back.CurrentStates = TSet256::Of({5});
  TStringEdStream s("IF ");
  int32_t seg, start, length;
  TKeywordPayload* p = back.MatchStream(s, false, true, seg, start, length);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->Data, 14);
}

TEST(SyntaxKeywords, AFailedLoadKeepsTheKeywords) {
  TSyntaxKeywords k;
  k.Add("keep", false, 3, kState0, GroupOf(""));
  TMemoryStream good;
  k.SaveToStream(good);

  // A duplicate word in the stream, and a stream cut short.
  TSyntaxKeywords dup;
  dup.Add("x", false, 1, kState0, GroupOf(""));
  TMemoryStream dupStream;
  dup.SaveToStream(dupStream);
  std::string bytes = dupStream.Bytes();
  // One stored entry: everything after the 8-byte header except the closing byte; written twice,
  // it makes a stream holding a duplicate word.
  std::string entry = bytes.substr(8, bytes.size() - 9);
  std::string twice = bytes.substr(0, 8) + entry + entry + std::string(1, '\0');

  // The two bad streams are the duplicate and the good stream cut off at 20 bytes; each must throw
  // while the one word already loaded stays in place.
  for (const std::string& bad : {twice, good.Bytes().substr(0, 20)}) {
    TReadOnlyMemoryStream in(bad);
    EXPECT_THROW(k.LoadFromStream(in), Exception);
    TMemoryStream now;
    k.SaveToStream(now);
    EXPECT_EQ(now.Bytes(), good.Bytes());
    ASSERT_EQ(k.Words().size(), 1u);
  }
}

TEST(SyntaxKeywords, DamagedStreamsLoadOrFailLeavingTheKeywords) {
  TSyntaxKeywords seed;
  seed.Add("print", false, 14, kState0, GroupOf(kWordEnd));
  seed.Add("my", false, 14, TSet256::Of({0, 3}), GroupOf(kWordEnd));
  seed.Add("$", false, 10, kState0, GroupOf(""));
  seed.Add("0", false, 15, kState0, GroupOf("[Xx]"));
  TMemoryStream s;
  seed.SaveToStream(s);
  const std::string good = s.Bytes();

  // live persists across iterations, so each failed load is compared with whatever the last
  // successful load left.
  TSyntaxKeywords live;
  // A fixed seed makes every run see the same 1000 mutated streams.
  std::mt19937 rng(7);
  for (int i = 0; i < 1000; ++i) {
    std::string bytes = good;
    Mutate(bytes, rng);
    TMemoryStream before;
    live.SaveToStream(before);
    TReadOnlyMemoryStream in(bytes);
    bool loaded = true;
    try {
      live.LoadFromStream(in);
    } catch (const EReadError&) {
      loaded = false;
    } catch (const EKeywords&) {  // the same word twice in overlapping states
      loaded = false;
    }
    TMemoryStream after;
    live.SaveToStream(after);
    if (!loaded) {
      ASSERT_EQ(after.Bytes(), before.Bytes()) << i;
    } else {
      // What loaded saves to a stream that loads again.
      TSyntaxKeywords copy;
      TReadOnlyMemoryStream again(after.Bytes());
      ASSERT_NO_THROW(copy.LoadFromStream(again)) << i;
    }
  }
}
