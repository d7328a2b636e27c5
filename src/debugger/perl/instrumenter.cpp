/*
 * Builds the Perl text of step calls and timer calls and splices it into a tab's text in front of
 * each statement that NextStatement reports. InsertStepCalls copies the text in slices into a
 * second buffer, numbers lines by counting LF bytes between statement starts, and swaps the buffer
 * in at the end. TMailBlockNames keeps a bounded list of distinct handle names.
 */
#include "debugger/perl/instrumenter.h"

#include <algorithm>

#include "base/perl_literal.h"

const char* const kStepSub = "QM2DB::qmstep88";
const char* const kMailOpenSub = "QM2DB::o_0";
const char* const kScriptPathVar = "$::qm_00";
const char* const kMailBlockEnd = "^#~";

namespace {

bool IsMark(const TTimerMark& mark, int tab, int line) {
  return mark.tab == tab && mark.line == line;
}

}  // namespace

std::string StepCallText(int tab, int line) {
  return "$::hgqm_lno='" + std::to_string(tab) + "-" + std::to_string(line) +
         "'; while (&" + kStepSub +
         "(0)) {if ( length($::qmeval)) {print $::QMEVAL_H88 eval($::qmeval);}} ";
}

std::string TimerCallText(const std::string& program) {
  // The path is given twice, as the block and as the argument list; Perl's block form of system
  // never goes through a shell.
  std::string quoted = "'" + PerlSingleQuoted(program) + "'";
  return "system {" + quoted + "} " + quoted + "; ";
}

void InsertStepCalls(std::string& text, const TStepCallOptions& options, ScanState& state) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  size_t copied = 0;
  size_t counted = 0;
  int line = 1;
  size_t pos = 0;
  size_t statement = 0;
  size_t next = 0;
  while (NextStatement(text, pos, state, statement, next)) {
    line += static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(counted),
                                        text.begin() + static_cast<std::ptrdiff_t>(statement),
                                        '\n'));
    counted = statement;
    out.append(text, copied, statement - copied);
    copied = statement;
    if (!options.timedRun) {
      out += StepCallText(options.tab, line);
    } else if (IsMark(options.timerMarks[0], options.tab, line) ||
               IsMark(options.timerMarks[1], options.tab, line)) {
      out += TimerCallText(options.timerProgram);
    }
    if (next >= text.size()) break;
    pos = next;
  }
  out.append(text, copied, std::string::npos);
  text.swap(out);
}

void InsertStepCalls(std::string& text, const TStepCallOptions& options) {
  ScanState state;
  InsertStepCalls(text, options, state);
}

bool TMailBlockNames::Add(const std::string& name) {
  // A duplicate name or a 51st name is refused.
  if (names_.size() >= kMaxNames || std::find(names_.begin(), names_.end(), name) != names_.end())
    return false;
  names_.push_back(name);
  return true;
}
