/*
 * Entries shift down one slot on each push and up on each pop; count_ alone decides whether Newest
 * has anything.
 */
#include "ide/editing/return_history.h"

void TReturnHistory::Push(TReturnEntry entry) {
  for (int i = kKept - 1; i > 0; --i) entries_[i] = entries_[i - 1];
  entries_[0] = entry;
  ++count_;
}

std::optional<TReturnEntry> TReturnHistory::Newest() const {
  if (count_ == 0) return std::nullopt;
  return entries_[0];
}

void TReturnHistory::Pop() {
  if (count_ == 0) return;
  for (int i = 0; i < kKept - 1; ++i) entries_[i] = entries_[i + 1];
  --count_;
}
