/*
 * Tests TProfileFile, an ini reader and writer that keeps every line it does not change. Reads are
 * covered for cutting to a buffer size, trimming, case-blind names, the three line-end styles and
 * integers clamped at the int limits. Writes must edit only the key's own line and keep the file's
 * line ends, and names or values that would break the line format are refused. Binary, unreadable,
 * huge and half-written files are handled without loss. Writes replace the file through a
 * temporary file beside it under a lock, checked across child processes, and a batch keeps changes
 * in memory until its outermost EndBatch writes them once.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <string>

#include "support/child_process.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {
// Gives the inode number so a test can tell a replaced file from one left alone. A failed stat
// leaves the zeroed value, 0.
ino_t Inode(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_ino;
}
}  // namespace

TEST(ProfileFile, ReadsLikeTheProfileFunctions) {
  // Only the first section of a name counts, even when a later one matches without case, and only
  // the first key within it. A key before any header belongs to no section.
  struct Case {
    const char* name;
    std::string file;
    const char* section;
    const char* key;
    // The buffer size, terminator included: at most size minus one bytes come back. So hello with
    // 6 is whole, with 5 is hell, and with 1 or 0 is empty; the default is cut the same way,
    // giving def for 4.
    size_t size;
    std::string expected;
  } cases[] = {
      {"whole value", "[S]\nk=hello\n", "S", "k", 6, "hello"},
      {"cut to size minus one", "[S]\nk=hello\n", "S", "k", 5, "hell"},
      {"size one gives nothing", "[S]\nk=hello\n", "S", "k", 1, ""},
      {"size zero gives nothing", "[S]\nk=hello\n", "S", "k", 0, ""},
      {"the default is cut too", "[S]\n", "S", "k", 4, "def"},
      {"missing file section gives the default", "[T]\nk=1\n", "S", "k", 260, "default"},
      {"empty value is not the default", "[S]\nk=\n", "S", "k", 260, ""},
      {"value and name trimmed", "[S]\n \t k  =  v a l \t \n", "S", "k", 260, "v a l"},
      {"caller's names trimmed", "[S]\nk=1\n", " S ", " k\t", 260, "1"},
      {"names without case", "[settings]\nMAIN DIR=/opt/qm/\n", "Settings", "main dir", 260, "/opt/qm/"},
      {"accented letters without case", "[\xC3\x81" "bc]\n\xC3\x89t\xC3\x89=1\n", "\xC3\xA1" "BC", "\xC3\xA9T\xC3\xA9", 260, "1"},
      {"first key wins", "[S]\nk=1\nK=2\n", "S", "k", 260, "1"},
      {"first section wins", "[S]\na=1\n[s]\nk=2\n", "S", "k", 260, "default"},
      {"header with blanks", "  [ S ]  \nk=1\n", "S", "k", 260, "1"},
      {"text after the header", "[S] ; comment\nk=1\n", "S", "k", 260, "1"},
      {"header without its bracket", "[S\nk=1\n", "S", "k", 260, "1"},
      {"CR LF lines", "[S]\r\nk=1\r\nj=2\r\n", "S", "j", 260, "2"},
      {"CR lines", "[S]\rk=1\rj=2\r", "S", "j", 260, "2"},
      {"no line end at the end", "[S]\nk=last", "S", "k", 260, "last"},
      {"a line without = is no key", "[S]\nk\nk=1\n", "S", "k", 260, "1"},
      {"keys before any section belong to none", "k=1\n[S]\n", "S", "k", 260, "default"},
      {"= inside the value", "[S]\nk=a=b\n", "S", "k", 260, "a=b"},
      {"quotes are kept", "[S]\nk=\"a b\"\n", "S", "k", 260, "\"a b\""},
      {"a comment line is no key", "[S]\n;k=1\nk=2\n", "S", "k", 260, "2"},
      {"byte order mark", "\xEF\xBB\xBF[S]\nk=1\n", "S", "k", 260, "1"},
      {"next section ends the keys", "[S]\n[T]\nk=1\n", "S", "k", 260, "default"},
  };
  // Each case gets its own folder and file, so no case reads another's.
  for (const auto& c : cases) {
    TempDir dir;
    TProfileFile ini(dir.write("q.ini", c.file));
    EXPECT_EQ(ini.ReadString(c.section, c.key, "default", c.size), c.expected) << c.name;
  }
}

TEST(ProfileFile, ReadsIntegersAsTheLeadingDigits) {
  // Only a sign and the digits right after leading blanks count, so 12x gives 12, 1 2 gives 1 and
  // 0x10 gives 0. A value with no digit there, empty or a lone sign, gives the default 77. A
  // number too large stops at INT_MAX or INT_MIN.
  struct Case {
    std::string value;
    int expected;
  } cases[] = {
      {"12", 12},     {"12x", 12},          {"", 77},           {"x", 77},        {"-2", -2},
      {"+7", 7},      {" 42 ", 42},         {"-", 77},          {"+", 77},        {"007", 7},
      {"1 2", 1},     {"0x10", 0},          {"-0", 0},          {"- 1", 77},      {"2147483647", INT_MAX},
      {"-2147483648", INT_MIN}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN},
  };
  for (const auto& c : cases) {
    TempDir dir;
    TProfileFile ini(dir.write("q.ini", "[S]\nk=" + c.value + "\n"));
    EXPECT_EQ(ini.ReadInt("S", "k", 77), c.expected) << '"' << c.value << '"';
  }
  TempDir dir;
  TProfileFile ini(dir.file("q.ini"));
  // A file that does not exist gives the default too.
  EXPECT_EQ(ini.ReadInt("S", "k", 77), 77) << "missing file";
  for (int v : {-2, 0, INT_MIN, INT_MAX}) {
    // The first WriteInt creates the missing file, and each value, limits included, reads back
    // exactly.
    ASSERT_TRUE(ini.WriteInt("S", "k", v));
    EXPECT_EQ(ini.ReadInt("S", "k", 77), v);
  }
  // Each write replaced the one line, so only the last value remains.
  EXPECT_EQ(dir.read("q.ini"), "[S]\nk=2147483647\n");
}

TEST(ProfileFile, WritesChangeOnlyTheirOwnLine) {
  using Op = std::function<bool(TProfileFile&)>;
  // Makes an operation that writes one value; the delete cases use their own lambdas.
  auto set = [](const char* s, const char* k, const char* v) -> Op {
    return [=](TProfileFile& f) { return f.WriteString(s, k, v); };
  };
  // A replaced value keeps the key's spelling and the spacing around =, but blanks after the old
  // value go. A new key goes after the section's last key line, before blank lines, and takes CR
  // LF when the file uses it. A new section is appended after ending any unended last line.
  struct Case {
    const char* name;
    std::string before;
    // DeleteKey removes every case-blind line of the key in that section only. DeleteSection
    // removes every section of that name, with its keys and the blank lines before the next
    // header.
    Op op;
    std::string after;
  } cases[] = {
      {"replace in a CR LF file", "; mine\r\n[A]\r\nx = 1\r\nk=old\r\n\r\n[B]\r\nk=b\r\n", set("A", "k", "new"),
       "; mine\r\n[A]\r\nx = 1\r\nk=new\r\n\r\n[B]\r\nk=b\r\n"},
      {"spacing around = kept", "[A]\n  k =  old  \n", set("A", "k", "new"), "[A]\n  k =  new\n"},
      {"name keeps its spelling", "[Settings]\nMax=0\n", set("settings", "MAX", "1"), "[Settings]\nMax=1\n"},
      {"first of two keys", "[A]\nk=1\nk=2\n", set("A", "k", "3"), "[A]\nk=3\nk=2\n"},
      {"empty value filled", "[A]\nk=\n", set("A", "k", "v"), "[A]\nk=v\n"},
      {"new key after the last key, before blank lines", "[A]\na=1\n\n[B]\nb=1\n", set("A", "b", "2"),
       "[A]\na=1\nb=2\n\n[B]\nb=1\n"},
      {"new key in an empty section", "[A]\n[B]\n", set("A", "k", "v"), "[A]\nk=v\n[B]\n"},
      {"new key takes CR LF", "[A]\r\na=1\r\n", set("A", "b", "2"), "[A]\r\na=1\r\nb=2\r\n"},
      {"new key ends the unended last line", "[A]\na=1", set("A", "b", "2"), "[A]\na=1\nb=2\n"},
      {"new section at the end", "[A]\na=1\n", set("B", "k", "v"), "[A]\na=1\n[B]\nk=v\n"},
      {"new section takes CR LF", "[A]\r\na=1", set("B", "k", "v"), "[A]\r\na=1\r\n[B]\r\nk=v\r\n"},
      {"new section in a file of comments", "; only this", set("B", "k", "v"), "; only this\n[B]\nk=v\n"},
      {"new file", "", set("S", "k", "v"), "[S]\nk=v\n"},
      {"value written as given", "[A]\n", set("A", "k", " v "), "[A]\nk= v \n"},
      {"names written trimmed", "", set(" S ", " k ", "v"), "[S]\nk=v\n"},
      {"delete every line of a key", "[A]\nk=1\nj=2\nK=3\n[B]\nk=4\n",
       [](TProfileFile& f) { return f.DeleteKey("a", "k"); }, "[A]\nj=2\n[B]\nk=4\n"},
      {"delete a missing key", "[A]\nj=2\n", [](TProfileFile& f) { return f.DeleteKey("A", "k"); }, "[A]\nj=2\n"},
      {"delete a section", "; top\n[A]\na=1\n\n[B]\nb=1\n[a]\nc=3\n",
       [](TProfileFile& f) { return f.DeleteSection("A"); }, "; top\n[B]\nb=1\n"},
      {"delete the last section", "[B]\nb=1\n[A]\na=1",
       [](TProfileFile& f) { return f.DeleteSection("A"); }, "[B]\nb=1\n"},
      {"delete a missing section", "[B]\nb=1\n", [](TProfileFile& f) { return f.DeleteSection("A"); },
       "[B]\nb=1\n"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    // An empty before means no file exists yet, so the new-file case covers creation.
    std::string path = c.before.empty() ? dir.file("q.ini") : dir.write("q.ini", c.before);
    TProfileFile ini(path);
    EXPECT_TRUE(c.op(ini)) << c.name;
    EXPECT_EQ(dir.read("q.ini"), c.after) << c.name;
  }
}

TEST(ProfileFile, ReplacesTheFileOnlyWhenItChanges) {
  TempDir dir;
  std::string path = dir.write("q.ini", "[A]\nk=v\n");
  TProfileFile ini(path);
  ino_t before = Inode(path);
  EXPECT_TRUE(ini.WriteString("a", "K", "v"));
  EXPECT_TRUE(ini.DeleteKey("A", "missing"));
  EXPECT_TRUE(ini.DeleteSection("missing"));
  // Writing the same value and deleting missing things report success without replacing the file,
  // so the inode is unchanged.
  EXPECT_EQ(Inode(path), before);
  EXPECT_TRUE(ini.WriteString("A", "k", "w"));
  // A real change puts a new file in place, so the inode differs.
  EXPECT_NE(Inode(path), before);
  TProfileFile absent(dir.file("none/q.ini"));
  // A delete on an absent file succeeds and makes neither the file nor its folder.
  EXPECT_TRUE(absent.DeleteSection("A"));
  EXPECT_TRUE(absent.DeleteKey("A", "k"));
  EXPECT_FALSE(fs::exists(dir.file("none"))) << "nothing to delete creates nothing";
}

TEST(ProfileFile, RefusesNamesAndValuesThatWouldBreakTheFile) {
  struct Case {
    std::string section, key, value;
  } cases[] = {
      {"S", "a=b", "v"},  {"S", "a\nb", "v"},     {"S", "a\rb", "v"},         {"S", "[a", "v"},
      {"S", "  [a", "v"}, {"S", "", "v"},         {"S", "  ", "v"},           {"S", "k", "x\ny"},
      {"S", "k", "x\ry"}, {"S", "k", "x\r\n[T]"}, {"S", "k", std::string("a\0b", 3)},
      {"a]b", "k", "v"},  {"", "k", "v"},         {"a\nb", "k", "v"},         {std::string("a\0", 2), "k", "v"},
  };
  // Each refused write must leave the file byte for byte as it was. Keys may not be empty or
  // blank, hold =, a line end or NUL, or start with [ after blanks. Values may not hold a line end
  // or NUL. Sections may not be empty or hold ], a line end or NUL.
  for (const auto& c : cases) {
    TempDir dir;
    std::string path = dir.write("q.ini", "[S]\nk=old\n");
    TProfileFile ini(path);
    EXPECT_FALSE(ini.WriteString(c.section, c.key, c.value)) << c.section << "/" << c.key << "/" << c.value;
    EXPECT_EQ(dir.read("q.ini"), "[S]\nk=old\n");
  }
  TempDir dir;
  TProfileFile ini(dir.file("q.ini"));
  EXPECT_FALSE(ini.WriteString("S", "k", "a\nb"));
  // Deletes check their names the same way as writes do.
  EXPECT_FALSE(ini.DeleteKey("S", "a=b"));
  EXPECT_FALSE(ini.DeleteSection(""));
  EXPECT_FALSE(fs::exists(dir.file("q.ini"))) << "a refused write creates nothing";
}

TEST(ProfileFile, ListsKeysAndSectionsInFileOrder) {
  TempDir dir;
  // x comes before any header, nokey has no = and =4 has no name, so none of them is listed. Of b
  // and B in [B], only the first spelling is kept, and the later [b] is neither listed nor merged
  // in.
  TProfileFile ini(dir.write("q.ini", "x=0\n[B]\nb=1\na=2\nB=3\nnokey\n=4\n[A]\n[b]\nc=5\n"));
  EXPECT_EQ(ini.ReadKeys("b"), (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(ini.ReadKeys("none"), std::vector<std::string>{});
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"B", "A"}));
  EXPECT_TRUE(ini.SectionExists("a"));
  EXPECT_FALSE(ini.SectionExists("C"));
}

TEST(ProfileFile, EveryReadSeesTheFileAsItIsNow) {
  TempDir dir;
  std::string path = dir.write("q.ini", "[S]\nk=1\n");
  TProfileFile ini(path), other(path);
  EXPECT_EQ(ini.ReadInt("S", "k", 0), 1);
  ASSERT_TRUE(other.WriteInt("S", "k", 2));
  // Reads are not served from an earlier copy: another object's write and a plain rewrite of the
  // file are both seen at once.
  EXPECT_EQ(ini.ReadInt("S", "k", 0), 2);
  dir.write("q.ini", "[S]\nk=3\n");
  EXPECT_EQ(ini.ReadInt("S", "k", 0), 3);
}

TEST(ProfileFile, CreatesTheFileAndItsFolders) {
  TempDir dir;
  TProfileFile ini(dir.file("a/b/q.ini"));
  // A file that does not exist yet is no problem.
  EXPECT_EQ(ini.Problem(), "");
  // The write makes both missing folders, a and b.
  ASSERT_TRUE(ini.WriteString("S", "k", "v"));
  EXPECT_EQ(dir.read("a/b/q.ini"), "[S]\nk=v\n");
}

TEST(ProfileFile, WritesThroughASymbolicLink) {
  TempDir dir;
  dir.write("real.ini", "[S]\nk=1\n");
  fs::create_symlink("real.ini", dir.path() / "link.ini");
  TProfileFile ini(dir.file("link.ini"));
  ASSERT_TRUE(ini.WriteInt("S", "k", 2));
  // The link stays a link and the file it names gets the new content.
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.ini"));
  EXPECT_EQ(dir.read("real.ini"), "[S]\nk=2\n");
}

TEST(ProfileFile, BadFilesNeitherCrashNorHang) {
  // A 1 MB run of one byte, used for over-long values, lines and headers.
  const std::string mb(1 << 20, 'x');
  struct Case {
    const char* name;
    std::string file;
    std::string expected;  // the value of [S] k read with a 260-byte buffer
  } cases[] = {
      {"truncated in a header", "[S]\nk=1\n[Sett", "1"},
      {"truncated in a key", "[S]\nk=1\nwinpos=1 2", "1"},
      {"1 MB value", "[S]\nk=" + mb + "\n", mb.substr(0, 259)},
      {"1 MB line without line end", "[S]\nk=1\n" + mb, "1"},
      {"1 MB header", "[" + mb + "\n[S]\nk=1\n", "1"},
      {"1 MB of [", "[S]\nk=1\n" + std::string(1 << 20, '['), "1"},
      {"1 MB of =", "[S]\nk=1\n" + std::string(1 << 20, '='), "1"},
      {"1 MB of blanks", "[S]\nk=1\n" + std::string(1 << 20, ' '), "1"},
      {"256 K empty lines", "[S]\nk=1\n" + std::string(256 << 10, '\r'), "1"},
      {"high bytes", "[S]\nk=1\n" + std::string(4096, '\xFF'), "1"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    std::string path = dir.write("q.ini", c.file);
    TProfileFile ini(path);
    // High bytes, long lines and truncated lines still leave Problem empty.
    EXPECT_EQ(ini.Problem(), "") << c.name;
    EXPECT_EQ(ini.ReadString("S", "k", "def", 260), c.expected) << c.name;
    ASSERT_TRUE(ini.WriteString("T", "n", "v")) << c.name;
    std::string after = dir.read("q.ini");
    // The old content stays as the start of the new file, so the new section is added at the end.
    EXPECT_EQ(after.substr(0, c.file.size()), c.file) << c.name << ": old lines kept";
    EXPECT_EQ(ini.ReadString("T", "n", "", 260), "v") << c.name;
  }
}

TEST(ProfileFile, ABinaryFileGivesTheDefaultsAndAClearMessage) {
  TempDir dir;
  // A valid section and key followed by NUL and control bytes.
  const std::string binary = std::string("[S]\nk=1\n\0\0\x01\x02garbage", 20);
  std::string path = dir.write("q.ini", binary);
  TProfileFile ini(path);
  EXPECT_EQ(ini.ReadString("S", "k", "def", 260), "def");
  EXPECT_EQ(ini.ReadInt("S", "k", 5), 5);
  // Once the file is taken as binary, nothing in it is read, not even the valid [S] at its start.
  EXPECT_TRUE(ini.ReadSections().empty());
  std::string problem = ini.Problem();
  EXPECT_NE(problem.find(path), std::string::npos) << problem;
  EXPECT_NE(problem.find("binary"), std::string::npos) << problem;
  // A delete with nothing to change leaves the binary file untouched.
  EXPECT_TRUE(ini.DeleteKey("S", "k"));
  EXPECT_EQ(dir.read("q.ini"), binary) << "nothing written over it until a setting changes";
  // The first real write starts a fresh file holding only the new key, moves the old one to
  // q.ini.bad and clears Problem.
  ASSERT_TRUE(ini.WriteString("S", "k", "2"));
  EXPECT_EQ(dir.read("q.ini"), "[S]\nk=2\n");
  EXPECT_EQ(dir.read("q.ini.bad"), binary) << "the old file is kept aside";
  EXPECT_EQ(ini.Problem(), "");
}

TEST(ProfileFile, AnUnreadableFileGivesTheDefaultsAndAClearMessage) {
  TempDir dir;
  fs::create_directory(dir.path() / "q.ini");
  // A folder and a named pipe stand where the file should be; reading must give the default
  // without waiting on the pipe.
  mkfifo(dir.file("fifo.ini").c_str(), 0600);
  for (const char* name : {"q.ini", "fifo.ini"}) {
    TProfileFile ini(dir.file(name));
    EXPECT_EQ(ini.ReadString("S", "k", "def", 260), "def") << name;
    std::string problem = ini.Problem();
    // The message begins with Cannot read and the quoted path, followed by the reason.
    EXPECT_EQ(problem.rfind("Cannot read \"" + dir.file(name) + "\": ", 0), 0u) << problem;
    // A write is refused as well, and the folder is not replaced.
    EXPECT_FALSE(ini.WriteString("S", "k", "v")) << name;
  }
  EXPECT_TRUE(fs::is_directory(dir.path() / "q.ini"));
}

TEST(ProfileFile, AFailedWriteReturnsFalseAndLeavesTheOldFileWhole) {
  TempDir dir;
  std::string path = dir.write("q.ini", "[S]\nk=1\n");
  fs::create_directory(dir.path() / ".q.ini.tmp");  // the temporary file cannot be made
  TProfileFile ini(path);
  // The temporary name is taken by a folder, so the write fails and the old file keeps its
  // content.
  EXPECT_FALSE(ini.WriteString("S", "k", "2"));
  EXPECT_EQ(dir.read("q.ini"), "[S]\nk=1\n");
  dir.write("file", "");
  // A path below a regular file cannot be made at all.
  TProfileFile underAFile(dir.file("file/q.ini"));
  EXPECT_FALSE(underAFile.WriteString("S", "k", "2"));
}

TEST(ProfileFile, ALeftoverTemporaryFileChangesNothing) {
  TempDir dir;
  std::string path = dir.write("q.ini", "[S]\nk=1\n");
  // A half-written temporary file is neither read nor kept: the next write goes through and leaves
  // none behind.
  dir.write(".q.ini.tmp", "[S]\nk=half");
  TProfileFile ini(path);
  EXPECT_EQ(ini.ReadInt("S", "k", 0), 1);
  ASSERT_TRUE(ini.WriteInt("S", "j", 2));
  EXPECT_EQ(dir.read("q.ini"), "[S]\nk=1\nj=2\n");
  EXPECT_FALSE(fs::exists(dir.path() / ".q.ini.tmp"));
}

TEST(ProfileFile, AWriterKilledHalfWayLeavesTheFileWhole) {
  const size_t big = 1 << 20;
  const std::string head = "; kept\r\n[A]\r\nx=1\r\n[S]\r\nk=";
  // Repeated so the kill lands at more than one point of a write.
  for (int round = 0; round < 3; ++round) {
    TempDir dir;
    std::string path = dir.write("q.ini", head + std::string(big, 'a') + "\r\n");
    std::string temp = dir.file(".q.ini.tmp");
    // Killed while the new file is being written: the temporary file exists.
    bool midWrite = KillChildWhen(
        [&] {
          TProfileFile ini(path);
          // The child writes 1 MB values of changing letters without end until it is killed.
          for (char c = 'b';; c = c == 'z' ? 'b' : static_cast<char>(c + 1))
            ini.WriteString("S", "k", std::string(big, c));
        },
        [&] { return fs::exists(temp); });
    ASSERT_TRUE(midWrite);
    std::string now = dir.read("q.ini");
    // The file is still exactly one version: the head, 1 MB of a single letter and CR LF, whether
    // that is the old value or a new one.
    ASSERT_EQ(now.size(), head.size() + big + 2) << "round " << round;
    EXPECT_EQ(now.substr(0, head.size()), head);
    // The first byte differing from the value's first letter must be the CR, so all 1 MB value
    // bytes are the same letter.
    EXPECT_EQ(now.find_first_not_of(now[head.size()], head.size()), now.size() - 2) << "one whole value";
    TProfileFile ini(path);
    ASSERT_TRUE(ini.WriteString("A", "x", "2")) << "the lock died with the writer";
    // The next write also clears away the temporary file that the killed child left.
    EXPECT_FALSE(fs::exists(temp));
  }
}

// Two writers at once lose nothing, and leave no lock file behind in the folder of the locks.
TEST(ProfileFile, TwoProcessesWritingAtOnceLoseNothing) {
  TempDir dir, runtime;
  ScopedEnv env;
  // The locks go to a folder under XDG_RUNTIME_DIR, pointed here at a temporary folder so it can
  // be checked empty at the end.
  env.Set("XDG_RUNTIME_DIR", runtime.path().string());
  std::string path = dir.file("q.ini");
  // Each child writes 500 keys of its own prefix, one write at a time, and exits with 1 at the
  // first failed write.
  auto writer = [&](const char* prefix) {
    return StartChild([&path, prefix] {
      TProfileFile ini(path);
      for (int i = 0; i < 500; ++i)
        if (!ini.WriteInt("Shared", prefix + std::to_string(i), i)) return 1;
      return 0;
    });
  };
  pid_t a = writer("a"), b = writer("b");
  // Meanwhile every read sees a whole file: the number of keys never goes down.
  TProfileFile ini(path);
  size_t seen = 0;
  // Reads while the children write: at most 200 reads, stopping once all 1000 keys are seen.
  for (int i = 0; i < 200 && seen < 1000; ++i) {
    size_t n = ini.ReadKeys("Shared").size();
    EXPECT_GE(n, seen);
    seen = n;
  }
  EXPECT_EQ(WaitChild(a), 0);
  EXPECT_EQ(WaitChild(b), 0);
  // Both writers' keys survive: 1000 keys, each with its value.
  EXPECT_EQ(ini.ReadKeys("Shared").size(), 1000u);
  for (int i = 0; i < 500; ++i) {
    EXPECT_EQ(ini.ReadInt("Shared", "a" + std::to_string(i), -1), i);
    EXPECT_EQ(ini.ReadInt("Shared", "b" + std::to_string(i), -1), i);
  }
  EXPECT_TRUE(fs::is_empty(runtime.file("quillmate-locks")));
}

// Without a runtime folder (su, ssh, cron) the locks go to the temporary folder; a TMPDIR that
// names no folder, or one that goes away, leaves a write to the next place a lock can be.
TEST(ProfileFile, AWriteFindsALockWhateverTheTemporaryFolderIs) {
  TempDir dir;
  const std::string file = dir.write("a-file", "");
  const struct {
    const char* what;
    std::string tmpdir;
  } cases[] = {
      {"missing", dir.file("missing")},
      {"a file", file},
      {"removed after the first write", dir.file("tmp")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(dir.file("tmp"));
    ScopedEnv env;
    // With no runtime folder the lock goes to the temporary folder; each case makes TMPDIR
    // unusable in a different way.
    env.Set("XDG_RUNTIME_DIR", std::nullopt).Set("TMPDIR", c.tmpdir);
    TProfileFile ini(dir.file("q.ini"));
    ASSERT_TRUE(ini.WriteInt("Settings", "first", 1));
    // The folder vanishes between the writes, so the second write cannot count on where the first
    // took its lock.
    fs::remove_all(dir.file("tmp"));
    ASSERT_TRUE(ini.WriteInt("Settings", "second", 2));
    // Both writes landed: 1 plus 2.
    EXPECT_EQ(ini.ReadInt("Settings", "first", 0) + ini.ReadInt("Settings", "second", 0), 3);
  }
}

TEST(ProfileFile, ABatchWorksInMemoryAndWritesOnce) {
  TempDir dir;
  std::string path = dir.write("p.qmp", "[Settings]\r\nargs=-x\r\n[Modules]\r\n0=old\r\n");
  TProfileFile project(path), other(path);
  // From BeginBatch on, changes stay in memory and this object's reads see them.
  project.BeginBatch();
  EXPECT_TRUE(project.DeleteSection("Modules"));
  EXPECT_TRUE(project.WriteString("Modules", "0", "CGI"));
  EXPECT_TRUE(project.WriteInt("Settings", "itype", 2));
  EXPECT_EQ(project.ReadString("Modules", "0", "", 260), "CGI") << "reads see the batch";
  EXPECT_EQ(project.ReadInt("Settings", "itype", 0), 2);
  EXPECT_FALSE(project.WriteString("Settings", "a=b", "v")) << "refusals still answer false";
  // A nested BeginBatch only deepens the count, so the inner EndBatch writes nothing.
  project.BeginBatch();  // joins the outer batch
  EXPECT_TRUE(project.EndBatch());
  EXPECT_EQ(other.ReadString("Modules", "0", "", 260), "old") << "nothing written yet";
  // Another object writes to the file while the batch is open.
  ASSERT_TRUE(other.WriteString("Settings", "pathinfo", "/p")) << "another writer meanwhile";
  ino_t before = Inode(path);
  // The outer EndBatch applies the batch to the file as it is now, so the other writer's pathinfo
  // stays and the file keeps CR LF.
  ASSERT_TRUE(project.EndBatch());
  EXPECT_NE(Inode(path), before);
  // itype follows pathinfo, the last key of Settings, and Modules holds only the key written after
  // its delete.
  EXPECT_EQ(dir.read("p.qmp"), "[Settings]\r\nargs=-x\r\npathinfo=/p\r\nitype=2\r\n[Modules]\r\n0=CGI\r\n");
  EXPECT_TRUE(project.EndBatch()) << "an unmatched end does nothing";
}

TEST(ProfileFile, ABatchEndsWhenTheObjectDiesAndReportsAFailedWrite) {
  TempDir dir;
  std::string path = dir.file("p.qmp");
  {
    TProfileFile project(path);
    project.BeginBatch();
    project.WriteString("S", "k", "v");
  }
  EXPECT_EQ(dir.read("p.qmp"), "[S]\nk=v\n");
  TProfileFile project(path);
  project.BeginBatch();
  EXPECT_EQ(project.ReadString("S", "k", "", 260), "v");
  EXPECT_TRUE(project.EndBatch()) << "a batch without changes writes nothing";
  // The temporary name is taken by a folder, so the next batch's final write fails.
  fs::create_directory(dir.path() / ".p.qmp.tmp");
  project.BeginBatch();
  EXPECT_TRUE(project.WriteString("S", "k", "w"));
  // The failure shows at EndBatch, while the write inside the batch answered true.
  EXPECT_FALSE(project.EndBatch());
  EXPECT_EQ(dir.read("p.qmp"), "[S]\nk=v\n");
}

TEST(ProfileFile, ALargeBatchStaysFast) {
  // A project with 800 form fields of 13 keys each, written and read back in batches.
  TempDir dir;
  std::string path = dir.file("big.qmp");
  TProfileFile project(path);
  // 11,200 keys, 800 plus 800 times 13, are written in one batch and read back in another; each
  // call works on the copy in memory.
  project.BeginBatch();
  project.DeleteSection("Fields");
  for (int i = 0; i < 800; ++i) {
    std::string field = "f" + std::to_string(i);
    project.WriteString("Fields", std::to_string(i), field);
    for (int k = 0; k < 13; ++k) project.WriteInt(field, "key" + std::to_string(k), i * k);
  }
  ASSERT_TRUE(project.EndBatch());
  project.BeginBatch();
  for (int i = 0; i < 800; ++i) {
    std::string field = project.ReadString("Fields", std::to_string(i), "", 260);
    ASSERT_EQ(field, "f" + std::to_string(i));
    for (int k = 0; k < 13; ++k) ASSERT_EQ(project.ReadInt(field, "key" + std::to_string(k), -1), i * k);
  }
  // The reading batch changed nothing, so its end writes nothing.
  project.EndBatch();
}
