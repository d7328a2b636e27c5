// Instrumenter speed: MB/s over the Perl library against perl -c of the same files in the
// same run, and the scaling checks (ten times the input may cost at most twelve times the
// time) for a 1 MB single-line file, a 10,000-character here-document terminator and
// 10,000 prints to MAIL.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_support.h"
#include "debugger/perl/instrumenter.h"

extern char** environ;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

const char* const kRoots[] = {"/usr/share/perl/5.36", "/usr/lib/x86_64-linux-gnu/perl/5.36"};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Instrument(std::string text) {
  TMailBlockNames names;
  RewriteRunCopy(text, "use lib '/qm/debug' ; ", names);
  TStepCallOptions options;
  InsertStepCalls(text, options);
  if (text.empty()) std::fputs("", stdout);  // keep the work
}

bool PerlCheck(const std::string& file) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const char* argv[] = {"perl", "-c", file.c_str(), nullptr};
  pid_t pid = -1;
  int status = -1;
  if (posix_spawnp(&pid, "perl", &actions, nullptr, const_cast<char**>(argv), environ) == 0)
    waitpid(pid, &status, 0);
  posix_spawn_file_actions_destroy(&actions);
  return status == 0;
}

std::string SingleLine(size_t bytes) {
  const std::string piece =
      "my %h = (a => [1, 2], 'b' => {c => \"x$y\"}); $s =~ s{a;}{b}g; print MAIL \"v=$h{a}\"; "
      "if ($x / 2 > 1) { $t = <<'E' . q(;) } foo($0, qw(a b), -s $f); ";
  std::string s;
  while (s.size() < bytes) s += piece;
  return s + "\nE\n";
}

std::string LongTerminator(size_t length) {
  const std::string terminator(length, 'T');
  std::string near = std::string(length - 1, 'T') + "x";
  std::string s = "print <<" + terminator + ";\n";
  for (int i = 0; i < 20; ++i) s += near + "\n";
  return s + terminator + "\nfoo();\n";
}

std::string MailPrints(int count) {
  std::string s = "use strict;\nopen(MAIL, \"|/usr/sbin/sendmail -t\") or die;\n";
  for (int i = 0; i < count; ++i)
    s += "print MAIL \"line " + std::to_string(i) + ": $text{$i}\\n\" if $send;\n";
  return s + "close MAIL;\n";
}

// How often a sample instruments TEXT: enough times to take 50 ms or more, so that timer
// and scheduling noise do not count.
int Repeats(const std::string& text) {
  const double once = Best(3, [&] { Instrument(text); });
  return std::max(1, static_cast<int>(0.05 / std::max(once, 1e-7)) + 1);
}

// The time of one instrumentation of LARGE against one of SMALL. The samples of the two
// alternate and the best of each side counts, so that a slower spell of the machine (a busy
// neighbour) falls on both sides instead of on one.
double Scaling(const std::string& small, const std::string& large) {
  const int smallRepeat = Repeats(small), largeRepeat = Repeats(large);
  double smallBest = 1e9, largeBest = 1e9;
  for (int round = 0; round < 9; ++round) {
    smallBest = std::min(smallBest, Best(1, [&] {
                           for (int i = 0; i < smallRepeat; ++i) Instrument(small);
                         }) / smallRepeat);
    largeBest = std::min(largeBest, Best(1, [&] {
                           for (int i = 0; i < largeRepeat; ++i) Instrument(large);
                         }) / largeRepeat);
  }
  return largeBest / smallBest;
}

}  // namespace

int main() {
  KeepFreedMemory();
  std::vector<std::string> files;
  for (const char* root : kRoots) {
    if (!fs::exists(root)) continue;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::follow_directory_symlink);
         it != fs::recursive_directory_iterator(); ++it)
      if (it->is_regular_file() && (it->path().extension() == ".pm" || it->path().extension() == ".pl"))
        files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  std::vector<std::string> texts;
  size_t bytes = 0;
  for (const std::string& f : files) {
    texts.push_back(ReadAll(f));
    bytes += texts.back().size();
  }
  const double mb = static_cast<double>(bytes) / 1e6;
  const double instrumentSeconds = Best(3, [&] {
    for (const std::string& t : texts) Instrument(t);
  });

  // perl -c over a fixed sample (every fifth file), as MB/s of the sample.
  size_t sampleBytes = 0;
  auto t0 = Clock::now();
  for (size_t i = 0; i < files.size(); i += 5) {
    PerlCheck(files[i]);
    sampleBytes += texts[i].size();
  }
  const double perlSeconds = std::chrono::duration<double>(Clock::now() - t0).count();
  const double instrumentRate = mb / instrumentSeconds;
  const double perlRate = static_cast<double>(sampleBytes) / 1e6 / perlSeconds;
  std::printf("corpus: %zu files, %.1f MB\n", files.size(), mb);
  std::printf("instrument_MBps=%.1f perl_c_MBps=%.2f speedup=%.1f %s\n", instrumentRate, perlRate,
              instrumentRate / perlRate, instrumentRate > perlRate ? "PASS" : "FAIL");

  const double line = Scaling(SingleLine(100'000), SingleLine(1'000'000));
  const double terminator = Scaling(LongTerminator(1'000), LongTerminator(10'000));
  const double mail = Scaling(MailPrints(1'000), MailPrints(10'000));
  const bool linear = line <= 12 && terminator <= 12 && mail <= 12;
  std::printf("scaling_x10: single_line=%.1f heredoc_terminator=%.1f mail_prints=%.1f (limit 12) %s\n",
              line, terminator, mail, linear ? "PASS" : "FAIL");
  return instrumentRate > perlRate && linear ? 0 : 1;
}
