/*
 * Tests the path helpers in four groups. First come string operations on file names and case-blind
 * ASCII comparisons. Next come checks on a real temporary tree: the canonical same-file test,
 * keeping a stored name inside its folder, and existence and folder creation. Then the settings,
 * registry, install and share locations, worked out from HOME and the XDG and QUILLMATE variables.
 * Last come first-start seeding of the per-user install folder from the share folder, and program
 * lookup through PATH. Environment variables are set through ScopedEnv objects held by one case or
 * fixture, and files live under TempDir folders.
 */
#include "platform/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>

#include "support/file_modes.h"
#include "support/other_user.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// ---- Path names ------------------------------------------------------------------------

struct NameCase {
  // The input path; each of the three fields below is the expected result of one function on it.
  const char* path;
  const char* fileName;
  const char* filePath;
  const char* withQmp;  // ChangeFileExt(path, ".qmp")
};

TEST(PathNames, FileNamePathAndExtension) {
  // The rows run from a plain file to the edges: no extension, a dotted folder, a double
  // extension, no folder, a trailing slash and the empty path. ChangeFileExt replaces only what
  // follows the file name's last dot, so archive.tar.gz becomes archive.tar.qmp. With no dot it
  // appends, so dir/ gets a bare .qmp.
  const NameCase cases[] = {
      {"/home/u/work/test.cgi", "test.cgi", "/home/u/work/", "/home/u/work/test.qmp"},
      {"/home/u/work/report", "report", "/home/u/work/", "/home/u/work/report.qmp"},
      // A dot in a folder name is not the file's extension.
      {"/home/u/my.scripts/report", "report", "/home/u/my.scripts/", "/home/u/my.scripts/report.qmp"},
      {"/a/archive.tar.gz", "archive.tar.gz", "/a/", "/a/archive.tar.qmp"},
      {"test.pl", "test.pl", "", "test.qmp"},
      {"/a/dir/", "", "/a/dir/", "/a/dir/.qmp"},
      {"", "", "", ".qmp"},
      // Case is kept as written.
      {"/Work/Mixed.PL", "Mixed.PL", "/Work/", "/Work/Mixed.qmp"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(ExtractFileName(c.path), c.fileName);
    EXPECT_EQ(ExtractFilePath(c.path), c.filePath);
    EXPECT_EQ(ChangeFileExt(c.path, ".qmp"), c.withQmp);
  }
  // The index counts in the whole string, not in the name. In /x.y/z.m the name starts at 5 and
  // its dot is at 6, while the folder's dot at 2 is never returned.
  EXPECT_EQ(LastDotInFileName("/x.y/z"), std::string::npos);
  EXPECT_EQ(LastDotInFileName("/x.y/z.m"), 6u);
  // Only a non-empty path without a final slash gets one; the empty path stays empty rather than
  // becoming the root.
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter("/a/"), "/a/");
  EXPECT_EQ(IncludeTrailingPathDelimiter(""), "");
}

TEST(PathNames, TestsIgnoreCase) {
  struct Case {
    const char* a;
    const char* b;
    bool same, aStartsB, aEndsB, bContainsA;
  };
  // The columns are: a equals b, a is a prefix of b, a is a suffix of b, and a occurs in b. The
  // empty a is a prefix, suffix and part of any text but is not equal to abc.
  const Case cases[] = {
      {"perl", "PERL", true, true, true, true},
      {".qmp", "/x/Test.QMP", false, false, true, true},
      {"http:", "HTTP://host/", false, true, false, true},
      {".pl", "/x/y.plx", false, false, false, true},
      {"", "abc", false, true, true, true},
      {"abcd", "abc", false, false, false, false},
      // Only ASCII letters fold; bytes above 127 compare as they are.
      {"\xC4", "\xE4", false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    EXPECT_EQ(SameText(c.a, c.b), c.same);
    EXPECT_EQ(StartsText(c.a, c.b), c.aStartsB);
    EXPECT_EQ(EndsText(c.a, c.b), c.aEndsB);
    // ContainsText takes the text first and the piece second, the reverse of the three calls
    // above, hence b before a.
    EXPECT_EQ(ContainsText(c.b, c.a), c.bContainsA);
  }
}

TEST(PathNames, SameFileByCanonicalForm) {
  TempDir dir;
  std::string file = dir.write("sub/script.pl", "print 1;\n");
  fs::create_directory_symlink(dir.path() / "sub", dir.path() / "link");
  const std::string root = dir.path().string();

  // Dot and dot-dot segments are resolved before comparing, so the detour through sub/.. names the
  // same file.
  EXPECT_TRUE(SameFileName(file, root + "/sub/../sub/./script.pl"));
  // The directory link resolves to its target, so link/script.pl and sub/script.pl compare equal.
  EXPECT_TRUE(SameFileName(file, root + "/link/script.pl"));
  EXPECT_TRUE(SameFileName(root + "/sub/new.pl", root + "/link/new.pl"));  // not created yet
  // Linux names are case-sensitive: another case is another file.
  EXPECT_FALSE(SameFileName(file, root + "/sub/SCRIPT.pl"));
  // Same folder, different name: canonical forms differ.
  EXPECT_FALSE(SameFileName(file, root + "/sub/other.pl"));
}

// A name read from a stored file names a file of its folder, or nothing.
TEST(PathNames, AStoredNameStaysInItsFolder) {
  TempDir dir;
  const std::string folder = dir.file("inst/Editor Scripts") + "/";
  dir.write("inst/Editor Scripts/tidy.pl", "print;\n");
  dir.write("evil/x.pl", "print;\n");
  // out.pl points outside the folder and in.pl inside it, so the check must follow links rather
  // than only read the name's text.
  fs::create_symlink(dir.path() / "evil/x.pl", dir.path() / "inst/Editor Scripts/out.pl");
  fs::create_symlink(dir.path() / "inst/Editor Scripts/tidy.pl", dir.path() / "inst/Editor Scripts/in.pl");
  // linked is a second way into the same folder, used below as the folder argument itself.
  fs::create_directory_symlink(dir.path() / "inst/Editor Scripts", dir.path() / "linked");
  // Each row gives a folder, a name and whether the name must be accepted. Refused are parent
  // steps, sub-folders, a backslash, an absolute path, the folder itself as . or .., the empty
  // name, an embedded NUL and a link leading out. Accepted are a file not yet made, a link staying
  // inside and ..pl, which is a file name and not a parent step.
  struct Case {
    std::string folder;
    std::string name;
    bool inside;
  } cases[] = {
      {folder, "tidy.pl", true},
      {folder, "new.pl", true},  // not made yet
      {folder, "in.pl", true},   // a link to a file of the folder
      {folder, "..pl", true},
      {dir.file("linked"), "tidy.pl", true},  // the folder itself reached through a link
      {folder, "../../../../../evil/x.pl", false},
      {folder, "../tidy.pl", false},
      {folder, "sub/tidy.pl", false},
      {folder, "..\\x.pl", false},
      {folder, dir.file("evil/x.pl"), false},
      {folder, "out.pl", false},  // a link out of the folder
      {folder, "..", false},
      {folder, ".", false},
      {folder, "", false},
      {folder, std::string("x.pl\0/../y", 11), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = PathInFolder(c.folder, c.name);
    // An accepted name comes back as the folder with its slash followed by the name unchanged; a
    // refused one comes back as the empty string.
    EXPECT_EQ(path, c.inside ? IncludeTrailingPathDelimiter(c.folder) + c.name : std::string());
  }
}

TEST(PathNames, ExistenceTests) {
  TempDir dir;
  std::string file = dir.write("f.txt", "x");
  EXPECT_TRUE(FileExists(file));
  // FileExists is false for a folder and DirectoryExists is false for a file, so each tests the
  // kind as well as the presence.
  EXPECT_FALSE(FileExists(dir.path().string()));
  EXPECT_TRUE(DirectoryExists(dir.path().string()));
  EXPECT_FALSE(DirectoryExists(file));
  // All three missing levels are made in one call, which reports success.
  EXPECT_TRUE(ForceDirectories(dir.file("a/b/c")));
  EXPECT_TRUE(DirectoryExists(dir.file("a/b/c")));
  // A regular file on the way stops the creation and gives false.
  EXPECT_FALSE(ForceDirectories(file + "/below-a-file"));
}

// ---- Locations -------------------------------------------------------------------------

TEST(Locations, SettingsAndRegistryFiles) {
  struct Case {
    std::optional<std::string> ini, xdgConfig;
    const char* expected;
  };
  // A non-empty QUILLMATE_INI is used as the settings file as given. Otherwise the file is
  // quillmate/quillmate2.ini under XDG_CONFIG_HOME, or under HOME/.config when that variable is
  // unset, empty or relative. A trailing slash on XDG_CONFIG_HOME gives no doubled slash.
  const Case cases[] = {
      {"/tmp/t/my.ini", "/cfg", "/tmp/t/my.ini"},
      {std::nullopt, "/cfg", "/cfg/quillmate/quillmate2.ini"},
      {"", "/cfg/", "/cfg/quillmate/quillmate2.ini"},
      {std::nullopt, std::nullopt, "/home/someone/.config/quillmate/quillmate2.ini"},
      // A relative XDG folder is not valid and is ignored.
      {std::nullopt, "relative/cfg", "/home/someone/.config/quillmate/quillmate2.ini"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ScopedEnv env;
    // A nullopt row leaves that variable unset for the case, so each row covers the absent
    // variable as well as a set one.
    env.Set("HOME", "/home/someone").Set("QUILLMATE_INI", c.ini).Set("XDG_CONFIG_HOME", c.xdgConfig);
    EXPECT_EQ(SettingsFilePath(), c.expected);
    // In every row the registry file sits beside the settings file, however that file was chosen.
    EXPECT_EQ(RegistryFilePath(), ExtractFilePath(c.expected) + "registry.reg");
  }
}

TEST(Locations, InstallFolderAndItsDebugFolders) {
  struct Case {
    const char* mainDir;
    std::optional<std::string> xdgData;
    const char* expected;
  };
  // A set MAIN DIR is used as given, with a slash added when it lacks one. An empty one falls back
  // to quillmate/ under XDG_DATA_HOME, or under HOME/.local/share when that variable is unset.
  const Case cases[] = {
      {"/opt/qm/", "/data", "/opt/qm/"},
      {"/opt/qm", "/data", "/opt/qm/"},
      {"", "/data", "/data/quillmate/"},
      {"", std::nullopt, "/home/someone/.local/share/quillmate/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ScopedEnv env;
    env.Set("HOME", "/home/someone").Set("XDG_DATA_HOME", c.xdgData);
    EXPECT_EQ(InstallFolderFor(c.mainDir), c.expected);
    // The debug folders are fixed sub-folders of the install folder: lower-case debug and
    // upper-case DEBUG2, which are different folders on a case-sensitive file system.
    EXPECT_EQ(DebugFolder(InstallFolderFor(c.mainDir)), std::string(c.expected) + "debug/");
    EXPECT_EQ(Debug2Folder(InstallFolderFor(c.mainDir)), std::string(c.expected) + "DEBUG2/");
  }
}

TEST(Locations, ShippedShareFolder) {
  TempDir dir;
  {
    ScopedEnv env;
    // An existing folder named by QUILLMATE_SHARE comes back with a trailing slash.
    env.Set("QUILLMATE_SHARE", dir.path().string());
    EXPECT_EQ(ShippedShareFolder(), dir.path().string() + "/");
  }
  {
    ScopedEnv env;
    env.Set("QUILLMATE_SHARE", dir.file("missing"));
    // A name that is no existing folder gives the empty string instead of a path to nothing.
    EXPECT_EQ(ShippedShareFolder(), "");
  }
  // Only checked to give something, since its value depends on where the test program runs.
  EXPECT_FALSE(RunningProgramPath().empty());
}

// Every file below ROOT with its bytes and modification time.
std::map<std::string, std::pair<std::string, fs::file_time_type>> Snapshot(const fs::path& root) {
  // Keys are paths relative to root, so two trees at different places compare alike. Folders get a
  // marker instead of bytes.
  std::map<std::string, std::pair<std::string, fs::file_time_type>> out;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    std::string rel = e.path().lexically_relative(root).string();
    // The modification time is part of each entry, so a file rewritten with the same bytes still
    // counts as changed.
    if (e.is_regular_file()) out[rel] = {ReadFileBytes(e.path()), e.last_write_time()};
    else out[rel] = {"<dir>", e.last_write_time()};
  }
  return out;
}

// Builds a share folder of four files in nested folders and points HOME at an empty temporary home
// with XDG_DATA_HOME unset, so PrepareInstallFolder("") picks the per-user folder under
// HOME/.local/share.
class FirstStart : public ::testing::Test {
 protected:
  void SetUp() override {
    share_.write("templates.txt", "[sub]\n");
    share_.write("debug/qmdebug.pm.tpl", "package qmdebug;\n");
    share_.write("Editor Scripts/upper.pl", "print uc;\n");
    share_.write("examples/inter_io/io_test.pl", "print <STDIN>;\n");
    env_.Set("HOME", home_.path().string())
        .Set("XDG_DATA_HOME", std::nullopt)
        .Set("QUILLMATE_SHARE", share_.path().string());
  }
  // The per-user install folder that the fixture's environment leads to, with its trailing slash.
  std::string PerUserFolder() const { return home_.path().string() + "/.local/share/quillmate/"; }

  // share_ holds the shipped content, home_ is the user's home; env_ keeps the variables for the
  // whole test.
  TempDir share_, home_;
  ScopedEnv env_;
};

TEST_F(FirstStart, CreatesThePerUserFolderAndCopiesTheShareFolder) {
  TInstallFolder first = PrepareInstallFolder("");
  EXPECT_EQ(first.path, PerUserFolder());
  EXPECT_TRUE(first.perUser);
  EXPECT_EQ(first.seed.problem, "");
  // All four shipped files are copied on the first start and listed in copied.
  EXPECT_EQ(first.seed.copied.size(), 4u);
  EXPECT_EQ(ReadFileBytes(first.path + "Editor Scripts/upper.pl"), "print uc;\n");
  EXPECT_EQ(ReadFileBytes(first.path + "examples/inter_io/io_test.pl"), "print <STDIN>;\n");
  // No temporary copies are left behind.
  EXPECT_EQ(Snapshot(first.path).size(), Snapshot(share_.path()).size());
}

TEST_F(FirstStart, SecondStartChangesNothingAndKeepsTheUsersFiles) {
  PrepareInstallFolder("");
  // The user edits a shipped file and adds one of their own.
  WriteFileBytes(PerUserFolder() + "templates.txt", "[mine]\n");
  WriteFileBytes(PerUserFolder() + "Editor Scripts/own.pl", "print lc;\n");
  // The snapshot is taken after the user's edits, so the second start must leave the edited file,
  // the added file and their times as they are.
  auto before = Snapshot(PerUserFolder());

  TInstallFolder second = PrepareInstallFolder("");
  EXPECT_TRUE(second.seed.copied.empty());
  EXPECT_EQ(second.seed.problem, "");
  EXPECT_EQ(Snapshot(PerUserFolder()), before);
}

TEST_F(FirstStart, OnlyMissingFilesAreCopiedAgain) {
  PrepareInstallFolder("");
  fs::remove(PerUserFolder() + "debug/qmdebug.pm.tpl");
  TInstallFolder again = PrepareInstallFolder("");
  // copied lists paths relative to the install folder, and only the removed file is brought back;
  // the user's other files are not overwritten.
  EXPECT_EQ(again.seed.copied, std::vector<std::string>{"debug/qmdebug.pm.tpl"});
}

TEST_F(FirstStart, MainDirSetIsUsedAsItIs) {
  TempDir own;
  TInstallFolder folder = PrepareInstallFolder(own.path().string());
  EXPECT_EQ(folder.path, own.path().string() + "/");
  EXPECT_FALSE(folder.perUser);
  EXPECT_TRUE(folder.seed.copied.empty());
  // A folder named by the caller gets nothing copied into it, and the per-user folder is not made.
  EXPECT_TRUE(fs::is_empty(own.path()));
  EXPECT_FALSE(fs::exists(PerUserFolder()));
}

TEST_F(FirstStart, AFolderThatCannotBeMadeIsReportedNotFatal) {
  std::string blocker = home_.write("blocker", "a file where a folder should be");
  // The target lies below a regular file, so it cannot be made. The failure comes back as text in
  // problem with nothing copied, and the test goes on.
  TSeedResult r = SeedInstallFolder(blocker + "/quillmate/", share_.path().string());
  EXPECT_TRUE(r.copied.empty());
  EXPECT_NE(r.problem.find("could not be created"), std::string::npos) << r.problem;
}

TEST_F(FirstStart, AUserFileWhereASharedFolderWouldGoIsKept) {
  // A file stands where the shipped Editor Scripts folder would be made.
  home_.write("inst/Editor Scripts", "not a folder");
  TSeedResult r = SeedInstallFolder(home_.file("inst"), share_.path().string());
  EXPECT_EQ(home_.read("inst/Editor Scripts"), "not a folder");
  // The three shipped files outside Editor Scripts are copied; the one inside is skipped and the
  // user's file keeps its content.
  EXPECT_EQ(r.copied.size(), 3u);
}

TEST_F(FirstStart, TheFoldersMadeArePrivateAndTheCopiesTheUsersAlone) {
  // A umask of 022 would leave new folders at 0755 and files at 0644, so the 0700 and 0600 checked
  // below must be set by the code itself.
  ScopedUmask umask(022);
  share_.write("run.sh", "#!/bin/sh\n");
  // The shipped program must stay runnable, but for its owner alone.
  chmod(share_.file("run.sh").c_str(), 0755);
  TInstallFolder first = PrepareInstallFolder("");
  ASSERT_EQ(first.refused, "");
  // The missing ancestors .local and .local/share are made private too, not only the install
  // folder.
  EXPECT_EQ(ModeOf(home_.file(".local")), 0700);
  EXPECT_EQ(ModeOf(home_.file(".local/share")), 0700);
  for (const std::string& line : ModesBelow(first.path)) {
    const bool folder = line.back() == '/', program = line.ends_with("run.sh");
    // Folders and the runnable file are 0700; each other copy is 0600.
    EXPECT_TRUE(line.starts_with(folder || program ? "0700 " : "0600 ")) << line;
  }
  // An earlier version made its folder for everyone: the next start narrows it.
  chmod(first.path.c_str(), 0777);
  // A later start narrows a folder of the user's own that anyone may write back to 0700, and
  // refuses nothing.
  EXPECT_EQ(PrepareInstallFolder("").refused, "");
  EXPECT_EQ(ModeOf(first.path), 0700);
}

// Another account makes the folders a first start would use or copy from: nothing is copied
// or used, and the user is told the folder and its owner.
TEST(FirstStartRefusal, NothingIsTakenFromAFolderAnotherUserCouldHaveFilled) {
  // The test needs a second account to hand folders to; where none can be used, it is skipped with
  // the reason.
  if (std::string why = NoOtherUserReason(); !why.empty()) GTEST_SKIP() << why;
  struct Case {
    const char* what;
    // arrange prepares one foreign or writable folder and returns the start of the message that
    // must name it. said is a later part of that message, installRefused says whether it shows in
    // refused or in seed.problem, and copied is how many files still arrive.
    std::function<std::string(const TempDir& share, const TempDir& home)> arrange;  // the folder told of
    const char* said;
    bool installRefused;
    size_t copied;
  } cases[] = {
      {"the share folder is another user's",
       [](const TempDir& share, const TempDir&) {
         GiveToOtherUser(share.path().string());
         return share.path().string() + "/ is not used: it";
       },
       "belongs to nobody", false, 0},
      {"others may write the share folder",
       [](const TempDir& share, const TempDir&) {
         chmod(share.path().c_str(), 0777);
         return share.path().string() + "/ is not used: it";
       },
       "may be written by other users (its owner is root, its mode 0777)", false, 0},
      {"a folder of the share folder is another user's",
       [](const TempDir& share, const TempDir&) {
         GiveToOtherUser(share.file("Editor Scripts"));
         // Only the foreign sub-folder is passed over, so the three other shipped files are still
         // copied.
         return share.file("Editor Scripts") + " is not copied";
       },
       "belongs to nobody", false, 3},
      {"the install folder is another user's, made for everyone",
       [](const TempDir&, const TempDir& home) {
         const std::string folder = home.file(".local/share/quillmate");
         fs::create_directories(folder);
         chmod(folder.c_str(), 0777);
         GiveToOtherUser(folder);
         return folder + "/ is not used: it";
       },
       "belongs to nobody", true, 0},
      {"a folder on the install folder's way is another user's, made for everyone (a home in /tmp)",
       [](const TempDir&, const TempDir& home) {
         fs::create_directories(home.file(".local"));
         chmod(home.file(".local").c_str(), 0777);
         GiveToOtherUser(home.file(".local"));
         // A folder on the way is checked as well as the install folder: a .local owned by another
         // account and writable by anyone refuses the whole install folder.
         return home.file(".local/share/quillmate") + "/ is not used: the folder " + home.file(".local") + " on its way";
       },
       "belongs to nobody", true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir share, home;
    share.write("QM2DB.pm", "package QM2DB;\n");
    share.write("Editor Scripts/upper.pl", "print uc;\n");
    share.write("help/index.htm", "<p>help</p>");
    share.write("templates.txt", "[sub]\n");
    ScopedEnv env;
    env.Set("HOME", home.path().string()).Set("XDG_DATA_HOME", std::nullopt).Set("QUILLMATE_SHARE", share.path().string());
    const std::string folder = c.arrange(share, home);
    const TInstallFolder install = PrepareInstallFolder("");
    // A refused install folder is told in refused; a refused share folder or share sub-folder is
    // told in seed.problem.
    const std::string& told = c.installRefused ? install.refused : install.seed.problem;
    EXPECT_NE(told.find("The folder " + folder), std::string::npos) << told;
    EXPECT_NE(told.find(c.said), std::string::npos) << told;
    EXPECT_EQ(install.seed.copied.size(), c.copied) << ::testing::PrintToString(install.seed.copied);
    // In every case the file below the foreign or open folder must not reach the install folder.
    EXPECT_FALSE(fs::exists(install.path + "Editor Scripts/upper.pl"));
  }
}

// ---- Programs --------------------------------------------------------------------------

std::string MakeProgram(const TempDir& dir, const std::string& name, bool executable = true) {
  std::string p = dir.write(name, "#!/bin/sh\n");
  // 0755 makes a program that can run; 0644 makes a file that exists but cannot be run.
  chmod(p.c_str(), executable ? 0755 : 0644);
  return p;
}

TEST(Programs, HelperLookupOrder) {
  TempDir install, onPath;
  std::string inInstall = MakeProgram(install, "qmpro");
  // A name no program of the build has, so the folder beside the tests holds none.
  MakeProgram(install, "qmhelper", /*executable=*/false);
  std::string pathHelper = MakeProgram(onPath, "qmhelper");
  MakeProgram(onPath, "qmpro");
  ScopedEnv env;
  env.Set("PATH", onPath.path().string());

  // The install folder is searched before PATH, whether or not it ends in a slash.
  EXPECT_EQ(FindHelperProgram("qmpro", install.path().string()), inInstall);
  EXPECT_EQ(FindHelperProgram("qmpro", install.path().string() + "/"), inInstall);
  // A file that cannot be run is passed over.
  EXPECT_EQ(FindHelperProgram("qmhelper", install.path().string()), pathHelper);
  // A name found nowhere.
  EXPECT_EQ(FindHelperProgram("qmabsent", install.path().string()), "");
  // An empty name gives the empty string as well.
  EXPECT_EQ(FindHelperProgram("", install.path().string()), "");
  // A program in a folder others may write could be anyone's: PATH's serves.
  MakeProgram(install, "qmhelper2");
  const std::string pathHelper2 = MakeProgram(onPath, "qmhelper2");
  // Opening the install folder to everyone makes its copy of qmhelper2 unusable, so the one on
  // PATH is returned instead.
  chmod(install.path().c_str(), 0777);
  EXPECT_EQ(FindHelperProgram("qmhelper2", install.path().string()), pathHelper2);
}

TEST(Programs, PerlFromPathElseUsrBin) {
  TempDir bin;
  std::string perl = MakeProgram(bin, "perl");
  {
    ScopedEnv env;
    // Empty entries before the folder, and a folder that does not exist after it, do not stop the
    // search from finding the perl in bin.
    env.Set("PATH", "::" + bin.path().string() + ":/nonexistent");
    EXPECT_EQ(FindPerl(), perl);
  }
  {
    ScopedEnv env;
    env.Set("PATH", std::nullopt);
    // With PATH unset the answer is /usr/bin/perl.
    EXPECT_EQ(FindPerl(), "/usr/bin/perl");
  }
  // A name with a slash is not looked up on PATH and gives the empty string.
  EXPECT_EQ(FindOnPath("a/perl"), "");
}

}  // namespace
