// How much the debugger costs a CPU-bound script that runs without stopping. One script,
// four ways, in one go: plain perl; perl's own debugger (perl -d, PERLDB_OPTS=NonStop=1);
// its run copy with a module whose step sub does nothing (the floor of this design: one sub
// call per statement); its run copy with the real module in run mode and no breakpoints.
// Each way runs several times, interleaved, and the fastest run counts; a run is timed by
// the processor time perl used (user and system), which a busy machine disturbs far less
// than the wall clock. Prints one line:
//   plain_s=X perl_d_s=X floor_s=X module_s=X module_vs_floor=X
// and, on standard error, how often the real module opened the control file per second
// while the script ran (it should stay at or below 20).
// Usage: debugger_bench [ROUNDS] (default 3). The module template is found in share/ of the
// source tree above the program, or at $QM_MODULE_TEMPLATE.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "debugger/protocol/control_codes.h"
#include "debugger/protocol/control_file.h"
#include "debugger/perl/instrumenter.h"
#include "debugger/protocol/protocol_files.h"

namespace fs = std::filesystem;
extern char** environ;

namespace {
const char* kScript =
    "use strict;\n"
    "my %count;\n"
    "my $total = 0;\n"
    "sub weight {\n"
    "  my ($n) = @_;\n"
    "  my $w = ($n * 2654435761) % 1000;\n"
    "  return $w % 7 ? $w : -$w;\n"
    "}\n"
    "for my $i (1 .. 1000000) {\n"
    "  my $w = weight($i);\n"
    "  $total += $w;\n"
    "  if ($w > 900) {\n"
    "    $count{$w % 10}++;\n"
    "  }\n"
    "  $total %= 1_000_000_007;\n"
    "}\n"
    "print \"$total \", scalar(keys %count), \"\\n\";\n";

const char* kFloorModule =
    "package QM2DB;\n"
    "sub qmstep88 { 0 }\n"
    "sub o_0 (*@) { 1 }\n"
    "$::qmeval = '';\n"
    "$::QMEVAL_H88 = \\*QMEVAL88;\n"
    "*::qm_00 = \\$0;\n"
    "1;\n";

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void WriteAll(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// The script as plain Perl, or as the run copy (made by the instrumenter) that loads MODULE.
std::string ScriptText(const std::string& module) {
  if (module.empty()) return kScript;
  std::string text = kScript;
  InsertStepCalls(text, TStepCallOptions{});
  return "BEGIN {  $::hgqm_lno = 0 ; $::QUILLMATE=1; $::QMEVAL_H88 = 'QMEVAL88'; $::QUILLMATE=1; "
         "$ENV{'REQUEST_METHOD'}=\"POST\"; require('" + module + "'); QM2DB::qmstep88(0); \n"
         "$ENV{'CONTENT_LENGTH'}=0;$ENV{'QUERY_STRING'}=\"\"; }\n" + text;
}

fs::path FindTemplate() {
  if (const char* t = std::getenv("QM_MODULE_TEMPLATE")) return t;
  std::error_code ec;
  for (fs::path dir = fs::canonical("/proc/self/exe", ec).parent_path(); !dir.empty(); dir = dir.parent_path()) {
    if (fs::exists(dir / "share/QM2DB.pm")) return dir / "share/QM2DB.pm";
    if (dir == dir.root_path()) break;
  }
  return {};
}

// Runs perl with ARGS (and ENV added), output to OUT; the processor seconds it took.
double Run(const std::vector<std::string>& args, const std::vector<std::string>& env, const fs::path& out) {
  std::vector<std::string> envs;
  for (char** e = environ; *e; ++e) envs.push_back(*e);
  envs.insert(envs.end(), env.begin(), env.end());
  std::vector<std::string> argv_s = args;
  std::vector<char*> argv, envp;
  for (std::string& a : argv_s) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : envs) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t pid = -1;
  if (posix_spawnp(&pid, "perl", &actions, nullptr, argv.data(), envp.data()) != 0) {
    std::fprintf(stderr, "cannot start perl\n");
    std::exit(1);
  }
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  struct rusage usage {};
  wait4(pid, &status, 0, &usage);
  double took = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                usage.ru_stime.tv_usec / 1e6;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "perl failed: %s\n", args.back().c_str());
    std::exit(1);
  }
  return took;
}
}  // namespace

int main(int argc, char** argv) {
  int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  fs::path templ = FindTemplate();
  if (templ.empty()) {
    std::fprintf(stderr, "share/QM2DB.pm not found; set QM_MODULE_TEMPLATE\n");
    return 1;
  }
  fs::path dir = fs::temp_directory_path() / ("qm-debugger-bench-" + std::to_string(getpid()));
  fs::path debug = dir / "debug";
  fs::create_directories(debug);
  fs::path floorDir = dir / "floor";
  fs::create_directories(floorDir);
  TProtocolFiles files(debug.string());

  std::string module = ReadAll(templ);
  module.replace(module.find("<<>>"), 4, files.Folder());
  WriteAll(files.Module(), module);
  WriteAll(floorDir / "QM2DB.pm", kFloorModule);
  WriteAll(files.Breakpoints(), "");
  fs::path plain = dir / "plain.pl", floorCopy = floorDir / "sqmdtest.cgi", moduleCopy = debug / "sqmdtest.cgi";
  WriteAll(plain, ScriptText(""));
  WriteAll(floorCopy, ScriptText((floorDir / "QM2DB.pm").string()));
  WriteAll(moduleCopy, ScriptText(files.Module()));
  fs::path out = dir / "out.txt", stats = dir / "stats.txt";

  TControlFile control(files.Control());
  double best[4] = {1e9, 1e9, 1e9, 1e9};
  std::string expected;
  for (int r = 0; r < rounds; ++r) {
    best[0] = std::min(best[0], Run({"perl", plain.string()}, {}, out));
    expected = ReadAll(out);
    best[1] = std::min(best[1], Run({"perl", "-d", plain.string()}, {"PERLDB_OPTS=NonStop=1"}, out));
    best[2] = std::min(best[2], Run({"perl", floorCopy.string()}, {}, out));
    if (ReadAll(out) != expected) std::fprintf(stderr, "the floor copy printed something else\n");
    control.Write(kCodeRun, TControlWriteMode::Create);
    best[3] = std::min(best[3], Run({"perl", moduleCopy.string()}, {"QM2DB_STATS=" + stats.string()}, out));
    if (ReadAll(out) != expected) std::fprintf(stderr, "the module's copy printed something else\n");
    if (ReadAll(files.Control()) != kCodeEnded) std::fprintf(stderr, "the module did not end with 999\n");
  }
  std::printf("plain_s=%.3f perl_d_s=%.3f floor_s=%.3f module_s=%.3f module_vs_floor=%.3f\n", best[0], best[1],
              best[2], best[3], best[3] / best[2]);

  // control_opens=N checks=N seconds=S, one line per run of the module.
  std::istringstream lines(ReadAll(stats));
  double worst = 0;
  for (std::string line; std::getline(lines, line);) {
    long opens = 0, checks = 0;
    double seconds = 0;
    if (std::sscanf(line.c_str(), "control_opens=%ld checks=%ld seconds=%lf", &opens, &checks, &seconds) == 3 &&
        seconds > 0)
      worst = std::max(worst, opens / seconds);
  }
  std::fprintf(stderr, "control_file_opens_per_s=%.1f (the most of %d runs)\n", worst, rounds);
  fs::remove_all(dir);
  return 0;
}
