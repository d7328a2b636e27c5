// Export of the selection: plain text with its three line-end forms, RTF with the display
// formats of the highlight bytes, and HTML.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "editor/control/control_parts.h"
#include "editor/editor_fixture.h"
#include "platform/stream.h"
#include "support/temp_dir.h"
#include "support/text_encoding_scope.h"

class ExportTest : public EditorTest {
 protected:
  // Gives row ROW the highlight bytes CODES (one letter per character: '0' + code).
  void Highlight(int32_t row, std::string_view codes) {
    TLine* line = Row(row);
    ASSERT_EQ(codes.size(), line->Len);
    uint8_t* formats = TControlParts::Store(c)->AllocFormats(line);
    for (size_t i = 0; i < codes.size(); ++i) formats[i] = static_cast<uint8_t>(codes[i] - '0');
  }
  // Three display formats: 0 plain, 1 bold blue, 2 italic underlined green on yellow, reached
  // through the token codes 1 and 2.
  void ThreeFormats() {
    TSM_Settings& s = c.Settings();
    TFormatEntry bold;
    bold.Style = fsBold;
    bold.TextColor = RGB(0, 0, 255);
    bold.InUse = 1;
    TFormatEntry italic;
    italic.Style = fsItalic | fsUnderline;
    italic.TextColor = RGB(0, 128, 0);
    italic.BackColor = RGB(255, 255, 0);
    italic.InUse = 1;
    s.SetFormatEntry(1, bold);
    s.SetFormatEntry(2, italic);
    s.SetMapEntry(1, 1);
    s.SetMapEntry(2, 2);
  }
  std::string Export(int32_t flags) { return c.ExportSelection(flags); }
};

TEST_F(ExportTest, PlainTextLeavesWithCrLfCrOrLf) {
  SetText("ab\rcd\r\ref");
  Select(1, 8);  // b .. e
  EXPECT_EQ(Export(TCustomVizodiVidu::efCRLF), "b\r\ncd\r\n\r\ne");
  EXPECT_EQ(Export(0), "b\rcd\r\re");
  EXPECT_EQ(Export(TCustomVizodiVidu::efUNIX), "b\ncd\n\ne");
  // The buffer message: the length first, then the text and a zero.
  EXPECT_EQ(c.Perform(SM_EXPORTBUFFER, TCustomVizodiVidu::efCRLF, 0), 10);
  char buffer[12];
  std::memset(buffer, 'z', sizeof buffer);
  EXPECT_EQ(c.Perform(SM_EXPORTBUFFER, TCustomVizodiVidu::efCRLF, reinterpret_cast<intptr_t>(buffer)), 10);
  EXPECT_STREQ(buffer, "b\r\ncd\r\n\r\ne");
  TMemoryStream stream;
  c.Perform(SM_EXPORT, TCustomVizodiVidu::efUNIX, reinterpret_cast<intptr_t>(&stream));
  EXPECT_EQ(stream.Bytes(), "b\ncd\n\ne");
  // The first flag present of RTF, HTML and LF wins.
  EXPECT_EQ(Export(TCustomVizodiVidu::efHTML | TCustomVizodiVidu::efUNIX).rfind("<HTML>", 0), 0u);
}

TEST_F(ExportTest, RtfOfThreeFormatsMatchesTheGoldenFile) {
  ThreeFormats();
  SetText("sub f {\r\tprint 'a\\b';\r}  # caf\xE9}\x01\f");
  Highlight(0, "11100020");
  Highlight(1, "01111102222200");
  c.SelectAll();
  const std::string rtf = Export(TCustomVizodiVidu::efRTF);
  const std::string golden = ReadFileBytes(std::string(QM_SOURCE_DIR) + "/tests/editor/data/three_formats.rtf");
  EXPECT_EQ(rtf, golden);
  // The escapes, one by one.
  EXPECT_NE(rtf.find("\\{"), std::string::npos);
  EXPECT_NE(rtf.find("\\}"), std::string::npos);
  EXPECT_NE(rtf.find("a\\\\b"), std::string::npos);
  EXPECT_NE(rtf.find("caf\\'e9"), std::string::npos);  // a byte that is no UTF-8 character
  EXPECT_NE(rtf.find("\\'27"), std::string::npos);
  EXPECT_NE(rtf.find("\\'01\\page "), std::string::npos);  // control characters kept
}

TEST_F(ExportTest, RtfWritesUtf8CharactersAsUnicodeEscapes) {
  TTextEncodingScope utf8("UTF-8");
  ThreeFormats();
  // é (U+00E9), ë, the em dash (U+2014 = 8212), 中 (U+4E2D = 20013), 😀 (U+1F600: surrogates
  // D83D DE00, written as signed 16-bit numbers), and a stray byte.
  SetText("Zo\xC3\xAB \xE2\x80\x94 caf\xC3\xA9 \xE4\xB8\xAD \xF0\x9F\x98\x80 \xE9");
  // Formats that change inside a character: the character stays whole in the run it starts.
  Highlight(0, "1110000000000000000000000");
  c.SelectAll();
  const std::string rtf = Export(TCustomVizodiVidu::efRTF);
  const std::string body = rtf.substr(rtf.find("\\cf0\\cb1 ") + 9);
  EXPECT_EQ(body,
            "\\b1 \\cf2 Zo\\u235?\\b0 \\cf0  \\u8212? caf\\u233? \\u20013? \\u-10179?\\u-8704? \\'e9\r\n}}");
}

TEST_F(ExportTest, RtfOfAPartOfALineKeepsTheFormatsOfThatPart) {
  ThreeFormats();
  SetText("sub f {\r");
  Highlight(0, "11100020");
  Select(7, 2);  // "b f {" backwards
  const std::string rtf = Export(TCustomVizodiVidu::efRTF);
  const std::string body = rtf.substr(rtf.find("\\cf0\\cb1 ") + 9);
  EXPECT_EQ(body, "\\b1 \\cf2 b\\b0 \\cf0  f \\i1 \\ul1 \\cf3 \\cb4 \\{\r\n}}");
}

TEST_F(ExportTest, HtmlEscapesMarkupCharactersAndWritesTheRestAsCodes) {
  TTextEncodingScope cp1252("CP1252");
  SetText("if ($a < 1 && $b > \"2\")\t{\xA0\xE9\x80\x7F}\rnext");
  c.SelectAll();
  const std::string html = Export(TCustomVizodiVidu::efHTML);
  EXPECT_EQ(html.rfind("<HTML>", 0), 0u);
  EXPECT_NE(html.find("<BODY TEXT=\"#000000\" BGCOLOR=\"#FFFFFF\">"), std::string::npos);
  const size_t pre = html.find("<PRE>") + 5;
  EXPECT_EQ(html.substr(pre, html.find("</PRE>") - pre),
            "if ($a &lt; 1 &amp;&amp; $b &gt; &quot;2&quot;)&nbsp;{&nbsp;&#233;&#8364;}\r\nnext");
}

TEST_F(ExportTest, HtmlWritesUtf8AsItIs) {
  TTextEncodingScope utf8("UTF-8");
  SetText("Zo\xC3\xAB\xC2\xA0<caf\xC3\xA9> \xE9");
  c.SelectAll();
  const std::string html = Export(TCustomVizodiVidu::efHTML);
  EXPECT_NE(html.find("charset=utf-8"), std::string::npos);
  const size_t pre = html.find("<PRE>") + 5;
  // A stray byte is written as the character of its number.
  EXPECT_EQ(html.substr(pre, html.find("</PRE>") - pre), "Zo\xC3\xAB&nbsp;&lt;caf\xC3\xA9&gt; &#233;");
}

TEST_F(ExportTest, HtmlTagsFollowTheFormatsOfTheRuns) {
  ThreeFormats();
  SetText("sub f {\r");
  Highlight(0, "11100020");
  c.SelectAll();
  const std::string html = Export(TCustomVizodiVidu::efHTML);
  const size_t pre = html.find("<PRE>") + 5;
  EXPECT_EQ(html.substr(pre, html.find("</PRE>") - pre),
            "<FONT COLOR=\"#0000FF\"><B>sub</B></FONT> f <FONT COLOR=\"#008000\"><I><U>{</U></I></FONT>\r\n");
}
