// The find message: Boyer-Moore search over the segments with case and whole-word
// options, the skip-table cache, and random texts and keys against a plain search.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "editor/control/control_parts.h"
#include "editor/document/ed_stream.h"
#include "editor/editing/edit_model.h"
#include "editor/editing/text_search.h"
#include "editor/editor_fixture.h"
#include "platform/text_encoding.h"

namespace {

constexpr uintptr_t kFind = smfSearchText;
constexpr uintptr_t kCase = smfSearchText | smfMatchCase;
constexpr uintptr_t kWord = smfSearchText | smfWholeWord;
constexpr uintptr_t kCaseWord = smfSearchText | smfMatchCase | smfWholeWord;

}  // namespace

class TextSearchTest : public EditorTest {
 protected:
  intptr_t Find(const std::string& key, uintptr_t flags = kFind) {
    return c.Perform(SM_FINDTEXT, flags, reinterpret_cast<intptr_t>(key.c_str()));
  }
};

TEST_F(TextSearchTest, AnswersTheFirstHitAtOrAfterTheSelectionStart) {
  struct Case {
    const char* text;
    int32_t anchor, caret;
    const char* key;
    uintptr_t flags;
    intptr_t hit;
  } cases[] = {
      {"one two one", 0, 0, "one", kFind, 0},
      {"one two one", 1, 1, "one", kFind, 8},
      {"one two one", 9, 9, "one", kFind, -1},
      {"one two one", 11, 11, "one", kFind, -1},  // caret at the very end
      {"", 0, 0, "one", kFind, -1},
      {"one two one", 8, 8, "one", kFind, 8},  // a hit right at the start
      {"one two one", 5, 1, "one", kFind, 8},  // the selection's smaller end counts
      {"one two one", 4, 11, "one", kFind, 8},  // a selection that reaches the end
      {"one two one", 0, 0, "one two one", kFind, 0},
      {"one two one", 0, 0, "one two one!", kFind, -1},  // longer than the text
      {"one two one", 0, 0, "ONE", kFind, 0},
      {"one two one", 0, 0, "ONE", kCase, -1},
      {"one two One", 1, 1, "One", kCase, 8},
      {"\xe9t\xc9", 0, 0, "\xc9", kFind, 2},  // above 127: always exactly
      {"\xe9t\xe9", 0, 0, "\xc9", kFind, -1},
      {"\xe9t\xe9", 0, 0, "\xe9T", kFind, 0},
      {"ab\rcd", 0, 0, "b\rc", kFind, 1},  // across a line end
      {"ab\rcd\r", 0, 0, "D\r", kFind, 4},
      {"one two", 0, 0, "two", kWord, 4},
      {"one twofold", 0, 0, "two", kWord, -1},
      {"foo-bar", 0, 0, "foo", kWord, -1},
      {"foo's", 0, 0, "foo", kWord, -1},
      {"x ba", 0, 0, "ba", kWord, 2},
      {"x bar", 0, 0, "ba", kWord, -1},
      {"ab", 0, 0, "b", kWord, -1},
      {"a b", 0, 0, "b", kWord, 2},
      {"x\rfoo\ry", 0, 0, "FOO", kWord, 2},  // line ends are not word characters
      {"x\rfoo\ry", 0, 0, "FOO", kCaseWord, -1},
      {"foo.foo", 1, 1, "foo", kWord, 4},
      {"_foo foo", 0, 0, "foo", kWord, 5},
      {"3foo foo", 0, 0, "foo", kWord, 5},
      // A rejected hit (at 1, after "b") does not hide the word that overlaps it at 3.
      {"ba.a.a ", 0, 0, "a.a", kWord, 3},
      {"ba.a.ab a.a", 0, 0, "a.a", kWord, 8},
      {"aaa aa", 0, 0, "aa", kWord, 4},
      {"one two one", 0, 0, "", kFind, -1},
      {"one two one", 0, 0, "one", 0, -1},  // not a direct search: no dialog to show
      {"one two one", 0, 0, "one", smfMatchCase, -1},
  };
  for (const auto& k : cases) {
    SetText(k.text);
    Select(k.anchor, k.caret);
    EXPECT_EQ(Find(k.key, k.flags), k.hit) << '"' << k.text << "\" / \"" << k.key << "\" flags " << k.flags
                                           << " from " << k.anchor << ".." << k.caret;
  }
}

TEST_F(TextSearchTest, ANullTextFindsNothing) {
  SetText("one");
  EXPECT_EQ(c.Perform(SM_FINDTEXT, kFind, 0), -1);
}

TEST_F(TextSearchTest, TheSelectionCaretAndViewStayAsTheyWere) {
  SetText("one two one\rthree");
  Select(9, 2);
  int changes = 0;
  c.OnChange = [&](TObject*) { ++changes; };
  TControlParts::Model(c).ClearChangeReasons();
  EXPECT_EQ(Find("one"), 8);
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{9, 2}));
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(TControlParts::Model(c).ChangeReasons(), 0u);
}

TEST_F(TextSearchTest, WordCharactersFollowTheControlsHooks) {
  SetText("$foo foo.bar");
  EXPECT_EQ(Find("foo", kWord), 1);
  c.fn_CharStartsWord = [](char ch) { return ch == '$' || (ch >= 'a' && ch <= 'z'); };
  EXPECT_EQ(Find("foo", kWord), 5);
  c.fn_CharIsInWord = [](char ch) { return ch == '.' || (ch >= 'a' && ch <= 'z'); };
  EXPECT_EQ(Find("foo", kWord), -1);
  EXPECT_EQ(Find("foo.bar", kWord), 5);
}

TEST_F(TextSearchTest, HitsAcrossContinuedSegmentsOfALongLine) {
  // A logical line longer than a segment is stored as several segments.
  std::string line(5000, 'x');
  line.replace(2040, 12, "needle.found");
  line.replace(4090, 3, "abc");
  SetText("head\r" + line + "\rtail");
  ASSERT_GE(TControlParts::Store(c)->NumLines, 4);
  EXPECT_EQ(Find("NEEDLE.FOUND"), 5 + 2040);
  EXPECT_EQ(Find("xabcx"), 5 + 4089);
  EXPECT_EQ(Find("x\rtail", kCase), 5 + 4999);
  EXPECT_EQ(Find("x\rtail", kCaseWord), -1);
  Select(5 + 5000, 5 + 5000);
  EXPECT_EQ(Find("tail", kWord), 5 + 5001);
}

TEST_F(TextSearchTest, KeysOf256CharactersAndMore) {
  // Skip entries of 256 and more wrap around as bytes; the shifts only get shorter.
  for (int32_t n : {255, 256, 257, 300, 512, 513}) {
    std::string key(static_cast<size_t>(n), 'k');
    key[0] = 'K';
    key[static_cast<size_t>(n / 2)] = '\xe9';
    key.back() = 'm';
    std::string lower = key;
    lower[0] = 'k';
    const int32_t exactAt = 100 + n + 600;
    SetText(std::string(100, 'x') + lower + std::string(600, 'k') + key + std::string(10, 'k'));
    EXPECT_EQ(Find(key, kCase), exactAt) << n;
    EXPECT_EQ(Find(key), 100) << n;
    EXPECT_EQ(Find(key + "k", kCase), exactAt) << n;
    EXPECT_EQ(Find(key + "z"), -1) << n;
    Select(101, 101);
    EXPECT_EQ(Find(key), exactAt) << n;
  }
}

TEST_F(TextSearchTest, TheSkipTablesAreReusedForTheSameText) {
  SetText("one two one ONE\rone");
  EXPECT_EQ(Find("one"), 0);
  EXPECT_EQ(TControlParts::Model(c).SkipTable().Builds, 1);
  // Highlight All Found: one search after another for the same text.
  std::vector<intptr_t> hits;
  for (int32_t from = 0;;) {
    Select(from, from);
    intptr_t hit = Find("one");
    if (hit < 0) break;
    hits.push_back(hit);
    from = static_cast<int32_t>(hit) + 4;
  }
  EXPECT_EQ(hits, (std::vector<intptr_t>{0, 8, 12, 16}));
  EXPECT_EQ(TControlParts::Model(c).SkipTable().Builds, 1);
  Select(0, 0);
  EXPECT_EQ(Find("ONE"), 0);  // the same upper key
  EXPECT_EQ(TControlParts::Model(c).SkipTable().Builds, 1);
  EXPECT_EQ(Find("one", kCase), 0);  // the key it was built for
  EXPECT_EQ(TControlParts::Model(c).SkipTable().Builds, 1);
  EXPECT_EQ(Find("One", kCase), -1);  // another key: built afresh
  EXPECT_EQ(TControlParts::Model(c).SkipTable().Builds, 2);
  EXPECT_EQ(Find("ONE", kCase), 12);
  EXPECT_EQ(TControlParts::Model(c).SkipTable().Builds, 3);
  EXPECT_EQ(Find("one"), 0);  // any case: "ONE" has the same upper key
  EXPECT_EQ(TControlParts::Model(c).SkipTable().Builds, 3);
  EXPECT_EQ(Find("two", kWord), 4);
  EXPECT_EQ(TControlParts::Model(c).SkipTable().Builds, 4);
}

TEST_F(TextSearchTest, TheSearchStreamIsKeptAndLeftAtTheHit) {
  SetText("one\rtwo one\rthree one");
  EXPECT_EQ(TControlParts::Model(c).SearchStream(), nullptr);
  Select(1, 1);
  EXPECT_EQ(Find("one"), 8);
  TEdStream* stream = TControlParts::Model(c).SearchStream().get();
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->GetYYpos(), 8);
  EXPECT_EQ(stream->GetYYchar(), 'o');
  EXPECT_EQ(stream->Segment(), Row(1));
  Select(9, 9);
  EXPECT_EQ(Find("ONE", kWord), 18);
  EXPECT_EQ(TControlParts::Model(c).SearchStream().get(), stream);
  EXPECT_EQ(stream->GetYYpos(), 18);
  EXPECT_EQ(stream->Segment(), Row(2));
}

// The model's own search starts where it is told, not at the selection, which stays; the
// search stream and skip tables it keeps are those the find message uses.
TEST_F(TextSearchTest, TheModelSearchesFromTheIndexItIsGiven) {
  SetText("one two one\rONE");
  Select(5, 6);
  TEditModel& model = TControlParts::Model(c);
  auto word = [](char ch) { return ch >= 'a' && ch <= 'z'; };
  struct {
    int32_t start;
    const char* key;
    bool matchCase, wholeWord;
    int32_t hit;
  } cases[] = {
      {0, "one", false, false, 0},  {1, "one", false, false, 8},   {9, "one", false, false, 12},
      {9, "one", true, false, -1},  {-4, "two", false, false, 4},  {0, "ne", true, true, -1},
      {15, "E", false, false, -1},  {0, "", false, false, -1},     {14, "E", true, false, 14},
  };
  for (const auto& k : cases)
    EXPECT_EQ(FindInText(model, k.key, k.start, k.matchCase, k.wholeWord, word), k.hit) << k.key << " from " << k.start;
  EXPECT_EQ(TControlParts::Selection(c), (TChRange{5, 6}));
  TEdStream* stream = TControlParts::Model(c).SearchStream().get();
  const int32_t builds = TControlParts::Model(c).SkipTable().Builds;
  Select(0, 0);
  EXPECT_EQ(Find("E", kCase), 14);
  EXPECT_EQ(TControlParts::Model(c).SearchStream().get(), stream);
  EXPECT_EQ(TControlParts::Model(c).SkipTable().Builds, builds);
}

TEST_F(TextSearchTest, BMSearchStreamAnswersPastTheLastIndexWhenThereIsNoHit) {
  SetText("abc abc\rabc");
  TEdStream stream(&c.Document());
  stream.UseBuffer(Row(1), 2, 8);  // anywhere: the search moves it to its start
  TSkipTable table;
  auto word = [](char ch) { return ch >= 'a' && ch <= 'z'; };
  EXPECT_EQ(BMSearchStream(stream, 10, "abc", 0, true, false, table, word), 0);
  EXPECT_EQ(BMSearchStream(stream, 10, "abc", 1, true, false, table, word), 4);
  EXPECT_EQ(stream.GetYYpos(), 4);
  EXPECT_EQ(BMSearchStream(stream, 10, "abc", 9, true, false, table, word), 11);
  EXPECT_EQ(BMSearchStream(stream, 9, "abc", 5, true, false, table, word), 10);  // a hit past LAST_INDEX
  EXPECT_EQ(BMSearchStream(stream, 10, "c\ra", 0, true, true, table, word), 11);
  EXPECT_EQ(BMSearchStream(stream, 10, "", 0, true, false, table, word), 11);
}

TEST(SkipTableTest, HoldsTheDistanceOfEachCharactersLastOccurrenceFromTheEnd) {
  TSkipTable t;
  EXPECT_TRUE(UpdateSkipTable(t, "abCab", false));
  EXPECT_EQ(t.Key, "abCab");
  EXPECT_EQ(t.UpperKey, "ABCAB");
  EXPECT_EQ(t.ExactSkips['a'], 1);
  EXPECT_EQ(t.ExactSkips['b'], 0);
  EXPECT_EQ(t.ExactSkips['C'], 2);
  EXPECT_EQ(t.ExactSkips['c'], 5);
  EXPECT_EQ(t.ExactSkips['A'], 5);
  EXPECT_EQ(t.AnyCaseSkips['A'], 1);
  EXPECT_EQ(t.AnyCaseSkips['C'], 2);
  EXPECT_EQ(t.AnyCaseSkips['a'], 5);
  EXPECT_EQ(t.AnyCaseByChar['a'], 1);
  EXPECT_EQ(t.AnyCaseByChar['c'], 2);
  EXPECT_EQ(t.AnyCaseByChar[0xe1], 5);
  EXPECT_FALSE(UpdateSkipTable(t, "ABcAB", false));
  EXPECT_TRUE(UpdateSkipTable(t, "ABcAB", true));
  std::string longKey(300, 'q');
  EXPECT_TRUE(UpdateSkipTable(t, longKey, true));
  EXPECT_EQ(t.ExactSkips['z'], 300 - 256);
  EXPECT_EQ(t.ExactSkips['q'], 0);
}

// ---- Random texts and keys against a plain search

namespace {

// In UTF-8 every byte of 128 and above belongs to a word (a character is never split).
bool DefaultWordChar(char ch) {
  return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9') || ch == '_' ||
         ch == '-' || ch == '\'' || (static_cast<unsigned char>(ch) >= 0x80 && TextIsUtf8());
}

char PlainUpper(char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 32) : ch; }

int32_t PlainFind(const std::string& text, const std::string& key, int32_t from, bool matchCase, bool wholeWord) {
  const size_t n = key.size();
  if (n == 0) return -1;
  for (size_t i = static_cast<size_t>(from); i + n <= text.size(); ++i) {
    bool same = true;
    for (size_t j = 0; j < n && same; ++j)
      same = matchCase ? text[i + j] == key[j] : PlainUpper(text[i + j]) == PlainUpper(key[j]);
    if (!same) continue;
    if (wholeWord && ((i > 0 && DefaultWordChar(text[i - 1])) ||
                      (i + n < text.size() && DefaultWordChar(text[i + n]))))
      continue;
    return static_cast<int32_t>(i);
  }
  return -1;
}

class Random {
 public:
  explicit Random(uint32_t seed) : gen_(seed) {}
  int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen_); }
  bool OneIn(int n) { return Int(1, n) == 1; }

  // Few distinct characters, so that keys hit often and partly: letters of both cases,
  // word and non-word punctuation, line ends and characters above 127.
  char TextChar() {
    static const char kChars[] = {'a', 'b', 'A', 'B', 'c', ' ', '.', '-', '\'', '_', '7', '\r',
                                  '\xe1', '\xc1', '\xff', '\t'};
    return kChars[Int(0, static_cast<int>(sizeof kChars) - 1)];
  }
  std::string Text() {
    int size = OneIn(8) ? Int(2000, 6000) : Int(0, 300);
    bool longLines = size > 2000 && OneIn(2);
    // Some texts repeat a short unit, so that hits overlap.
    std::string unit;
    if (OneIn(3))
      for (int i = Int(1, 4); i > 0; --i) unit += TextChar();
    std::string text;
    for (int i = 0; i < size; ++i) {
      char ch = !unit.empty() && !OneIn(10) ? unit[static_cast<size_t>(i) % unit.size()] : TextChar();
      if (ch == '\r' && longLines && !OneIn(200)) ch = 'a';
      text += ch;
    }
    return text;
  }
  std::string Key(const std::string& text) {
    int n = OneIn(text.size() > 1000 ? 2 : 20) ? Int(250, 520) : Int(1, 12);
    std::string key;
    const bool flips = OneIn(2);
    if (!text.empty() && !OneIn(4)) {
      // Mostly a piece of the text, so that there is something to find.
      int at = Int(0, static_cast<int>(text.size()) - 1);
      key = text.substr(static_cast<size_t>(at), static_cast<size_t>(n));
    } else {
      for (int i = 0; i < n; ++i) key += TextChar();
    }
    // Letters change case in half the keys (characters above 127 have no other case), and
    // now and then a character changes.
    for (char& ch : key) {
      if (!flips) break;
      if (OneIn(3) && ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
      else if (OneIn(3) && ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch + 32);
    }
    if (OneIn(4)) key[static_cast<size_t>(Int(0, static_cast<int>(key.size()) - 1))] = TextChar();
    return key;
  }

 private:
  std::mt19937 gen_;
};

}  // namespace

TEST_F(TextSearchTest, RandomTextsAndKeysGiveThePlainSearchesAnswers) {
  Random rnd(20261214);
  int hits = 0, misses = 0, acrossSegments = 0, overlapsRejected = 0, longKeyHits = 0;
  for (int round = 0; round < 10000; ++round) {
    const std::string text = rnd.Text();
    if (rnd.OneIn(4) && text.size() > 1) {
      // Built by edits instead of a load: other segment boundaries.
      SetText("");
      size_t split = static_cast<size_t>(rnd.Int(1, static_cast<int>(text.size()) - 1));
      Paste(text.substr(split));
      Select(0, 0);
      Paste(text.substr(0, split));
    } else {
      SetText(text);
    }
    ASSERT_EQ(c.Text(), text);
    std::vector<int32_t> segmentEnds;
    int32_t end = 0;
    for (TLine* l = TControlParts::Store(c)->FirstLine(); l; l = l->Next()) segmentEnds.push_back(end += l->Len);

    // A few searches on each text, sharing the control's skip tables.
    std::string key = rnd.Key(text);
    for (int search = 0; search < 3; ++search) {
      if (search > 0 && rnd.OneIn(2)) key = rnd.Key(text);
      const bool matchCase = rnd.OneIn(2), wholeWord = rnd.OneIn(2);
      const int32_t size = static_cast<int32_t>(text.size());
      const int32_t anchor = rnd.Int(0, size), caret = rnd.OneIn(2) ? anchor : rnd.Int(0, size);
      Select(anchor, caret);
      const int32_t from = std::min(anchor, caret);
      const int32_t expected = PlainFind(text, key, from, matchCase, wholeWord);
      const intptr_t got = Find(key, kFind | (matchCase ? kCase : 0) | (wholeWord ? kWord : 0));
      ASSERT_EQ(got, expected) << "round " << round << " key of " << key.size() << " from " << from
                               << (matchCase ? " match case" : "") << (wholeWord ? " whole word" : "");
      if (expected < 0) {
        ++misses;
        continue;
      }
      ++hits;
      if (key.size() >= 256) ++longKeyHits;
      for (int32_t e : segmentEnds)
        if (e > expected && e < expected + static_cast<int32_t>(key.size())) {
          ++acrossSegments;
          break;
        }
      // A word found inside the first hit that was rejected.
      const int32_t firstHit = PlainFind(text, key, from, matchCase, false);
      if (firstHit != expected && expected < firstHit + static_cast<int32_t>(key.size())) ++overlapsRejected;
    }
  }
  std::printf("hits %d, misses %d, across segments %d, inside a rejected hit %d, long keys %d\n", hits, misses,
              acrossSegments, overlapsRejected, longKeyHits);
  // The cases above were really there to compare.
  EXPECT_GT(hits, 5000);
  EXPECT_GT(misses, 2000);
  EXPECT_GT(acrossSegments, 1000);
  EXPECT_GT(overlapsRejected, 25);
  EXPECT_GT(longKeyHits, 150);
}
