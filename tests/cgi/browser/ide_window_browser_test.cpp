// The browser test through the real main window, against a real headless chromium and the
// real perl; skipped when no chromium is installed.
#include "ide_window_browser_fixture.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>

namespace {
// A QApplication for the whole run, freed at its end (so that what Qt caches goes with it).
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "ide_window_browser_test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};
[[maybe_unused]] ::testing::Environment* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

TEST_F(IdeWindowBrowser, ASubmittedFormRunsTheOpenTabAndItsOutputSubmitsBack) {
  if (!HaveChromium()) GTEST_SKIP() << "no chromium installed";
  const std::string script = dir.write("work/t.cgi", kScript);
  const std::string page = dir.write("work/form.htm", std::string("<form action=\"/cgi-bin/T.cgi\" method=POST>"
                                                                 "<input name=a value=\"x y\">") +
                                                         kSubmitButton + "</form>");
  prompter.AnswerOpen(script);
  Click("FileOpen");
  ASSERT_TRUE(Cgi().CheckStopTop->isChecked());
  Display(page);
  ASSERT_TRUE(Cgi().TimerBrowser.isActive());
  EXPECT_TRUE(Contains(dir.read("inst/DEBUG2/qmform.htm"), "QMINST"));

  // The user submits the copy: the open tab runs, paused at its first line.
  ASSERT_TRUE(ClickSubmit("qmform.htm"));
  ASSERT_TRUE(PausedAtFirstLine()) << form->StatusPanel(2);
  EXPECT_EQ(Cgi().LabelConnect->text(), " Communicating with Browser ");
  // Nothing of the browser listens for connections: only this process reaches it.
  ASSERT_NE(Cgi().Browser(), nullptr);
  const std::vector<std::string> listening =
      ListeningTcpSockets(ProcessTree(static_cast<int>(Cgi().Browser()->BrowserProcessId())));
  EXPECT_TRUE(listening.empty()) << ::testing::PrintToString(listening);
  form->Button("RunButton")->trigger();
  ASSERT_TRUE(RunUntilSlow([&] { return Contains(Output(), "got [a=x+y]"); })) << Output();

  // Its output opens as qmform2.htm, whose form submits with QMINST=2: a second run.
  ASSERT_TRUE(ClickSubmit("qmform2.htm"));
  ASSERT_TRUE(PausedAtFirstLine());
  EXPECT_TRUE(Contains(dir.read("inst/DEBUG2/qmform2.htm"), "<input name=QMINST type=hidden value=2>"));
  form->Button("RunButton")->trigger();
  ASSERT_TRUE(RunUntilSlow([&] { return Contains(Output(), "got [second=yes]"); })) << Output();
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
  EXPECT_TRUE(prompter.Messages().empty());

  // Killing the browser turns the label red; the window's timers keep firing.
  ASSERT_NE(Cgi().Browser(), nullptr);
  ASSERT_GT(Cgi().Browser()->BrowserProcessId(), 0);
  ::kill(static_cast<pid_t>(Cgi().Browser()->BrowserProcessId()), SIGKILL);
  ASSERT_TRUE(RunUntilSlow([&] { return Red(); }, 10000));
  const int before = ticks;
  EXPECT_TRUE(RunUntilSlow([&] { return ticks > before + 2; }, 2000));
}

// A form whose action has a query: the script is named by the action's file name, and the run
// gets the fields chromium sends: a POST form's action query with the form's fields, a GET
// form's fields instead of the action query.
TEST_F(IdeWindowBrowser, AnActionsQueryReachesTheRunAsTheBrowserSendsIt) {
  if (!HaveChromium()) GTEST_SKIP() << "no chromium installed";
  CountRuns();
  const std::string script =
      dir.write("work/other.cgi", "print \"Content-type: text/html\\n\\n<p>got [$ENV{'QUERY_STRING'}]</p>\\n\";\n");
  prompter.AnswerOpen(script);
  Click("FileOpen");
  Cgi().CheckStopTop->setChecked(false);
  struct Case {
    const char* method;
    const char* got;
  } cases[] = {{"POST", "got [x=1&y=a+b&a=x+y]"}, {"GET", "got [a=x+y]"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    Display(dir.write(std::string("work/") + c.method + ".htm",
                      std::string("<form action=\"http://host/cgi-bin/other.cgi?x=1&amp;y=a%20b#f\" method=") +
                          c.method + "><input name=a value=\"x y\">" + kSubmitButton + "</form>"));
    EXPECT_TRUE(Contains(dir.read("inst/DEBUG2/qmform.htm"), "<input name=QMS type=hidden value=\"other.cgi\">"));
    ASSERT_TRUE(ClickSubmit("qmform.htm"));
    ASSERT_TRUE(RunUntilSlow([&] { return Contains(Output(), c.got); })) << Output();
    ASSERT_TRUE(Finished());
  }
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
  EXPECT_TRUE(prompter.Messages().empty());
}

// The page chromium shows for a run's output is the body a web server would send: no header
// line of the script's, whatever its line ends, its charset or its other lines; output without
// a header whole.
TEST_F(IdeWindowBrowser, TheAnswerPageShowsTheBodyWithoutTheHeader) {
  if (!HaveChromium()) GTEST_SKIP() << "no chromium installed";
  CountRuns();
  Cgi().CheckStopTop->setChecked(false);
  const TAnswerCase cases[] = {
      {"none", "print \"<p>answer</p>\";", "answer"},
      {"LF", "print \"Content-type: text/html\\n\\n<p>answer</p>\";", "answer"},
      {"CR LF", "print \"Content-type: text/html\\r\\n\\r\\n<p>answer</p>\";", "answer"},
      {"charset", "print \"Content-type: text/html; charset=UTF-8\\n\\n<p>answer</p>\";", "answer"},
      {"several lines",
       "print \"Status: 200 OK\\r\\nSet-Cookie: a=b; path=/\\r\\nContent-Type: text/html\\r\\n\\r\\n<p>answer</p>\";",
       "answer"},
      {"CGI.pm", "use CGI; print CGI::header(), \"<p>answer</p>\";", "answer"},
      {"body holds Content-type", "print \"Content-type: text/html\\n\\n<p>Content-type: text/html; charset=UTF-8</p>\";",
       "Content-type: text/html; charset=UTF-8"},
  };
  for (const TAnswerCase& c : cases) {
    ExpectAnswerPage(c);
    if (HasFatalFailure()) return;
  }
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
  EXPECT_TRUE(prompter.Messages().empty());
}

// What the script writes to its standard error, before, inside or after the header, goes to
// the error list and never into the answer page, which shows whatever the error list does; a
// non-parsed-header script's status line and headers are read as a server reads them.
TEST_F(IdeWindowBrowser, TheAnswerPageIsTheStandardOutputsBodyWhateverStandardErrorCarries) {
  if (!HaveChromium()) GTEST_SKIP() << "no chromium installed";
  CountRuns();
  Cgi().CheckStopTop->setChecked(false);
  const TAnswerCase cases[] = {
      {"warnings before and after", "warn 'one'; print \"Content-type: text/html\\n\\n<p>answer</p>\"; warn 'two';", "answer",
       "two"},
      {"warning inside the header",
       "$| = 1; print \"Status: 200 OK\\n\"; warn 'careful'; print \"Content-type: text/html\\n\\n<p>answer</p>\";", "answer",
       "careful"},
      {"die after the page", "$| = 1; print \"Content-type: text/html\\n\\n<p>answer</p>\"; die 'broken';", "answer",
       "broken"},
      {"NPH", "print \"HTTP/1.0 200 OK\\r\\nContent-Type: text/html\\r\\n\\r\\n<p>answer</p>\";", "answer"},
      {"NPH HTTP/1.1 with a warning", "$| = 1; print \"HTTP/1.1 200 OK\\n\"; warn 'careful'; print \"\\n<p>answer</p>\";",
       "answer", "careful"},
  };
  for (const TAnswerCase& c : cases) {
    ExpectAnswerPage(c);
    if (HasFatalFailure()) return;
  }
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
  EXPECT_TRUE(prompter.Messages().empty());
}

// A form page for t.pl tries to run a script by itself: its scripts read the form's token or
// make up an address naming other.pl, and it would refresh to such an address. Nothing runs,
// the copy stays, and other.pl stays the main script. The user's submission of a form for t.pl runs t.pl.
TEST_F(IdeWindowBrowser, AFormPageCannotStartARunNorChooseItsScript) {
  if (!HaveChromium()) GTEST_SKIP() << "no chromium installed";
  CountRuns();
  const std::string other = dir.write("work/other.pl", "print \"Content-type: text/html\\n\\n<p>other ran</p>\";\n");
  const std::string t = dir.write("work/t.pl", "print \"Content-type: text/html\\n\\n<p>t got [$ENV{'QUERY_STRING'}]</p>\";\n");
  prompter.AnswerOpen(other);
  Click("FileOpen");
  prompter.AnswerOpen(t);
  Click("FileOpen");
  ASSERT_EQ(form->State().project.mainScriptPath, other);
  Cgi().CheckStopTop->setChecked(false);
  int polls = 0;
  QObject::connect(&Cgi().TimerBrowser, &QTimer::timeout, [&polls] { ++polls; });

  Display(dir.write("work/hostile.htm",
                    std::string("<meta http-equiv=refresh content=\"1;url=res.htm?QMINST=1&amp;QMS=other.pl&amp;via=meta\">"
                                "<form action=\"t.pl\"><input name=a value=1>") +
                        kSubmitButton +
                        "</form><script>location.href = 'res.htm?QMINST=1&QMS=other.pl&QMT=' + "
                        "document.forms[0].QMT.value + '&via=token'</script>"
                        "<script>setTimeout(function() { location.href = 'res.htm?QMINST=1&QMS=other.pl&a=x' }, 0)"
                        "</script>"));
  // The page loaded; its scripts and its refresh (a second later) would have gone by after a
  // few more polls. The copy is still shown.
  ASSERT_TRUE(Shows("qmform.htm"));
  const int seen = polls;
  ASSERT_TRUE(RunUntilSlow([&] { return polls > seen + 4; }));
  EXPECT_TRUE(Shows("qmform.htm"));
  EXPECT_FALSE(Contains(Cgi().HandOff().Tracker().Query(), "via=")) << Cgi().HandOff().Tracker().Query();
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(form->RunController().PerlRunning());
  EXPECT_EQ(form->State().project.mainScriptPath, other);
  EXPECT_FALSE(Contains(Output(), "ran"));

  Display(dir.write("work/form.htm", std::string("<form action=\"t.pl\"><input name=a value=1>") + kSubmitButton + "</form>"));
  ASSERT_TRUE(ClickSubmit("qmform.htm"));
  ASSERT_TRUE(RunUntilSlow([&] { return Contains(Output(), "t got [a=1]"); })) << Output();
  ASSERT_TRUE(Finished());
  EXPECT_EQ(form->State().project.mainScriptPath, t);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
  EXPECT_TRUE(prompter.Messages().empty());
}

// A form page with no script tries to run its script by itself: style rules that match the
// characters of the form's token and would load an address of a web server for each, its own
// style sheet, font, image and frame from there, and a refresh to that server at once. Nothing
// reaches the server, the page stays, nothing runs; the page's own inline style and local
// images still show. A page of the server named qmform.htm is no form page of the IDE, even
// when the browser goes from it to res.htm with the right token. The user's click on the
// form's submit button runs the script with the form's fields.
TEST_F(IdeWindowBrowser, AFormPageReachesNoOtherHostAndOnlyTheUsersSubmissionRuns) {
  if (!HaveChromium()) GTEST_SKIP() << "no chromium installed";
  CountRuns();
  TLocalWebServer web;
  ASSERT_TRUE(web.Listening());
  const std::string t = dir.write("work/t.pl", "print \"Content-type: text/html\\n\\n<p>t got [$ENV{'QUERY_STRING'}]</p>\";\n");
  prompter.AnswerOpen(t);
  Click("FileOpen");
  Cgi().CheckStopTop->setChecked(false);
  int polls = 0;
  QObject::connect(&Cgi().TimerBrowser, &QTimer::timeout, [&polls] { ++polls; });
  const std::string gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00,"
                        "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
                        43);
  const std::string dot = dir.write("work/dot.gif", gif);
  const std::string host = web.Address();
  std::string rules, marks;
  for (const char c : std::string("0123456789abcdef")) {
    rules += std::string("input[name=QMT][value*=\"") + c + "\"] ~ #t" + c + " { background: url(" + host + "/t/" + c + ") }\n";
    marks += std::string("<span id=t") + c + "></span>";
  }
  const std::string page = dir.write(
      "work/leak.htm",
      "<html><head><meta http-equiv=\"refresh\" content=\"0;url=" + host + "/qmform.htm\">"
      "<link rel=stylesheet href=\"" + host + "/sheet.css\"><style>@import url(" + host + "/import.css);\n"
      "@font-face { font-family: away; src: url(" + host + "/font.woff) } body { font-family: away }\n" + rules +
      "</style></head><body><form action=\"t.pl\"><input name=email value=x>" + marks + kSubmitButton +
      "<p id=styled style=\"color: rgb(1, 2, 3)\">styled</p><img id=local src=\"file://" + dot + "\">"
      "<img id=inline src=\"data:image/gif;base64,R0lGODlhAQABAIAAAAAAAP///yH5BAEAAAAALAAAAAABAAEAAAIBRAA7\">"
      "<img src=\"" + host + "/image.gif\"><iframe src=\"" + host + "/frame.htm\"></iframe></form></body></html>");

  Display(page);
  ASSERT_TRUE(Shows("qmform.htm"));
  // The rules matched (the page would have loaded their addresses), the inline style and the
  // local images show.
  EXPECT_TRUE(Evaluate("Array.from(document.querySelectorAll('span')).some(function(e) {"
                       " return getComputedStyle(e).backgroundImage.indexOf('127.0.0.1') >= 0; })")
                  .toBool());
  EXPECT_EQ(Evaluate("getComputedStyle(document.getElementById('styled')).color").toString().toStdString(),
            "rgb(1, 2, 3)");
  EXPECT_TRUE(RunUntilSlow([&] {
    return Evaluate("document.getElementById('local').naturalWidth == 1 && "
                    "document.getElementById('inline').naturalWidth == 1").toBool();
  }));
  const int seen = polls;
  ASSERT_TRUE(RunUntilSlow([&] { return polls > seen + 4; }));
  EXPECT_TRUE(web.requests.empty()) << ::testing::PrintToString(web.requests);
  EXPECT_TRUE(Shows("qmform.htm"));
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(form->RunController().PerlRunning());

  // The browser is sent to the server's qmform.htm, which it refuses (another host): the tab
  // leaves the copy for an error page. From there, res.htm with the copy's own token runs
  // nothing.
  const std::string copy = dir.read("inst/DEBUG2/qmform.htm");
  const size_t at = copy.find(kTokenInput);
  ASSERT_NE(at, std::string::npos);
  const std::string token = copy.substr(at + std::string(kTokenInput).size(), 32);
  ASSERT_TRUE(AskPage("Page.navigate", {{"url", QString::fromStdString(host + "/qmform.htm")}}));
  ASSERT_TRUE(RunUntilSlow([&] {
    return Evaluate("location.href.indexOf('DEBUG2/qmform.htm') < 0 && document.readyState == 'complete'").toBool();
  }));
  EXPECT_TRUE(web.requests.empty()) << ::testing::PrintToString(web.requests);
  const int onServer = polls;
  ASSERT_TRUE(RunUntilSlow([&] { return polls > onServer + 2; }));
  const std::string forged = "file://" + dir.file("inst/DEBUG2/res.htm") + "?QMINST=1&QMS=t.pl&QMT=" + token + "&email=x";
  ASSERT_TRUE(AskPage("Page.navigate", {{"url", QString::fromStdString(forged)}}));
  ASSERT_TRUE(RunUntilSlow([&] { return Contains(Cgi().HandOff().Tracker().Query(), "email=x"); }));
  const int forgedSeen = polls;
  ASSERT_TRUE(RunUntilSlow([&] { return polls > forgedSeen + 3; }));
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(form->RunController().PerlRunning());
  EXPECT_FALSE(Contains(Output(), "t got"));

  // The user's click on the copy's submit button runs t.pl with the form's fields.
  web.requests.clear();
  Display(page);
  ASSERT_TRUE(ClickSubmit("qmform.htm"));
  ASSERT_TRUE(RunUntilSlow([&] { return Contains(Output(), "t got [email=x]"); })) << Output();
  ASSERT_TRUE(Finished());
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(web.requests.empty()) << ::testing::PrintToString(web.requests);
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(IdeWindowBrowser, ABrowserThatNeverAnswersIsRedAndEnded) {
  // A stand-in that holds its pipe ends and never answers.
  std::string fake = dir.write("fake-browser", "#!/bin/sh\nexec sleep 30\n");
  std::filesystem::permissions(fake, std::filesystem::perms::owner_all);
  Cgi().browserOptions.browserCommand = fake;
  Cgi().browserOptions.startWaitMs = 1000;
  prompter.AnswerMessage(mrOk, "The browser (" + fake + ") did not answer within 1 s.");
  Display(dir.write("work/form.htm", "<form action=t.cgi><input name=a></form>"));
  ASSERT_NE(Cgi().Browser(), nullptr);
  const int pid = static_cast<int>(Cgi().Browser()->BrowserProcessId());
  ASSERT_GT(pid, 0);
  const int before = ticks;
  ASSERT_TRUE(RunUntilSlow([&] { return !prompter.Messages().empty(); }, 10000));
  EXPECT_TRUE(Red());
  EXPECT_GT(ticks, before + 5);
  EXPECT_EQ(prompter.Messages().size(), 1u);
  EXPECT_TRUE(RunUntilSlow([&] { return !ProcessRuns(pid); }, 5000));
}
