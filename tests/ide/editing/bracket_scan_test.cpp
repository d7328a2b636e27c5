#include "ide/editing/bracket_scan.h"

#include <gtest/gtest.h>

#include "editor/control/messages.h"
#include "editor/control/vizodi_vidu.h"

namespace {
struct Doc {
  explicit Doc(const std::string& text) { c.LoadText(text); }
  int32_t Partner(int32_t pos) { return ScanBracketPartner(c.Document(), pos, c.CharAt(pos)); }
  TVizodiVidu c;
};
}  // namespace

TEST(BracketScan, PairsBothWays) {
  Doc d("f(a(b))");
  EXPECT_EQ(d.Partner(1), 6);
  EXPECT_EQ(d.Partner(6), 1);
  EXPECT_EQ(d.Partner(3), 5);
  EXPECT_EQ(d.Partner(0), -1);  // a letter
}

TEST(BracketScan, CountsLineEndsAsOneAndIgnoresOtherPairs) {
  Doc d("{\r  [<(x)>]\r}\r{");
  EXPECT_EQ(d.c.GetNumChars(), 15);
  EXPECT_EQ(d.Partner(0), 12);
  EXPECT_EQ(d.Partner(12), 0);
  EXPECT_EQ(d.Partner(4), 10);
  EXPECT_EQ(d.Partner(14), -1);  // unmatched at the end
}

// A line far longer than a segment: the scan crosses segments in both directions.
TEST(BracketScan, CrossesSegments) {
  const std::string inner(10000, 'x');
  Doc d("(" + inner + "(\r)" + inner + ")");
  const int32_t last = d.c.GetNumChars() - 1;
  EXPECT_EQ(d.Partner(0), last);
  EXPECT_EQ(d.Partner(last), 0);
  EXPECT_EQ(d.Partner(10001), 10003);
}
