#include "platform/ui/text_codec.h"

#include <gtest/gtest.h>

#include "support/qt_print.h"

namespace {

TEST(TextCodec, EveryByteRoundTrips) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  QString text = DecodeText(all);
  ASSERT_EQ(text.size(), 256);
  EXPECT_EQ(EncodeText(text), all);
  for (int b = 0; b < 256; ++b) {
    EXPECT_EQ(UnicodeToCp1252(Cp1252ToUnicode(static_cast<unsigned char>(b))), b) << b;
  }
}

TEST(TextCodec, TheTable) {
  struct Case {
    unsigned char byte;
    char32_t ch;
  } cases[] = {
      {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x82, 0x201A}, {0x83, 0x0192},
      {0x84, 0x201E}, {0x85, 0x2026}, {0x86, 0x2020}, {0x87, 0x2021}, {0x88, 0x02C6}, {0x89, 0x2030},
      {0x8A, 0x0160}, {0x8B, 0x2039}, {0x8C, 0x0152}, {0x8E, 0x017D}, {0x91, 0x2018}, {0x92, 0x2019},
      {0x93, 0x201C}, {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014}, {0x98, 0x02DC},
      {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153}, {0x9E, 0x017E}, {0x9F, 0x0178},
      // The bytes Windows-1252 leaves undefined keep their number.
      {0x81, 0x0081}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x9D, 0x009D},
      {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp1252ToUnicode(c.byte), c.ch) << int(c.byte);
    EXPECT_EQ(UnicodeToCp1252(c.ch), c.byte) << int(c.byte);
  }
}

TEST(TextCodec, CharactersOutsideBecomeQuestionMarks) {
  // C1 controls that 1252 gives letters to, other scripts, and a character beyond the
  // basic plane (a surrogate pair: one character, one "?").
  QString text = QString::fromUtf8("a\xC2\x80" "b\xD0\x96" "c\xE2\x82\xAC" "d\xF0\x9F\x98\x80" "e");
  EXPECT_EQ(EncodeText(text), std::string("a?b?c\x80" "d?e"));
  EXPECT_EQ(UnicodeToCp1252(0x0080), -1);
  EXPECT_EQ(UnicodeToCp1252(0x0100), -1);
  EXPECT_EQ(UnicodeToCp1252(0x1F600), -1);
  // A lone surrogate is not a character of 1252 either.
  QString lone(1, QChar(0xD800));
  EXPECT_EQ(EncodeText(lone), "?");
  EXPECT_EQ(DecodeText("caf\xE9 \x80"), QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"));
}

}  // namespace
