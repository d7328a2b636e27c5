// Activation and deactivation as the application reports them.
#include "ide/ui/documents/activation_binder.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "ide/documents/document_fixture.h"
#include "debugger/protocol/control_file.h"

namespace {

class ActivationBinderTest : public DocumentFixture {
 protected:
  ActivationBinderTest()
      : control(dir.file("inst/debug/qmcntr.qmt")), binder(*commands, control, [this] { return paused; }, [this] { return holdsFolder; }) {
    std::filesystem::create_directories(dir.file("inst/debug"));
  }
  void Switch(Qt::ApplicationState s) { emit qApp->applicationStateChanged(s); }
  // Runs the event loop until the retries are over (or a generous limit passes).
  void WaitForRetries() {
    QElapsedTimer t;
    t.start();
    while (binder.Retrying() && t.elapsed() < 10000) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  }

  TControlFile control;
  bool paused = true;
  bool holdsFolder = true;
  TActivationBinder binder;
};

TEST_F(ActivationBinderTest, LeavingAutosavesAndParksComingBackRestoresAndReloads) {
  state->settings.autosave = 1;
  OpenPath(Script("a.pl", "old\n"));
  Ed(0).Type("new");
  WriteFileBytes(control.Path(), "1 >0-5");
  Switch(Qt::ApplicationInactive);
  Switch(Qt::ApplicationHidden);  // still away: nothing more happens
  EXPECT_EQ(dir.read("a.pl"), "old\nnew");
  EXPECT_EQ(dir.read("a.bak"), "old\n");
  EXPECT_EQ(ReadFileBytes(control.Path()), "S >0-5");

  std::string p = dir.write("a.pl", "changed outside\n");
  std::filesystem::last_write_time(p, std::filesystem::last_write_time(p) + std::chrono::seconds(5));
  prompter.AnswerMessage(mrYes);
  Switch(Qt::ApplicationActive);
  EXPECT_EQ(ReadFileBytes(control.Path()), "1 >0-5");
  EXPECT_EQ(Ed(0).text, "changed outside\r\n");
  EXPECT_EQ(prompter.Pending(), 0u);
}

// A window whose debug folder another window holds leaves that one's waiting script alone,
// and still autosaves.
TEST_F(ActivationBinderTest, AnotherWindowsWaitingScriptIsNotParked) {
  holdsFolder = false;
  state->settings.autosave = 1;
  OpenPath(Script("a.pl", "old\n"));
  Ed(0).Type("new");
  WriteFileBytes(control.Path(), "1 >0-5");
  Switch(Qt::ApplicationInactive);
  EXPECT_EQ(ReadFileBytes(control.Path()), "1 >0-5");
  EXPECT_EQ(dir.read("a.pl"), "old\nnew");
  EXPECT_EQ(state->parkedControlCode, "");
  Switch(Qt::ApplicationActive);
  EXPECT_EQ(ReadFileBytes(control.Path()), "1 >0-5");
}

TEST_F(ActivationBinderTest, ABusyRestoreIsRetriedOnATimer) {
  WriteFileBytes(control.Path(), "1 >0-5");
  Switch(Qt::ApplicationInactive);
  ASSERT_EQ(ReadFileBytes(control.Path()), "S >0-5");

  // The script's side holds the lock: the restore must wait without blocking the window.
  int fd = ::open(control.Path().c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  Switch(Qt::ApplicationActive);
  EXPECT_TRUE(binder.Retrying());
  EXPECT_EQ(ReadFileBytes(control.Path()), "S >0-5");

  // Leaving again meanwhile keeps the code parked for the next return.
  Switch(Qt::ApplicationInactive);
  EXPECT_FALSE(binder.Retrying());
  EXPECT_EQ(state->parkedControlCode, "1 >");
  ::flock(fd, LOCK_UN);
  ::close(fd);
  Switch(Qt::ApplicationActive);
  EXPECT_EQ(ReadFileBytes(control.Path()), "1 >0-5");

  WriteFileBytes(control.Path(), "1 >0-5");
  Switch(Qt::ApplicationInactive);
  fd = ::open(control.Path().c_str(), O_RDWR);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  Switch(Qt::ApplicationActive);
  ASSERT_TRUE(binder.Retrying());
  ::flock(fd, LOCK_UN);
  ::close(fd);
  WaitForRetries();
  EXPECT_FALSE(binder.Retrying());
  EXPECT_EQ(ReadFileBytes(control.Path()), "1 >0-5");
}

}  // namespace
