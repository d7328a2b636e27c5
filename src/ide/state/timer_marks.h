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
  // Removes mark INDEX; a later mark moves up into its place.
  void Remove(int index);
};
