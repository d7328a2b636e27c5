#include "editor/transfer/own_line_ends.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {
// One line of a text: its characters, then its line end (empty for a last line without one).
struct TLineSpan {
  std::string_view Text;
  std::string_view End;
};

// The lines of BYTES, line ends read as the editor's load reads them.
std::vector<TLineSpan> SplitLines(std::string_view bytes) {
  std::vector<TLineSpan> lines;
  size_t start = 0;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c != '\r' && c != '\n') continue;
    const char partner = c == '\r' ? '\n' : '\r';
    const size_t length = i + 1 < bytes.size() && bytes[i + 1] == partner ? 2 : 1;
    lines.push_back({bytes.substr(start, i - start), bytes.substr(i, length)});
    i += length - 1;
    start = i + 1;
  }
  lines.push_back({bytes.substr(start), {}});
  return lines;
}

bool IsOwn(std::string_view end) { return end == "\r" || end == "\n\r"; }

// More changed lines than this between the first and the last change, and the diff keeps
// only the unchanged lines around them (its work and memory grow with the square of it).
constexpr int kMaxEdits = 2048;

// The pairs (a, b) of lines that a shortest edit script from A to B keeps, for the ranges
// [A0, A1) and [B0, B1); MATCH(a, b) receives each. Nothing when the script is longer than
// kMaxEdits.
void DiffMiddle(int a0, int a1, int b0, int b1, const std::function<bool(int, int)>& equal,
                const std::function<void(int, int)>& match) {
  const int n = a1 - a0, m = b1 - b0;
  const int maxD = std::min(n + m, kMaxEdits);
  const int off = maxD + 1;
  std::vector<int> v(2 * static_cast<size_t>(maxD) + 3, 0);
  std::vector<std::vector<int>> trace;  // v after each d, for k = -d .. d
  int found = -1;
  for (int d = 0; d <= maxD && found < 0; ++d) {
    for (int k = -d; k <= d; k += 2) {
      int x = k == -d || (k != d && v[off + k - 1] < v[off + k + 1]) ? v[off + k + 1] : v[off + k - 1] + 1;
      int y = x - k;
      while (x < n && y < m && equal(a0 + x, b0 + y)) ++x, ++y;
      v[off + k] = x;
      if (x >= n && y >= m) found = d;
    }
    trace.emplace_back(v.begin() + off - d, v.begin() + off + d + 1);
  }
  if (found < 0) return;
  int x = n, y = m;
  for (int d = found; d > 0; --d) {
    const std::vector<int>& before = trace[static_cast<size_t>(d - 1)];
    auto at = [&](int k) { return before[static_cast<size_t>(k + d - 1)]; };
    const int k = x - y;
    const int prevK = k == -d || (k != d && at(k - 1) < at(k + 1)) ? k + 1 : k - 1;
    const int prevX = at(prevK), prevY = prevX - prevK;
    while (x > prevX && y > prevY) {
      --x, --y;
      match(a0 + x, b0 + y);
    }
    x = prevX;
    y = prevY;
  }
  while (x > 0 && y > 0) {
    --x, --y;
    match(a0 + x, b0 + y);
  }
}
}  // namespace

bool HasOwnLineEnds(std::string_view bytes) {
  // Both kinds hold a CR, and most files hold none: one fast look settles those at every load.
  if (bytes.find('\r') == std::string_view::npos) return false;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r') {
      if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') return true;
      ++i;  // CR LF: one line end
    } else if (c == '\n' && i + 1 < bytes.size() && bytes[i + 1] == '\r') {
      return true;
    }
  }
  return false;
}

std::string KeepOwnLineEnds(std::string_view original, std::string_view written) {
  if (!HasOwnLineEnds(original)) return std::string(written);
  const std::vector<TLineSpan> a = SplitLines(original), b = SplitLines(written);
  std::vector<size_t> hashA(a.size()), hashB(b.size());
  const std::hash<std::string_view> hash;
  for (size_t i = 0; i < a.size(); ++i) hashA[i] = hash(a[i].Text);
  for (size_t j = 0; j < b.size(); ++j) hashB[j] = hash(b[j].Text);
  auto equal = [&](int i, int j) {
    return hashA[static_cast<size_t>(i)] == hashB[static_cast<size_t>(j)] &&
           a[static_cast<size_t>(i)].Text == b[static_cast<size_t>(j)].Text;
  };
  // The line of A that each line of B keeps, -1 for none.
  std::vector<int> kept(b.size(), -1);
  const int n = static_cast<int>(a.size()), m = static_cast<int>(b.size());
  int front = 0;
  while (front < n && front < m && equal(front, front)) {
    kept[static_cast<size_t>(front)] = front;
    ++front;
  }
  int backA = n, backB = m;
  while (backA > front && backB > front && equal(backA - 1, backB - 1)) {
    --backA, --backB;
    kept[static_cast<size_t>(backB)] = backA;
  }
  DiffMiddle(front, backA, front, backB, equal, [&](int i, int j) { kept[static_cast<size_t>(j)] = i; });
  // Between two kept lines, as many lines changed on either side: each was edited in place,
  // and its line end, which the edit did not touch, is kept too.
  int lastA = -1, lastB = -1;
  for (int j = 0; j <= m; ++j) {
    const int i = j < m ? kept[static_cast<size_t>(j)] : n;
    if (i < 0) continue;
    if (i - lastA == j - lastB)
      for (int k = 1; lastB + k < j; ++k) kept[static_cast<size_t>(lastB + k)] = lastA + k;
    lastA = i;
    lastB = j;
  }

  std::string out;
  out.reserve(written.size() + 16);
  for (size_t j = 0; j < b.size(); ++j) {
    out.append(b[j].Text);
    if (b[j].End.empty()) continue;
    const int i = kept[j];
    const std::string_view end = i >= 0 && IsOwn(a[static_cast<size_t>(i)].End) ? a[static_cast<size_t>(i)].End : b[j].End;
    out.append(end);
  }
  return out;
}
