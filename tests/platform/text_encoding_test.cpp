#include "platform/text_encoding.h"

#include <gtest/gtest.h>

#include "platform/utf8.h"
#include "support/text_encoding_scope.h"

namespace {

TEST(Utf8, SequenceLengths) {
  struct Case {
    const char* bytes;
    size_t n;
    int length;
  } cases[] = {
      {"a", 1, 1},
      {"\xC3\xA9", 2, 2},          // é
      {"\xE2\x80\x94", 3, 3},      // em dash
      {"\xF0\x9F\x98\x80", 4, 4},  // emoji
      {"\xE9", 1, 0},              // Latin-1 é alone
      {"\xC3", 1, 0},              // cut short
      {"\xE2\x80", 2, 0},          // cut short
      {"\xC3\x28", 2, 0},          // no continuation
      {"\xA9", 1, 0},              // a stray continuation byte
      {"\xC0\xAF", 2, 0},          // overlong "/"
      {"\xE0\x80\xAF", 3, 0},      // overlong
      {"\xED\xA0\x80", 3, 0},      // a surrogate
      {"\xF4\x90\x80\x80", 4, 0},  // above U+10FFFF
      {"\xF5\x80\x80\x80", 4, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8SequenceLength(c.bytes, c.n), c.length) << c.bytes;
}

TEST(Utf8, DecodeEncodeAndWidth) {
  for (char32_t ch : {char32_t(0x41), char32_t(0xE9), char32_t(0x2014), char32_t(0x4E2D), char32_t(0x1F600)}) {
    char bytes[4];
    const int n = EncodeUtf8(ch, bytes);
    ASSERT_EQ(Utf8SequenceLength(bytes, static_cast<size_t>(n)), n);
    EXPECT_EQ(DecodeUtf8(bytes, n), ch);
  }
  EXPECT_FALSE(IsWideChar(U'é'));
  EXPECT_FALSE(IsWideChar(0x2014));
  EXPECT_TRUE(IsWideChar(0x4E2D));   // 中
  EXPECT_TRUE(IsWideChar(0xAC00));   // 가
  EXPECT_TRUE(IsWideChar(0x1F600));  // 😀
  EXPECT_TRUE(IsWideChar(0x20000));
  EXPECT_FALSE(IsWideChar(0x0416));  // Ж
}

TEST(TextEncoding, TheLocaleDecides) {
  struct Case {
    const char* codeset;
    bool utf8;
  } cases[] = {
      {"UTF-8", true}, {"utf8", true}, {"ANSI_X3.4-1968", true},  // the C locale: plain ASCII
      {"", true},                                                  // no installed locale named
      {"EUC-JP", true},                                            // multi-byte: not one byte a character
      {"ISO-8859-1", false}, {"ISO-8859-15", false}, {"CP1252", false}, {"KOI8-R", false},
      {"NO-SUCH-CODESET", false},
  };
  for (const auto& c : cases) {
    TTextEncodingScope scope(c.codeset);
    EXPECT_EQ(TextIsUtf8(), c.utf8) << c.codeset;
    EXPECT_EQ(TextEncoding().Utf8, c.utf8) << c.codeset;
  }
}

TEST(TextEncoding, SingleByteCodePagesComeFromTheSystem) {
  {
    TTextEncodingScope scope("ISO-8859-15");
    EXPECT_EQ(TextEncoding().Chars[0xA4], U'€');
    EXPECT_EQ(TextEncoding().Chars[0xE9], U'é');
    EXPECT_EQ(TextEncoding().ByteOf(U'€'), 0xA4);
    EXPECT_EQ(TextEncoding().ByteOf(U'¤'), -1);  // 8859-15 gave its place to the euro
  }
  {
    TTextEncodingScope scope("KOI8-R");
    EXPECT_EQ(TextEncoding().Chars[0xC1], U'а');
  }
  {
    // A name the system does not know reads as Windows-1252, its undefined bytes as none.
    TTextEncodingScope scope("NO-SUCH-CODESET");
    EXPECT_EQ(TextEncoding().Chars[0x80], U'€');
    EXPECT_EQ(TextEncoding().Chars[0x81], TTextEncoding::kNoChar);
    EXPECT_EQ(TextEncoding().ByteOf(U'Ÿ'), 0x9F);
  }
}

TEST(TextEncoding, LocaleCodesetReadsTheEnvironment) {
  // Whatever the environment names, the answer is a codeset the encoding accepts.
  const std::string codeset = LocaleCodeset();
  TTextEncodingScope scope(codeset);
  EXPECT_EQ(TextEncoding().Codeset, codeset);
}

}  // namespace
