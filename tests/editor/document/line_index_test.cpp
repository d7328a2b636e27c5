// The position index against a plain vector of segments, through enough changes to grow
// and shrink the tree by several levels.
#include "editor/document/line_index.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "editor/document/line.h"

namespace {
// The reference the index is held against: the segments in document order. It disposes of every
// segment it still holds when destroyed, so the test disposes of a segment before erasing it from
// the vector, never after.
struct TModel {
  std::vector<TLine*> lines;
  ~TModel() {
    for (TLine* l : lines) DisposeLine(l);
  }
};

// The length is 1 to 90, so no segment is empty, which the offset drawn in CheckAgainst needs.
// When rng() % 3 is nonzero (two draws in three), the last character becomes a break.
std::string RandomSegment(std::mt19937& rng) {
  std::string s(std::uniform_int_distribution<int>(1, 90)(rng), 'a');
  if (rng() % 3) s.back() = '\r';
  return s;
}

// Recounts lines, characters, breaks and row starts from the vector, then checks the index's
// totals, its neighbour links and 50 random lookups. Example: segments "aa\r" and "aa" give starts
// {0, 3}, 5 characters, 1 break and breakAt {0}.
void CheckAgainst(const TLineIndex& index, const TModel& m, std::mt19937& rng) {
  TLineCounts total = index.Totals();
  ASSERT_EQ(total.Lines, static_cast<int32_t>(m.lines.size()));
  int32_t chars = 0, breaks = 0;
  std::vector<int32_t> starts, breakAt;
  for (TLine* l : m.lines) {
    starts.push_back(chars);
    chars += l->Len;
    if (l->EndsWithCR()) {
      // breakAt[k] is the row of the k-th segment that ends in a break, so AtBreak(k) must return
      // that row.
      breakAt.push_back(static_cast<int32_t>(starts.size()) - 1);
      ++breaks;
    }
  }
  ASSERT_EQ(total.Chars, chars);
  ASSERT_EQ(total.Breaks, breaks);
  // The segments' neighbours come from the leaves, across leaf ends too.
  for (size_t i = 0; i < m.lines.size(); ++i) {
    ASSERT_EQ(m.lines[i]->Next(), i + 1 < m.lines.size() ? m.lines[i + 1] : nullptr) << i;
    ASSERT_EQ(m.lines[i]->Prev(), i > 0 ? m.lines[i - 1] : nullptr) << i;
  }
  // Without segments there is no row to draw; totals and links are already checked.
  if (m.lines.empty()) return;
  for (int q = 0; q < 50; ++q) {
    int32_t row = std::uniform_int_distribution<int32_t>(0, static_cast<int32_t>(m.lines.size()) - 1)(rng);
    int32_t start, r;
    ASSERT_EQ(index.AtRow(row, start), m.lines[row]);
    ASSERT_EQ(start, starts[row]);
    index.PositionOf(m.lines[row], r, start);
    ASSERT_EQ(r, row);
    ASSERT_EQ(start, starts[row]);
    int32_t at = starts[row] + std::uniform_int_distribution<int32_t>(0, m.lines[row]->Len - 1)(rng);
    ASSERT_EQ(index.AtChar(at, r, start), m.lines[row]);
    ASSERT_EQ(r, row);
    if (!breakAt.empty()) {
      int32_t k = std::uniform_int_distribution<int32_t>(0, static_cast<int32_t>(breakAt.size()) - 1)(rng);
      ASSERT_EQ(index.AtBreak(k), m.lines[breakAt[k]]);
      // Before counts only the segments ahead of this one, so it sees k earlier breaks, not its
      // own.
      ASSERT_EQ(index.Before(m.lines[breakAt[k]]).Breaks, k);
    }
  }
  int32_t r, start;
  // Lookups beyond the end settle on the last segment, and a break number equal to the count finds
  // nothing.
  ASSERT_EQ(index.AtChar(chars + 5, r, start), m.lines.back());  // past the end: the last
  ASSERT_EQ(index.AtRow(1 << 30, start), m.lines.back());
  ASSERT_EQ(index.AtBreak(breaks), nullptr);
}
}  // namespace

TEST(LineIndex, EmptyIndexAnswersNothing) {
  TLineIndex index;
  int32_t row = 7, start = 7;
  EXPECT_EQ(index.AtChar(0, row, start), nullptr);
  // Even with no segment found, row and start are written as zero.
  EXPECT_EQ(row, 0);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(index.AtRow(0, start), nullptr);
  EXPECT_EQ(index.Lines(), 0);
}

TEST(LineIndex, FollowsRandomChangesThroughSeveralLevels) {
  std::mt19937 rng(42);
  TLineIndex index;
  TModel m;
  // Grow well past two levels of 64, with appends as a load does and inserts anywhere.
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 6000; ++i) {
      TLine* line = NewLine(RandomSegment(rng));
      // Round 0 only appends; later rounds draw from 0 to size inclusive, so the end stays
      // possible. Each round nets 2000 more segments.
      size_t at = round == 0 ? m.lines.size() : std::uniform_int_distribution<size_t>(0, m.lines.size())(rng);
      // InsertAfter with no predecessor puts the segment at the front, as insertion at index 0
      // does.
      index.InsertAfter(at == 0 ? nullptr : m.lines[at - 1], line);
      m.lines.insert(m.lines.begin() + at, line);
    }
    ASSERT_NO_FATAL_FAILURE(CheckAgainst(index, m, rng));
    for (int i = 0; i < 3000; ++i) {
      TLine* line = m.lines[std::uniform_int_distribution<size_t>(0, m.lines.size() - 1)(rng)];
      SetLineText(line, RandomSegment(rng));
      // The text changed behind the index's back, so Changed must follow for the totals to be
      // recounted.
      index.Changed(line);
    }
    ASSERT_NO_FATAL_FAILURE(CheckAgainst(index, m, rng));
    for (int i = 0; i < 4000; ++i) {
      size_t at = std::uniform_int_distribution<size_t>(0, m.lines.size() - 1)(rng);
      // Removed from the index before disposal, while the segment is still valid.
      index.Remove(m.lines[at]);
      DisposeLine(m.lines[at]);
      m.lines.erase(m.lines.begin() + at);
    }
    ASSERT_NO_FATAL_FAILURE(CheckAgainst(index, m, rng));
  }
  // Down to nothing and up again.
  while (!m.lines.empty()) {
    index.Remove(m.lines.back());
    DisposeLine(m.lines.back());
    m.lines.pop_back();
  }
  ASSERT_NO_FATAL_FAILURE(CheckAgainst(index, m, rng));
  for (int i = 0; i < 100; ++i) {
    TLine* line = NewLine(RandomSegment(rng));
    index.InsertAfter(nullptr, line);
    m.lines.insert(m.lines.begin(), line);
  }
  ASSERT_NO_FATAL_FAILURE(CheckAgainst(index, m, rng));
}

TEST(LineIndex, RunsGoInOrderAtTheFrontInsideAndAtTheEnd) {
  std::mt19937 rng(7);
  TLineIndex index;
  TModel m;
  // Runs of every size at the end (a load), at the front and anywhere, so that they fill
  // leaves from their end, split full leaves and start new ones.
  for (int i = 0; i < 300; ++i) {
    std::vector<TLine*> run(std::uniform_int_distribution<size_t>(1, 150)(rng));
    for (TLine*& line : run) line = NewLine(RandomSegment(rng));
    // The value of i % 3 picks where the run goes: 0 the end, 1 the front, 2 anywhere.
    const int where = i % 3;
    const size_t at = where == 0 ? m.lines.size()
                      : where == 1 ? 0
                                   : std::uniform_int_distribution<size_t>(0, m.lines.size())(rng);
    index.InsertRunAfter(at == 0 ? nullptr : m.lines[at - 1], run.data(), static_cast<int>(run.size()));
    m.lines.insert(m.lines.begin() + static_cast<std::ptrdiff_t>(at), run.begin(), run.end());
    if (i % 50 == 0) {
      ASSERT_NO_FATAL_FAILURE(CheckAgainst(index, m, rng)) << i;
    }
  }
  ASSERT_NO_FATAL_FAILURE(CheckAgainst(index, m, rng));
  // A null run of length zero must leave the index as it was.
  index.InsertRunAfter(m.lines.back(), nullptr, 0);  // an empty run changes nothing
  ASSERT_NO_FATAL_FAILURE(CheckAgainst(index, m, rng));
}
