#pragma once
// The value a run starts from: everything a run reads of the IDE, taken in one call when the
// run starts and never changed after. The run controller keeps it for the run's length (the
// tabs a stop or an error line names are the tabs the run was started with).
#include <functional>
#include <string>
#include <vector>

#include "debugger/inspect/breakpoint_list.h"
#include "debugger/perl/instrumenter.h"
#include "debugger/run/run_copy.h"

enum TInputMode : int { imFormSimulation = 0, imBatch = 1, imInteractive = 2 };

struct TRunStartTab {
  std::string text;     // as it stands in its editor
  std::string caption;  // the tab's caption
  std::string path;     // its file, empty when untitled
  bool debugEnabled = true;
  TBreakpointList breakpoints;
};

// Where the user is: the active tab and the caret's script line (1-based) in it.
struct TRunPlace {
  int tab = 0;
  int line = 1;
};

struct TRunStart {
  std::vector<TRunStartTab> tabs;  // every open tab, in order
  int mainTab = 0;                 // the main script's tab
  TRunPlace place;
  TRunQuery query;  // the simulated query
  int inputMode = imFormSimulation;
  std::string batchInput;           // the input page's text, for a batch run
  bool integratedDebugging = true;  // the Debug check box
  std::vector<TTimerMark> timerMarks;
  std::string perl;  // the `Perl` setting
  bool lowPriority = false;
  std::string arguments;        // the script's command line
  std::string pathInfo;         // PATH_INFO of the simulated request
  std::string executionFolder;  // empty: the main script's folder
  std::string installFolder;    // the helpers' folder, and the work folder of last resort
};

// What the IDE hands a run controller, once, where the parts are put together; the controller
// reads the IDE through these alone.
struct TRunOwner {
  std::function<TRunStart()> runStart;  // a run's inputs, built in one call
  std::string installFolder;            // holds the debug folder; known before the parts are made
  std::function<TRunPlace()> place;     // for a command given at a paused line
  std::function<std::vector<TBreakpointList>()> breakpoints;  // every tab's, for the breakpoint file
  std::function<std::vector<TTimerMark>()> timerMarks;        // Execute and Time asks for two first
  // The timing program's settings (`lsttick`, `telapse`), which the IDE's settings file keeps
  // and its owner writes: both set to 0 as a run starts; the milliseconds the last timed block
  // took, 0 when none.
  std::function<void()> resetBlockTime;
  std::function<int()> blockTime;
};
