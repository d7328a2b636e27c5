/*
 * Tests the built-in Perl function data: the blank-separated name text, the list of names,
 * membership lookup, the call prompt for a word, and the signature text. The sizes and counts it
 * checks are fixed values of those tables.
 */
#include "ide/help/perl_functions.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(PerlFunctions, NameTextHoldsXorAndTheListNames) {
  EXPECT_EQ(PerlFunctionNameText().size(), 1457u);
  // The text starts with a blank and separates every name by blanks. Its first name is xor, which
  // is not in the list that follows.
  EXPECT_EQ(PerlFunctionNameText().substr(0, 9), " xor abs ");
  const auto names = PerlFunctionListNames();
  ASSERT_EQ(names.size(), 202u);
  EXPECT_EQ(names.front(), "abs");
  EXPECT_EQ(names.back(), "write");
}

TEST(PerlFunctions, HelpKnowsFunctionsWithBlanksOnBothSides) {
  EXPECT_TRUE(IsPerlFunction("xor"));
  EXPECT_TRUE(IsPerlFunction("fork"));
  EXPECT_FALSE(IsPerlFunction("foo"));
  // A name matches only when it has blanks on both sides in the text, so a piece of a longer name
  // fails.
  EXPECT_FALSE(IsPerlFunction("pri"));  // a part of a name is not one
  EXPECT_FALSE(IsPerlFunction(""));
}

// A prompt lists every form of the word's first entry, each padded with blanks and separated from
// the next by a newline. Words without forms, such as fork or xor, unknown words, very long words
// and words holding a CR all give an empty prompt.
TEST(PerlFunctions, PromptShowsTheFirstEntryOneFormPerLine) {
  struct Case {
    const char* word;
    const char* prompt;
  } cases[] = {
      {"print", " print FILEHANDLE LIST \n print LIST "},
      {"chomp", " chomp VARIABLE "},
      {"-X", " -X FILEHANDLE "},
      {"write", " write FILEHANDLE \n write EXPR "},
      {"split", " split /PATTERN/,EXPR,LIMIT \n split /PATTERN/,EXPR \n split /PATTERN/ "},
      {"fork", ""},
      {"x", ""},
      {"xor", ""},
      {"averyveryverylongword", ""},
      {"pr\rint", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PerlFunctionPrompt(c.word), c.prompt) << c.word;
}

TEST(PerlFunctions, SignatureTextHasEveryEntry) {
  const std::string& text = PerlSignatureText();
  EXPECT_EQ(std::count(text.begin(), text.end(), '<'), 186);
  EXPECT_EQ(text.size(), 4417u);
}
