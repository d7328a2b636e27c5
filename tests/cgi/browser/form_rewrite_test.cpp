#include "cgi/browser/form_rewrite.h"

#include <gtest/gtest.h>

namespace {
constexpr const char* kHidden1 = "<input name=QMINST type=hidden value=1><input name=QMS type=hidden value=";
}

TEST(RewriteFormsForBrowser, GoldenTable) {
  struct Case {
    const char* source;
    const char* expected;
    int forms;
  } cases[] = {
      // No action: the tag and the rest stay.
      {"<form method=post><input name=a></form>", "<form method=post><input name=a></form>", 0},
      // POST becomes GET.
      {"<form action=t.cgi method=POST>x",
       "<form action=\"res.htm\" method=GET><input name=QMINST type=hidden value=1>"
       "<input name=QMS type=hidden value=\"t.cgi\">x",
       1},
      // No method: one is added.
      {"<form action=t.cgi>", "<form action=\"res.htm\" method=GET><input name=QMINST type=hidden value=1>"
                              "<input name=QMS type=hidden value=\"t.cgi\">",
       1},
      // A relative path names the script by its file name.
      {"<form action=../cgi-bin/test.cgi>", "<form action=\"res.htm\" method=GET><input name=QMINST type=hidden "
                                            "value=1><input name=QMS type=hidden value=\"test.cgi\">",
       1},
      // Quoted values with blanks, single quotes, upper-case names.
      {"<FORM Action='a b.cgi' METHOD=\"post\" name=f>",
       "<FORM Action=\"res.htm\" METHOD=GET name=f><input name=QMINST type=hidden value=1>"
       "<input name=QMS type=hidden value=\"a b.cgi\">",
       1},
      // Method before action.
      {"<form method=post action=\"x.pl\">",
       "<form method=GET action=\"res.htm\"><input name=QMINST type=hidden value=1>"
       "<input name=QMS type=hidden value=\"x.pl\">",
       1},
      // A remote URL names its last path part.
      {"<form action=\"http://example.com/cgi-bin/remote.cgi\">",
       "<form action=\"res.htm\" method=GET><input name=QMINST type=hidden value=1>"
       "<input name=QMS type=hidden value=\"remote.cgi\">",
       1},
      // A name needing escape is written quoted and escaped.
      {"<form action='q\"&.cgi'>", "<form action=\"res.htm\" method=GET><input name=QMINST type=hidden value=1>"
                                   "<input name=QMS type=hidden value=\"q&quot;&amp;.cgi\">",
       1},
      // A ">" inside a quoted value does not end the tag.
      {"<form action=\"a.cgi\" title=\"x>y\">z", "<form action=\"res.htm\" title=\"x>y\" method=GET>"
                                                 "<input name=QMINST type=hidden value=1>"
                                                 "<input name=QMS type=hidden value=\"a.cgi\">z",
       1},
      // <formation> is not a form tag; a tag without ">" stays.
      {"<formation action=a.cgi>", "<formation action=a.cgi>", 0},
      {"<form action=a.cgi", "<form action=a.cgi", 0},
  };
  for (const auto& c : cases) {
    TFormRewrite r = RewriteFormsForBrowser(c.source, 0, "res.htm");
    EXPECT_EQ(r.text, c.expected) << c.source;
    EXPECT_EQ(r.formsRewritten, c.forms) << c.source;
  }
}

TEST(RewriteFormsForBrowser, RewritesEveryFormInDocumentOrderWhateverItsCase) {
  std::string src = "<p>a</p><FORM action=one.cgi></FORM><form action=two.cgi></form>tail";
  TFormRewrite r = RewriteFormsForBrowser(src, 1, "res.htm");
  EXPECT_EQ(r.formsRewritten, 2);
  size_t one = r.text.find("value=\"one.cgi\"");
  size_t two = r.text.find("value=\"two.cgi\"");
  ASSERT_NE(one, std::string::npos);
  ASSERT_NE(two, std::string::npos);
  EXPECT_LT(one, two);
  EXPECT_NE(r.text.find("<input name=QMINST type=hidden value=2>"), std::string::npos);
  EXPECT_EQ(r.text.find("value=1>"), std::string::npos);
  EXPECT_EQ(r.text.substr(r.text.size() - 4), "tail");
}

TEST(RewriteFormsForBrowser, RemoteUrlIsTheTarget) {
  TFormRewrite r = RewriteFormsForBrowser("<form action=t.cgi>", 0, "http://host/x y");
  EXPECT_EQ(r.text.substr(0, 41), "<form action=\"http://host/x y\" method=GET");
  EXPECT_NE(r.text.find(std::string(kHidden1) + "\"t.cgi\">"), std::string::npos);
}

TEST(RewriteFormsForBrowser, MegabyteOfUnclosedTagsIsOnePass) {
  std::string src;
  while (src.size() < (1u << 20)) src += "<form ";
  TFormRewrite r = RewriteFormsForBrowser(src, 0, "res.htm");
  EXPECT_EQ(r.text, src);
  EXPECT_EQ(r.formsRewritten, 0);
}

TEST(ContentTypeHeader, RemovedOrCutAfter) {
  std::string out = "warning\nContent-type: text/html\n\n<html>";
  EXPECT_EQ(RemoveContentTypeHeader(out), "warning\n\n\n<html>");
  EXPECT_EQ(TextAfterContentType(out), "\n\n<html>");
  EXPECT_EQ(TextAfterContentType("Content-Type: text/html<p>"), "<p>");
  EXPECT_EQ(TextAfterContentType("<p>"), "<p>");
}

TEST(BrowserFormFileName, ByModeAndForms) {
  EXPECT_EQ(BrowserFormFileName(0, 0), "qmform.htm");
  EXPECT_EQ(BrowserFormFileName(1, 1), "qmform2.htm");
  EXPECT_EQ(BrowserFormFileName(1, 0), "qmout.htm");
}
