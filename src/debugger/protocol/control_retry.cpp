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
  if (tries_ <= kRetries) return TStep::Again;
  finished_ = true;
  if (onGiveUp_) onGiveUp_();
  return TStep::GaveUp;
}

TControlRetry RetryWrite(TControlFile& file, std::string code, TControlWriteMode mode) {
  return TControlRetry([&file, code = std::move(code), mode] { return file.Write(code, mode); });
}

TControlRetry RetryRestore(TControlFile& file, TControlWriteMode mode) {
  return TControlRetry([&file, mode] { return file.RestoreParked(mode); }, [&file] { file.DropParked(); });
}
