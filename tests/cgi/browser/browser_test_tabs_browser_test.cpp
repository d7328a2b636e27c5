// The browser test keeps to the tab the user works in, and every submission the user makes
// either runs or is told: Back and Send again, a form that would open a new tab, Display and
// runs one after another, an internet/intranet URL typed without "http://".
#include <gtest/gtest.h>

#include <algorithm>

#include "ide_window_browser_fixture.h"
#include "support/widget_input.h"

namespace {
// The window fixture under this file's own name (the fixture of each file is its own class).
class BrowserTestTabs : public IdeWindowBrowser {};

// The script answers with a page whose form sends to itself (no action) and names its fields.
const std::string kEcho =
    "print \"Content-type: text/html\\n\\n<p>got [$ENV{'QUERY_STRING'}]</p>"
    "<form><input name=again value=1><input type=submit value=Send "
    "style='position:fixed;left:0;top:0;width:400px;height:300px'></form>\\n\";\n";
}  // namespace

// Display, Send, the answer in the same tab; Back to the form and Send again: it runs again, and
// the answer's own form (no action) runs the script that wrote it. Every page stays in the one
// tab, over Display after Display.
TEST_F(BrowserTestTabs, BackAndSendAgainRunsInTheSameTab) {
  if (!HaveChromium()) GTEST_SKIP() << "no chromium installed";
  CountRuns();
  const std::string t = dir.write("work/t.pl", kEcho);
  prompter.AnswerOpen(t);
  Click("FileOpen");
  Cgi().CheckStopTop->click();
  ASSERT_FALSE(Cgi().CheckStopTop->isChecked());
  const std::string page =
      dir.write("work/form.htm", std::string("<form action=\"t.pl\"><input name=a value=1>") + kSubmitButton + "</form>");
  Display(page);
  ASSERT_TRUE(ClickSubmit("qmform.htm"));
  ASSERT_TRUE(RunUntilSlow([&] { return Contains(Output(), "got [a=1]") && finished == 1; })) << Output();
  ASSERT_TRUE(Shows("qmform2.htm"));
  EXPECT_EQ(TabsAfterAPoll(), 1);

  // Back to the form copy, and Send.
  ASSERT_TRUE(GoBackTo("qmform.htm"));
  ASSERT_TRUE(ClickSubmit("qmform.htm"));
  ASSERT_TRUE(RunUntilSlow([&] { return finished == 2; })) << Output();
  EXPECT_TRUE(Contains(Output(), "got [a=1]"));
  // The answer's form has no action: it goes to the script that wrote it.
  ASSERT_TRUE(ClickSubmit("qmform2.htm"));
  ASSERT_TRUE(RunUntilSlow([&] { return Contains(Output(), "got [again=1]") && finished == 3; })) << Output();

  for (int i = 0; i < 3; ++i) {
    Display(page);
    ASSERT_TRUE(Shows("qmform.htm"));
  }
  EXPECT_EQ(TabsAfterAPoll(), 1);
  ASSERT_TRUE(ClickSubmit("qmform.htm"));
  ASSERT_TRUE(RunUntilSlow([&] { return finished == 4; })) << Output();
  EXPECT_EQ(TabsAfterAPoll(), 1);
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
  EXPECT_TRUE(prompter.Messages().empty()) << ::testing::PrintToString(prompter.Messages());
}

// Back (the tab's previous history entry) from an answer shows the form again and runs nothing:
// the run log the script appends to stays as it was. Send after it runs once.
TEST_F(BrowserTestTabs, BackFromTheAnswerRunsNothingAndSendRunsOnce) {
  if (!HaveChromium()) GTEST_SKIP() << "no chromium installed";
  CountRuns();
  const std::string log = dir.file("work/runs.log");
  const std::string t = dir.write("work/t.pl", "open(my $log, '>>', '" + log +
                                                   "') or die; print $log \"run\\n\"; close $log;\n"
                                                   "print \"Content-type: text/html\\n\\n<p>answer</p>\";\n");
  prompter.AnswerOpen(t);
  Click("FileOpen");
  Cgi().CheckStopTop->click();
  ASSERT_FALSE(Cgi().CheckStopTop->isChecked());
  Display(dir.write("work/form.htm", std::string("<form action=\"t.pl\"><input name=a value=1>") + kSubmitButton +
                                         "</form>"));
  ASSERT_TRUE(ClickSubmit("qmform.htm"));
  ASSERT_TRUE(RunUntilSlow([&] { return finished == 1; })) << Output();
  ASSERT_TRUE(Shows("qmout.htm"));
  ASSERT_EQ(dir.read("work/runs.log"), "run\n");

  // One step back in the tab's history: the form.
  std::optional<QJsonObject> history = AskPage("Page.getNavigationHistory", {});
  ASSERT_TRUE(history);
  const int current = history->value("currentIndex").toInt();
  ASSERT_GT(current, 0);
  const QJsonObject previous = history->value("entries").toArray()[current - 1].toObject();
  EXPECT_TRUE(previous.value("url").toString().endsWith("qmform.htm")) << previous.value("url").toString().toStdString();
  ASSERT_TRUE(AskPage("Page.navigateToHistoryEntry", {{"entryId", previous.value("id").toInt()}}));
  ASSERT_TRUE(Shows("qmform.htm"));
  ASSERT_TRUE(PollsGoBy(4));
  EXPECT_FALSE(form->RunController().PerlRunning());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(dir.read("work/runs.log"), "run\n");

  // Send: one run.
  ASSERT_TRUE(ClickSubmit("qmform.htm"));
  ASSERT_TRUE(RunUntilSlow([&] { return finished == 2; })) << Output();
  ASSERT_TRUE(Shows("qmout.htm"));
  ASSERT_TRUE(PollsGoBy(4));
  EXPECT_EQ(finished, 2);
  EXPECT_EQ(dir.read("work/runs.log"), "run\nrun\n");
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
  EXPECT_TRUE(prompter.Messages().empty()) << ::testing::PrintToString(prompter.Messages());
}

// The user opened a second tab, which is in front: Display shows the form in the tab in front.
TEST_F(BrowserTestTabs, DisplayShowsTheFormInTheTabInFront) {
  if (!HaveChromium()) GTEST_SKIP() << "no chromium installed";
  prompter.AnswerOpen(dir.write("work/t.pl", kEcho));
  Click("FileOpen");
  const std::string page =
      dir.write("work/form.htm", std::string("<form action=\"t.pl\"><input name=a value=1>") + kSubmitButton + "</form>");
  Display(page);
  ASSERT_TRUE(Shows("qmform.htm"));
  ASSERT_EQ(Evaluate("document.visibilityState").toString(), "visible");
  // A new tab, as the user opens one: it comes to the front.
  ASSERT_TRUE(AskPage("Runtime.evaluate", {{"expression", "window.open('about:blank'), true"}, {"userGesture", true}}));
  ASSERT_TRUE(RunUntilSlow([&] { return TabsAfterAPoll() == 2; }));
  ASSERT_TRUE(RunUntilSlow([&] { return Evaluate("document.visibilityState").toString() == "hidden"; }));

  Display(page);
  ASSERT_TRUE(Shows("qmform.htm"));
  EXPECT_TRUE(RunUntilSlow([&] { return Evaluate("document.visibilityState").toString() == "visible"; }));
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
  EXPECT_TRUE(prompter.Messages().empty()) << ::testing::PrintToString(prompter.Messages());
}

// A form, a base or a button that would send the form to a new tab: it is sent in the tab it
// is shown in, and runs.
TEST_F(BrowserTestTabs, AFormForANewTabIsSentInItsOwnTab) {
  if (!HaveChromium()) GTEST_SKIP() << "no chromium installed";
  CountRuns();
  const std::string t = dir.write("work/t.pl", kEcho);
  prompter.AnswerOpen(t);
  Click("FileOpen");
  Cgi().CheckStopTop->click();
  const std::string button = "<button style='position:fixed;left:0;top:0;width:400px;height:300px' ";
  const std::string pages[] = {
      std::string("<form action=t.pl target=_blank><input name=a value=1>") + kSubmitButton + "</form>",
      std::string("<base target=_blank><form action=t.pl><input name=a value=2>") + kSubmitButton + "</form>",
      "<form action=t.pl><input name=a value=3>" + button + "formtarget=_blank>Send</button></form>",
      "<form action=t.pl><input name=a value=4>" + button + "formaction=\"http://127.0.0.2:9/x.pl\" "
      "formmethod=post>Send</button></form>",
  };
  int runs = 0;
  for (const std::string& html : pages) {
    SCOPED_TRACE(html);
    Display(dir.write("work/form.htm", html));
    ASSERT_TRUE(ClickSubmit("qmform.htm"));
    ++runs;
    const std::string got = "got [a=" + std::to_string(runs) + "]";
    ASSERT_TRUE(RunUntilSlow([&] { return Contains(Output(), got) && finished == runs; })) << Output();
    EXPECT_EQ(TabsAfterAPoll(), 1);
  }
  EXPECT_TRUE(prompter.Messages().empty()) << ::testing::PrintToString(prompter.Messages());
}

// A submission that cannot run is told: the form of a form file without an action, and a form
// sent again while the run it started is still paused.
TEST_F(BrowserTestTabs, ASubmissionThatCannotRunIsTold) {
  if (!HaveChromium()) GTEST_SKIP() << "no chromium installed";
  CountRuns();
  const std::string t = dir.write("work/t.pl", kEcho);
  prompter.AnswerOpen(t);
  Click("FileOpen");
  ASSERT_TRUE(Cgi().CheckStopTop->isChecked());
  const std::string noAction = "The form was not run: its form tag has no action naming the script to test.";
  prompter.AnswerMessage(mrOk, noAction);
  Display(dir.write("work/none.htm", std::string("<form><input name=a value=1>") + kSubmitButton + "</form>"));
  ASSERT_TRUE(ClickSubmit("qmform.htm"));
  ASSERT_TRUE(RunUntilSlow([&] { return prompter.Messages().size() == 1; }));
  EXPECT_EQ(prompter.Messages()[0].Text, noAction);
  EXPECT_FALSE(form->RunController().PerlRunning());

  Display(dir.write("work/form.htm", std::string("<form action=t.pl><input name=a value=1>") + kSubmitButton + "</form>"));
  ASSERT_TRUE(ClickSubmit("qmform.htm"));
  ASSERT_TRUE(PausedAtFirstLine());
  const std::string stillRunning =
      "The form was not run: the script started from the browser before is still running. Let it end (or click "
      "Stop/Reset), then send the form again.";
  prompter.AnswerMessage(mrOk, stillRunning);
  ASSERT_TRUE(GoBackTo("qmform.htm"));
  ASSERT_TRUE(ClickSubmit("qmform.htm"));
  ASSERT_TRUE(RunUntilSlow([&] { return prompter.Messages().size() == 2; }));
  EXPECT_EQ(prompter.Messages()[1].Text, stillRunning);
  form->Button("RunButton")->trigger();
  ASSERT_TRUE(RunUntilSlow([&] { return finished == 1 && Contains(Output(), "got [a=1]"); })) << Output();
  EXPECT_EQ(prompter.Messages().size(), 2u);
}

// The user types the URL of the own web server without "http://": the forms go there, and
// the submission runs the open script. A URL that is no web address is a message.
TEST_F(BrowserTestTabs, AnInternetUrlWithoutHttpIsCompleted) {
  if (!HaveChromium()) GTEST_SKIP() << "no chromium installed";
  CountRuns();
  TLocalWebServer web;
  ASSERT_TRUE(web.Listening());
  const std::string t = dir.write("work/t.pl", kEcho);
  prompter.AnswerOpen(t);
  Click("FileOpen");
  Cgi().CheckStopTop->click();
  Pages()->setCurrentWidget(Page("InputValuesPage"));
  if (!Cgi().CheckBoxTestInBrowser->isChecked()) Cgi().CheckBoxTestInBrowser->click();
  ClickOn(Cgi().CheckRemoteConnection);
  ASSERT_TRUE(Cgi().CheckRemoteConnection->isChecked());
  ClickOn(Cgi().EditRemoteURL);
  KeyTo(Cgi().EditRemoteURL, Qt::Key_A, Qt::ControlModifier);
  const std::string typed = web.Address().substr(7) + "/cgi-bin/t.pl";  // "127.0.0.1:PORT/cgi-bin/t.pl"
  TypeInto(Cgi().EditRemoteURL, QString::fromStdString(typed));
  Display(dir.write("work/form.htm", std::string("<form action=t.pl><input name=a value=5>") + kSubmitButton + "</form>"));
  EXPECT_TRUE(Contains(dir.read("inst/DEBUG2/qmform.htm"), "action=\"http://" + typed + "\""));
  ASSERT_TRUE(ClickSubmit("qmform.htm"));
  ASSERT_TRUE(RunUntilSlow([&] { return Contains(Output(), "got [a=5]") && finished == 1; })) << Output();
  EXPECT_TRUE(std::any_of(web.requests.begin(), web.requests.end(), [](const std::string& r) {
    return r.starts_with("GET /cgi-bin/t.pl?QMINST=1&QMS=");
  })) << ::testing::PrintToString(web.requests);

  ClickOn(Cgi().EditRemoteURL);
  KeyTo(Cgi().EditRemoteURL, Qt::Key_A, Qt::ControlModifier);
  TypeInto(Cgi().EditRemoteURL, "ftp://host/t.pl");
  const std::string refused =
      "The internet/intranet URL ftp://host/t.pl is no web address: it must begin with http:// or https://.";
  prompter.AnswerMessage(mrOk, refused);
  Display(dir.file("work/form.htm"));
  ASSERT_EQ(prompter.Messages().size(), 1u);
  EXPECT_EQ(prompter.Messages()[0].Text, refused);
}
