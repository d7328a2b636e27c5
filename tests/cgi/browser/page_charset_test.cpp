#include "cgi/browser/page_charset.h"

#include <gtest/gtest.h>

// A page is read in the charset a browser would read it in, and comes out as UTF-8.
TEST(PageAsUtf8, ReadsThePageAsTheBrowserWould) {
  struct Case {
    const char* name;
    std::string html;
    const char* charset;
    const char* label;
    std::string text;
  } cases[] = {
      {"undeclared UTF-8", "<p>caf\xC3\xA9</p>", "UTF-8", "UTF-8", "<p>caf\xC3\xA9</p>"},
      {"undeclared, not UTF-8", "<p>caf\xE9 \x80</p>", "WINDOWS-1252", "windows-1252", "<p>caf\xC3\xA9 \xE2\x82\xAC</p>"},
      {"byte order mark over a declaration", "\xEF\xBB\xBF<meta charset=iso-8859-1>\xC3\xA9", "UTF-8", "UTF-8",
       "<meta charset=iso-8859-1>\xC3\xA9"},
      {"UTF-16 by its byte order mark", std::string("\xFF\xFE<\0p\0>\0", 8), "UTF-16LE", "UTF-8", "<p>"},
      // Browsers read latin1 as windows-1252: 0x80 is the euro sign.
      {"latin1 label", "<META CHARSET=\"Latin1\">\x80", "WINDOWS-1252", "Latin1", "<META CHARSET=\"Latin1\">\xE2\x82\xAC"},
      {"content type", "<meta http-equiv=Content-Type content='text/html; charset=shift_jis'>\x82\xA0", "CP932",
       "shift_jis", "<meta http-equiv=Content-Type content='text/html; charset=shift_jis'>\xE3\x81\x82"},
      // The escape sequence after "<" switches the charset and is no character: the browser
      // reads a meta tag there, and so does the IDE.
      {"ISO-2022-JP escape inside a tag",
       "<meta charset=\"iso-2022-jp\"><\x1B(Bmeta http-equiv=refresh content=\"3;url=http://x/\">", "iso-2022-jp",
       "iso-2022-jp", "<meta charset=\"iso-2022-jp\"><meta http-equiv=refresh content=\"3;url=http://x/\">"},
      {"ISO-2022-JP text", "<meta charset=iso-2022-jp>\x1B$B$\"\x1B(B.", "iso-2022-jp", "iso-2022-jp",
       "<meta charset=iso-2022-jp>\xE3\x81\x82."},
      // A declared UTF-16 is read as UTF-8; a label no browser knows counts as none.
      {"declared UTF-16", "<meta charset=utf-16>\xC3\xA9", "UTF-8", "UTF-8", "<meta charset=utf-16>\xC3\xA9"},
      {"unknown label", "<meta charset=no-such-charset>\xE9", "WINDOWS-1252", "windows-1252",
       "<meta charset=no-such-charset>\xC3\xA9"},
      // Bytes the charset does not define are U+FFFD, and the text after them stays.
      {"broken UTF-8", "<meta charset=utf-8>a\xFF<b>", "UTF-8", "UTF-8", "<meta charset=utf-8>a\xEF\xBF\xBD<b>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PageCharset(c.html), c.charset);
    const TUtf8Page page = PageAsUtf8(c.html);
    EXPECT_EQ(page.charset, c.charset);
    EXPECT_EQ(page.label, c.label);
    EXPECT_EQ(page.text, c.text);
  }
}
