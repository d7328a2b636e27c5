// The rules behind the editor options dialog's pages, without a window.
#include <gtest/gtest.h>

#include "editor/settings/key_map.h"
#include "highlighter/options/color_array.h"
#include "highlighter/options/command_key_lists.h"
#include "highlighter/options/list_button_rules.h"
#include "highlighter/options/margin_values.h"
#include "platform/exceptions.h"

namespace {
// A shortcut is a modifier flag ORed with a key code.
constexpr TShortCut kCtrlK = scCtrl | 'K';
constexpr TShortCut kCtrlBracket = scCtrl | 0xDD;  // Ctrl+]

TEST(KeyPairLine, TextAndParseRoundTrip) {
  struct Case {
    TKeyPairValue pair;
    const char* text;
  } cases[] = {
      {{kCtrlK, 'Q'}, "[Ctrl+K]  [Q]"},
      {{VK_F5, 0}, "[F5]  [<none>]"},
      {{kCtrlBracket, 0}, "[Ctrl+]]  [<none>]"},
      {{kCtrlK, 0xDD}, "[Ctrl+K]  []]"},
      {{kCtrlBracket, 0xDD}, "[Ctrl+]]  []]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyPairLine(c.pair), c.text);
    EXPECT_EQ(ParseKeyPairLine(c.text), c.pair) << c.text;
  }
  EXPECT_EQ(ParseKeyPairLine(""), TKeyPairValue(0, 0));
  EXPECT_EQ(ParseKeyPairLine("[nonsense"), TKeyPairValue(0, 0));
}

TEST(CommandKeys, RebuildKeepsNamesInListOrderAndDropsDeletedPairs) {
  TKeyboardActionController working;
  working.SetActionCodeName(1, "Beta");
  working.SetActionCodeName(2, "Alpha");
  working.DefineKeyAction(kCtrlK, 'Q', 1);
  working.DefineKeyAction(VK_F5, 0, 2);
  // Each command starts with its code and no pairs; FillFrom copies in that command's pairs from
  // the working map.
  TCommandKeys alpha{false, 2, {}}, beta{false, 1, {}};
  alpha.FillFrom(working);
  ASSERT_EQ(alpha.Pairs.size(), 1u);
  alpha.Delete(alpha.Pairs[0]);
  alpha.FillFrom(working);  // an edited command is not read again
  EXPECT_TRUE(alpha.Pairs.empty());
  // Names come out in the order of the list passed, so "Alpha" is first though its code is 2.
  // "Alpha" loses its deleted pair, while "Beta", never filled, keeps the pair the working map
  // already had.
  RebuildKeyMap({{"Alpha", &alpha}, {"Beta", &beta}}, working);
  ASSERT_EQ(working.Names.size(), 2u);
  EXPECT_EQ(working.Names[0].first, "Alpha");
  TShortCut first = 1, second = 1;
  EXPECT_FALSE(working.GetFirstKeyPair(2, first, second));
  ASSERT_TRUE(working.GetFirstKeyPair(1, first, second));  // filled from the old map
  EXPECT_EQ(first, kCtrlK);
  EXPECT_EQ(second, 'Q');
}

// "Two" lists F5, which "One" keeps from the working map, so the rebuild throws EAmbiguousKeyPair
// and code 2 still has no pair afterwards.
TEST(CommandKeys, ADuplicatePairLeavesTheWorkingMapAsItWas) {
  TKeyboardActionController working;
  working.SetActionCodeName(1, "One");
  working.SetActionCodeName(2, "Two");
  working.DefineKeyAction(VK_F5, 0, 1);
  TCommandKeys one{false, 1, {}}, two{false, 2, {{VK_F5, 0}}};
  try {
    RebuildKeyMap({{"One", &one}, {"Two", &two}}, working);
    FAIL() << "no exception";
  } catch (const EAmbiguousKeyPair& e) {
    EXPECT_EQ(std::string(e.what()).rfind("Duplicate key sequence definition for", 0), 0u);
  }
  TShortCut first = 0, second = 0;
  EXPECT_FALSE(working.GetFirstKeyPair(2, first, second));
  two.StripNulls();
  // The (0, 0) entry is dropped by StripNulls, so only F6 reaches the second rebuild.
  two.Pairs = {{0, 0}, {VK_F6, 0}};
  two.StripNulls();
  RebuildKeyMap({{"One", &one}, {"Two", &two}}, working);
  ASSERT_TRUE(working.GetFirstKeyPair(2, first, second));
  EXPECT_EQ(first, VK_F6);
}

TEST(ListButtons, AutoCorrectRules) {
  const std::vector<std::string> words{"teh", "wierd"};
  // Each item is a word and its replacement, split by a tab; "wierd" has an empty replacement.
  const std::vector<std::string> items{"teh\tthe", "wierd\t"};
  struct Case {
    const char* word;
    const char* with;
    bool add, second;
    const char* caption;
    int select;
  } cases[] = {
      {"", "", false, false, "", -1},
      {"recieve", "receive", true, false, "", -1},
      {"teh", "the", false, true, "Delete", -1},
      {"TEH", "the", false, true, "Delete", -1},
      {"teh", "then", false, true, "Replace", -1},
      {"teh", "", false, true, "Replace", 0},  // the entry has a replacement
      {"wierd", "", false, true, "Delete", 1},  // the entry has none
  };
  // With an empty word nothing is enabled. A new word with a replacement enables Add. A listed
  // word, compared regardless of case, shows Delete when its replacement is unchanged and Replace
  // when it differs. With an empty replacement the listed item is selected, and the caption
  // follows whether the stored entry has a replacement.
  for (const Case& c : cases) {
    TListButtons b = AutoReplButtons(c.word, c.with, words, items);
    EXPECT_EQ(b.AddEnabled, c.add) << c.word << "/" << c.with;
    EXPECT_EQ(b.SecondEnabled, c.second) << c.word << "/" << c.with;
    EXPECT_EQ(b.SecondCaption, c.caption) << c.word << "/" << c.with;
    EXPECT_EQ(b.SelectItem, c.select) << c.word << "/" << c.with;
  }
}

TEST(ListButtons, TemplateRules) {
  const std::vector<std::string> names{"forx"};
  const std::vector<std::string> items{"forx\tfor loop"};
  struct Case {
    const char* name;
    const char* desc;
    bool bodyChanged, add, second;
    const char* caption;
  } cases[] = {
      {"", "x", false, false, false, ""},
      {"whilex", "", false, true, false, ""},
      {"forx", "for loop", false, false, true, "Delete"},
      {"forx", "for loops", false, false, true, "Replace"},
      {"forx", "for loop", true, false, true, "Replace"},
  };
  // A listed name with the same description and an unchanged body offers Delete; a changed
  // description or body offers Replace; a new name enables Add even without a description; an
  // empty name enables nothing.
  for (const Case& c : cases) {
    TListButtons b = TemplateButtons(c.name, c.desc, c.bodyChanged, names, items);
    EXPECT_EQ(b.AddEnabled, c.add) << c.name << "/" << c.desc;
    EXPECT_EQ(b.SecondEnabled, c.second) << c.name << "/" << c.desc;
    EXPECT_EQ(b.SecondCaption, c.caption) << c.name << "/" << c.desc;
  }
  std::string name, text;
  SplitListItem("forx\tfor loop", name, text);
  EXPECT_EQ(name + "|" + text, "forx|for loop");
  // Without a tab, the whole item is the name and the text is empty.
  SplitListItem("solo", name, text);
  EXPECT_EQ(name + "|" + text, "solo|");
}

// MarginValue accepts only text that is whole a number from 0 to 199 and otherwise throws "0-199
// only".
TEST(MarginValues, RangeAndSpinSteps) {
  EXPECT_EQ(MarginValue("0"), 0);
  EXPECT_EQ(MarginValue("199"), 199);
  for (const char* bad : {"200", "250", "-1", "", "4 x", "x"}) {
    try {
      MarginValue(bad);
      ADD_FAILURE() << bad;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), "0-199 only");
    }
  }
  struct Case {
    const char* text;
    bool up;
    const char* after;
  } cases[] = {{"", true, "1"}, {"", false, "1"},     {"abc", true, "1"},   {"0", false, "0"},
               {"0", true, "1"}, {"199", true, "199"}, {"199", false, "198"}, {"40", true, "41"}};
  // Empty or unparsable text spins to "1" in either direction; otherwise the step stays within
  // 0..199, so "0" down stays "0" and "199" up stays "199".
  for (const Case& c : cases) EXPECT_EQ(SpinMarginText(c.text, c.up), c.after) << c.text << c.up;
  EXPECT_THROW(BoxNumber("12a"), EConvertError);
  EXPECT_EQ(BoxNumber("72"), 72);
}

TEST(ColorArray, IndexesBoundsAndStoredOrder) {
  TColorArrayClass a(2, 3);
  // Indexes start at 1. With XSize 2, SingleColor(2) is (1 - 1) * 2 + 2, which is the cell at x 2,
  // y 1.
  a.SetColors(2, 1, 0x112233);
  EXPECT_EQ(a.SingleColor(2), 0x112233);  // (y - 1) * XSize + x
  a.SetColors(1, 2, 5);
  // For 2 by 3 the stored order is (1,1), (1,2), (1,3), (2,1), (2,2), (2,3), so 5 lands second and
  // 0x112233 fourth.
  EXPECT_EQ(a.StoredColors(), (std::vector<int32_t>{0, 5, 0, 0x112233, 0, 0}));  // x outer
  // x 0, x 3 and y 4 each fall outside 2 by 3, and SingleColor(7) lies past the six cells.
  for (auto bad : {std::pair{0, 1}, std::pair{3, 1}, std::pair{1, 4}}) {
    try {
      a.Colors(bad.first, bad.second);
      ADD_FAILURE();
    } catch (const EColorArrayIndexError& e) {
      EXPECT_EQ(e.Message(), "Array index out of bounds");
    }
  }
  EXPECT_THROW(a.SingleColor(7), EColorArrayIndexError);
  TColorArrayClass b(1, 1);
  EXPECT_FALSE(b.IsEqualTo(&a));
  // Reading a's dimensions and stored list makes b equal to a; a comparison with null is false.
  b.ReadStored(2, 3, a.StoredColors());
  EXPECT_TRUE(b.IsEqualTo(&a));
  EXPECT_FALSE(b.IsEqualTo(nullptr));
  b.SetXSize(4);  // a new size drops the colours
  EXPECT_EQ(b.Colors(2, 1), 0);
  EXPECT_EQ(DefaultPaletteColors().Colors(1, 2), RGB(255, 0, 0));
}
}  // namespace
