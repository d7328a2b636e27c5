/*
 * Runs one control-file send and its retries. Send maps a park, restore or plain write onto
 * TControlFile, and RetrySend wraps it in a TControlRetry whose Attempt the caller drives from a
 * timer. A restore that is given up drops the parked code.
 */
#include "debugger/protocol/control_retry.h"

#include <utility>

TControlRetry::TControlRetry(std::function<TControlOutcome()> attempt, std::function<void()> onGiveUp)
    : attempt_(std::move(attempt)), onGiveUp_(std::move(onGiveUp)) {}

TControlRetry::TStep TControlRetry::Attempt() {
  if (finished_) return TStep::Done;
  ++tries_;
  if (attempt_() == TControlOutcome::Done) {
    finished_ = true;
    return TStep::Done;
  }
  // With kRetries 6, Again is answered after tries 1 to 6, so at most seven tries are made. Calls
  // after finishing do nothing and answer Done.
  if (tries_ <= kRetries) return TStep::Again;
  finished_ = true;
  if (onGiveUp_) onGiveUp_();
  return TStep::GaveUp;
}

TControlOutcome Send(TControlFile& file, const TControlSend& what) {
  switch (what.kind) {
    case TSendKind::Park:
      // Only a failed open or lock retries; NotWaiting counts as done.
      return file.Park(what.mode) == TParkResult::Failed ? TControlOutcome::Busy : TControlOutcome::Done;
    case TSendKind::Restore:
      return file.RestoreParked(what.mode);
    case TSendKind::Write:
      break;
  }
  return file.Write(what.code, what.mode);
}

TControlRetry RetrySend(TControlFile& file, TControlSend what) {
  const bool restore = what.kind == TSendKind::Restore;
  // The file is captured by reference and must outlive the returned retry.
  return TControlRetry([&file, what = std::move(what)] { return Send(file, what); },
                       [&file, restore] {
                         if (restore) file.DropParked();
                       });
}
