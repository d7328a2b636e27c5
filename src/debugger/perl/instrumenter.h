#pragma once
// The instrumenter: turns a tab's text into the body of its run copy. Two passes, in
// this order, neither of which adds or removes a line break (line numbers in the copy equal
// those of the tab):
//   RewriteRunCopy  puts the debug folder back in front after every "use lib", comments out
//                   the first "use strict" and "use warnings", makes the script read its own
//                   path where it reads $0, and turns output to a mail handle (MAIL...) into
//                   marked blocks on standard output;
//   InsertStepCalls puts a step call in front of every breakable statement, or, for a timed
//                   run, the call of the timing program at the two timer marks.
//
// What the copies need from the Perl-side debugger module (installed as QM2DB.pm and
// loaded by every copy's first line):
//   QM2DB::qmstep88   the step sub. Each step call sets $::hgqm_lno to 'TAB-LINE' (0-based
//                     tab, 1-based line) and calls &QM2DB::qmstep88(0) until it returns
//                     false; while it returns true, the Perl text in $::qmeval (when not
//                     empty) is evaluated and printed to the handle in $::QMEVAL_H88.
//   QM2DB::o_0        declared with the prototype (*@); it replaces "open" on a mail handle:
//                     QM2DB::o_0(MAIL, ...) and QM2DB::o_0 MAIL, ... both work under strict in
//                     any package. It receives the handle (a bareword arrives as its name:
//                     qualify it with the caller's package; a glob arrives as a glob) and
//                     open's other arguments, must leave the handle open on something
//                     harmless (the prints are rewritten, a close of it stays) and return true.
//   $::qm_00          the script's own path, read where the script read $0.
#include <string>
#include <vector>

#include "debugger/perl/statement_scanner.h"

extern const char* const kStepSub;        // "QM2DB::qmstep88"
extern const char* const kMailOpenSub;    // "QM2DB::o_0"
extern const char* const kScriptPathVar;  // "$::qm_00"
extern const char* const kMailBlockEnd;   // "^#~": ends a mail block in the output

// "$::hgqm_lno='TAB-LINE'; while (&QM2DB::qmstep88(0)) {...} ": one line, one trailing space.
std::string StepCallText(int tab, int line);
// The call of the timing program PROGRAM (a path, quoted for perl; no shell involved).
std::string TimerCallText(const std::string& program);

struct TTimerMark {
  int tab = -1;
  int line = -1;  // numbered as in the step call
};

struct TStepCallOptions {
  int tab = 0;             // 0-based index of the tab
  bool timedRun = false;   // timer calls at the marks instead of step calls
  TTimerMark timerMarks[2];
  std::string timerProgram = "qmpro";
};

// Inserts the step calls (or timer calls) into TEXT. STATE must be fresh or reset.
void InsertStepCalls(std::string& text, const TStepCallOptions& options, ScanState& state);
void InsertStepCalls(std::string& text, const TStepCallOptions& options);

// The handle names whose blocks the output display takes out of the output, in the order
// they were first met. Lives as long as the program; never emptied.
class TMailBlockNames {
 public:
  static constexpr size_t kMaxNames = 50;
  // Adds NAME unless it is there already or the table is full; false when not added.
  bool Add(const std::string& name);
  const std::vector<std::string>& Names() const { return names_; }

 private:
  std::vector<std::string> names_;
};

// Rewrites TEXT for its run copy. DEBUG_USE_LIB is the text "use lib '<main dir>debug' ; "
// put after every "use lib" statement; empty, nothing is (the IDE's runs: the module's hook
// serves the tabs, and no copy is looked up by name).
void RewriteRunCopy(std::string& text, const std::string& debugUseLib, TMailBlockNames& mailNames);
