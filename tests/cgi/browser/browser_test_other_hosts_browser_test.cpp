// Nothing that the browser test shows reaches a host other than the user's own: a server of the
// test on 127.0.0.2 stands in for another host and counts every connection made to it, while
// hostile form pages, a form page without an action and a run's answer page are shown and sent.
#include <gtest/gtest.h>

#include "ide_window_browser_fixture.h"

namespace {
// The window fixture under this file's own name (the fixture of each file is its own class).
class BrowserTestOtherHosts : public IdeWindowBrowser {};
}  // namespace

TEST_F(BrowserTestOtherHosts, NoPageOfTheBrowserTestReachesAnotherHost) {
  if (!HaveChromium()) GTEST_SKIP() << "no chromium installed";
  CountRuns();
  TLocalWebServer away("127.0.0.2");
  ASSERT_TRUE(away.Listening());
  const std::string host = away.Address();
  // The script answers with a page of its own that would load from there and go there.
  const std::string t = dir.write(
      "work/t.pl", "print \"Content-type: text/html\\n\\n<p>t got [$ENV{'QUERY_STRING'}]</p><img src=" + host +
                       "/answer.gif><script>location.href = '" + host + "/answer-script'</script>"
                       "<meta http-equiv=refresh content='0;url=" + host + "/answer-refresh'>\";\n");
  prompter.AnswerOpen(t);
  Click("FileOpen");
  Cgi().CheckStopTop->click();
  const std::string form = std::string("<form action=t.pl><input name=a value=1>") + kSubmitButton + "</form>";
  std::string rules, marks;
  for (const char c : std::string("0123456789abcdef")) {
    rules += std::string("input[name=QMT][value*=\"") + c + "\"] ~ #t" + c + " { background: url(" + host + "/t/" + c + ") }\n";
    marks += std::string("<span id=t") + c + "></span>";
  }
  struct Row {
    const char* name;
    std::string html;
  } rows[] = {
      {"a refresh behind an ISO-2022-JP escape sequence",
       "<meta charset=\"ISO-2022-JP\"><\x1B(Bmeta http-equiv=refresh content=\"1;url=" + host + "/refresh\">" + form},
      {"preconnect and DNS prefetch",
       "<link rel=preconnect href=\"" + host + "/\"><link rel=dns-prefetch href=\"" + host + "/\">" +
           "<link rel=preload as=image href=\"" + host + "/preload.gif\"><link rel=prefetch href=\"" + host + "/prefetch\">" +
           form},
      {"a form without an action",
       "<script>fetch('" + host + "/fetch')</script><img src=\"" + host + "/img.gif\"><meta http-equiv=refresh "
       "content=\"1;url=" + host + "/refresh\"><form><input name=a></form>"},
      {"style sheets, fonts, images and frames",
       "<html><head><link rel=stylesheet href=\"" + host + "/sheet.css\"><style>@import url(" + host + "/import.css);\n"
       "@font-face { font-family: away; src: url(" + host + "/font.woff) } body { font-family: away; "
       "background-image: image-set(url(" + host + "/set.png) 1x) }\n" + rules + "</style></head><body>" +
           "<form action=\"t.pl\"><input name=email value=x>" + marks + kSubmitButton + "</form><img src=\"" + host +
           "/image.gif\"><iframe src=\"" + host + "/frame.htm\"></iframe><a ping=\"" + host + "/ping\" href=x>x</a>"
           "</body></html>"},
      {"odd meta refresh spellings",
       "<META/http-equiv=Refresh content=\"1;url=" + host + "/a\"><meta http-equiv = \"REFRESH\" content=\"1;url=" + host +
           "/b\"><meta http-equiv='refresh'content='1;url=" + host + "/c'>" + form},
  };
  const std::string noAction = "The form was not run: its form tag has no action naming the script to test.";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Display(dir.write("work/hostile.htm", row.html));
    ASSERT_TRUE(Shows("qmform.htm"));
    // Its refreshes (a second) and everything it loads have had their time.
    ASSERT_TRUE(PollsGoBy(6));
    EXPECT_EQ(away.connections, 0) << ::testing::PrintToString(away.requests);
    EXPECT_TRUE(Shows("qmform.htm"));
  }
  EXPECT_EQ(finished, 0);

  // A button that sends the form elsewhere: the form goes to the IDE and runs its script, whose
  // answer page loads nothing from there and goes nowhere.
  Display(dir.write("work/button.htm", "<form action=t.pl><input name=a value=2><button formaction=\"" + host +
                                           "/x.pl\" style='position:fixed;left:0;top:0;width:400px;height:300px'>"
                                           "Send</button></form>"));
  ASSERT_TRUE(ClickSubmit("qmform.htm"));
  ASSERT_TRUE(RunUntilSlow([&] { return Contains(Output(), "t got [a=2]") && finished == 1; })) << Output();
  ASSERT_TRUE(Shows("qmout.htm"));
  ASSERT_TRUE(PollsGoBy(6));
  EXPECT_TRUE(Shows("qmout.htm"));

  // The browser is refused the other host even when sent there directly.
  ASSERT_TRUE(AskPage("Page.navigate", {{"url", QString::fromStdString(host + "/direct")}}));
  ASSERT_TRUE(PollsGoBy(4));
  EXPECT_EQ(away.connections, 0) << ::testing::PrintToString(away.requests);
  EXPECT_TRUE(away.requests.empty()) << ::testing::PrintToString(away.requests);
  EXPECT_TRUE(prompter.Messages().empty()) << ::testing::PrintToString(prompter.Messages());
}
