// The qm-hlc command line: the highlighter compiler the build runs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "highlighter/vizodi_vidu_parser.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

namespace {
const std::string kTool = std::string(QM_BIN_DIR) + "/qm-hlc";
}

TEST(QmHlc, WritesTheParserProperty) {
  TempDir dir;
  dir.write("names.inc", "%%language name = 'TINY'\n");
  const std::string script = dir.write("tiny.hls", "#include <names.inc>\n%%words 'if' '[^a-z]' 14\n");
  TRunResult r = RunProcess({kTool, script, dir.file("tiny.bin")}, dir.path().string());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  TVizodiViduParser parser;
  TMemoryStream property(dir.read("tiny.bin"));
  parser.LoadFromForm(property);
  EXPECT_EQ(parser.Settings().LanguageName, "TINY");
  EXPECT_EQ(parser.Tables().Keywords->Words().size(), 1u);

  // As a C++ source for the programs.
  r = RunProcess({kTool, script, dir.file("tiny.cpp"), "TinyParser"}, dir.path().string());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string source = dir.read("tiny.cpp");
  EXPECT_NE(source.find("#include \"forms/stored_tables.h\""), std::string::npos);
  EXPECT_NE(source.find("std::string_view TinyParser()"), std::string::npos);
  EXPECT_NE(source.find(" 0x33, 0x00,"), std::string::npos);  // version 51
}

TEST(QmHlc, ReportsWhereAScriptFails) {
  TempDir dir;
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"%%language\n  name = 7\n", "bad.hls: ** ERROR near line 2, Column 10: String value expected\n"},
      {"%%language\n  indentstep = 30\n", "bad.hls: ** ERROR near line 3, Column 1: Range error, value outwith 0 .. 20\n"},
  };
  for (const Case& c : cases) {
    const std::string script = dir.write("bad.hls", c.script);
    TRunResult r = RunProcess({kTool, script, dir.file("out.bin")}, dir.path().string());
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, script.substr(0, script.size() - 7) + c.message);
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.bin")));
  }
}

TEST(QmHlc, BadArgumentsAndFiles) {
  TempDir dir;
  EXPECT_EQ(RunProcess({kTool}, dir.path().string()).exitCode, 2);
  EXPECT_EQ(RunProcess({kTool, "a", "b", "c", "d"}, dir.path().string()).exitCode, 2);
  TRunResult missing = RunProcess({kTool, dir.file("none.hls"), dir.file("o")}, dir.path().string());
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.err.find("cannot read"), std::string::npos);
  const std::string script = dir.write("ok.hls", "%%language name = 'X'\n");
  TRunResult unwritable = RunProcess({kTool, script, dir.file("no/such/dir/o")}, dir.path().string());
  EXPECT_EQ(unwritable.exitCode, 1);
  EXPECT_NE(unwritable.err.find("cannot write"), std::string::npos);
}

namespace {
// A run of the compiler in a child of its own: its exit, its standard error and the most
// memory it held (resident kilobytes, from the kernel's account of the child).
struct TBoundedRun {
  bool exited = false;  // ended by exit, not by a signal
  int exitCode = -1;
  long maxRssKb = 0;
  std::string err;
};

// Compiles SCRIPT; with LIMIT (bytes, 0 for none) the child's address space is bounded, so that
// what it cannot allocate fails inside it. (AddressSanitizer reserves far more address space
// than any limit a test could set: its builds are measured by what they held instead, with its
// quarantine of freed memory off.)
TBoundedRun RunBounded(TempDir& dir, const std::string& script, size_t limit) {
  const std::string errPath = dir.file("bounded.err"), out = dir.file("bounded.out");
  std::vector<std::string> envStrings;
  for (char** e = environ; *e; ++e)
    if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0) envStrings.push_back(*e);
  envStrings.push_back("ASAN_OPTIONS=quarantine_size_mb=0:detect_leaks=0");
  std::vector<char*> envp;
  for (std::string& s : envStrings) envp.push_back(s.data());
  envp.push_back(nullptr);
  std::vector<std::string> args{kTool, script, out};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    if (limit > 0) {
      const rlimit bound{limit, limit};
      setrlimit(RLIMIT_AS, &bound);
    }
    const int fd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) dup2(fd, 2);
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  TBoundedRun run;
  int status = 0;
  rusage used{};
  if (pid > 0 && wait4(pid, &status, 0, &used) == pid) {
    run.exited = WIFEXITED(status);
    run.exitCode = run.exited ? WEXITSTATUS(status) : -1;
    run.maxRssKb = used.ru_maxrss;
  }
  run.err = dir.read("bounded.err");
  return run;
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
}  // namespace

// Scripts made to exhaust the compiler: parentheses nested fifty thousand deep, and one word of
// 16 MB. Each is refused with a message and status 1, within memory of a small multiple of the
// script, under a limit of 1 GB (a word of 16 MB took 72 bytes a byte, 1.2 GB, and the nesting
// overflowed the stack).
TEST(QmHlc, HostileScriptsAreRefusedWithinASmallMultipleOfTheirSize) {
  TempDir dir;
  const size_t limit = kSanitized ? 0 : size_t{1} << 30;
  const TBoundedRun baseline = RunBounded(dir, dir.write("small.hls", "%%words 'if' '[^a-z]' 14\n"), limit);
  ASSERT_TRUE(baseline.exited);
  ASSERT_EQ(baseline.exitCode, 0) << baseline.err;

  const size_t wordSize = size_t{16} << 20;
  struct Case {
    const char* name;
    std::string script;
    std::string message;
  } cases[] = {
      {"nesting", "%%language\n  startstate = " + std::string(50000, '(') + "1" + std::string(50000, ')') + "\n",
       "Expression nested deeper than 256 parentheses"},
      {"long word", "%%words '" + std::string(wordSize, 'w') + "' '[^a-z]' 14\n", "Word longer than 255 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TBoundedRun run = RunBounded(dir, dir.write("hostile.hls", c.script), limit);
    ASSERT_TRUE(run.exited) << "ended by a signal";
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // What the script itself takes, a few times over: no per-character structure.
    const long grewKb = run.maxRssKb - baseline.maxRssKb;
    EXPECT_LE(grewKb, static_cast<long>(12 * c.script.size() / 1024) + 64 * 1024) << "held " << run.maxRssKb << " KB";
  }
}

// Memory running out is reported as an error with status 1, not an abort: a script larger than
// the address space the compiler may have.
TEST(QmHlc, MemoryRunningOutIsAnErrorWithStatusOne) {
  if (kSanitized) GTEST_SKIP() << "an address-space limit cannot hold a sanitized program";
  TempDir dir;
  const std::string script = dir.write("huge.hls", "%%language name = '" + std::string(size_t{96} << 20, 'n') + "'\n");
  const TBoundedRun run = RunBounded(dir, script, size_t{64} << 20);
  ASSERT_TRUE(run.exited) << "ended by a signal";
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("out of memory"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(dir.file("bounded.out")));
}
