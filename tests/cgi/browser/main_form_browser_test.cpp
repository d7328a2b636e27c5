// The browser test through the real main window, against a real headless chromium and the
// real perl; skipped when no chromium is installed.
#include <gtest/gtest.h>
#include <signal.h>

#include <memory>
#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include "debugger/ui/run_controller.h"
#include "ide/ui/main_form_fixture.h"
#include "ide/ui/main_window/main_form.h"
#include "ide/ui/main_window/main_form_cgi.h"
#include "platform/paths.h"
#include "support/process_tree.h"

namespace {
// A browser starts slowly: more patience than the fixture's default.
bool RunUntilSlow(const std::function<bool()>& done, int limitMs = 30000) {
  return RunUntil(done, std::chrono::milliseconds(limitMs));
}
// A QApplication for the whole run, freed at its end (so that what Qt caches goes with it).
class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "main_form_browser_test";
    static char* argv[] = {name, nullptr};
    app_ = std::make_unique<QApplication>(argc, argv);
  }
  void TearDown() override { app_.reset(); }

 private:
  std::unique_ptr<QApplication> app_;
};
[[maybe_unused]] ::testing::Environment* const kQt = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

bool HaveChromium() {
  for (const char* n : {"chromium", "chromium-browser", "google-chrome"})
    if (!FindOnPath(n).empty()) return true;
  return false;
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A submit button over the page's top left corner, where the user clicks.
constexpr const char* kSubmitButton =
    "<input type=submit value=Send style='position:fixed;left:0;top:0;width:400px;height:300px'>";

// The script answers its first call with a page holding a form of its own.
const std::string kScript = std::string(
                                "my $q = $ENV{'QUERY_STRING'};\n"
                                "print \"Content-type: text/html\\n\\n<p>got [$q]</p>\\n\";\n"
                                "print \"<form action=\\\"t.cgi\\\"><input name=second value=yes>") +
                            kSubmitButton + "</form>\\n\" unless $q =~ /second/;\n";

class MainFormBrowser : public ::testing::Test, public MainFormFixture {
 protected:
  void SetUp() override {
    WriteIni();
    InstallDebuggerModule();
    Start();
    RecordDialogs();
    Cgi().browserOptions.headless = true;
    ticker.setInterval(50);
    QObject::connect(&ticker, &QTimer::timeout, [this] { ++ticks; });
    ticker.start();
  }
  TMainFormCgi& Cgi() { return form->Cgi(); }
  bool Red() {
    return Cgi().LabelConnect->text() == " No Connection to Browser " &&
           Cgi().LabelConnect->palette().color(QPalette::Window) == QColor(Qt::red);
  }
  void Display(const std::string& formPath) {
    Pages()->setCurrentWidget(Page("TabSheet2"));
    if (!Cgi().CheckBoxTestInBrowser->isChecked()) Cgi().CheckBoxTestInBrowser->click();
    Cgi().EditBrowserTestPath->setText(QString::fromStdString(formPath));
    Cgi().Button5->click();
  }
  // The answer of the followed page to METHOD; nullopt when there is none in time.
  std::optional<QJsonObject> AskPage(const QString& method, const QJsonObject& params) {
    struct Answer {
      bool done = false, ok = false;
      QJsonObject result;
    };
    auto answer = std::make_shared<Answer>();
    Cgi().Browser()->SendToPage(method, params, [answer](bool ok, const QJsonObject& result) {
      *answer = {true, ok, result};
    });
    if (!RunUntilSlow([&] { return answer->done; }, 10000) || !answer->ok) return std::nullopt;
    return answer->result;
  }
  // The user clicks the submit button of the page PAGE (qmform.htm, qmform2.htm) once the
  // browser shows it.
  bool ClickSubmit(const QString& page) {
    if (!Cgi().Browser()) return false;
    const QString shown = "location.href.indexOf('" + page + "') >= 0 && document.readyState == 'complete'";
    const bool loaded = RunUntilSlow([&] {
      std::optional<QJsonObject> r = AskPage("Runtime.evaluate", {{"expression", shown}, {"returnByValue", true}});
      return r && r->value("result").toObject().value("value").toBool();
    });
    if (!loaded) return false;
    for (const char* type : {"mousePressed", "mouseReleased"}) {
      const QJsonObject click{{"type", type}, {"x", 100}, {"y", 100}, {"button", "left"}, {"clickCount", 1}};
      if (!AskPage("Input.dispatchMouseEvent", click)) return false;
    }
    return true;
  }
  bool PausedAtFirstLine() {
    return RunUntilSlow([&] {
      return form->RunController().PerlRunning() && form->RunController().Session().ExecLine(0) == 1;
    });
  }
  int ticks = 0;
  QTimer ticker;
};
}  // namespace

TEST_F(MainFormBrowser, ASubmittedFormRunsTheOpenTabAndItsOutputSubmitsBack) {
  if (!HaveChromium()) GTEST_SKIP() << "no chromium installed";
  const std::string script = dir.write("work/t.cgi", kScript);
  const std::string page = dir.write("work/form.htm", std::string("<form action=\"/cgi-bin/T.cgi\" method=POST>"
                                                                 "<input name=a value=\"x y\">") +
                                                         kSubmitButton + "</form>");
  prompter.AnswerOpen(script);
  Click("OpenScript1");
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
TEST_F(MainFormBrowser, AnActionsQueryReachesTheRunAsTheBrowserSendsIt) {
  if (!HaveChromium()) GTEST_SKIP() << "no chromium installed";
  CountRuns();
  const std::string script =
      dir.write("work/other.cgi", "print \"Content-type: text/html\\n\\n<p>got [$ENV{'QUERY_STRING'}]</p>\\n\";\n");
  prompter.AnswerOpen(script);
  Click("OpenScript1");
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

// A form page for t.pl tries to run a script by itself: its scripts read the form's token or
// make up an address naming other.pl, and it refreshes to such an address. Nothing runs, and
// other.pl stays the main script. The user's submission of a form for t.pl runs t.pl.
TEST_F(MainFormBrowser, AFormPageCannotStartARunNorChooseItsScript) {
  if (!HaveChromium()) GTEST_SKIP() << "no chromium installed";
  CountRuns();
  const std::string other = dir.write("work/other.pl", "print \"Content-type: text/html\\n\\n<p>other ran</p>\";\n");
  const std::string t = dir.write("work/t.pl", "print \"Content-type: text/html\\n\\n<p>t got [$ENV{'QUERY_STRING'}]</p>\";\n");
  prompter.AnswerOpen(other);
  Click("OpenScript1");
  prompter.AnswerOpen(t);
  Click("OpenScript1");
  ASSERT_EQ(form->State().mainScriptPath, other);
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
  // The refresh comes a second after the page loaded, once its scripts would have run.
  ASSERT_TRUE(RunUntilSlow([&] {
    return Contains(Cgi().HandOff().Tracker().Query(), "via=meta") || finished > 0 || form->RunController().PerlRunning();
  })) << Cgi().HandOff().Tracker().Query();
  EXPECT_TRUE(Contains(Cgi().HandOff().Tracker().Query(), "via=meta")) << Cgi().HandOff().Tracker().Query();
  const int seen = polls;
  ASSERT_TRUE(RunUntilSlow([&] { return polls > seen + 3; }));
  EXPECT_EQ(finished, 0);
  EXPECT_FALSE(form->RunController().PerlRunning());
  EXPECT_EQ(form->State().mainScriptPath, other);
  EXPECT_FALSE(Contains(Output(), "ran"));

  Display(dir.write("work/form.htm", std::string("<form action=\"t.pl\"><input name=a value=1>") + kSubmitButton + "</form>"));
  ASSERT_TRUE(ClickSubmit("qmform.htm"));
  ASSERT_TRUE(RunUntilSlow([&] { return Contains(Output(), "t got [a=1]"); })) << Output();
  ASSERT_TRUE(Finished());
  EXPECT_EQ(form->State().mainScriptPath, t);
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
  EXPECT_TRUE(prompter.Messages().empty());
}

TEST_F(MainFormBrowser, ABrowserThatNeverAnswersIsRedAndEnded) {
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
