#pragma once
// A run's requests and phases, shared by the run session and the poll tick's decisions.

// What the user asked for. Pause and Reset never wait; the others keep their variant when
// they are held back.
enum class TRunKind { Run, StepInto, StepOver, RunToCursor, Pause, Reset };
enum class TRunVariant {
  Plain,
  Strict,       // Run with "Strict": no step calls, "use strict;" in the prologues
  SyntaxCheck,  // Check Syntax with -w: perl -wc on copies neither rewritten nor instrumented
  Timed,        // Execute and Time: timer calls at the two marks instead of step calls
};

struct TRunRequest {
  TRunKind kind = TRunKind::Run;
  TRunVariant variant = TRunVariant::Plain;
  bool operator==(const TRunRequest&) const = default;
};

enum class TRunPhase {
  Ready,         // no run: before the first, after Stop/Reset and after a run's end
  Starting,      // a new run's code is written; the copies are made and perl not yet started
  Running,       // a run code went out: the script runs on to a breakpoint or its end
  Stepping,      // a step code went out: its stop is awaited
  Paused,        // the script waits at a line
  Evaluating,    // an evaluation request went out while the script waited
  Interrupting,  // one went out while the script ran: the module answers where it is, a stop
  Ending,        // "999" came: perl still runs its global destruction
  Draining,      // perl has gone: the output files are read to their ends
};

const char* PhaseName(TRunPhase phase);
