// Replacing a file keeps every promise of the file it replaces: who may read it (also while
// it is written), its owner, its links; and a write that cannot finish says which file and
// why, leaving the old bytes.
#include "platform/atomic_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sys/stat.h>

#include "platform/kept_copies.h"
#include "platform/kept_copy_offer.h"
#include "platform/profile.h"
#include "platform/scripted_prompter.h"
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

// A write in place whose writer gives up leaves the old text (the new text is made before a
// byte of the file changes), and no copy of it behind.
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

// A name as long as the file system takes (255 bytes, 252 and 253 too, letters of several
// bytes cut nowhere) is saved new and over itself; its temporary fits, stays hidden beside the
// file, and is gone afterwards.
TEST(ReplaceFile, ATemporaryFitsAnyNameTheFileSystemTakes) {
  struct Case {
    const char* what;
    std::string name;
  } cases[] = {
      {"252 bytes", std::string(249, 'n') + ".pl"},
      {"255 bytes", std::string(252, 'n') + ".pl"},
      {"letters of two bytes", std::string(1, 'a') + [] {
         std::string s;
         for (int i = 0; i < 125; ++i) s += "\xC3\xA9";
         return s;
       }() + ".pl"},
      {"a short name", "a.pl"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    std::vector<std::string> temporaries;
    SetTemporaryCreatedProbe([&](const std::string& path) { temporaries.push_back(path); });
    const std::string path = dir.file(c.name);
    EXPECT_EQ(FailureOf([&] { WriteText(path, "first\n"); }), "");
    EXPECT_EQ(FailureOf([&] { WriteText(path, "second\n"); }), "");
    SetTemporaryCreatedProbe(nullptr);
    EXPECT_EQ(dir.read(c.name), "second\n");
    ASSERT_EQ(temporaries.size(), 2u);
    const std::string temporary = fs::path(temporaries[0]).filename().string();
    EXPECT_LE(temporary.size(), 255u);
    EXPECT_EQ(temporary[0], '.');
    EXPECT_EQ(fs::path(temporaries[0]).parent_path(), dir.path());
    EXPECT_EQ(temporaries[1], temporaries[0]) << "the same file, the same temporary";
    if (c.name == "a.pl") {
      EXPECT_EQ(temporary, ".a.pl.tmp");
    }
    size_t files = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) files += entry.path() != path;
    EXPECT_EQ(files, 0u);
  }
}

// A program killed while a save writes its temporary leaves it beside the file; the next
// start removes it. A temporary that a living save writes, or a hidden file of the same form
// that no save of ours left, stays.
TEST(ReplaceFile, TheNextStartRemovesATemporaryThatAKilledSaveLeft) {
  TStateHome state;
  TempDir dir, signal;
  const std::string path = dir.write("big.pl", "old\n");
  const std::string temporary = dir.file(".big.pl.tmp");
  const std::string other = dir.write(".other.pl.tmp", "a hidden file of the user's\n");
  const std::string half = signal.file("half");
  ASSERT_TRUE(KillChildWhen(
      [&] {
        try {
          ReplaceFileFrom(path, [&](TStream& s) {
            s.WriteBuffer(std::string(1 << 20, 'x'));
            WriteFileBytes(half, "");
            for (;;) ::pause();
          });
        } catch (...) {
        }
      },
      [&] { return fs::exists(half); }));
  ASSERT_TRUE(fs::exists(temporary));
  EXPECT_EQ(dir.read("big.pl"), "old\n");

  // A save under way at the start keeps its temporary.
  const std::string living = dir.write("living.pl", "old\n");
  bool keptWhileWritten = false;
  SetTemporaryCreatedProbe([&](const std::string& tmp) {
    TScriptedPrompter start;
    OfferKeptCopies(start, "Quillmate");
    keptWhileWritten = fs::exists(tmp);
  });
  WriteText(living, "new\n");
  SetTemporaryCreatedProbe(nullptr);
  EXPECT_TRUE(keptWhileWritten);
  EXPECT_FALSE(fs::exists(temporary)) << "the start during that save removed the dead one";
  EXPECT_EQ(dir.read(".other.pl.tmp"), "a hidden file of the user's\n");
  EXPECT_EQ(dir.read("big.pl"), "old\n");
  EXPECT_EQ(dir.read("living.pl"), "new\n");
  EXPECT_EQ(state.Count(), 0u) << "no record is left";
}

// Every part of a saved path is held to the rule for protected links, not only the last: a
// link to a folder in a sticky folder that everyone may write, another user's, is not followed
// (unless the folder is that user's).
TEST(ReplaceFile, ALinkToAFolderOnTheWayIsHeldToTheRule) {
  if (!RunningAsRoot()) GTEST_SKIP() << "another user's link needs root";
  struct Case {
    const char* what;
    uid_t folderOwner;
    bool followed;
  } cases[] = {{"another user's link in a shared sticky folder", 0, false},
               {"the same link in that user's own sticky folder", kNobody, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string mine = dir.write("mine/x.pl", "my text\n");
    fs::create_directory(dir.file("shared"));
    ASSERT_EQ(::chown(dir.file("shared").c_str(), c.folderOwner, c.folderOwner), 0);
    ::chmod(dir.file("shared").c_str(), 01777);
    const std::string link = dir.file("shared/d");
    fs::create_directory_symlink(dir.file("mine"), link);
    ASSERT_EQ(::lchown(link.c_str(), kNobody, kNobody), 0);
    const std::string saved = link + "/x.pl";
    const std::string failure = FailureOf([&] { WriteText(saved, "theirs\n"); });
    if (c.followed) {
      EXPECT_EQ(failure, "");
      EXPECT_EQ(dir.read("mine/x.pl"), "theirs\n");
    } else {
      EXPECT_EQ(failure, "Cannot create file \"" + saved +
                             "\". It is another user's symbolic link in a folder that everyone may write");
      EXPECT_EQ(dir.read("mine/x.pl"), "my text\n");
    }
    EXPECT_TRUE(fs::is_symlink(link));
  }
}

// A folder of the kept copies that is a symbolic link is refused with a message, and neither
// it nor the folder it points to is changed.
TEST(ReplaceFile, AFolderOfCopiesThatIsALinkIsRefusedAndLeftAlone) {
  TStateHome state;
  TempDir dir, elsewhere;
  ::chmod(elsewhere.path().c_str(), 0755);
  fs::create_directories(fs::path(state.Saves()).parent_path());
  fs::create_directory_symlink(elsewhere.path(), state.Saves());
  const std::string path = dir.write("a.pl", "old\n");
  fs::create_hard_link(path, dir.file("b.pl"));
  EXPECT_EQ(FailureOf([&] { WriteText(path, "new\n"); }),
            "Cannot write file \"" + path + "\". Its old text could not be kept safe first (" + KeptCopiesFolder() +
                ": it is a symbolic link)");
  EXPECT_EQ(dir.read("a.pl"), "old\n");
  EXPECT_EQ(ModeOf(elsewhere.path().string()), 0755u);
  EXPECT_TRUE(fs::is_empty(elsewhere.path()));
  EXPECT_TRUE(fs::is_symlink(state.Saves()));
  // A save that renames needs no copy and goes on.
  EXPECT_EQ(FailureOf([&] { WriteText(dir.file("c.pl"), "c\n"); }), "");
  EXPECT_TRUE(fs::is_empty(elsewhere.path()));
}
