// Run copies behave like the originals: pod2text, json_pp and prove, each run once plain
// and once with the program and every library module it loads replaced by its run copy
// (the copies in folders ahead on @INC, the stand-in module doing nothing at each step).
// Standard output, standard error and exit code must be the same byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <fstream>
#include <set>
#include <sstream>

#include "debugger/perl_process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A loaded file below root N is mirrored under mirror/N. CopyEnv puts mirror/0 ahead of mirror/1,
// matching this order.
const char* const kLibraryRoots[] = {"/usr/share/perl/5.36", "/usr/lib/x86_64-linux-gnu/perl/5.36"};

// Set to anything but empty or "0", the environment variable makes Pod2text compare every POD file
// instead of every twentieth.
bool FullCorpus() {
  const char* v = std::getenv("QM_FULL_CORPUS");
  return v && *v && std::string(v) != "0";
}

// A folder of run copies: the program, and each library module it loads under
// mirror/N/<path below library root N>.
class TRunCopyWorld {
 public:
  TRunCopyWorld() { module_ = dir_.write("QM2DB.pm", StandInModule()); }

  const TempDir& Dir() const { return dir_; }
  std::string Scratch() const { return dir_.path().string(); }

  // Runs the plain program with ARGS once per entry and copies every library file the
  // runs loaded.
  void CopyLoadedModules(const std::vector<std::vector<std::string>>& runs,
                         const std::string& stdinFile = "", const std::string& cwd = "") {
    // The helper module's END block appends each defined %INC value to the list file. It opens
    // with '>>', so several runs add to one list.
    const std::string list = dir_.file("inc.txt");
    dir_.write("inclist/QMIncList.pm",
               "package QMIncList;\nEND { open(my $f, '>>', $ENV{QM_INC_LIST}) or return;\n"
               "print $f \"$_\\n\" for grep { defined } values %INC; close $f }\n1;\n");
    // Each run loads the helper through PERL5OPT and PERL5LIB, so the program itself is not
    // changed to collect its modules.
    for (const auto& args : runs)
      RunProcess(args, Scratch(),
                 {"PERL5OPT=-MQMIncList", "PERL5LIB=" + dir_.file("inclist"),
                  "QM_INC_LIST=" + list},
                 stdinFile, cwd);
    // A set keeps each file once, however many runs loaded it.
    std::set<std::string> loaded;
    std::istringstream in(ReadFileBytes(list));
    for (std::string line; std::getline(in, line);) loaded.insert(line);
    for (const std::string& file : loaded) {
      // The path as loaded is tried first, then its canonical form against the root's canonical
      // form, so a root reached through a symlink still matches.
      for (size_t root = 0; root < std::size(kLibraryRoots); ++root) {
        std::string prefix = std::string(kLibraryRoots[root]) + "/";
        std::string real = fs::weakly_canonical(file).string();
        std::string rootReal = fs::weakly_canonical(kLibraryRoots[root]).string() + "/";
        std::string rel;
        if (file.compare(0, prefix.size(), prefix) == 0) rel = file.substr(prefix.size());
        else if (real.compare(0, rootReal.size(), rootReal) == 0) rel = real.substr(rootReal.size());
        // Files outside both roots give an empty relative path and are not copied. .ix and .al
        // autoload files are not copied either.
        if (rel.empty() || fs::path(file).extension() == ".ix" || fs::path(file).extension() == ".al")
          continue;
        dir_.write("mirror/" + std::to_string(root) + "/" + rel, RunCopy(ReadFileBytes(file), module_));
        ++copied_;
        // The first matching root wins, so each file is mirrored at most once.
        break;
      }
    }
  }

  // The run copy of PROGRAM (a path) in the world; returns its path.
  std::string CopyProgram(const std::string& program) {
    // The program's copy goes to bin/ under the original file name.
    return dir_.write("bin/" + fs::path(program).filename().string(),
                      RunCopy(ReadFileBytes(program), module_));
  }

  // Listing the mirrors in PERL5LIB puts the copies ahead of the library roots on @INC, so each
  // module the copy loads resolves to its run copy.
  std::vector<std::string> CopyEnv(const std::string& script) const {
    return {"PERL5LIB=" + dir_.file("mirror/0") + ":" + dir_.file("mirror/1"),
            "QM_SCRIPT=" + script};
  }

  size_t Copied() const { return copied_; }

 private:
  TempDir dir_;
  std::string module_;
  size_t copied_ = 0;
};

// Returns the first folder that holds NAME, or an empty string, which the tests treat as a failed
// precondition.
std::string ProgramPath(const std::string& name) {
  for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"})
    if (fs::exists(fs::path(dir) / name)) return (fs::path(dir) / name).string();
  return {};
}

void ExpectSame(const TRunResult& plain, const TRunResult& copy, const std::string& what) {
  // The copy's standard error is shown with an exit code mismatch, since it usually tells why the
  // copy ended differently.
  EXPECT_EQ(copy.exitCode, plain.exitCode) << what << "\n" << copy.err;
  EXPECT_EQ(copy.out, plain.out) << what;
  EXPECT_EQ(copy.err, plain.err) << what;
}

}  // namespace

// The POD files are sorted so that the every-twentieth sample is the same from run to run.
TEST(RunCopyBehaviour, Pod2text) {
  const std::string program = ProgramPath("pod2text");
  ASSERT_FALSE(program.empty());
  std::vector<std::string> pods;
  for (const char* root : kLibraryRoots)
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink);
         it != fs::recursive_directory_iterator(); ++it)
      if (it->is_regular_file() && it->path().extension() == ".pod") pods.push_back(it->path().string());
  std::sort(pods.begin(), pods.end());
  ASSERT_GT(pods.size(), 50u);
  std::vector<std::string> sample;
  // With 1000 POD files and no full corpus, this keeps indexes 0, 20, 40 and so on: 50 files.
  for (size_t i = 0; i < pods.size(); ++i)
    if (FullCorpus() || i % 20 == 0) sample.push_back(pods[i]);

  TRunCopyWorld world;
  // Modules are collected from one run on the first sample only. A module loaded only for other
  // files stays the original.
  world.CopyLoadedModules({{"perl", program, sample[0]}});
  EXPECT_GT(world.Copied(), 10u);
  const std::string copy = world.CopyProgram(program);
  std::vector<std::string> mismatches;
  std::mutex mutex;
  std::atomic<size_t> compared{0};
  // Samples run in parallel: the mismatch list is guarded by the mutex and the count of compared
  // files is atomic.
  ForEachParallel(sample.size(), [&](size_t i) {
    TRunResult plain = RunProcess({"perl", program, sample[i]}, world.Scratch());
    TRunResult run = RunProcess({"perl", copy, sample[i]}, world.Scratch(), world.CopyEnv(program));
    // A plain run that fails or prints nothing has no text worth comparing, so it is neither
    // compared nor counted.
    if (plain.exitCode != 0 || plain.out.empty()) return;
    ++compared;
    if (run.out != plain.out || run.err != plain.err || run.exitCode != plain.exitCode) {
      std::lock_guard<std::mutex> lock(mutex);
      mismatches.push_back(sample[i] + "\n" + run.err.substr(0, 600));
    }
  });
  for (const std::string& m : mismatches) ADD_FAILURE() << "pod2text differs for " << m;
  // Guards against a sample where most skips would leave the comparison nearly empty.
  EXPECT_GT(compared.load(), sample.size() / 2) << "most POD files must give text to compare";
  std::printf("pod2text: %zu POD files, %zu modules as run copies\n", sample.size(), world.Copied());
}

TEST(RunCopyBehaviour, JsonPp) {
  const std::string program = ProgramPath("json_pp");
  ASSERT_FALSE(program.empty());
  TRunCopyWorld world;
  const std::vector<std::string> inputs = {
      world.Dir().write("a.json",
                        "{\"name\":\"Quill\",\"tags\":[\"a\",\"b\",{\"deep\":[1,2.5,-3e2,null]}],"
                        "\"ok\":true,\"no\":false,\"esc\":\"tab\\tq\\\"u\\u00e9\\u263a\"}"),
      world.Dir().write("b.json", "[1, 2, 3, [], {}, \"x\"]\n"),
      world.Dir().write("c.json", "{\"z\": {\"y\": {\"x\": [\"w\", {\"v\": 0}]}}, \"a\": \"\"}"),
  };
  // Three option sets, each run on three inputs: nine comparisons in all.
  const std::vector<std::vector<std::string>> options = {
      {"-f", "json", "-t", "json", "-json_opt", "pretty,canonical"},
      {"-t", "dumper"},
      {"-f", "json", "-t", "json", "-json_opt", "ascii,canonical"},
  };
  std::vector<std::vector<std::string>> runs;
  for (const auto& o : options) {
    std::vector<std::string> args = {"perl", program};
    args.insert(args.end(), o.begin(), o.end());
    runs.push_back(args);
  }
  // Modules are collected for every input with every option set, so any module that some
  // combination loads is mirrored.
  for (const std::string& input : inputs) world.CopyLoadedModules(runs, input);
  const std::string copy = world.CopyProgram(program);
  for (const std::string& input : inputs) {
    for (auto args : runs) {
      TRunResult plain = RunProcess(args, world.Scratch(), {}, input);
      EXPECT_EQ(plain.exitCode, 0) << plain.err;
      // args[1] was the program path, so only the program changes; args[2] is the first option,
      // used in the failure label.
      args[1] = copy;
      TRunResult run = RunProcess(args, world.Scratch(), world.CopyEnv(program), input);
      ExpectSame(plain, run, "json_pp " + args[2] + " < " + input);
    }
  }
  EXPECT_GT(world.Copied(), 10u);
}

TEST(RunCopyBehaviour, Prove) {
  const std::string program = ProgramPath("prove");
  ASSERT_FALSE(program.empty());
  TRunCopyWorld world;
  const TempDir& d = world.Dir();
  d.write("suite/t/pass.t",
          "use strict;\nuse Test::More tests => 3;\nok(1, 'one');\nis(2 + 2, 4, 'sum');\n"
          "is_deeply([1, {a => 2}], [1, {a => 2}], 'deep');\n");
  d.write("suite/t/fail.t",
          "use Test::More;\nok(1);\nis('a', 'b', 'letters');\nlike('abc', qr/^b/, 'regex');\n"
          "done_testing();\n");
  d.write("suite/t/skip.t",
          "use Test::More;\nplan skip_all => 'nothing here' if 1;\nok(1);\n");
  d.write("suite/t/todo.t",
          "use Test::More tests => 2;\nTODO: {\n  local $TODO = 'later';\n  ok(0, 'not yet');\n}\n"
          "SKIP: {\n  skip 'no net', 1;\n  ok(0);\n}\n");
  d.write("suite/t/die.t", "use Test::More tests => 2;\nok(1);\ndie \"broken\\n\";\n");
  const std::string suite = d.file("suite");
  const std::vector<std::string> args = {"perl", program, "-v", "t"};
  world.CopyLoadedModules({args}, "", suite);
  const std::string copy = world.CopyProgram(program);
  // Replaces the whole line that holds "wallclock secs", from the newline before it to the newline
  // after it, with "<timing>".
  auto normalize = [](std::string s) {  // the timing line differs from run to run
    size_t at = s.find("wallclock secs");
    if (at != std::string::npos) {
      size_t from = s.rfind('\n', at);
      size_t to = s.find('\n', at);
      s.replace(from + 1, to - from - 1, "<timing>");
    }
    return s;
  };
  TRunResult plain = RunProcess(args, world.Scratch(), {}, "", suite);
  std::vector<std::string> copyArgs = args;
  copyArgs[1] = copy;
  TRunResult run = RunProcess(copyArgs, world.Scratch(), world.CopyEnv(program), "", suite);
  // The failing and dying tests make the plain run fail, so the comparison covers a failure
  // summary rather than a clean pass.
  EXPECT_NE(plain.exitCode, 0);
  EXPECT_NE(plain.out.find("Failed test"), std::string::npos) << plain.out << plain.err;
  plain.out = normalize(plain.out);
  run.out = normalize(run.out);
  ExpectSame(plain, run, "prove");
  EXPECT_GT(world.Copied(), 20u);
}
