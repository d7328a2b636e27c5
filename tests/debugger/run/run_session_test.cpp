// The run session without perl: every request kind and variant arriving while a run is
// starting, running, paused, ending and ended, what it means then, and what is replayed at
// the next tick; the phases a run goes through; the kept copies of the tabs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "debugger/run/request_code.h"
#include "debugger/run/run_session.h"

namespace {

using K = TRunKind;
using V = TRunVariant;
using A = TRunAction;

// The situations a request can arrive in, each reached as a run reaches it.
enum class TWhen { Starting, Running, PausedSoon, Paused, SteppingOn, Ending, Ended };

const char* Name(TWhen w) {
  switch (w) {
    case TWhen::Starting: return "starting";
    case TWhen::Running: return "running";
    case TWhen::PausedSoon: return "paused within three ticks";
    case TWhen::Paused: return "paused";
    case TWhen::SteppingOn: return "stepping on from a paused line";
    case TWhen::Ending: return "ending";
    case TWhen::Ended: return "ended";
  }
  return "?";
}

// A tick while perl runs; what it started as.
TTickStart Tick(TRunSession& s, bool perlGone = false) {
  TRunRequest replay;
  return s.Tick(perlGone, replay);
}

TRunSession SessionWhen(TWhen when) {
  TRunSession s;
  s.BeginRun({K::Run, V::Plain});
  s.Started();
  s.CommandGiven();
  if (when == TWhen::Starting) return s;
  if (when == TWhen::PausedSoon) {
    s.Stopped(0, 5);
    return s;
  }
  for (int i = 0; i < 3; ++i) Tick(s);
  if (when == TWhen::Paused || when == TWhen::SteppingOn) s.Stopped(0, 5);
  if (when == TWhen::SteppingOn) {
    s.Continue({K::StepInto, V::Plain});
    s.CodeWritten(TRunPhase::Stepping);
    s.CommandGiven();
  }
  if (when == TWhen::Ending || when == TWhen::Ended) s.EndSaid();
  if (when == TWhen::Ended) {
    s.PerlGone();
    s.Reset(false);
  }
  return s;
}

std::string Describe(TWhen when, const TRunRequest& r) {
  static const char* kinds[] = {"Run", "StepInto", "StepOver", "RunToCursor", "Pause", "Reset"};
  static const char* variants[] = {"Plain", "Strict", "SyntaxCheck", "Timed"};
  return std::string(kinds[static_cast<int>(r.kind)]) + "/" + variants[static_cast<int>(r.variant)] + " while " +
         Name(when);
}

// What a request means in each situation. A plain request continues a paused script; a
// variant cannot (its copies differ) and starts afresh. Within three ticks of the last run
// command a request waits for the next tick; Run to Cursor never waits; Pause of a running
// script interrupts it; Reset is always at once.
A Expected(TWhen when, const TRunRequest& r) {
  if (r.kind == K::Reset) return A::Reset;
  const bool plain = r.variant == V::Plain;
  const bool soon = when == TWhen::Starting || when == TWhen::PausedSoon || when == TWhen::SteppingOn;
  const bool paused = when == TWhen::Paused || when == TWhen::PausedSoon || when == TWhen::SteppingOn;
  if (r.kind == K::Pause && (when == TWhen::Starting || when == TWhen::Running)) return A::Interrupt;
  if (paused && plain) return A::Continue;
  if (r.kind == K::RunToCursor) return A::Start;
  return soon ? A::Hold : A::Start;
}

}  // namespace

TEST(RunSession, EveryRequestInEverySituation) {
  const TWhen whens[] = {TWhen::Starting,   TWhen::Running, TWhen::PausedSoon, TWhen::Paused,
                         TWhen::SteppingOn, TWhen::Ending,  TWhen::Ended};
  const K kinds[] = {K::Run, K::StepInto, K::StepOver, K::RunToCursor, K::Pause, K::Reset};
  const V variants[] = {V::Plain, V::Strict, V::SyntaxCheck, V::Timed};
  for (TWhen when : whens)
    for (K kind : kinds)
      for (V variant : variants) {
        const TRunRequest r{kind, variant};
        SCOPED_TRACE(Describe(when, r));
        TRunSession s = SessionWhen(when);
        const TRunPhase before = s.Phase();
        const A action = s.Ask(r);
        EXPECT_EQ(action, Expected(when, r));
        // Asking changes no phase: the controller's deeds do.
        EXPECT_EQ(s.Phase(), before);
        if (action != A::Hold) {
          EXPECT_FALSE(s.Held());
          continue;
        }
        // Held back whole, and given at the next tick, not before.
        ASSERT_TRUE(s.Held());
        EXPECT_EQ(*s.Held(), r);
        TRunRequest replay{K::Reset, V::Plain};
        EXPECT_EQ(s.Tick(false, replay), TTickStart::Replay);
        EXPECT_EQ(replay, r);
        EXPECT_FALSE(s.Held());
        EXPECT_EQ(s.Ticks(), -1);
        // The replay resets the run, then gives the request: a new run of its kind and variant.
        s.Reset(false);
        ASSERT_EQ(s.Ask(replay), A::Start);
        s.BeginRun(replay);
        s.Started();
        EXPECT_EQ(s.Current().variant, variant);
        EXPECT_EQ(s.Current().kind, kind == K::Pause ? K::StepInto : kind);
        const bool step = kind == K::StepInto || kind == K::StepOver || kind == K::Pause;
        EXPECT_EQ(s.Phase(), step ? TRunPhase::Stepping : TRunPhase::Running);
      }
}

TEST(RunSession, TheCodeOfEachRequest) {
  struct Case {
    TRunKind kind;
    bool fromLine;
    const char* code;
  } cases[] = {
      {K::Run, false, "3"},      {K::Run, true, "3"},       {K::StepInto, false, "4"}, {K::StepInto, true, "5"},
      {K::Pause, false, "4"},    {K::Pause, true, "5"},     {K::StepOver, false, "6"}, {K::StepOver, true, "7"},
      {K::RunToCursor, false, "3 >1-12"}, {K::RunToCursor, true, "3 >1-12"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RequestCode(c.kind, c.fromLine, 1, 12), c.code) << static_cast<int>(c.kind) << c.fromLine;
}

TEST(RunSession, AHeldRequestWaitsForTheTickAndTheLatestWins) {
  TRunSession s = SessionWhen(TWhen::Starting);
  ASSERT_EQ(s.Ask({K::Run, V::SyntaxCheck}), A::Hold);
  ASSERT_EQ(s.Ask({K::StepOver, V::Plain}), A::Hold);
  EXPECT_EQ(*s.Held(), (TRunRequest{K::StepOver, V::Plain}));
  // Stop/Reset drops it.
  EXPECT_EQ(s.Ask({K::Reset, V::Plain}), A::Reset);
  EXPECT_FALSE(s.Held());

  // A run's own end keeps it; it is given before the drain of the ended run goes on.
  s = SessionWhen(TWhen::Starting);
  ASSERT_EQ(s.Ask({K::Run, V::Strict}), A::Hold);
  s.EndSaid();
  s.PerlGone();
  TRunRequest replay;
  EXPECT_EQ(s.Tick(true, replay), TTickStart::Replay);
  EXPECT_EQ(replay, (TRunRequest{K::Run, V::Strict}));

  s = SessionWhen(TWhen::Starting);
  ASSERT_EQ(s.Ask({K::Run, V::Timed}), A::Hold);
  s.Reset(false);
  EXPECT_EQ(*s.Held(), (TRunRequest{K::Run, V::Timed}));
}

// The tick count decides when a request is held: the command's tick is 0, the next three
// ticks make it 3, and from then on a request starts at once.
TEST(RunSession, TicksCountFromTheLastCommand) {
  TRunSession s = SessionWhen(TWhen::Starting);
  std::vector<A> seen;
  for (int tick = 0; tick < 4; ++tick) {
    TRunSession probe = s;
    seen.push_back(probe.Ask({K::Run, V::Plain}));
    EXPECT_EQ(Tick(s), TTickStart::Poll);
  }
  EXPECT_EQ(seen, (std::vector<A>{A::Hold, A::Hold, A::Hold, A::Start}));
  EXPECT_EQ(s.Ticks(), 4);
  s.Reset();
  EXPECT_EQ(s.Ticks(), -1);
  EXPECT_EQ(s.Ask({K::Run, V::Plain}), A::Start);
}

// A run's phases as the controller tells the session what happened.
TEST(RunSession, PhasesOfARun) {
  using P = TRunPhase;
  TRunSession s;
  EXPECT_EQ(s.Phase(), P::Ready);
  EXPECT_FALSE(s.RunActive());
  s.BeginRun({K::StepInto, V::Plain});
  EXPECT_EQ(s.Phase(), P::Starting);
  EXPECT_TRUE(s.RunActive());
  s.Started();
  EXPECT_EQ(s.Phase(), P::Stepping);
  s.Stopped(1, 7);
  EXPECT_EQ(s.Phase(), P::Paused);
  EXPECT_TRUE(s.Waiting());
  EXPECT_EQ(s.PausedLine(), 7);
  EXPECT_EQ(s.ExecLine(1), 7);
  // An evaluation while paused answers and leaves the script paused.
  s.CodeWritten(P::Evaluating);
  EXPECT_EQ(s.Phase(), P::Evaluating);
  EXPECT_TRUE(s.Waiting());
  EXPECT_FALSE(s.Answered());
  EXPECT_EQ(s.Phase(), P::Paused);
  // A continue; then an evaluation while the script runs: its answer is a stop.
  s.Continue({K::Run, V::Plain});
  s.CodeWritten(P::Running);
  EXPECT_EQ(s.Phase(), P::Running);
  s.CodeWritten(P::Evaluating);
  EXPECT_EQ(s.Phase(), P::Interrupting);
  EXPECT_FALSE(s.Waiting());
  EXPECT_TRUE(s.Answered());
  EXPECT_EQ(s.Phase(), P::Paused);
  // A stop in another tab moves the shown line there.
  s.CodeWritten(P::Stepping);
  s.Stopped(0, 3);
  EXPECT_EQ(s.ExecLine(1), -1);
  EXPECT_EQ(s.ExecLine(0), 3);
  // "999", then perl's exit: the run is no longer active, and a late code changes nothing.
  s.CodeWritten(P::Running);
  s.EndSaid();
  EXPECT_EQ(s.Phase(), P::Ending);
  EXPECT_FALSE(s.RunActive());
  EXPECT_EQ(Tick(s), TTickStart::Follow);
  EXPECT_EQ(Tick(s, true), TTickStart::Drain);
  s.PerlGone();
  s.CodeWritten(P::Stepping);
  EXPECT_EQ(s.Phase(), P::Draining);
  s.Reset(false);
  EXPECT_EQ(s.Phase(), P::Ready);
  EXPECT_EQ(s.PausedLine(), -1);
  EXPECT_EQ(s.ExecLine(0), -1);
}

// A tab's copy is used again only when everything it was made from is the same.
TEST(RunSession, KeptCopiesMatchTheirInputs) {
  TRunSession s;
  const TRunCopyInputs made{"print 1;\n", 1, true};
  EXPECT_EQ(s.RunCopy(1, made), nullptr);
  s.KeepRunCopy(1, made, "instrumented");
  ASSERT_NE(s.RunCopy(1, made), nullptr);
  EXPECT_EQ(*s.RunCopy(1, made), "instrumented");
  TRunCopyInputs other = made;
  other.source = "print 2;\n";  // edited
  EXPECT_EQ(s.RunCopy(1, other), nullptr);
  other = made;
  other.tab = 0;  // moved by the close of a tab before it
  EXPECT_EQ(s.RunCopy(0, other), nullptr);
  other = made;
  other.stepCalls = false;  // its debug flag, or integrated debugging, switched off
  EXPECT_EQ(s.RunCopy(1, other), nullptr);
  s.DropRunCopies();
  EXPECT_EQ(s.RunCopy(1, made), nullptr);
}

TEST(RunSession, WhatARunLeftIsTakenOnce) {
  TRunSession s;
  s.CopyWritten("/d/sqmdtest.cgi");
  s.CopyWritten("/d/tabs/1/Item.pm");
  s.CopyFolderMade("/d/tabs/");
  s.CopyFolderMade("/d/tabs/1/");
  EXPECT_EQ(s.TakeCopies(), (std::vector<std::string>{"/d/sqmdtest.cgi", "/d/tabs/1/Item.pm"}));
  EXPECT_TRUE(s.TakeCopies().empty());
  EXPECT_EQ(s.TakeCopyFolders(), (std::vector<std::string>{"/d/tabs/", "/d/tabs/1/"}));
  EXPECT_TRUE(s.TakeCopyFolders().empty());
}
