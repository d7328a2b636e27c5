#include "cgi/browser/form_rewrite.h"

#include <gtest/gtest.h>

namespace {
constexpr const char* kHidden1 = "<input name=QMINST type=hidden value=1><input name=QMS type=hidden value=";
std::string Token() { return "T"; }
}

TEST(RewriteFormsForBrowser, GoldenTable) {
  struct Case {
    const char* source;
    const char* expected;
    int forms;
  } cases[] = {
      // No action: the form is sent to its own page, which names no script (a form file).
      {"<form method=post><input name=a></form>",
       "<form method=GET action=\"res.htm\" target=_self><input name=QMINST type=hidden value=1>"
       "<input name=QMS type=hidden value=\"\"><input name=QMT type=hidden value=T><input name=a></form>",
       1},
      // The form is sent in its own tab: a target of its own goes.
      {"<form action=t.cgi target=_blank>",
       "<form action=\"res.htm\" target=_self method=GET><input name=QMINST type=hidden value=1>"
       "<input name=QMS type=hidden value=\"t.cgi\"><input name=QMT type=hidden value=T>",
       1},
      // POST becomes GET.
      {"<form action=t.cgi method=POST>x",
       "<form action=\"res.htm\" method=GET target=_self><input name=QMINST type=hidden value=1>"
       "<input name=QMS type=hidden value=\"t.cgi\"><input name=QMT type=hidden value=T>x",
       1},
      // No method: one is added.
      {"<form action=t.cgi>", "<form action=\"res.htm\" method=GET target=_self><input name=QMINST type=hidden value=1>"
                              "<input name=QMS type=hidden value=\"t.cgi\"><input name=QMT type=hidden value=T>",
       1},
      // A relative path names the script by its file name.
      {"<form action=../cgi-bin/test.cgi>", "<form action=\"res.htm\" method=GET target=_self><input name=QMINST type=hidden "
                                            "value=1><input name=QMS type=hidden value=\"test.cgi\"><input name=QMT type=hidden value=T>",
       1},
      // Quoted values with blanks, single quotes, upper-case names.
      {"<FORM Action='a b.cgi' METHOD=\"post\" name=f>",
       "<FORM Action=\"res.htm\" METHOD=GET name=f target=_self><input name=QMINST type=hidden value=1>"
       "<input name=QMS type=hidden value=\"a b.cgi\"><input name=QMT type=hidden value=T>",
       1},
      // Method before action.
      {"<form method=post action=\"x.pl\">",
       "<form method=GET action=\"res.htm\" target=_self><input name=QMINST type=hidden value=1>"
       "<input name=QMS type=hidden value=\"x.pl\"><input name=QMT type=hidden value=T>",
       1},
      // A remote URL names its last path part.
      {"<form action=\"http://example.com/cgi-bin/remote.cgi\">",
       "<form action=\"res.htm\" method=GET target=_self><input name=QMINST type=hidden value=1>"
       "<input name=QMS type=hidden value=\"remote.cgi\"><input name=QMT type=hidden value=T>",
       1},
      // A name needing escape is written quoted and escaped.
      {"<form action='q\"&.cgi'>", "<form action=\"res.htm\" method=GET target=_self><input name=QMINST type=hidden value=1>"
                                   "<input name=QMS type=hidden value=\"q&quot;&amp;.cgi\"><input name=QMT type=hidden value=T>",
       1},
      // A ">" inside a quoted value does not end the tag.
      {"<form action=\"a.cgi\" title=\"x>y\">z", "<form action=\"res.htm\" title=\"x>y\" method=GET target=_self>"
                                                 "<input name=QMINST type=hidden value=1>"
                                                 "<input name=QMS type=hidden value=\"a.cgi\"><input name=QMT type=hidden value=T>z",
       1},
      // The script name ends before the action's query or fragment. A GET form's action query
      // is dropped, as a browser drops it for the form's fields.
      {"<form action=\"http://host/cgi-bin/other.cgi?x=1\" method=get>",
       "<form action=\"res.htm\" method=GET target=_self><input name=QMINST type=hidden value=1>"
       "<input name=QMS type=hidden value=\"other.cgi\"><input name=QMT type=hidden value=T>",
       1},
      {"<form action=other.cgi?next=/a/b#top>", "<form action=\"res.htm\" method=GET target=_self><input name=QMINST type=hidden "
                                                 "value=1><input name=QMS type=hidden value=\"other.cgi\"><input name=QMT type=hidden value=T>",
       1},
      // A POST form's action query goes along as hidden fields, decoded (character references,
      // then %XX and "+"), ahead of the form's own.
      {"<form action=\"/cgi-bin/other.cgi?x=1&amp;y=a%20b+c&#38;flag&&to=/a/b#f\" method=POST><input name=z>",
       "<form action=\"res.htm\" method=GET target=_self><input name=QMINST type=hidden value=1>"
       "<input name=QMS type=hidden value=\"other.cgi\"><input name=QMT type=hidden value=T><input type=hidden name=\"x\" value=\"1\">"
       "<input type=hidden name=\"y\" value=\"a b c\"><input type=hidden name=\"flag\" value=\"\">"
       "<input type=hidden name=\"to\" value=\"/a/b\"><input name=z>",
       1},
      {"<form method=' Post ' action='o.cgi?q=%22%3C'>", "<form method=GET action=\"res.htm\" target=_self><input name=QMINST "
                                                         "type=hidden value=1><input name=QMS type=hidden value=\"o.cgi\"><input name=QMT type=hidden value=T>"
                                                         "<input type=hidden name=\"q\" value=\"&quot;&lt;\">",
       1},
      // <formation> is not a form tag; a tag without ">" stays.
      {"<formation action=a.cgi>", "<formation action=a.cgi>", 0},
      {"<form action=a.cgi", "<form action=a.cgi", 0},
  };
  for (const auto& c : cases) {
    TFormRewrite r = RewriteFormsForBrowser(c.source, 0, "res.htm", Token);
    EXPECT_EQ(r.text, c.expected) << c.source;
    EXPECT_EQ(r.formsRewritten, c.forms) << c.source;
  }
}

TEST(ScriptNameOfAction, IsTheFileNameBeforeTheQueryOrFragment) {
  struct Case {
    const char* action;
    const char* name;
  } cases[] = {
      {"t.cgi", "t.cgi"},
      {"../cgi-bin/test.cgi", "test.cgi"},
      {"http://host/cgi-bin/other.cgi?x=1", "other.cgi"},
      {"other.cgi?next=/a/b", "other.cgi"},
      {"a/b.cgi#x/y", "b.cgi"},
      {"dir\\c.cgi?x", "c.cgi"},
      {"s.cgi ", "s.cgi"},
      {"?x=1", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ScriptNameOfAction(c.action), c.name) << c.action;
}

TEST(RewriteFormsForBrowser, RewritesEveryFormInDocumentOrderWhateverItsCase) {
  std::string src = "<p>a</p><FORM action=one.cgi></FORM><form action=two.cgi></form>tail";
  int made = 0;
  TFormRewrite r = RewriteFormsForBrowser(src, 1, "res.htm", [&made] { return "k" + std::to_string(++made); });
  EXPECT_EQ(r.formsRewritten, 2);
  // Each form has a token of its own, tied to the script its action names.
  EXPECT_EQ(r.forms, (std::vector<TFormTicket>{{"k1", "one.cgi"}, {"k2", "two.cgi"}}));
  EXPECT_NE(r.text.find("value=\"one.cgi\"><input name=QMT type=hidden value=k1>"), std::string::npos);
  EXPECT_NE(r.text.find("value=\"two.cgi\"><input name=QMT type=hidden value=k2>"), std::string::npos);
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
  TFormRewrite r = RewriteFormsForBrowser("<form action=t.cgi>", 0, "http://host/x y", Token);
  EXPECT_EQ(r.text.substr(0, 41), "<form action=\"http://host/x y\" method=GET");
  EXPECT_NE(r.text.find(std::string(kHidden1) + "\"t.cgi\">"), std::string::npos);
}

TEST(RewriteFormsForBrowser, MegabyteOfUnclosedTagsIsOnePass) {
  std::string src;
  while (src.size() < (1u << 20)) src += "<form ";
  TFormRewrite r = RewriteFormsForBrowser(src, 0, "res.htm", Token);
  EXPECT_EQ(r.text, src);
  EXPECT_EQ(r.formsRewritten, 0);
}

TEST(BrowserFormFileName, ByModeAndForms) {
  EXPECT_EQ(BrowserFormFileName(0, 0), "qmform.htm");
  EXPECT_EQ(BrowserFormFileName(1, 1), "qmform2.htm");
  EXPECT_EQ(BrowserFormFileName(1, 0), "qmout.htm");
}
