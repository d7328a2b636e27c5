#pragma once
// Where Find Subroutine Definition jumped from, newest first: eleven places are kept, while
// the count of jumps not yet returned from is not capped. Returning past the oldest kept
// place comes back to it again each time.
#include <array>
#include <cstdint>
#include <optional>

struct TReturnEntry {
  int Tab = 0;            // document index
  int32_t Position = 0;  // caret position in the control's units
  bool operator==(const TReturnEntry&) const = default;
};

class TReturnHistory {
 public:
  static constexpr int kKept = 11;

  // Pushes ENTRY; the entries move down one place and the eleventh is dropped.
  void Push(TReturnEntry entry);
  // The newest entry; nothing when no jump is pending.
  std::optional<TReturnEntry> Newest() const;
  // Drops the newest entry: the others move up one place, the last place keeps its entry.
  void Pop();
  int Count() const { return count_; }
  // No jump is pending any more.
  void Clear() { count_ = 0; }

 private:
  std::array<TReturnEntry, kKept> entries_{};
  int count_ = 0;
};
