#include "highlighter/script/word_store.h"

#include <gtest/gtest.h>

TEST(WordStore, KeywordMatchIsLongestOnAWordBoundaryIgnoringCase) {
  TWordStore store;
  store.AddKeyword("or", 1);
  store.AddKeyword("%%handler", 2);
  store.AddKeyword("%%handlers", 3);
  store.AddKeyword("=", 4);
  store.AddKeyword("ab", 5);
  store.AddKeyword("abc", 6);
  store.AddKeyword("GutterFontName", 7);
  struct Case {
    const char* text;
    int value;
    size_t length;
  } cases[] = {
      {"or(", 1, 2},
      {"or", 1, 2},            // the end of the text is a boundary
      {"orx", -1, 0},          // "or" would end inside a word
      {"or_", -1, 0},
      {"or1", -1, 0},
      {"%%handlers 1", 3, 10}, // the longer keyword wins
      {"%%handler(", 2, 9},
      {"%%handlersx", -1, 0},  // neither ends on a boundary
      {"==", 4, 1},            // a sign ends on a boundary whatever follows
      {"=x", 4, 1},
      {"abc+", 6, 3},
      {"ab+", 5, 2},
      {"abcd", -1, 0},
      {"ABC", 6, 3},
      {"gutterfontname=", 7, 14},
      {"GUTTERFONTNAME", 7, 14},
      {"a", -1, 0},            // a prefix of a keyword is no keyword
      {"", -1, 0},
      {"x", -1, 0},
  };
  for (const auto& c : cases) {
    size_t length = 99;
    EXPECT_EQ(store.MatchKeyword(c.text, length), c.value) << c.text;
    EXPECT_EQ(length, c.length) << c.text;
  }
}

TEST(WordStore, MacrosIgnoreCaseAndALaterDefinitionWins) {
  TWordStore store;
  store.AddMacro("clRed", "255");
  store.AddMacro("cl", "1");
  store.AddMacro("E", "");
  ASSERT_NE(store.MacroText("CLRED"), nullptr);
  EXPECT_EQ(*store.MacroText("clred"), "255");
  EXPECT_EQ(*store.MacroText("Cl"), "1");
  EXPECT_EQ(*store.MacroText("e"), "");  // an empty text is still a macro
  EXPECT_FALSE(store.IsMacro("clRe"));
  EXPECT_FALSE(store.IsMacro("clRedX"));
  EXPECT_FALSE(store.IsMacro(""));

  store.AddMacro("CLRED", "16");
  EXPECT_EQ(*store.MacroText("clRed"), "16");

  store.AddKeyword("word", 3);
  EXPECT_FALSE(store.IsMacro("word"));  // a keyword has no text

  store.Clear();
  EXPECT_FALSE(store.IsMacro("clRed"));
  size_t length = 0;
  EXPECT_EQ(store.MatchKeyword("word", length), -1);
}

TEST(WordStore, WordsSharingPrefixesKeepTheirOwnValues) {
  TWordStore store;
  const char* words[] = {"caSETBOOKMARK0", "caSETBOOKMARK1", "caSET", "caS", "cas", "cb"};
  for (int i = 0; i < 6; ++i) store.AddKeyword(words[i], i);
  for (int i = 0; i < 6; ++i) {
    size_t length = 0;
    int expected = i == 3 ? 4 : i;  // "cas" replaced "caS": the store ignores case
    EXPECT_EQ(store.MatchKeyword(words[i], length), expected) << words[i];
  }
}
