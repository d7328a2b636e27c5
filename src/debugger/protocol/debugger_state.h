#pragma once
// The debugger state record: one per main window, read and written by the run engine, the
// poll timer, the run commands and the evaluation windows.
#include <string>
#include <vector>

enum TDebuggerMode : int {
  dsIdle = 0,      // nothing awaited from the script: idle, or paused at a line
  dsReset = 1,     // Stop/Reset
  dsStepping = 2,  // Step Into, Step Over
  dsRunning = 4,   // Run/Continue, Run to Cursor, Run with "Strict"
  dsEvaluating = 6,  // an evaluation request is outstanding
};

enum TPendingCommand : int { pcNone = 0, pcRun = 1, pcStepInto = 2, pcStepOver = 3 };

struct TDebuggerState {
  int debuggerState = dsIdle;
  int pausedLine = -1;    // line at which the script waits, -1 when none
  int runActive = 0;      // a run has been started and not yet finished or reset
  int pendingCommand = pcNone;
  int pollTickCount = -1;  // ticks since the last run command
  int perlMissing = 0;     // the last run start found no interpreter
  int previousPausedTab = 0;
  long long outputSeen = 0;        // bytes of the output file read so far
  long long errorSeen = 0;         // bytes of the error file read so far
  long long shownOutputLength = 0;  // bytes shown in the output pane since the run start
  int evaluationUsed = 0;
  int syntaxCheck = 0;
  int strictRun = 0;
  int timedRun = 0;
  std::vector<std::string> packageFolders;  // folders made for package copies, deepest last
};
