#pragma once
// The poll timer's decisions, as functions of the debugger state and what the control file
// says; the window does what they answer (reading files, marking lines, replaying
// commands).
#include <string_view>

#include "debugger/protocol/control_codes.h"
#include "debugger/protocol/debugger_state.h"

enum class TTickStart {
  Replay,  // a held-back command: reset the run and replay REPLAY_COMMAND
  Idle,    // nothing awaited: the tick ends
  Poll,    // read the error file and the control file
};

// Steps 1 to 3 of a tick. On Replay the pending command is cleared, the tick count is -1
// and REPLAY holds the command.
TTickStart BeginTick(TDebuggerState& s, int& replay);

enum class TTickEvent {
  None,      // nothing for the IDE this tick
  Ended,     // "999": the script has ended
  Output,    // "0": output may have grown
  Stopped,   // "1" after a run or step: the script waits at a line (state now 0)
  Answered,  // "1" after an evaluation request (state now 0)
  Waiting,   // "1" in any other state: nothing but the evaluation buffers
};

// Steps 7 to 12 for the control file's CODE.
TTickEvent OnControlCode(TDebuggerState& s, TModuleCode code);

struct TPausePosition {
  int tab = 0;
  int line = 0;
};
// The position file's hgqm_lno record as tab and line: "T-L"; without "-" both 0, without
// the record the line 0.
TPausePosition ParsePausePosition(std::string_view positionText);
