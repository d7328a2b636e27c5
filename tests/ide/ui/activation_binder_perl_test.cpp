// Activation and deactivation as the application reports them: the autosave and the reload
// check, and the code of a script waiting at a line parked and written back by the run's one
// writer of the control file, with the real perl and debugger module.
#include "ide/ui/documents/activation_binder.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <chrono>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

#include "debugger/protocol/protocol_files.h"
#include "debugger/ui/run_test_host.h"
#include "ide/documents/document_fixture.h"

namespace {

// Holds the control file's lock, as the module does for the moment of a read-modify-write.
class THeldLock {
 public:
  explicit THeldLock(const std::string& path) : fd_(::open(path.c_str(), O_RDWR)) { ::flock(fd_, LOCK_EX); }
  ~THeldLock() { Release(); }
  void Release() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

class ActivationBinderTest : public DocumentFixture {
 protected:
  void Bind(TRunController& controller) {
    binder.emplace(*commands, [&controller] { controller.ParkWaitingCode(); },
                   [&controller] { controller.RestoreParkedCode(); });
  }
  void Switch(Qt::ApplicationState s) { emit qApp->applicationStateChanged(s); }
  std::string ControlPath() const { return run.Debug() + "qmcntr.qmt"; }
  std::string Control() const { return ReadProtocolFile(ControlPath()).value_or("(missing)"); }
  // The control file once every code went out: the module may hold its lock for a moment,
  // and then a code waits for the next try.
  std::string Sent() {
    EXPECT_TRUE(RunUntil([&] { return run.run.QueuedCodes() == 0; }));
    return Control();
  }
  // The script of run steps to its first line and waits there, nothing left to write.
  void PauseAtFirstLine() {
    run.host.AddTab("Main Script", "$::a = 1;\n$::b = 2;\n$::c = 3;\n$::d = 4;\n");
    run.run.ButtonStepClick();
    ASSERT_TRUE(run.Stopped(0));
    ASSERT_TRUE(RunUntil([&] { return run.run.QueuedCodes() == 0; }));
    ASSERT_EQ(Control(), "1");
  }
  // The script steps on from the line it waits at: the module took the command it was sent.
  void StepsOn(int toLine) {
    const int stops = run.host.stops;
    run.run.ButtonStepClick();
    ASSERT_TRUE(run.Stopped(stops));
    EXPECT_EQ(run.host.pausedLine, toLine);
  }

  TRunFixture run;
  std::optional<TActivationBinder> binder;
};

TEST_F(ActivationBinderTest, LeavingAutosavesAndParksComingBackRestoresAndReloads) {
  Bind(run.run);
  state->settings.autosave = 1;
  OpenPath(Script("a.pl", "old\n"));
  Ed(0).Type("new");
  PauseAtFirstLine();
  Switch(Qt::ApplicationInactive);
  Switch(Qt::ApplicationHidden);  // still away: nothing more happens
  EXPECT_EQ(dir.read("a.pl"), "old\nnew");
  EXPECT_EQ(dir.read("a.bak"), "old\n");
  EXPECT_EQ(Sent(), "S");

  std::string p = dir.write("a.pl", "changed outside\n");
  std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) + std::chrono::seconds(5));
  prompter.AnswerMessage(mrYes);
  Switch(Qt::ApplicationActive);
  EXPECT_EQ(Sent(), "1");
  EXPECT_EQ(Ed(0).text, "changed outside\r\n");
  EXPECT_EQ(prompter.Pending(), 0u);
  StepsOn(2);
  run.run.RunButtonClick();
  EXPECT_TRUE(run.Finished());
}

// A window whose debug folder another window holds leaves that one's waiting script alone,
// and still autosaves.
TEST_F(ActivationBinderTest, AnotherWindowsWaitingScriptIsNotParked) {
  PauseAtFirstLine();
  TTestRunHost otherHost(run.folder);
  TRunController other(otherHost, otherHost.Owner());
  Bind(other);
  state->settings.autosave = 1;
  OpenPath(Script("a.pl", "old\n"));
  Ed(0).Type("new");
  Switch(Qt::ApplicationInactive);
  EXPECT_EQ(Control(), "1");
  EXPECT_EQ(dir.read("a.pl"), "old\nnew");
  Switch(Qt::ApplicationActive);
  EXPECT_EQ(Control(), "1");
  EXPECT_EQ(other.QueuedCodes(), 0u);
  StepsOn(2);
}

TEST_F(ActivationBinderTest, ABusyRestoreIsRetriedOnATimer) {
  Bind(run.run);
  PauseAtFirstLine();
  Switch(Qt::ApplicationInactive);
  ASSERT_EQ(Sent(), "S");

  // The module holds the lock: the restore waits without blocking the window.
  THeldLock lock(ControlPath());
  Switch(Qt::ApplicationActive);
  EXPECT_EQ(run.run.QueuedCodes(), 1u);
  EXPECT_EQ(Control(), "S");
  // Leaving again meanwhile keeps the code parked for the next return.
  Switch(Qt::ApplicationInactive);
  EXPECT_EQ(run.run.QueuedCodes(), 0u);
  lock.Release();
  Switch(Qt::ApplicationActive);
  EXPECT_EQ(Sent(), "1");

  Switch(Qt::ApplicationInactive);
  ASSERT_EQ(Sent(), "S");
  THeldLock again(ControlPath());
  Switch(Qt::ApplicationActive);
  ASSERT_EQ(run.run.QueuedCodes(), 1u);
  again.Release();
  EXPECT_EQ(Sent(), "1");
  StepsOn(2);
}

// The park goes through the same queue as the commands: behind a step that waits for the
// lock it waits too, and coming back before it went out takes it back, so the step reaches
// the module alone. Left while nothing waits for the lock, a step given meanwhile goes over
// the "S", and the parked code is not written back over what the module said since.
TEST_F(ActivationBinderTest, TheParkAndTheCommandsReachTheModuleInOrder) {
  Bind(run.run);
  PauseAtFirstLine();
  {
    THeldLock lock(ControlPath());
    run.run.ButtonStepClick();
    Switch(Qt::ApplicationInactive);
    EXPECT_EQ(run.run.QueuedCodes(), 2u) << "the park waits behind the step";
    EXPECT_EQ(Control(), "1");
    Switch(Qt::ApplicationActive);
    EXPECT_EQ(run.run.QueuedCodes(), 1u) << "taken back before it went out";
  }
  ASSERT_TRUE(run.Stopped(1));
  EXPECT_EQ(run.host.pausedLine, 2);
  EXPECT_EQ(Sent(), "1");

  Switch(Qt::ApplicationInactive);
  EXPECT_EQ(Sent(), "S");
  StepsOn(3);
  Switch(Qt::ApplicationActive);
  EXPECT_EQ(Sent(), "1");
  StepsOn(4);
  run.run.RunButtonClick();
  EXPECT_TRUE(run.Finished());
}

}  // namespace
