#pragma once
// A control-file write that cannot be done now is tried again up to six times, 250 ms
// apart, and then dropped without a word. The window must not sleep meanwhile: the caller
// runs the first attempt at once and each later one from a timer, as Attempt asks.
#include <functional>
#include <string>

#include "debugger/protocol/control_file.h"

class TControlRetry {
 public:
  static constexpr int kRetries = 6;
  static constexpr int kDelayMs = 250;

  enum class TStep {
    Done,    // written; nothing more to do
    Again,   // not yet: call Attempt again in kDelayMs
    GaveUp,  // the last retry failed too; the write is dropped
  };

  // ATTEMPT makes one try; ON_GIVE_UP (optional) runs once when the last try has failed.
  explicit TControlRetry(std::function<TControlOutcome()> attempt,
                         std::function<void()> onGiveUp = nullptr);

  TStep Attempt();
  // Tries made so far (the first one included).
  int Tries() const { return tries_; }
  bool Finished() const { return finished_; }

 private:
  std::function<TControlOutcome()> attempt_;
  std::function<void()> onGiveUp_;
  int tries_ = 0;
  bool finished_ = false;
};

// What the IDE sends through the control file: a code written as it stands, or the parking
// and restoring of a waiting script's code while the IDE is in the background.
enum class TSendKind { Write, Park, Restore };
struct TControlSend {
  TSendKind kind = TSendKind::Write;
  std::string code;  // for Write
  TControlWriteMode mode = TControlWriteMode::InPlace;
};

// One try of WHAT on FILE. Busy: not now (the file is locked, or holds a code that must be
// seen or taken first). A park that finds no waiting script, or no file, is done.
TControlOutcome Send(TControlFile& file, const TControlSend& what);
// The retries of Send(FILE, WHAT); giving up on a restore drops the parked code.
TControlRetry RetrySend(TControlFile& file, TControlSend what);
