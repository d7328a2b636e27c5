#pragma once
// The timing program's work (Execute and Time): a timed run's copy calls it at each of its
// two timer marks. The first call of a pair keeps the start tick in `lsttick`; the second
// leaves the milliseconds since then in `telapse` and clears `lsttick`, so that a pair
// reached again (marks inside a loop) times its own pass. The run start writes both as
// "0" first.
#include <cstdint>

class TProfileFile;

enum class TBlockMark {
  Started,  // the first mark: the start tick is kept
  Timed,    // the second mark: the elapsed time is in `telapse`
  Failed,   // the settings file could not be written
};

// One call at tick NOW_MS (milliseconds of a clock that every process shares and that
// never goes back).
TBlockMark MarkBlockTime(TProfileFile& settings, int64_t nowMs);
