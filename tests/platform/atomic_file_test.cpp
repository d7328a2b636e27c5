// Replacing a file keeps every promise of the file it replaces: who may read it (also while
// it is written), its owner, its links; and a write that cannot finish says which file and
// why, leaving the old bytes.
#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

#include "platform/profile.h"
#include "platform/stream.h"
#include "support/file_faults.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
struct stat StatOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st;
}

mode_t ModeOf(const std::string& path) { return StatOf(path).st_mode & 07777; }

void WriteText(const std::string& path, const std::string& text) {
  ReplaceFileFrom(path, [&](TStream& s) { s.WriteBuffer(text); });
}

// The umask for one test.
struct TUmask {
  explicit TUmask(mode_t mask) : before(::umask(mask)) {}
  ~TUmask() { ::umask(before); }
  mode_t before;
};

// Records the mode of each temporary as it is created.
struct TCreationProbe {
  TCreationProbe() {
    SetTemporaryCreatedProbe([this](const std::string& path) { modes.push_back(ModeOf(path)); });
  }
  ~TCreationProbe() { SetTemporaryCreatedProbe(nullptr); }
  std::vector<mode_t> modes;
};
}  // namespace

// Another local user who opens the temporary while it is written would keep reading it: it is
// born with no more access than the file it becomes.
TEST(ReplaceFile, TheTemporaryIsBornWithNoMoreAccessThanTheFile) {
  TUmask umask(022);
  struct Case {
    const char* what;
    mode_t before;     // 0: no file yet
    unsigned access;   // the most the file may have
    mode_t after;
  };
  const Case cases[] = {
      {"a private file", 0600, kAnyAccess, 0600},
      {"a file its group reads", 0640, kAnyAccess, 0640},
      {"an executable file", 0750, kAnyAccess, 0750},
      {"a new file", 0, kAnyAccess, 0644},
      {"a new file of a private script", 0, 0600, 0600},
      {"an open file of a private script", 0644, 0600, 0600},
  };
  for (const Case& c : cases) {
    TempDir dir;
    const std::string path = dir.file("private.pl");
    if (c.before != 0) {
      dir.write("private.pl", "old");
      ::chmod(path.c_str(), c.before);
    }
    TCreationProbe probe;
    ReplaceFileFrom(path, [](TStream& s) { s.WriteBuffer("new"); }, c.access);
    ASSERT_EQ(probe.modes.size(), 1u) << c.what;
    EXPECT_EQ(probe.modes[0] & ~c.after, 0u) << c.what << ": born " << std::oct << probe.modes[0];
    EXPECT_EQ(ModeOf(path), c.after) << c.what;
    EXPECT_EQ(dir.read("private.pl"), "new") << c.what;
  }
}

// The ini engine writes the same way: a project file of a private script is private too,
// and so is the copy of a binary file it keeps aside.
TEST(ReplaceFile, AnIniFileWithLimitedAccessIsBornPrivate) {
  TUmask umask(022);
  TempDir dir;
  TCreationProbe probe;
  TProfileFile project(dir.file("private.qmp"), 0600);
  ASSERT_TRUE(project.WriteString("Settings", "args", "secret"));
  ASSERT_EQ(probe.modes.size(), 1u);
  EXPECT_EQ(probe.modes[0] & 077, 0u);
  EXPECT_EQ(ModeOf(dir.file("private.qmp")), 0600u);

  dir.write("bin.qmp", std::string("\0\1secret", 8));
  ::chmod(dir.file("bin.qmp").c_str(), 0640);
  TProfileFile binary(dir.file("bin.qmp"), 0600);
  ASSERT_TRUE(binary.WriteString("Settings", "args", "x"));
  EXPECT_EQ(ModeOf(dir.file("bin.qmp.bad")), 0600u);
  EXPECT_EQ(ModeOf(dir.file("bin.qmp")), 0600u);
}

// Where a rename would lose what the file is, the file is written in place: a file in a folder
// that may not be written, a file with a second link, a file of another owner.
TEST(ReplaceFile, WhatARenameCannotKeepIsKeptByAWriteInPlace) {
  // A second hard link sees the new text.
  {
    TempDir dir;
    const std::string a = dir.write("a.pl", "old text\n");
    fs::create_hard_link(a, dir.file("b.pl"));
    const ino_t inode = StatOf(a).st_ino;
    TStateHome state;
    WriteText(a, "new\n");
    EXPECT_EQ(dir.read("b.pl"), "new\n");
    EXPECT_EQ(StatOf(a).st_nlink, 2u);
    EXPECT_EQ(StatOf(a).st_ino, inode);
    EXPECT_FALSE(fs::exists(dir.file(".a.pl.tmp")));
  }
  // A writable file in a folder that may not be written (as a user, not as root).
  {
    TStateHome state(kNobody);
    TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    const std::string rw = dir.write("ro/rw.pl", "old text\n");
    ::chmod(rw.c_str(), 0666);
    ::chmod(dir.file("ro").c_str(), 0555);
    const std::string result = InChild([&] {
      const std::string failure = FailureOf([&] { WriteText(rw, "saved\n"); });
      return failure.empty() ? ReadFileNow(rw).Bytes : failure;
    });
    EXPECT_EQ(result, "saved\n");
    EXPECT_EQ(dir.read("ro/rw.pl"), "saved\n");
    EXPECT_EQ(ModeOf(rw), 0666u);
  }
  if (!RunningAsRoot()) GTEST_SKIP() << "files of another owner need root";
  // Root saves a file of another user's: the temporary is given its owner and group.
  {
    TempDir dir;
    const std::string theirs = dir.write("theirs.pl", "old\n");
    ASSERT_EQ(::chown(theirs.c_str(), kNobody, kNobody), 0);
    ::chmod(theirs.c_str(), 0640);
    WriteText(theirs, "new\n");
    EXPECT_EQ(StatOf(theirs).st_uid, kNobody);
    EXPECT_EQ(StatOf(theirs).st_gid, kNobody);
    EXPECT_EQ(ModeOf(theirs), 0640u);
    EXPECT_EQ(dir.read("theirs.pl"), "new\n");
  }
  // A user saves a shared file of root's that it may write: only in place does root keep it.
  {
    TStateHome state(kNobody);
    TempDir dir;
    ::chmod(dir.path().c_str(), 0777);
    const std::string shared = dir.write("shared.pl", "old text\n");
    ::chmod(shared.c_str(), 0666);
    const std::string result = InChild([&] { return FailureOf([&] { WriteText(shared, "new\n"); }); });
    EXPECT_EQ(result, "");
    EXPECT_EQ(dir.read("shared.pl"), "new\n");
    EXPECT_EQ(StatOf(shared).st_uid, 0u);
    EXPECT_EQ(ModeOf(shared), 0666u);
  }
}

// A folder, a device or a pipe in the file's place is never replaced by a file.
TEST(ReplaceFile, OnlyARegularFileIsReplaced) {
  TempDir dir;
  const std::string pipe = dir.file("pipe.pl");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(FailureOf([&] { WriteText(pipe, "new"); }), "Cannot create file \"" + pipe + "\". It is not a regular file");
  EXPECT_TRUE(S_ISFIFO(StatOf(pipe).st_mode));
  fs::create_directory(dir.file("folder.pl"));
  EXPECT_EQ(FailureOf([&] { WriteText(dir.file("folder.pl"), "new"); }),
            "Cannot create file \"" + dir.file("folder.pl") + "\". Is a directory");
  EXPECT_TRUE(fs::is_directory(dir.file("folder.pl")));
}

// A write in place that fails puts the old text back, and leaves no copy of it behind.
TEST(ReplaceFile, AFailedWriteInPlacePutsTheOldTextBack) {
  TempDir dir;
  TStateHome state;
  const std::string a = dir.write("a.pl", "the old text, longer than the new\n");
  fs::create_hard_link(a, dir.file("b.pl"));
  const std::string failure = FailureOf([&] {
    ReplaceFileFrom(a, [](TStream& s) {
      s.WriteBuffer("half");
      throw EWriteError("the writer gave up");
    });
  });
  EXPECT_EQ(failure, "the writer gave up");
  EXPECT_EQ(dir.read("b.pl"), "the old text, longer than the new\n");
  EXPECT_TRUE(fs::is_directory(state.Saves()));
  EXPECT_EQ(state.Count(), 0u);
}

// A full disk: the message names the file and the reason; the old file is whole and no
// temporary stays, whether the file is replaced or written in place.
TEST(ReplaceFile, AFullDiskNamesTheFileAndTheReasonAndKeepsTheOldText) {
  const std::string big(256 << 10, 'x');
  for (const bool linked : {false, true}) {
    TStateHome state;
    TSmallDisk disk(64 << 10);
    const std::string path = disk.write("big.pl", "old text\n");
    if (linked) fs::create_hard_link(path, disk.file("link.pl"));
    std::string failure;
    disk.Fill([&] { failure = FailureOf([&] { WriteText(path, big); }); });
    EXPECT_EQ(failure, "Cannot write file \"" + path + "\". " + disk.Reason()) << linked;
    EXPECT_EQ(disk.read("big.pl"), "old text\n") << linked;
    EXPECT_FALSE(fs::exists(disk.file(".big.pl.tmp"))) << linked;
  }
}

// Every writer of a whole file leaves the old text on a full disk: the user's files, the
// stream's own SaveToFile, and the files another process polls.
TEST(ReplaceFile, EveryWholeFileWriterKeepsTheOldTextOnAFullDisk) {
  const std::string big(256 << 10, 'x');
  struct Case {
    const char* name;
    std::function<std::string(const std::string& path)> write;  // the failure's message
  } cases[] = {
      {"ReplaceFileFrom", [&](const std::string& path) { return FailureOf([&] { WriteText(path, big); }); }},
      {"TMemoryStream::SaveToFile",
       [&](const std::string& path) { return FailureOf([&] { TMemoryStream(big).SaveToFile(path); }); }},
      {"WriteFileWhole",
       [&](const std::string& path) {
         std::string error;
         return WriteFileWhole(path, big, &error) ? std::string() : error;
       }},
  };
  for (const Case& c : cases) {
    TStateHome state;
    TSmallDisk disk(64 << 10);
    const std::string path = disk.write("big.pl", "old text\n");
    std::string failure;
    disk.Fill([&] { failure = c.write(path); });
    EXPECT_NE(failure.find(disk.Reason()), std::string::npos) << c.name << ": " << failure;
    EXPECT_EQ(disk.read("big.pl"), "old text\n") << c.name;
    EXPECT_FALSE(fs::exists(disk.file(".big.pl.tmp"))) << c.name;
  }
}

// A file another process polls appears whole or not at all: it is renamed into place even
// where a save of the user's would write in place, and fails where no rename can be made.
TEST(WriteFileWhole, IsNeverWrittenInPlace) {
  TempDir dir;
  TStateHome state;
  const std::string a = dir.write("qmbrks.qmt", "old breakpoints");
  fs::create_hard_link(a, dir.file("link.qmt"));
  const ino_t inode = StatOf(a).st_ino;
  ASSERT_TRUE(WriteFileWhole(a, "0-12 "));
  EXPECT_EQ(dir.read("qmbrks.qmt"), "0-12 ");
  EXPECT_NE(StatOf(a).st_ino, inode) << "a reader that opened the old file reads it whole";
  EXPECT_EQ(dir.read("link.qmt"), "old breakpoints");
  EXPECT_EQ(state.Count(), 0u) << "no copy kept: nothing was written in place";

  const std::string held = dir.write("held/qmevali.qmt", "old request");
  TReadOnlyFolder folder(dir.file("held"));
  if (!folder.Held()) GTEST_SKIP() << "this file system cannot make a folder read-only for root";
  std::string error;
  EXPECT_FALSE(WriteFileWhole(held, "new request", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadFileNow(held).Bytes, "old request");
}
