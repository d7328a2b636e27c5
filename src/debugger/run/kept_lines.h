#pragma once
// What a run keeps of its error lines: at most kMaxErrorRows lines holding kMaxErrorBytes, and
// the newest line whatever its length. Past either bound the oldest lines go, down to three
// quarters of it, so that a flood of messages drops lines rarely and many at a time.
#include <cstddef>
#include <string>
#include <vector>

inline constexpr size_t kMaxErrorRows = 200000;
inline constexpr size_t kMaxErrorBytes = 4u << 20;
// A line on standard error that has not ended at this length is listed as it stands.
inline constexpr size_t kMaxErrorLine = 32u << 20;

// Drops the oldest of LINES as above; answers how many went.
size_t DropOldestLines(std::vector<std::string>& lines, size_t maxRows = kMaxErrorRows,
                       size_t maxBytes = kMaxErrorBytes);
