// The browser test through the real main window, against a real headless chromium and the
// real perl; skipped when no chromium is installed.
#include <gtest/gtest.h>
#include <signal.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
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

// The script answers its first call with a page whose form submits itself at once.
constexpr const char* kScript =
    "my $q = $ENV{'QUERY_STRING'};\n"
    "print \"Content-type: text/html\\n\\n<p>got [$q]</p>\\n\";\n"
    "print \"<form action=\\\"t.cgi\\\"><input name=second value=yes></form>"
    "<script>document.forms[0].submit()</script>\\n\" unless $q =~ /second/;\n";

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
  const std::string page = dir.write("work/form.htm",
                                     "<form action=\"/cgi-bin/T.cgi\" method=POST><input name=a value=\"x y\"></form>"
                                     "<script>document.forms[0].submit()</script>");
  prompter.AnswerOpen(script);
  Click("OpenScript1");
  ASSERT_TRUE(Cgi().CheckStopTop->isChecked());
  Display(page);
  ASSERT_TRUE(Cgi().TimerBrowser.isActive());
  EXPECT_TRUE(Contains(dir.read("inst/DEBUG2/qmform.htm"), "QMINST"));

  // The copy submits itself: the open tab runs, paused at its first line.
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
                          c.method + "><input name=a value=\"x y\"></form><script>document.forms[0].submit()</script>"));
    EXPECT_TRUE(Contains(dir.read("inst/DEBUG2/qmform.htm"), "<input name=QMS type=hidden value=\"other.cgi\">"));
    ASSERT_TRUE(RunUntilSlow([&] { return Contains(Output(), c.got); })) << Output();
    ASSERT_TRUE(Finished());
  }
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
