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

// The retries of FILE.Write(CODE, MODE).
TControlRetry RetryWrite(TControlFile& file, std::string code, TControlWriteMode mode);
// The retries of FILE.RestoreParked(MODE); giving up drops the parked code.
TControlRetry RetryRestore(TControlFile& file, TControlWriteMode mode);
