/*
 * Tests the keyboard action controller, which maps a single key, or a first key followed by a
 * second key, to a command code, and keeps a display name for each code. Saved and Load use its
 * stream: a name count, each code with a short string, then a pair count, with each pair as two
 * words and a code. CodesInStream reads that stream back to list the pair codes in order. The
 * tests check the default bindings and names, the order of Store's walk, round trips,
 * duplicate-pair errors, key presses through OnCommand, and that failed or damaged loads leave the
 * map unchanged.
 */
#include "editor/settings/key_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>
#include <random>

#include "base/stream_primitives.h"
#include "editor/settings/command_action.h"
#include "editor/settings/default_key_map.h"
#include "editor/settings/key_names.h"
#include "support/mutation.h"

namespace {
// Sets the Ctrl modifier bit on a key code, which is how the map stores Ctrl combinations.
constexpr TShortCut Ctrl(int key) { return static_cast<TShortCut>(scCtrl | key); }

std::string Saved(const TKeyboardActionController& map) {
  TMemoryStream s;
  map.SaveToStream(s);
  return s.Bytes();
}

void Load(TKeyboardActionController& map, const std::string& bytes) {
  TMemoryStream s(bytes);
  map.LoadFromStream(s);
}

// Every pair of the map, by command.
std::multimap<int32_t, std::pair<TShortCut, TShortCut>> Pairs(const TKeyboardActionController& map) {
  std::multimap<int32_t, std::pair<TShortCut, TShortCut>> pairs;
  // A multimap keyed by code compares pairs regardless of walk order, which a round trip can
  // change.
  for (const TKeyPair& p : map.Store.Walk()) pairs.emplace(p.Code, std::make_pair(p.First, p.Second));
  return pairs;
}

// Skips the names, then collects the code of each pair. The final check fails if any bytes follow
// the pair list.
std::vector<int32_t> CodesInStream(const std::string& bytes) {
  TMemoryStream s(bytes);
  for (int32_t n = SReadLongint(s); n > 0; --n) {
    SReadLongint(s);
    SReadShortString(s);
  }
  std::vector<int32_t> codes;
  for (int32_t n = SReadLongint(s); n > 0; --n) {
    SReadWord(s);
    SReadWord(s);
    codes.push_back(SReadLongint(s));
  }
  EXPECT_EQ(s.Remaining(), 0);
  return codes;
}

// Returns the duplicate-pair error's message, or "(no error)" if the definition was accepted.
std::string DuplicateError(TKeyboardActionController& map, TShortCut first, TShortCut second, int32_t code) {
  try {
    map.DefineKeyAction(first, second, code);
  } catch (const EAmbiguousKeyPair& e) {
    return e.Message();
  }
  return "(no error)";
}

class TDefaultKeyMap : public testing::Test {
 protected:
  // Each test starts from its own copy of the default map, made by Assign.
  void SetUp() override { map.Assign(DefaultKeyMap()); }
  TKeyboardActionController map;
};
}  // namespace

TEST_F(TDefaultKeyMap, AssignmentsAndDisplayNames) {
  struct Row {
    int code;
    const char* name;
    TShortCut first, second;
  };
  std::vector<Row> rows = {
      {caLEFT, "Cursor left", VK_LEFT, 0},
      {caRIGHT, "Cursor right", VK_RIGHT, 0},
      {caLINEHOME, "Line start", VK_HOME, 0},
      {caLINEEND, "Line end", VK_END, 0},
      {caUP, "Up one line", VK_UP, 0},
      {caDOWN, "Down one line", VK_DOWN, 0},
      {caPAGEUP, "Up one page", VK_PRIOR, 0},
      {caPAGEDOWN, "Down one page", VK_NEXT, 0},
      {caWORDLEFT, "Move to word before", Ctrl(VK_LEFT), 0},
      {caWORDRIGHT, "Move to word after", Ctrl(VK_RIGHT), 0},
      {caDOCSTART, "Document start", Ctrl(VK_HOME), 0},
      {caDOCEND, "Document end", Ctrl(VK_END), 0},
      {caCUT, "Cut to clipboard", Ctrl('X'), 0},
      {caCOPY, "Copy to clipboard", Ctrl('C'), 0},
      {caPASTE, "Paste from clipboard", Ctrl('V'), 0},
      {caDELETE, "Delete character at cursor", VK_DELETE, 0},
      {caBACKSPACE, "Delete character before caret", VK_BACK, 0},
      {caBLOCKIND, "Indent selected block", Ctrl('K'), 'I'},
      {caBLOCKUND, "Un-indent selected block", Ctrl('K'), 'U'},
      {caINSTOGGLE, "Toggle insert/overwrite mode", VK_INSERT, 0},
      {caDELETELINE, "Delete current line", Ctrl('Y'), 0},
      {caUNDO, "Undo", Ctrl('Z'), 0},
      {caREDO, "Redo", Ctrl(scShift | 'Z'), 0},
      {caDELPREVWORD, "Delete previous word", Ctrl(VK_BACK), 0},
      {caPRINTSEL, "Print selection", Ctrl('K'), 'P'},
      {caDELNEXTWORD, "Delete next word", Ctrl(VK_DELETE), 0},
      {caSCROLLUP, "Scroll display up one line", Ctrl(VK_UP), 0},
      {caSCROLLDOWN, "Scroll display down one line", Ctrl(VK_DOWN), 0},
  };
  static const std::string setNames[] = {"Set Bookmark 0", "Set Bookmark 1", "Set Bookmark 2", "Set Bookmark 3",
                                         "Set Bookmark 4", "Set Bookmark 5", "Set Bookmark 6", "Set Bookmark 7",
                                         "Set Bookmark 8", "Set Bookmark 9"};
  static const std::string gotoNames[] = {"Goto Bookmark 0", "Goto Bookmark 1", "Goto Bookmark 2", "Goto Bookmark 3",
                                          "Goto Bookmark 4", "Goto Bookmark 5", "Goto Bookmark 6", "Goto Bookmark 7",
                                          "Goto Bookmark 8", "Goto Bookmark 9"};
  for (int n = 0; n < 10; ++n) {
    // Set-bookmark commands are Ctrl+K then a digit and goto-bookmark commands Ctrl+Q then a
    // digit, ten of each, bringing the table to 48 rows.
    rows.push_back({caSETBOOKMARK0 + n, setNames[n].c_str(), Ctrl('K'), static_cast<TShortCut>('0' + n)});
    rows.push_back({caGOTOBOOKMARK0 + n, gotoNames[n].c_str(), Ctrl('Q'), static_cast<TShortCut>('0' + n)});
  }
  ASSERT_EQ(rows.size(), 48u);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(map.GetActionCodeName(r.code), r.name);
    // Both keys start at 1, so the checks prove GetFirstKeyPair wrote them.
    TShortCut first = 1, second = 1;
    EXPECT_TRUE(map.GetFirstKeyPair(r.code, first, second));
    EXPECT_EQ(first, r.first);
    EXPECT_EQ(second, r.second);
    // Each default command has exactly one pair, so the next call returns false and sets both keys
    // to 0.
    EXPECT_FALSE(map.GetNextKeyPair(r.code, first, second));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 0);
  }
  ASSERT_EQ(map.Names.size(), 48u);
  // Names are listed in code order, entry n holding code n.
  for (int code = 0; code < 48; ++code) EXPECT_EQ(map.Names[code].second, code);
}

TEST(KeyMap, DefaultStreamListsPairsInWalkOrder) {
  const std::string bytes = Saved(DefaultKeyMap());
  // Names: count, then code and short string each.
  EXPECT_EQ(bytes.substr(0, 20), std::string("\x30\0\0\0\0\0\0\0\x0B" "Cursor left", 20));
  // Pairs: the single keys in the order their first keys were defined, then the second keys
  // of Ctrl+Q, then those of Ctrl+K (the later first key comes first).
  std::vector<int32_t> expected = {43, 45, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 19, 40, 41, 42, 46, 47};
  // The Ctrl+Q group holds codes 30 to 39; the Ctrl+K group follows and ends with 44.
  for (int n = 30; n < 40; ++n) expected.push_back(n);
  expected.insert(expected.end(), {17, 18, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 44});
  EXPECT_EQ(CodesInStream(bytes), expected);
  // The first pair: Ctrl+Backspace, no second key, code 43.
  const size_t pairs = bytes.size() - 4 - 48 * 8;
  // The 12 bytes are the count 48, the first key as a little-endian word, a zero second key and
  // the code 43 (0x2B).
  EXPECT_EQ(bytes.substr(pairs, 12), std::string("\x30\0\0\0\x08\x40\0\0\x2B\0\0\0", 12));
}

TEST(KeyMap, RoundTrip) {
  const TKeyboardActionController& map = DefaultKeyMap();
  const std::string first = Saved(map);
  TKeyboardActionController loaded;
  Load(loaded, first);
  // Names come back equal and in the same order. Pairs are compared by code because their order
  // changes.
  EXPECT_EQ(loaded.Names, map.Names);
  EXPECT_EQ(Pairs(loaded), Pairs(map));
  // The walk lists the second keys of Ctrl+Q before those of Ctrl+K, so loading enters Ctrl+Q
  // first and the next walk lists the two groups the other way round; one more round trip
  // restores the original order and bytes.
  const std::string second = Saved(loaded);
  // In the reloaded walk the Ctrl+Q group comes last, and its last code is the last goto-bookmark
  // command.
  EXPECT_EQ(CodesInStream(second).back(), caGOTOBOOKMARK0 + 9);
  // Only the order differs, so the size is the same.
  EXPECT_EQ(second.size(), first.size());
  TKeyboardActionController again;
  Load(again, second);
  EXPECT_EQ(Saved(again), first);

  // A map with one first key of two-key pairs comes back byte for byte.
  TKeyboardActionController small;
  small.SetActionCodeName(caUNDO, "Undo");
  small.DefineKeyAction(Ctrl('Z'), 0, caUNDO);
  small.DefineKeyAction(Ctrl('K'), 'B', caBLOCKIND);
  small.DefineKeyAction(VK_F1, 0, caREDO);
  small.DefineKeyAction(Ctrl('K'), 'U', caBLOCKUND);
  TKeyboardActionController back;
  Load(back, Saved(small));
  // Only Ctrl+K starts pairs, so there are no groups to swap and one round trip already gives the
  // same bytes.
  EXPECT_EQ(Saved(back), Saved(small));
}

TEST_F(TDefaultKeyMap, AmbiguousPairsNameBothCommands) {
  struct Case {
    const char* what;
    TShortCut first, second;
    int32_t code;
    std::string message;
  } cases[] = {
      {"the same pair again", Ctrl('K'), 'I', caDOWN,
       "Duplicate key sequence definition for\r\n\"Down one line\" and \"Indent selected block\""},
      {"a single key again", VK_LEFT, 0, caUNDO, "Duplicate key sequence definition for\r\n\"Undo\" and \"Cursor left\""},
      {"a single key that starts pairs", Ctrl('K'), 0, caUNDO,
       "Duplicate key sequence definition for\r\n\"Undo\" and \"Indent selected block\""},
      {"a pair after a single key", Ctrl('Y'), 'A', caREDO,
       "Duplicate key sequence definition for\r\n\"Redo\" and \"Delete current line\""},
      {"second keys compare without modifiers", Ctrl('Q'), static_cast<TShortCut>(scShift | '3'), caUNDO,
       "Duplicate key sequence definition for\r\n\"Undo\" and \"Goto Bookmark 3\""},
  };
  // Each message names the command being defined, then the one already bound, separated by CR LF.
  // Ctrl+K alone clashes with the pairs it starts, Ctrl+Y then a key clashes with Ctrl+Y alone,
  // and Shift+3 after Ctrl+Q matches the plain 3 of Goto Bookmark 3.
  for (const auto& c : cases) EXPECT_EQ(DuplicateError(map, c.first, c.second, c.code), c.message) << c.what;
  // None of them changed a binding.
  TKeyboardActionController fresh;
  fresh.Assign(DefaultKeyMap());
  EXPECT_EQ(Pairs(map), Pairs(fresh));
}

TEST_F(TDefaultKeyMap, KeyPresses) {
  struct Press {
    uint16_t key;
    TShiftState shift;
    bool handled;
    int32_t fired;  // -1: no command
  };
  struct Case {
    const char* what;
    std::vector<Press> presses;
  } cases[] = {
      {"single key", {{VK_LEFT, 0, true, caLEFT}}},
      {"with modifiers", {{'Z', ssCtrl | ssShift, true, caREDO}}},
      {"unbound", {{VK_F1 + 4, 0, false, -1}}},
      {"two keys", {{'K', ssCtrl, true, -1}, {'I', 0, true, caBLOCKIND}}},
      {"second key with Shift", {{'K', ssCtrl, true, -1}, {'I', ssShift, true, caBLOCKIND}}},
      {"unbound second key ends the sequence",
       {{'K', ssCtrl, true, -1}, {'X', 0, false, -1}, {'I', 0, false, -1}, {VK_LEFT, 0, true, caLEFT}}},
      {"a prefix then a first key that is no second key", {{'Q', ssCtrl, true, -1}, {VK_HOME, 0, false, -1}}},
  };
  // A Ctrl+K or Ctrl+Q press is handled without firing. An unbound second key is not handled and
  // drops the pending prefix, so a following 'I' is looked up as a first key; after Ctrl+Q, Home
  // is not treated as a single key.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int32_t fired = -1;
    // OnCommand gets the map as sender, together with the code. fired is reset before each press,
    // so a press that fires nothing leaves -1.
    map.OnCommand = [&](TObject& sender, int32_t& code) {
      EXPECT_EQ(&sender, &map);
      fired = code;
    };
    for (const Press& p : c.presses) {
      uint16_t key = p.key;
      TShiftState shift = p.shift;
      // handled starts as the opposite of the expected value, so the check shows that KeyPressed
      // set it.
      bool handled = !p.handled;
      fired = -1;
      map.KeyPressed(key, shift, handled);
      EXPECT_EQ(handled, p.handled);
      EXPECT_EQ(fired, p.fired);
      // A handled press clears key and shift to 0; an unhandled one leaves them as passed in.
      EXPECT_EQ(key, p.handled ? 0 : p.key);
      EXPECT_EQ(shift, p.handled ? 0u : p.shift);
      if (p.fired >= 0) {
        // Store.LastCode holds the code of the command just fired.
        EXPECT_EQ(map.Store.LastCode, p.fired);
      }
    }
  }
}

TEST(KeyMap, NamesAndEnumeration) {
  TKeyboardActionController map;
  map.SetActionCodeName(1, "one");
  map.SetActionCodeName(2, "two");
  map.SetActionCodeName(1, "uno");  // replaces, and goes to the end
  EXPECT_EQ(map.Names, (std::vector<std::pair<std::string, int32_t>>{{"two", 2}, {"uno", 1}}));
  EXPECT_EQ(map.GetActionCodeName(1), "uno");
  // A code without a name gives an empty string.
  EXPECT_EQ(map.GetActionCodeName(3), "");

  map.DefineKeyAction(Ctrl('K'), 'A', 1);
  map.DefineKeyAction(VK_F1, 0, 1);
  map.DefineKeyAction(Ctrl('K'), 'B', 2);
  TShortCut first = 9, second = 9;
  EXPECT_FALSE(map.GetFirstKeyPair(3, first, second));  // no pairs: 0 and 0 at once
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  std::vector<std::pair<TShortCut, TShortCut>> found;
  for (bool more = map.GetFirstKeyPair(1, first, second); more; more = map.GetNextKeyPair(1, first, second))
    found.emplace_back(first, second);
  // Code 1's pairs come back with the single key F1 before Ctrl+K, A, although the pair was
  // defined first; code 2's pair is not listed.
  EXPECT_EQ(found, (std::vector<std::pair<TShortCut, TShortCut>>{{VK_F1, 0}, {Ctrl('K'), 'A'}}));

  // Clear empties both the names and the key tree.
  map.Clear();
  EXPECT_TRUE(map.Names.empty());
  EXPECT_TRUE(map.Store.Root.empty());
}

TEST(KeyMap, AssignTakesOnlyKeyMaps) {
  class TOther : public TSM_Base {
   public:
    const char* ClassName() const override { return "TOther"; }
  } other;
  TKeyboardActionController map;
  map.Assign(DefaultKeyMap());
  try {
    // Assigning another class must throw an Exception naming both classes. The first catch fails
    // the test if that exception is an EVizodiVidu.
    map.Assign(other);
    FAIL();
  } catch (const EVizodiVidu&) {
    FAIL() << "not the class library's own exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), "Cannot assign a TOther to a TKeyboardActionController");
  }
  // The failed Assign left the names and pairs copied from the default map.
  EXPECT_EQ(map.Names, DefaultKeyMap().Names);
  EXPECT_EQ(Pairs(map), Pairs(DefaultKeyMap()));
}

TEST(KeyMap, AFailedLoadKeepsTheMap) {
  TKeyboardActionController map;
  map.Assign(DefaultKeyMap());
  const std::string before = Saved(map);
  std::string duplicate;
  {
    // A stream with no names and two pairs on the single key F1, for codes 0 and 1, so the second
    // pair clashes with the first.
    TMemoryStream s;
    SWriteLongint(s, 0);
    SWriteLongint(s, 2);
    for (int i = 0; i < 2; ++i) {
      SWriteWord(s, VK_F1);
      SWriteWord(s, 0);
      SWriteLongint(s, i);
    }
    duplicate = s.Bytes();
  }
  struct Case {
    const char* what;
    std::string bytes;
    bool ambiguous;
  } cases[] = {
      {"empty", "", false},
      {"negative name count", std::string("\xFF\xFF\xFF\xFF", 4), false},
      {"name count beyond the bytes", std::string("\x00\x00\x01\x00", 4) + std::string(100, 'x'), false},
      {"pair count beyond the bytes", std::string("\0\0\0\0\x10\0\0\0", 8) + std::string(100, 'x'), false},
      {"name cut off", before.substr(0, 30), false},
      {"pairs cut off", before.substr(0, before.size() - 3), false},
      {"the same pair twice", duplicate, true},
  };
  // The name count 0x00010000 (65,536 names) and the pair count 16 (128 bytes of pairs) both
  // exceed the 100 bytes that follow. The cut-off cases end inside the second name and inside the
  // last pair's code. Only the duplicate may raise the ambiguity error; all other cases raise read
  // errors.
  for (const auto& c : cases) {
    try {
      Load(map, c.bytes);
      ADD_FAILURE() << c.what;
    } catch (const EAmbiguousKeyPair&) {
      EXPECT_TRUE(c.ambiguous) << c.what;
    } catch (const EReadError&) {
      EXPECT_FALSE(c.ambiguous) << c.what;
    }
    // Whatever the failure, the map still saves the same bytes as before.
    EXPECT_EQ(Saved(map), before) << c.what;
  }
}

// Damaged key maps either load or raise the read error (or the duplicate-pair error the map's
// own rules give); a failed load leaves the map as it was.
TEST(KeyMap, MutatedStreamsLoadOrFailCleanly) {
  const std::string valid = Saved(DefaultKeyMap());
  // A fixed seed gives the same 10,000 mutated streams on every run.
  std::mt19937 rng(4242);
  TKeyboardActionController map;
  map.Assign(DefaultKeyMap());
  int loaded = 0, failed = 0;
  std::string before = Saved(map);
  for (int round = 0; round < 10000; ++round) {
    std::string s = valid;
    Mutate(s, rng);
    try {
      Load(map, s);
      ++loaded;
      // After a successful load, the new contents are the state a later failed load must keep.
      before = Saved(map);
      // A loaded map never saves to more bytes than the stream it came from.
      ASSERT_LE(before.size(), s.size()) << round;  // nothing beyond what the stream held
    } catch (const EReadError&) {
      ++failed;
      ASSERT_EQ(Saved(map), before) << round;
    } catch (const EAmbiguousKeyPair&) {
      ++failed;
      ASSERT_EQ(Saved(map), before) << round;
    }
  }
  // Both outcomes must occur: the mutations must neither always break the stream nor always leave
  // it loadable.
  EXPECT_GT(loaded, 0);
  EXPECT_GT(failed, 0);
}

// A large key list: 256 first keys with 249 second keys each, 63,744 pairs.
// It loads, every pair is found by its command, the walk gives them in its order, and the keys
// work.
TEST(KeyMap, LargeKeyListLoadsWhole) {
  constexpr int kFirstKeys = 256, kSecondKeys = 249, kCodes = 48;
  // First keys run from scCtrl + 1 to scCtrl + 256 and second keys from 1 to 249.
  auto firstKey = [](int i) { return static_cast<TShortCut>(scCtrl + 1 + i); };
  // Codes cycle through the 48 named commands; for example, i = 1, j = 0 gives 249 % 48 = 9.
  auto codeOf = [&](int i, int j) { return (i * kSecondKeys + j) % kCodes; };
  TMemoryStream stream;
  SWriteLongint(stream, kCodes);
  for (int code = 0; code < kCodes; ++code) {
    SWriteLongint(stream, code);
    SWriteShortString(stream, "command " + std::to_string(code));
  }
  SWriteLongint(stream, kFirstKeys * kSecondKeys);
  for (int i = 0; i < kFirstKeys; ++i) {
    for (int j = 0; j < kSecondKeys; ++j) {
      SWriteWord(stream, firstKey(i));
      SWriteWord(stream, static_cast<uint16_t>(1 + j));
      SWriteLongint(stream, codeOf(i, j));
    }
  }
  // 63,744 pairs at 8 bytes each make 509,952 bytes, so the stream is above half a megabyte.
  ASSERT_GT(stream.Bytes().size(), 500000u);
  TKeyboardActionController map;
  Load(map, stream.Bytes());
  EXPECT_EQ(map.Names.size(), static_cast<size_t>(kCodes));

  // The walk: the second keys of the last first key come first.
  const std::vector<TKeyPair> walk = map.Store.Walk();
  ASSERT_EQ(walk.size(), static_cast<size_t>(kFirstKeys * kSecondKeys));
  for (size_t n = 0; n < walk.size(); ++n) {
    // Walk entry n belongs to first key 255 - n / 249 and second key 1 + n % 249: n = 0 is the
    // last first key's first second key, and n = 249 starts first key 254.
    const int i = kFirstKeys - 1 - static_cast<int>(n / kSecondKeys), j = static_cast<int>(n % kSecondKeys);
    ASSERT_EQ(walk[n].First, firstKey(i)) << n;
    ASSERT_EQ(walk[n].Second, 1 + j) << n;
    ASSERT_EQ(walk[n].Code, codeOf(i, j)) << n;
  }
  // Each command's pairs one at a time, as the editor and the options dialog ask for them.
  size_t found = 0;
  for (int code = 0; code < kCodes; ++code) {
    TShortCut first = 0, second = 0;
    for (bool more = map.GetFirstKeyPair(code, first, second); more; more = map.GetNextKeyPair(code, first, second)) {
      // Inverts firstKey and the second-key numbering to recover i and j.
      const int i = first - scCtrl - 1, j = second - 1;
      ASSERT_EQ(codeOf(i, j), code);
      ++found;
    }
  }
  // The pairs found command by command add up to every pair in the walk.
  EXPECT_EQ(found, walk.size());

  // Ctrl+A (first key 64) with the last second key runs its command.
  int32_t fired = -1;
  map.OnCommand = [&](TObject&, int32_t& code) { fired = code; };
  // firstKey(64) is scCtrl + 65, and 65 is the code of 'A', so Ctrl+A starts a sequence.
  ASSERT_EQ(firstKey(64), scCtrl + 'A');
  uint16_t key = 'A';
  TShiftState shift = ssCtrl;
  bool handled = false;
  map.KeyPressed(key, shift, handled);
  EXPECT_TRUE(handled);
  // Second key 249 is 1 + j with j = 248, the last second key, which is the one the expected code
  // uses.
  key = kSecondKeys;
  shift = 0;
  map.KeyPressed(key, shift, handled);
  EXPECT_TRUE(handled);
  EXPECT_EQ(fired, codeOf(64, kSecondKeys - 1));

  // Saved and loaded again, it holds the same pairs (the walk lists the first keys the other
  // way round).
  TKeyboardActionController again;
  Load(again, Saved(map));
  // Sorting by code, first key and second key compares the pairs regardless of order.
  auto sorted = [](std::vector<TKeyPair> pairs) {
    std::vector<std::tuple<int32_t, TShortCut, TShortCut>> out;
    for (const TKeyPair& p : pairs) out.emplace_back(p.Code, p.First, p.Second);
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(sorted(again.Store.Walk()), sorted(walk));
}

TEST(KeyNames, Lookup) {
  struct Case {
    const char* name;
    uint16_t code;
  } cases[] = {{"backspace", 8}, {"delete", 46}, {"down", 40},  {"end", 35},     {"home", 36},  {"insert", 45},
               {"left", 37},     {"f1", 112},    {"f12", 123},  {"pagedown", 34}, {"pageup", 33}, {"return", 13},
               {"right", 39},    {"space", 32},  {"up", 38},    {"tab", 9},      {"f13", 0},    {"Tab", 0},
               {"", 0}};
  // Names match exactly and only in lower case: "Tab", "f13" and the empty string all give 0.
  for (const auto& c : cases) EXPECT_EQ(KeyNameToCode(c.name), c.code) << c.name;
}
