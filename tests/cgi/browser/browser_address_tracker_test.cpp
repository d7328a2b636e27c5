#include "cgi/browser/browser_address_tracker.h"

#include <gtest/gtest.h>

TEST(BrowserAddressTracker, SubmissionFromFormCopy) {
  struct Case {
    const char* copy;
    const char* submitted;
    const char* script;  // nullptr: no submission
    const char* query;
  } cases[] = {
      {"file:///d/DEBUG2/qmform.htm", "file:///d/DEBUG2/res.htm?QMINST=1&QMS=t.cgi&name=John+Smith", "t.cgi",
       "name=John+Smith"},
      // Only the hidden fields: the name runs to the end.
      {"file:///d/DEBUG2/qmform.htm", "file:///d/DEBUG2/res.htm?QMINST=1&QMS=t.cgi", "t.cgi", ""},
      // An encoded name is decoded.
      {"file:///d/DEBUG2/qmform.htm", "file:///d/DEBUG2/res.htm?QMINST=1&QMS=my+script%2Ecgi&a=1", "my script.cgi",
       "a=1"},
      {"file:///d/DEBUG2/QMFORM2.HTM", "file:///d/DEBUG2/res.htm?QMINST=2&QMS=o.cgi&b=2", "o.cgi", "b=2"},
      // The mark must match the page that was left.
      {"file:///d/DEBUG2/qmform.htm", "file:///d/DEBUG2/res.htm?QMINST=2&QMS=o.cgi", nullptr, ""},
      {"file:///d/other.htm", "file:///d/DEBUG2/res.htm?QMINST=1&QMS=o.cgi", nullptr, ""},
      {"file:///d/DEBUG2/qmform.htm", "file:///d/DEBUG2/res.htm?x=1", nullptr, ""},
  };
  for (const auto& c : cases) {
    TBrowserAddressTracker t;
    t.Observe(c.copy);
    t.Observe(c.submitted);
    auto s = t.Submission();
    if (!c.script) {
      EXPECT_FALSE(s) << c.submitted;
      continue;
    }
    ASSERT_TRUE(s) << c.submitted;
    EXPECT_EQ(s->scriptName, c.script);
    EXPECT_EQ(s->query, c.query);
  }
}

TEST(BrowserAddressTracker, ReloadIsNoSubmissionAndFlagStaysUntilCleared) {
  TBrowserAddressTracker t;
  t.Observe("file:///d/DEBUG2/qmform.htm");
  t.Observe("file:///d/DEBUG2/QMFORM.htm?QMINST=1&QMS=t.cgi");  // the same page, reloaded
  EXPECT_FALSE(t.Submission());
  t.Observe("file:///d/DEBUG2/res.htm?QMINST=1&QMS=t.cgi&a=1");
  ASSERT_TRUE(t.Submission());
  // The script is not open yet: the next polls of the same address still offer it.
  t.Observe("file:///d/DEBUG2/res.htm?QMINST=1&QMS=t.cgi&a=1");
  ASSERT_TRUE(t.Submission());
  t.ClearFormFlag();
  t.Observe("file:///d/DEBUG2/res.htm?QMINST=1&QMS=t.cgi&a=1");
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
    TBrowserAddressTracker t;
    t.Observe("file:///i/DEBUG2/qmform2.htm");
    t.Observe(between);
    t.Observe("file:///i/DEBUG2/res.htm?QMINST=2&QMS=t.cgi&a=1");
    ASSERT_TRUE(t.Submission().has_value()) << '"' << between << '"';
    EXPECT_EQ(t.Submission()->query, "a=1");
  }
}
