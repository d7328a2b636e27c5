/*
 * Maps a run request to the control code it writes. Pause asks the same as Step Into, and steps
 * from a paused line use other codes than steps that begin a new run.
 */
#include "debugger/run/request_code.h"

#include "debugger/protocol/control_codes.h"

std::string RequestCode(TRunKind kind, bool fromLine, int tab, int row) {
  switch (kind) {
    case TRunKind::StepInto:
    case TRunKind::Pause: return fromLine ? kCodeStepInto : kCodeStepIntoStart;
    case TRunKind::StepOver: return fromLine ? kCodeStepOver : kCodeStepOverStart;
    case TRunKind::RunToCursor: return RunToCursorCode(tab, row);
    case TRunKind::Run: return kCodeRun;
    case TRunKind::Reset: return kCodeReset;
  }
  return kCodeRun;
}

bool IsStep(TRunKind kind) {
  return kind == TRunKind::StepInto || kind == TRunKind::StepOver || kind == TRunKind::Pause;
}
