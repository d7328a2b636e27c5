#include "platform/ui/qt_launcher.h"

#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

#include "platform/recording_launcher.h"
#include "support/run_until.h"
#include "support/temp_dir.h"

namespace {

// The arguments reach the program as they stand: no shell splits, quotes or expands them.
TEST(QtLauncher, StartsAProgramWithItsArgumentsAsTheyStand) {
  TempDir dir;
  std::string odd = dir.file("a b 'c' \"d\" $HOME;*.txt");
  TQtLauncher launcher;
  ASSERT_TRUE(launcher.StartDetached("/usr/bin/touch", {odd}));
  EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(odd); }));
  EXPECT_FALSE(std::filesystem::exists(dir.file("a")));
}

TEST(QtLauncher, RunsInTheWorkingFolder) {
  TempDir dir;
  TQtLauncher launcher;
  ASSERT_TRUE(launcher.StartDetached("touch", {"made here"}, dir.path().string()));
  EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(dir.path() / "made here"); }));
}

TEST(QtLauncher, AMissingProgramIsReported) {
  TempDir dir;
  TQtLauncher launcher;
  EXPECT_FALSE(launcher.StartDetached(dir.file("no such program"), {}));
  EXPECT_FALSE(launcher.StartDetached("", {}));
}

// A program started with its end watched runs on its own; its end is told once, from the event
// loop, whenever it comes.
TEST(QtLauncher, TellsWhenAWatchedProgramHasEnded) {
  TempDir dir;
  const std::string stop = dir.file("stop");
  TQtLauncher launcher;
  int ended = 0;
  ASSERT_TRUE(launcher.StartWatchingEnd("/bin/sh", {"-c", "while [ ! -e \"$0\" ]; do sleep 0.05; done", stop},
                                        [&] { ++ended; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(ended, 0);  // it waits for the stop file
  dir.write("stop", "");
  ASSERT_TRUE(RunUntil([&] { return ended > 0; }));
  QCoreApplication::processEvents();
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(launcher.StartWatchingEnd(dir.file("no such program"), {}, [&] { ++ended; }));
  EXPECT_FALSE(launcher.StartWatchingEnd("", {}, [&] { ++ended; }));
  EXPECT_EQ(ended, 1);
}

TEST(RecordingLauncher, RecordsAndStartsNothing) {
  TRecordingLauncher launcher;
  EXPECT_TRUE(launcher.StartDetached("quilledit", {"/home/u/my script.pl"}));
  launcher.Succeed = false;
  EXPECT_FALSE(launcher.StartDetached("qmbrowse", {"http://127.0.0.1/"}, "/tmp"));
  ASSERT_EQ(launcher.Launches.size(), 2u);
  EXPECT_EQ(launcher.Launches[0], (TRecordingLauncher::TLaunch{"quilledit", {"/home/u/my script.pl"}, ""}));
  EXPECT_EQ(launcher.Launches[1].WorkingDir, "/tmp");
}

}  // namespace
