#include "debugger/run/kept_lines.h"

size_t DropOldestLines(std::vector<std::string>& lines, size_t maxRows, size_t maxBytes) {
  size_t bytes = 0;
  for (const std::string& l : lines) bytes += l.size();
  if (lines.size() <= maxRows && bytes <= maxBytes) return 0;
  const size_t rows = maxRows / 4 * 3, room = maxBytes / 4 * 3;
  // The newest lines that fit in three quarters of both bounds stay (the newest at least).
  size_t keep = 0, kept = 0;
  while (keep < lines.size() && keep < rows && (keep == 0 || kept + lines[lines.size() - 1 - keep].size() <= room)) {
    kept += lines[lines.size() - 1 - keep].size();
    ++keep;
  }
  const size_t dropped = lines.size() - keep;
  lines.erase(lines.begin(), lines.begin() + static_cast<std::ptrdiff_t>(dropped));
  return dropped;
}
