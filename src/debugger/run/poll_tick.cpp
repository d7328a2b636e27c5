/*
 * Decides each poll tick from the run phase alone. BeginTick picks what the tick reads,
 * OnControlCode turns the module's control code into an event for that phase, and
 * ParsePausePosition takes the stopped tab and line from the position file's text.
 */
#include "debugger/run/poll_tick.h"

#include <cctype>
#include <string>

#include "debugger/inspect/debug_value.h"

TTickStart BeginTick(TRunPhase phase, bool held, bool perlGone) {
  // The order matters. A held request replays even while draining, and a perl that has gone only
  // leads to draining once past Starting and outside Ready.
  if (held) return TTickStart::Replay;
  if (phase == TRunPhase::Draining) return TTickStart::Drain;
  // The run start can wait in a dialog (no perl found): nothing to read before perl runs.
  if (phase == TRunPhase::Starting) return TTickStart::Idle;
  if (phase != TRunPhase::Ready && perlGone) return TTickStart::Drain;
  if (phase == TRunPhase::Ending) return TTickStart::Follow;
  if (phase == TRunPhase::Ready || phase == TRunPhase::Paused) return TTickStart::Idle;
  return TTickStart::Poll;
}

TTickEvent OnControlCode(TRunPhase phase, TModuleCode code) {
  switch (code) {
    case TModuleCode::Ended: return TTickEvent::Ended;
    case TModuleCode::Output: return TTickEvent::Output;
    case TModuleCode::Waiting:
      // The same code "1" means a stop after a run or step, but an answer after an evaluation or
      // interrupt.
      if (phase == TRunPhase::Running || phase == TRunPhase::Stepping) return TTickEvent::Stopped;
      if (phase == TRunPhase::Evaluating || phase == TRunPhase::Interrupting) return TTickEvent::Answered;
      return TTickEvent::Waiting;
    case TModuleCode::None: break;
  }
  return TTickEvent::None;
}

namespace {
int LeadingNumber(std::string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  int n = 0;
  // Digits stop being taken once N reaches 100000000, which keeps it within int. For example, "
  // 12x" gives 12, and an empty or non-numeric text gives 0.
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
  // For a value "3-17", the tab is 3 and the line is 17.
  p.tab = LeadingNumber(value.substr(0, dash));
  p.line = LeadingNumber(value.substr(dash + 1));
  return p;
}
