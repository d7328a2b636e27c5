#pragma once
// The two timer marks of Execute and Time: each a tab and a line (-1 and -1 when unset);
// mark 0 is filled before mark 1.
#include <array>

// (The instrumenter has its own TTimerMark for the marks of one run.)
struct TTimerMarkPlace {
  int tab = -1;
  int line = -1;
  bool operator==(const TTimerMarkPlace&) const = default;
};

struct TTimerMarks {
  std::array<TTimerMarkPlace, 2> mark{};
  int count = 0;  // 0 to 2

  void Clear() { *this = TTimerMarks{}; }
  // The index of the mark at PLACE, -1 when none.
  int Find(TTimerMarkPlace place) const {
    for (int i = 0; i < count; ++i)
      if (mark[static_cast<size_t>(i)] == place) return i;
    return -1;
  }
  // Removes mark INDEX; a later mark moves up into its place.
  void Remove(int index) {
    if (index < 0 || index >= count) return;
    for (int i = index; i + 1 < count; ++i) mark[static_cast<size_t>(i)] = mark[static_cast<size_t>(i) + 1];
    --count;
    mark[static_cast<size_t>(count)] = TTimerMarkPlace{};
  }
};
