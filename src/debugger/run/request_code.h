#pragma once
// The control code a run request writes: from a paused line (FROMLINE) or for a new run. Run
// to Cursor names the active TAB (0-based) and the caret's ROW.
#include <string>

#include "debugger/run/run_phase.h"

std::string RequestCode(TRunKind kind, bool fromLine, int tab, int row);
// Step Into, Step Over and Pause step: their stop is awaited before the next step goes out.
bool IsStep(TRunKind kind);
