// Names match without case by character: ASCII and the accented Latin letters fold, and in
// UTF-8 no byte of another character is changed.
#include "platform/name_case.h"

#include <gtest/gtest.h>

#include "platform/ini_document.h"
#include "support/text_encoding_scope.h"

TEST(NameCase, FoldsLettersAsCharactersOfTheEncoding) {
  const struct {
    const char* codeset;
    std::string name;
    std::string folded;
  } cases[] = {
      {"UTF-8", "Main DIR", "main dir"},
      {"UTF-8", "\xC3\x89t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},                      // Été
      {"UTF-8", "\xC5\xB8 \xC5\xA0 \xC5\x92", "\xC3\xBF \xC5\xA1 \xC5\x93"},    // Ÿ Š Œ
      {"UTF-8", "\xC3\x97", "\xC3\x97"},                                        // ×
      // Bytes that would be Windows-1252 capitals are leads and continuations here.
      {"UTF-8", "\xC4\x80 \xD0\x96 \xE2\x80\x94", "\xC4\x80 \xD0\x96 \xE2\x80\x94"},  // Ā Ж —
      {"UTF-8", "\xF0\x9F\x98\x80Z", "\xF0\x9F\x98\x80z"},
      {"UTF-8", "X\xC9Y\x8A", "x\xC9y\x8A"},  // stray bytes stay
      {"WINDOWS-1252", "\xC9T\xC9 \x8A\x9F", "\xE9t\xE9 \x9A\xFF"},
      {"ISO-8859-15", "\xC9T\xC9 \xA6", "\xE9t\xE9 \xA8"},  // Š is A6 there
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.codeset) + " " + c.name);
    TTextEncodingScope encoding(c.codeset);
    EXPECT_EQ(FoldName(c.name), c.folded);
    EXPECT_TRUE(SameName(c.name, c.folded));
    EXPECT_EQ(TNameHash()(c.name), TNameHash()(c.folded));
  }
}

TEST(NameCase, DifferentCharactersNeverMatch) {
  TTextEncodingScope encoding("UTF-8");
  const std::pair<std::string, std::string> pairs[] = {
      {"\xC3\x89", "\xC3\xA9x"},                    // lengths differ
      {"\xC4\x80", "\xC3\xA0"},                     // Ā and à: Ā's lead is 1252's Ä
      {"\xC3\x8A", "\xC3\x9A"},                     // Ê and Ú: 8A and 9A are 1252's Š and š
      {"\xC3\x8C", "\xC3\x9C"},                     // Ì and Ü: Œ and œ
      {"\xC4\x80\x80", "\xE4\x80\x80"},             // Ā and a stray byte, and U+4000
      {"\xC3\x8B", "\xC3\xAB\xC3\xAB"},
      {"a\xC3\x89", "A\xC3\x88"},                  // É and È
  };
  for (const auto& [a, b] : pairs) {
    SCOPED_TRACE(a + " / " + b);
    EXPECT_FALSE(SameName(a, b));
  }
}

// An ini file keyed by UTF-8 names finds a key however its letters are cased, and a
// different key is never taken for it, looked up once or through its indexes.
TEST(NameCase, IniKeysOfUtf8Names) {
  TTextEncodingScope encoding("UTF-8");
  const TIniDocument ini("[R\xC3\xA9sum\xC3\xA9]\n\xC3\x8A=E\n\xC3\x9A=U\n\xC4\x80=A\n");
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    EXPECT_EQ(ini.Value("R\xC3\x89SUM\xC3\x89", "\xC3\x9A").value_or("-"), "U");
    EXPECT_EQ(ini.Value("r\xC3\xA9sum\xC3\xA9", "\xC3\xBA").value_or("-"), "U");  // ú
    EXPECT_EQ(ini.Value("R\xC3\xA9sum\xC3\xA9", "\xC3\xAA").value_or("-"), "E");  // ê
    EXPECT_EQ(ini.Value("R\xC3\xA9sum\xC3\xA9", "\xC3\xA0").value_or("-"), "-");  // à
  }
}
