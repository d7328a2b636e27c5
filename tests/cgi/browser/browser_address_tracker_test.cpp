#include "cgi/browser/browser_address_tracker.h"

#include <gtest/gtest.h>

namespace {
constexpr const char* kCopy = "/d/DEBUG2/qmform.htm";
constexpr const char* kOutput = "/d/DEBUG2/qmform2.htm";
constexpr const char* kResult = "/d/DEBUG2/res.htm";
// A tracker that wrote the form copy with the form of t.cgi (token "k1") and the run output
// with the form of o.cgi (token "k2").
// The expected script of a submission of a form the tracker does not know.
const char* const kUnknown = "?unknown";
TBrowserAddressTracker Written() {
  TBrowserAddressTracker t;
  t.SetForms(0, {kCopy, kResult, {{"k1", "t.cgi"}, {"k0", ""}}});
  t.SetForms(1, {kOutput, kResult, {{"k2", "o.cgi"}}});
  return t;
}
}  // namespace

TEST(BrowserAddressTracker, OnlyAFormTheIdeWroteIsASubmission) {
  struct Case {
    const char* copy;
    const char* submitted;
    const char* script;  // nullptr: no submission
    const char* query;
  } cases[] = {
      {"file:///d/DEBUG2/qmform.htm", "file:///d/DEBUG2/res.htm?QMINST=1&QMS=t.cgi&QMT=k1&name=John+Smith", "t.cgi",
       "name=John+Smith"},
      // Only the hidden fields: the token runs to the end.
      {"file:///d/DEBUG2/qmform.htm", "file:///d/DEBUG2/res.htm?QMINST=1&QMS=t.cgi&QMT=k1", "t.cgi", ""},
      {"file:///d/DEBUG2/qmform2.htm", "file:///d/DEBUG2/res.htm?QMINST=2&QMS=o.cgi&QMT=k2&b=2", "o.cgi", "b=2"},
      // The same files, written as a browser may write them.
      {"file://localhost/d/DEBUG2/./qmform.htm#top", "file:///d/DEBUG2/%72es.htm?QMINST=1&QMS=t.cgi&QMT=k1&a=1", "t.cgi",
       "a=1"},
      // The script is the form's, whatever QMS says.
      {"file:///d/DEBUG2/qmform.htm", "file:///d/DEBUG2/res.htm?QMINST=1&QMS=other.pl&QMT=k1&a=x", "t.cgi", "a=x"},
      // Made up: without a token it is none; with one it does not know, or with another page's,
      // it is a form it cannot run (the user is told), whatever QMS says.
      {"file:///d/DEBUG2/qmform.htm", "file:///d/DEBUG2/res.htm?QMINST=1&QMS=other.pl&a=x", nullptr, ""},
      {"file:///d/DEBUG2/qmform.htm", "file:///d/DEBUG2/res.htm?QMINST=1&QMS=t.cgi&QMT=k9&a=x", kUnknown, ""},
      {"file:///d/DEBUG2/qmform.htm", "file:///d/DEBUG2/res.htm?QMINST=1&QMS=t.cgi&QMT=&a=x", kUnknown, ""},
      {"file:///d/DEBUG2/qmform.htm", "file:///d/DEBUG2/res.htm?QMINST=1&QMS=t.cgi&QMT=k1x&a=x", kUnknown, ""},
      {"file:///d/DEBUG2/qmform.htm", "file:///d/DEBUG2/res.htm?QMINST=1&QMS=o.cgi&QMT=k2", kUnknown, ""},
      // Fields in front of the hidden ones (a control placed before its form).
      {"file:///d/DEBUG2/qmform.htm", "file:///d/DEBUG2/res.htm?QMS=other.pl&QMINST=1&QMS=t.cgi&QMT=k1", nullptr, ""},
      {"file:///d/DEBUG2/qmform.htm", "file:///d/DEBUG2/res.htm?a=1&QMINST=1&QMS=t.cgi&QMT=k1", nullptr, ""},
      // A form whose action names no script is sent with no script (the user is told).
      {"file:///d/DEBUG2/qmform.htm", "file:///d/DEBUG2/res.htm?QMINST=1&QMS=&QMT=k0", "", ""},
      // The mark names the page whose form was sent, which a poll may have missed in between
      // (Back and Send at once): the token of a form of that page runs; other pages the IDE
      // showed may come before it.
      {"file:///d/DEBUG2/qmform.htm", "file:///d/DEBUG2/res.htm?QMINST=2&QMS=o.cgi&QMT=k2", "o.cgi", ""},
      {"file:///d/DEBUG2/qmform2.htm", "file:///d/DEBUG2/res.htm?QMINST=1&QMS=t.cgi&QMT=k1&a=1", "t.cgi", "a=1"},
      {"file:///d/DEBUG2/qmout.htm", "file:///d/DEBUG2/res.htm?QMINST=1&QMS=t.cgi&QMT=k1&a=1", "t.cgi", "a=1"},
      {"file:///d/DEBUG2/qmform2.htm", "file:///d/DEBUG2/res.htm?QMINST=1&QMS=t.cgi&QMT=k2", kUnknown, ""},
      {"file:///d/other.htm", "file:///d/DEBUG2/res.htm?QMINST=1&QMS=t.cgi&QMT=k1", nullptr, ""},
      // Only the files the IDE wrote are its pages: not another of the name, not one of
      // another case, not a web page of the name, even with the right token.
      {"http://127.0.0.1:8080/qmform.htm", "file:///d/DEBUG2/res.htm?QMINST=1&QMS=t.cgi&QMT=k1", nullptr, ""},
      {"file:///e/qmform.htm", "file:///d/DEBUG2/res.htm?QMINST=1&QMS=t.cgi&QMT=k1", nullptr, ""},
      {"file://host/d/DEBUG2/qmform.htm", "file:///d/DEBUG2/res.htm?QMINST=1&QMS=t.cgi&QMT=k1", nullptr, ""},
      {"file:///d/DEBUG2/QMFORM2.HTM", "file:///d/DEBUG2/res.htm?QMINST=2&QMS=o.cgi&QMT=k2", nullptr, ""},
      // Only the page the forms submit to takes a submission: not another page (a refresh or
      // a link of the copy, a web page that rebuilt the query).
      {"file:///d/DEBUG2/qmform.htm", "file:///e/res.htm?QMINST=1&QMS=t.cgi&QMT=k1", nullptr, ""},
      {"file:///d/DEBUG2/qmform.htm", "file:///d/DEBUG2/qmform.htm.res.htm?QMINST=1&QMS=t.cgi&QMT=k1", nullptr, ""},
      {"file:///d/DEBUG2/qmform.htm", "http://127.0.0.1:8080/qmform.htm?QMINST=1&QMS=t.cgi&QMT=k1&email=x", nullptr,
       ""},
      {"file:///d/DEBUG2/qmform.htm", "http://127.0.0.1/d/DEBUG2/res.htm?QMINST=1&QMS=t.cgi&QMT=k1", nullptr, ""},
      {"file:///d/DEBUG2/qmform.htm", "file:///d/DEBUG2/res.htm?x=1", nullptr, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.submitted);
    TBrowserAddressTracker t = Written();
    t.Observe(c.copy);
    t.Observe(c.submitted);
    auto s = t.Submission();
    if (!c.script) {
      EXPECT_FALSE(s);
      continue;
    }
    ASSERT_TRUE(s);
    EXPECT_EQ(s->known, c.script != kUnknown);
    if (c.script == kUnknown) continue;
    EXPECT_EQ(s->scriptName, c.script);
    EXPECT_EQ(s->query, c.query);
  }
}

// A tab may go Back to a page written before under the same name and send its form: that
// form still runs its own script, up to the number of forms remembered.
TEST(BrowserAddressTracker, APageWrittenAgainKeepsTheFormsOfTheOldOne) {
  TBrowserAddressTracker t = Written();
  // The browser leaves PAGE for res.htm with QUERY: the script of the submission, "-" when it
  // is none, "?" when it is of a form no longer known.
  auto sent = [&t](const char* page, const char* query) -> std::string {
    t.Observe(std::string("file:///d/DEBUG2/") + page);
    t.Observe(std::string("file:///d/DEBUG2/res.htm") + query);
    auto s = t.Submission();
    return !s ? "-" : !s->known ? "?" : s->scriptName;
  };
  t.SetForms(1, {kOutput, kResult, {{"k3", "p.cgi"}}});
  EXPECT_EQ(sent("qmform2.htm", "?QMINST=2&QMS=o.cgi&QMT=k2"), "o.cgi");
  EXPECT_EQ(sent("qmform2.htm", "?QMINST=2&QMS=o.cgi&QMT=k3"), "p.cgi");
  t.SetForms(0, {kCopy, kResult, {{"k4", "u.cgi"}}});
  EXPECT_EQ(sent("qmform.htm", "?QMINST=1&QMS=t.cgi&QMT=k1"), "t.cgi");
  EXPECT_EQ(sent("qmform.htm", "?QMINST=1&QMS=t.cgi&QMT=k4"), "u.cgi");
  EXPECT_EQ(sent("qmform2.htm", "?QMINST=2&QMS=o.cgi&QMT=k2"), "o.cgi");
  // Another page's token is none of this page's forms.
  EXPECT_EQ(sent("qmform.htm", "?QMINST=1&QMS=t.cgi&QMT=k3"), "?");
  for (size_t i = 0; i < TBrowserAddressTracker::kRememberedForms; ++i)
    t.SetForms(0, {kCopy, kResult, {{"n" + std::to_string(i), "n.cgi"}}});
  EXPECT_EQ(sent("qmform.htm", "?QMINST=1&QMS=t.cgi&QMT=k4"), "?");
  EXPECT_EQ(sent("qmform.htm", "?QMINST=1&QMS=n.cgi&QMT=n0"), "n.cgi");
}

// Every tab is followed on its own: a submission in one tab while another shows something
// else; a form sent to a new tab that the form's tab opened; a tab opened by none is no
// submission, nor is a tab that only ever showed the submitted address.
TEST(BrowserAddressTracker, EachTabIsFollowedOnItsOwn) {
  TBrowserAddressTracker t = Written();
  const std::string copy = "file:///d/DEBUG2/qmform.htm";
  const std::string sent = "file:///d/DEBUG2/res.htm?QMINST=1&QMS=t.cgi&QMT=k1&a=1";
  t.Observe(copy, "A");
  t.Observe("file:///d/other.htm", "B");
  t.Observe(sent, "A");
  t.Observe("file:///d/another.htm", "B");
  auto s = t.Submission();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->tab, "A");
  EXPECT_EQ(s->query, "a=1");
  t.ClearFormFlag("A");
  EXPECT_FALSE(t.Submission());
  // Back in A, then the form sent to a new tab C that A opened.
  t.Observe(copy, "A");
  t.Observe("about:blank", "C", "A");
  t.Observe(sent, "C", "A");
  s = t.Submission();
  ASSERT_TRUE(s);
  EXPECT_EQ(s->tab, "C");
  t.ClearFormFlag("C");
  // A tab D nobody opened, showing the same address, is no submission.
  t.Observe(sent, "D");
  EXPECT_FALSE(t.Submission());
}

TEST(BrowserAddressTracker, ReloadIsNoSubmissionAndFlagStaysUntilCleared) {
  TBrowserAddressTracker t = Written();
  t.Observe("file:///d/DEBUG2/qmform.htm");
  t.Observe("file:///d/DEBUG2/QMFORM.htm?QMINST=1&QMS=t.cgi&QMT=k1");  // the same page, reloaded
  EXPECT_FALSE(t.Submission());
  t.Observe("file:///d/DEBUG2/res.htm?QMINST=1&QMS=t.cgi&QMT=k1&a=1");
  ASSERT_TRUE(t.Submission());
  // The script is not open yet: the next polls of the same address still offer it.
  t.Observe("file:///d/DEBUG2/res.htm?QMINST=1&QMS=t.cgi&QMT=k1&a=1");
  ASSERT_TRUE(t.Submission());
  t.ClearFormFlag();
  t.Observe("file:///d/DEBUG2/res.htm?QMINST=1&QMS=t.cgi&QMT=k1&a=1");
  EXPECT_FALSE(t.Submission());
}

TEST(UrlDecodeValue, PlusPercentAndBrokenEscapes) {
  EXPECT_EQ(UrlDecodeValue("a+b%26c"), "a b&c");
  EXPECT_EQ(UrlDecodeValue("100%"), "100%");
  EXPECT_EQ(UrlDecodeValue("%zz"), "%zz");
}

TEST(BrowserAddressTracker, ATabStillLoadingDoesNotHideTheFormCopy) {
  // A page opened in the running browser reports an empty address, or about:blank, before
  // its own; the submission that follows still comes from the form copy.
  for (const char* between : {"", "about:blank", "ABOUT:blank "}) {
    TBrowserAddressTracker t = Written();
    t.Observe("file:///d/DEBUG2/qmform2.htm");
    t.Observe(between);
    t.Observe("file:///d/DEBUG2/res.htm?QMINST=2&QMS=o.cgi&QMT=k2&a=1");
    ASSERT_TRUE(t.Submission().has_value()) << '"' << between << '"';
    EXPECT_EQ(t.Submission()->query, "a=1");
  }
}

// With "Use internet/intranet URL:" the forms submit to the address the user set, and only
// there.
TEST(BrowserAddressTracker, ARemoteAddressTakesTheSubmissionsOfItsPage) {
  TBrowserAddressTracker t;
  t.SetForms(0, {kCopy, "http://Server/cgi-bin/t.cgi", {{"k1", "t.cgi"}}});
  struct Case {
    const char* submitted;
    bool taken;
  } cases[] = {
      {"http://server/cgi-bin/t.cgi?QMINST=1&QMS=t.cgi&QMT=k1&a=1", true},
      {"http://server/cgi-bin/other.cgi?QMINST=1&QMS=t.cgi&QMT=k1&a=1", false},
      {"file:///d/DEBUG2/res.htm?QMINST=1&QMS=t.cgi&QMT=k1&a=1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.submitted);
    t.Observe("file:///d/DEBUG2/qmform.htm");
    t.Observe(c.submitted);
    EXPECT_EQ(t.Submission().has_value(), c.taken);
  }
}

TEST(LocalPathOfAddress, FileAddressesOnly) {
  EXPECT_EQ(LocalPathOfAddress("file:///a%20b/c.htm?x#y"), "/a b/c.htm");
  EXPECT_EQ(LocalPathOfAddress("FILE://localhost/a/../b.htm"), "/b.htm");
  EXPECT_EQ(LocalPathOfAddress("file://host/a.htm"), "");
  EXPECT_EQ(LocalPathOfAddress("http://localhost/a.htm"), "");
  EXPECT_EQ(LocalPathOfAddress("file:"), "");
}

// Back from the answer the IDE opened returns to the address its form was sent to: that is the
// tab's history, not the user's Send, wherever the forms submit (a local page the answer could
// not take the place of, the user's web server). A Send from the answer, or from the form again,
// runs.
TEST(BrowserAddressTracker, BackFromAnAnswerToItsSubmissionIsNoSubmission) {
  for (const std::string& submitTo : {std::string(kResult), std::string("http://host/cgi-bin/t.cgi")}) {
    SCOPED_TRACE(submitTo);
    const std::string sentTo = submitTo.front() == '/' ? "file://" + submitTo : submitTo;
    TBrowserAddressTracker t;
    t.SetForms(0, {kCopy, submitTo, {{"k1", "t.cgi"}}});
    t.SetForms(1, {kOutput, submitTo, {{"k2", "o.cgi"}}});
    const std::string copy = std::string("file://") + kCopy, output = std::string("file://") + kOutput;
    const std::string first = sentTo + "?QMINST=1&QMS=t.cgi&QMT=k1&a=1";
    auto sent = [&t]() -> std::string {
      auto s = t.Submission();
      if (!s) return "none";
      t.ClearFormFlag(s->tab);
      return s->scriptName + " " + s->query;
    };
    t.Observe(copy, "A");
    t.Observe(first, "A");
    EXPECT_EQ(sent(), "t.cgi a=1");
    // The answer: opened while the browser ran (reported first), then Back.
    t.Observe(output, "A");
    t.AnswerOpened("A", kOutput);
    t.Observe(first, "A");
    EXPECT_EQ(sent(), "none");
    // Forward to the answer, and its own form sent.
    t.Observe(output, "A");
    const std::string second = sentTo + "?QMINST=2&QMS=o.cgi&QMT=k2&b=1";
    t.Observe(second, "A");
    EXPECT_EQ(sent(), "o.cgi b=1");
    // Its answer, reported after it was opened (the browser was starting), then Back.
    t.AnswerOpened("A", kOutput);
    t.Observe(output, "A");
    t.Observe(second, "A");
    EXPECT_EQ(sent(), "none");
    // Back to the form, sent again with the same values: the user's Send runs.
    t.Observe(copy, "A");
    t.Observe(first, "A");
    EXPECT_EQ(sent(), "t.cgi a=1");
  }
}
