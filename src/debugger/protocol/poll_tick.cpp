/*
 * Holds the poll timer's state changes. BeginTick decides whether a tick replays a held-back
 * command, stops idle, or polls. OnControlCode turns the control file's code into an event and
 * updates runActive and debuggerState. ParsePausePosition reads the tab and line of the paused
 * statement from the position file text.
 */
#include "debugger/protocol/poll_tick.h"

#include <cctype>
#include <string>

#include "debugger/inspect/debug_value.h"

TTickStart BeginTick(TDebuggerState& s, int& replay) {
  replay = pcNone;
  // Replay takes priority over polling, and the tick count restarts at -1 so the next counted tick
  // is 0.
  if (s.pendingCommand >= pcRun && s.pendingCommand <= pcStepOver) {
    replay = s.pendingCommand;
    s.pendingCommand = pcNone;
    s.pollTickCount = -1;
    return TTickStart::Replay;
  }
  ++s.pollTickCount;
  return s.debuggerState == dsIdle ? TTickStart::Idle : TTickStart::Poll;
}

TTickEvent OnControlCode(TDebuggerState& s, TModuleCode code) {
  switch (code) {
    case TModuleCode::Ended:
      s.runActive = 0;
      return TTickEvent::Ended;
    case TModuleCode::Output:
      return TTickEvent::Output;
    case TModuleCode::Waiting:
      // A waiting code after a run or step means a new stop. runActive is set again here because
      // the script is still alive.
      if (s.debuggerState == dsStepping || s.debuggerState == 3 || s.debuggerState == dsRunning) {
        s.runActive = 1;
        s.debuggerState = dsIdle;
        return TTickEvent::Stopped;
      }
      if (s.debuggerState == dsEvaluating) {
        s.debuggerState = dsIdle;
        return TTickEvent::Answered;
      }
      return TTickEvent::Waiting;
    case TModuleCode::None:
      break;
  }
  return TTickEvent::None;
}

namespace {
int LeadingNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  int n = 0;
  // Growth stops once n reaches 100000000, so at most nine digits are taken and the value fits in
  // an int.
  for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])) && n < 100000000; ++i) n = n * 10 + (s[i] - '0');
  return n;
}
}  // namespace

TPausePosition ParsePausePosition(std::string_view positionText) {
  TPausePosition p;
  std::string record;
  if (!FindDebugValue("$hgqm_lno", positionText, lmEvaluation, true, record)) return p;
  std::string_view value = std::string_view(record).substr(record.find('=') + 1);
  size_t dash = value.find('-');
  if (dash == std::string_view::npos) return p;
  p.tab = LeadingNumber(value.substr(0, dash));
  p.line = LeadingNumber(value.substr(dash + 1));
  return p;
}
