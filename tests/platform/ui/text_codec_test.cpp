#include "platform/ui/text_codec.h"

#include <gtest/gtest.h>

#include "support/qt_print.h"
#include "support/text_encoding_scope.h"

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

TEST(TextCodec, Utf8TextRoundTrips) {
  TTextEncodingScope utf8("UTF-8");
  const std::string text = "Zo\xC3\xAB \xE2\x80\x94 caf\xC3\xA9, \xCE\xB1\xCE\xB2\xCE\xB3, \xD0\x96, \xE4\xB8\xAD, \xF0\x9F\x98\x80";
  const QString decoded = DecodeText(text);
  EXPECT_EQ(decoded, Utf8(text.c_str()));
  EXPECT_EQ(EncodeText(decoded), text);
}

TEST(TextCodec, BytesThatAreNoCharacterComeBackUnchanged) {
  TTextEncodingScope utf8("UTF-8");
  // Every byte value alone, a Latin-1 word, a cut sequence, an overlong form and a surrogate.
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  for (const std::string& bytes : {all, std::string("caf\xE9"), std::string("a\xE2\x80"), std::string("\xC0\xAF"),
                                   std::string("\xED\xA0\x80")})
    EXPECT_EQ(EncodeText(DecodeText(bytes)), bytes);
  // A stray byte is one character of its own: the lone surrogate U+DC00 + byte.
  EXPECT_EQ(DecodeText("caf\xE9"), QString("caf") + QChar(0xDCE9));
}

TEST(TextCodec, DisplayTextShowsControlsAndStrayBytesAsSymbols) {
  TTextEncodingScope utf8("UTF-8");
  EXPECT_EQ(DecodeDisplayText("a\x0C" "b\x1B" "c\x7F" "d\xE9" "e\xC3\xA9"),
            Utf8("a\xE2\x90\x8C" "b\xE2\x90\x9B" "c\xE2\x90\xA1" "d\xEF\xBF\xBD" "e\xC3\xA9"));
  // One character for each character of the bytes, a character beyond U+FFFF included.
  const QString shown = DecodeDisplayText("\xF0\x9F\x98\x80\xE9\xC3");
  EXPECT_EQ(shown, Utf8("\xF0\x9F\x98\x80\xEF\xBF\xBD\xEF\xBF\xBD"));
}

TEST(TextCodec, SingleByteCodePages) {
  {
    TTextEncodingScope latin9("ISO-8859-15");
    EXPECT_EQ(DecodeText("\xA4 caf\xE9"), Utf8("\xE2\x82\xAC caf\xC3\xA9"));
    EXPECT_EQ(EncodeText(Utf8("\xE2\x82\xAC caf\xC3\xA9")), "\xA4 caf\xE9");
    // A character the code page has not: "?".
    EXPECT_EQ(EncodeText(Utf8("\xD0\x96\xF0\x9F\x98\x80")), "??");
  }
  {
    TTextEncodingScope cp1252("CP1252");
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    // Every byte comes back, the five that Windows-1252 leaves undefined too.
    EXPECT_EQ(EncodeText(DecodeText(all)), all);
    EXPECT_EQ(DecodeText("\x80\x9F"), Utf8("\xE2\x82\xAC\xC5\xB8"));
    EXPECT_EQ(DecodeDisplayText("\x81"), Utf8("\xEF\xBF\xBD"));
  }
}

TEST(TextCodec, LoneSurrogatesFromOutside) {
  TTextEncodingScope utf8("UTF-8");
  // A lone high surrogate is no character: "?".
  EXPECT_EQ(EncodeText(QString(1, QChar(0xD800))), "?");
}

}  // namespace
