#pragma once
// The poll timer's decisions, as pure functions of the run's phase and what the control file
// says; the run session keeps what they change, the controller does the rest (reading files,
// marking lines, replaying requests).
#include <string_view>

#include "debugger/protocol/control_codes.h"
#include "debugger/run/run_phase.h"

enum class TTickStart {
  Replay,  // a held-back request: reset the run and replay it whole
  Drain,   // perl has gone: read both files on towards their ends (no tick counted)
  Follow,  // "999" came: read the output and errors only
  Idle,    // nothing awaited: the tick ends
  Poll,    // read the error file and the control file
};

// The start of a tick in PHASE, with a request HELD back, and PERLGONE when no perl runs.
TTickStart BeginTick(TRunPhase phase, bool held, bool perlGone);

enum class TTickEvent {
  None,      // nothing for the IDE this tick
  Ended,     // "999": the script has ended
  Output,    // "0": output may have grown
  Stopped,   // "1" after a run or step: the script waits at a line
  Answered,  // "1" after an evaluation request
  Waiting,   // "1" in any other phase: nothing but the evaluation buffers
};

// What the control file's CODE means in PHASE.
TTickEvent OnControlCode(TRunPhase phase, TModuleCode code);

struct TPausePosition {
  int tab = 0;
  int line = 0;
};
// The position file's hgqm_lno record as tab and line: "T-L"; without "-" both 0, without
// the record the line 0.
TPausePosition ParsePausePosition(std::string_view positionText);
