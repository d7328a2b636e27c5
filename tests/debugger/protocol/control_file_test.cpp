/*
 * Tests the control file shared by the IDE side, TControlFile, and the debugger module, which the
 * test plays by rewriting the whole file and by holding a flock on it. ModuleCodeOf classifies
 * what the module wrote, while RunToCursorCode and IsModuleCommand build and recognise IDE
 * commands. Read takes at most five bytes and records what it saw. Write reports Busy while the
 * file is locked, or while it holds a command or answer the other side has not yet seen. InPlace
 * overwrites only the leading bytes, and Create starts from an empty file. Park swaps a waiting
 * code for "S" and RestoreParked puts it back, while TControlRetry repeats a busy operation a
 * fixed number of times.
 */
#include "debugger/protocol/control_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "debugger/protocol/control_codes.h"
#include "debugger/protocol/control_retry.h"
#include "support/temp_dir.h"

namespace {
// The test plays the module: it writes the control file as the module does (the whole file).
void ModuleWrites(const TempDir& dir, const std::string& code) { dir.write("qmcntr.qmt", code); }

// Holds an exclusive lock on PATH, as the module does for the moment of a read-modify-write.
class THeldLock {
 public:
  // open has no O_CREAT, so PATH must already exist. flock waits until the lock is held, and
  // closing the descriptor in the destructor releases it.
  explicit THeldLock(const std::string& path) : fd_(open(path.c_str(), O_RDWR)) { flock(fd_, LOCK_EX); }
  ~THeldLock() { close(fd_); }

 private:
  int fd_;
};
}  // namespace

TEST(ControlCodes, ReadAsTheIdeReadsThem) {
  // The leading digits decide the code: 999 is Ended even when cut to "999-1" by the five-byte
  // read, 0 and 01 are Output, and 1 is Waiting. Empty, S, -1, 2, 31 and 99 are None.
  struct Case {
    const char* text;
    TModuleCode code;
  } cases[] = {
      {"999", TModuleCode::Ended},     {"999-1", TModuleCode::Ended},  // 999 over "3 >0-12"
      {"0", TModuleCode::Output},      {"01", TModuleCode::Output},    {"1", TModuleCode::Waiting},
      {"1 >0-", TModuleCode::Waiting}, {"", TModuleCode::None},        {"S", TModuleCode::None},
      {"-1", TModuleCode::None},       {"31", TModuleCode::None},      {"99", TModuleCode::None},
      {"2", TModuleCode::None},
  };
  for (const Case& c : cases) EXPECT_EQ(ModuleCodeOf(c.text), c.code) << c.text;
  // The run-to-cursor format is "3 >" followed by the two numbers joined by "-", so (3, 1045)
  // gives "3 >3-1045".
  EXPECT_EQ(RunToCursorCode(0, 12), "3 >0-12");
  EXPECT_EQ(RunToCursorCode(3, 1045), "3 >3-1045");
  EXPECT_TRUE(IsModuleCommand("2"));
  EXPECT_TRUE(IsModuleCommand("3 >0-12"));
  EXPECT_TRUE(IsModuleCommand("7"));
  EXPECT_FALSE(IsModuleCommand("-1"));
  EXPECT_FALSE(IsModuleCommand("S"));
  EXPECT_FALSE(IsModuleCommand("1"));
}

TEST(ControlFile, CreatesAfreshOrOverwritesInPlace) {
  TempDir dir;
  std::string path = dir.file("qmcntr.qmt");
  TControlFile control(path);

  // InPlace on a missing file reports Busy and creates nothing.
  EXPECT_EQ(control.Write("3", TControlWriteMode::InPlace), TControlOutcome::Busy);
  EXPECT_FALSE(std::filesystem::exists(path)) << "an in-place write creates nothing";

  EXPECT_EQ(control.Write("-1", TControlWriteMode::InPlaceOrCreate), TControlOutcome::Done);
  EXPECT_EQ(dir.read("qmcntr.qmt"), "-1");
  EXPECT_EQ(control.Write("3", TControlWriteMode::InPlace), TControlOutcome::Done);
  // InPlace overwrites only as many bytes as the new text has, so "3" over "-1" leaves "31".
  EXPECT_EQ(dir.read("qmcntr.qmt"), "31") << "the tail of the longer code stays";

  ModuleWrites(dir, "1");
  // Reading the module's "1" first lets the longer run-to-cursor code replace it.
  control.Read();
  EXPECT_EQ(control.Write(RunToCursorCode(0, 12), TControlWriteMode::InPlace), TControlOutcome::Done);
  EXPECT_EQ(dir.read("qmcntr.qmt"), "3 >0-12");
  EXPECT_EQ(control.Write("4", TControlWriteMode::Create), TControlOutcome::Done);
  EXPECT_EQ(dir.read("qmcntr.qmt"), "4") << "a new run starts from an empty file";
}

TEST(ControlFile, ReadsFiveBytesUnlessMissingOrLocked) {
  TempDir dir;
  TControlFile control(dir.file("qmcntr.qmt"));
  // A missing file reads as not Opened.
  EXPECT_FALSE(control.Read().Opened);

  ModuleWrites(dir, "999-12 and more");
  TControlRead r = control.Read();
  EXPECT_TRUE(r.Opened);
  // Only five bytes are read: "999-12 and more" yields "999-1", which is still Ended.
  EXPECT_EQ(r.Text, "999-1");
  EXPECT_EQ(r.Code, TModuleCode::Ended);

  THeldLock lock(dir.file("qmcntr.qmt"));
  // While another descriptor holds the lock, reads fail and both write modes are Busy, and the
  // content is left untouched.
  EXPECT_FALSE(control.Read().Opened) << "the module's lock means: nothing this tick";
  EXPECT_EQ(control.Write("-1", TControlWriteMode::InPlace), TControlOutcome::Busy);
  EXPECT_EQ(control.Write("3", TControlWriteMode::Create), TControlOutcome::Busy);
  EXPECT_EQ(dir.read("qmcntr.qmt"), "999-12 and more");
}

TEST(ControlFile, NeverWritesOverACodeTheOtherSideHasNotSeen) {
  TempDir dir;
  TControlFile control(dir.file("qmcntr.qmt"));
  ASSERT_EQ(control.Write("3", TControlWriteMode::Create), TControlOutcome::Done);

  // Our own command stays until the module has taken it.
  EXPECT_EQ(control.Write("2", TControlWriteMode::InPlace), TControlOutcome::Busy);
  EXPECT_EQ(dir.read("qmcntr.qmt"), "3");
  // Writing the identical pending text again is allowed.
  EXPECT_EQ(control.Write("3", TControlWriteMode::InPlace), TControlOutcome::Done) << "the same text again";

  // The module's answer stays until the poll has read it.
  ModuleWrites(dir, "1");
  EXPECT_EQ(control.Write("5", TControlWriteMode::InPlace), TControlOutcome::Busy);
  EXPECT_EQ(dir.read("qmcntr.qmt"), "1");
  // Reading the answer marks it as seen, and only then does the next write go through.
  EXPECT_EQ(control.Read().Code, TModuleCode::Waiting);
  EXPECT_EQ(control.Write("5", TControlWriteMode::InPlace), TControlOutcome::Done);
  EXPECT_EQ(dir.read("qmcntr.qmt"), "5");

  // The module takes the step ("0"), stops ("1"), ends ("999"): each one must be read first.
  for (const char* code : {"0", "999"}) {
    ModuleWrites(dir, code);
    // For both 0 and 999, a write before the read is refused, and the read that follows clears the
    // way.
    EXPECT_EQ(control.Write("2", TControlWriteMode::InPlace), TControlOutcome::Busy) << code;
    control.Read();
  }
  EXPECT_EQ(control.Write("2", TControlWriteMode::InPlace), TControlOutcome::Done);

  // A reset and a new run go through whatever the file holds.
  ModuleWrites(dir, "999");
  // A reset goes through even over an unread "999"; because it writes in place, the file holds
  // "-19".
  EXPECT_EQ(control.Write("-1", TControlWriteMode::InPlace), TControlOutcome::Done);
  EXPECT_EQ(dir.read("qmcntr.qmt"), "-19");
  ModuleWrites(dir, "1");
  // Create also goes through over an unread "1".
  EXPECT_EQ(control.Write("6", TControlWriteMode::Create), TControlOutcome::Done);
  EXPECT_EQ(dir.read("qmcntr.qmt"), "6");
}

TEST(ControlFile, ParksTheWaitingCodeWhileInactive) {
  TempDir dir;
  TControlFile control(dir.file("qmcntr.qmt"));

  // Park acts only on a waiting code the IDE has read. A missing file or a "0" gives NotWaiting,
  // and a held lock gives Failed and leaves the file unchanged.
  EXPECT_EQ(control.Park(TControlWriteMode::InPlace), TParkResult::NotWaiting) << "no control file";
  ModuleWrites(dir, "1");
  {
    THeldLock module(dir.file("qmcntr.qmt"));  // not now, and nothing changes
    EXPECT_EQ(control.Park(TControlWriteMode::InPlace), TParkResult::Failed);
  }
  EXPECT_EQ(dir.read("qmcntr.qmt"), "1");
  ModuleWrites(dir, "0");
  EXPECT_EQ(control.Park(TControlWriteMode::InPlace), TParkResult::NotWaiting);
  EXPECT_EQ(dir.read("qmcntr.qmt"), "0");

  ModuleWrites(dir, "1xyz");
  control.Read();
  ASSERT_EQ(control.Park(TControlWriteMode::InPlace), TParkResult::Parked);
  // Parked keeps at most three leading characters, and an InPlace park writes "S" over the first
  // byte only.
  EXPECT_EQ(control.Parked(), "1xy") << "at most three characters";
  EXPECT_EQ(dir.read("qmcntr.qmt"), "Sxyz") << "only the first character is overwritten";
  // The restore writes the kept code back in place, which returns "1xyz" in full, and empties
  // Parked.
  EXPECT_EQ(control.RestoreParked(TControlWriteMode::InPlace), TControlOutcome::Done);
  EXPECT_EQ(dir.read("qmcntr.qmt"), "1xyz");
  EXPECT_EQ(control.Parked(), "");
  EXPECT_EQ(control.Write("5", TControlWriteMode::InPlace), TControlOutcome::Done);

  // With no paused line the "S" file is created afresh, and so is the restored one.
  ModuleWrites(dir, "1xyz");
  control.Read();
  // With Create the file becomes just "S", and the restore writes only the saved three characters,
  // so "1xyz" comes back as "1xy".
  ASSERT_EQ(control.Park(TControlWriteMode::Create), TParkResult::Parked);
  EXPECT_EQ(dir.read("qmcntr.qmt"), "S");
  EXPECT_EQ(control.RestoreParked(TControlWriteMode::Create), TControlOutcome::Done);
  EXPECT_EQ(dir.read("qmcntr.qmt"), "1xy");
}

TEST(ControlFile, DropsAParkedCodeTheProtocolHasMovedPast) {
  TempDir dir;
  TControlFile control(dir.file("qmcntr.qmt"));
  // If something else is written meanwhile, or the file is removed (the empty case), the restore
  // still reports Done, drops the parked code and leaves the file as it was found.
  for (const char* meanwhile : {"-1", "3", ""}) {
    ModuleWrites(dir, "1");
    control.Read();
    ASSERT_EQ(control.Park(TControlWriteMode::InPlace), TParkResult::Parked);
    if (*meanwhile)
      ModuleWrites(dir, meanwhile);
    else
      std::filesystem::remove(dir.file("qmcntr.qmt"));
    EXPECT_EQ(control.RestoreParked(TControlWriteMode::InPlace), TControlOutcome::Done) << meanwhile;
    EXPECT_EQ(control.Parked(), "");
    EXPECT_EQ(dir.read("qmcntr.qmt"), meanwhile);
  }
}

// A "1" parked before any Read is restored as still unread, so a write stays Busy until Read sees
// Waiting.
TEST(ControlFile, ARestoredCodeTheIdeHadNotReadStaysUnread) {
  TempDir dir;
  TControlFile control(dir.file("qmcntr.qmt"));
  ASSERT_EQ(control.Write("3", TControlWriteMode::Create), TControlOutcome::Done);
  ModuleWrites(dir, "1");  // the module stops before the poll has looked
  ASSERT_EQ(control.Park(TControlWriteMode::InPlace), TParkResult::Parked);
  ASSERT_EQ(control.RestoreParked(TControlWriteMode::InPlace), TControlOutcome::Done);
  EXPECT_EQ(control.Write("5", TControlWriteMode::InPlace), TControlOutcome::Busy);
  EXPECT_EQ(control.Read().Code, TModuleCode::Waiting);
  EXPECT_EQ(control.Write("5", TControlWriteMode::InPlace), TControlOutcome::Done);
}

TEST(ControlRetry, TriesSixTimesMoreThenGivesUp) {
  int calls = 0, gaveUp = 0;
  // The first attempt is followed by kRetries more: kRetries results of Again, then GaveUp, which
  // makes seven calls here. The give-up callback runs once, and a finished retry returns Done
  // without calling again.
  TControlRetry never([&] { return ++calls, TControlOutcome::Busy; }, [&] { ++gaveUp; });
  for (int i = 0; i < TControlRetry::kRetries; ++i) EXPECT_EQ(never.Attempt(), TControlRetry::TStep::Again);
  EXPECT_EQ(never.Attempt(), TControlRetry::TStep::GaveUp);
  EXPECT_EQ(calls, 7);
  EXPECT_EQ(gaveUp, 1);
  EXPECT_TRUE(never.Finished());
  EXPECT_EQ(never.Attempt(), TControlRetry::TStep::Done);
  EXPECT_EQ(calls, 7) << "a finished retry tries no more";

  int tries = 0;
  // Succeeds on the third call: two results of Again, then Done, with Tries() at 3.
  TControlRetry third([&] { return ++tries == 3 ? TControlOutcome::Done : TControlOutcome::Busy; });
  EXPECT_EQ(third.Attempt(), TControlRetry::TStep::Again);
  EXPECT_EQ(third.Attempt(), TControlRetry::TStep::Again);
  EXPECT_EQ(third.Attempt(), TControlRetry::TStep::Done);
  EXPECT_EQ(third.Tries(), 3);
}

TEST(ControlRetry, WritesOnceTheModuleLetsGo) {
  TempDir dir;
  TControlFile control(dir.file("qmcntr.qmt"));
  ModuleWrites(dir, "1");
  control.Read();
  TControlRetry write = RetrySend(control, {TSendKind::Write, "5", TControlWriteMode::InPlace});
  {
    THeldLock lock(dir.file("qmcntr.qmt"));
    // While the lock is held the write is Busy, so the attempt asks to go again; once the lock is
    // released it writes "5".
    EXPECT_EQ(write.Attempt(), TControlRetry::TStep::Again);
  }
  EXPECT_EQ(write.Attempt(), TControlRetry::TStep::Done);
  EXPECT_EQ(dir.read("qmcntr.qmt"), "5");

  // A restore that never gets the file drops the parked code when it gives up.
  ModuleWrites(dir, "1");
  control.Read();
  ASSERT_EQ(control.Park(TControlWriteMode::InPlace), TParkResult::Parked);
  // The lock is held for the rest of the test, so every restore attempt is Busy until the retry
  // gives up. Giving up empties Parked and leaves "S" in the file.
  THeldLock lock(dir.file("qmcntr.qmt"));
  TControlRetry restore = RetrySend(control, {TSendKind::Restore, "", TControlWriteMode::InPlace});
  while (restore.Attempt() == TControlRetry::TStep::Again) {
  }
  EXPECT_EQ(control.Parked(), "");
  EXPECT_EQ(dir.read("qmcntr.qmt"), "S");
}
