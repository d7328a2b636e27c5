#pragma once
// Running perl and the programs that come with it from the debugger's perl tests: one
// process with its standard output and error captured, and many processes on a few
// threads. No shell is involved.
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "debugger/perl/instrumenter.h"
#include "support/run_process.h"
#include "support/temp_dir.h"

// Calls WORK(i) for i in [0, COUNT) on a few threads.
inline void ForEachParallel(size_t count, const std::function<void(size_t)>& work) {
  unsigned threads = std::max(2u, std::min(8u, std::thread::hardware_concurrency()));
  std::atomic<size_t> next{0};
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      for (size_t i; (i = next++) < count;) work(i);
    });
  for (std::thread& t : pool) t.join();
}

// The stand-in for the debugger module: the step sub does nothing, the mail open opens
// the handle on /dev/null, $::qm_00 is the script's path (QM_SCRIPT when set).
inline const char* StandInModule() {
  return R"PERL(package QM2DB;
use Symbol ();
sub qmstep88 { 0 }
sub o_0(*@) {
  my $handle = shift;
  my $fh = ref($handle) ? $handle : Symbol::qualify_to_ref($handle, scalar caller);
  open($fh, '>', '/dev/null');
}
$::qm_00 = defined $ENV{QM_SCRIPT} ? $ENV{QM_SCRIPT} : $0;
$::hgqm_lno = 0; $::qmeval = ''; $::QMEVAL_H88 = \*STDERR;
1;
)PERL";
}

// The run copy of TEXT as the run engine writes a copy that is not the main script's: a
// first line that loads MODULE, then the instrumented text.
inline std::string RunCopy(std::string text, const std::string& module, int tab = 0) {
  TMailBlockNames names;
  RewriteRunCopy(text, "use lib '/nonexistent/debug' ; ", names);
  TStepCallOptions options;
  options.tab = tab;
  InsertStepCalls(text, options);
  return "BEGIN {require('" + module + "'); } \n" + text;
}
