#include "ide/editing/logical_lines.h"

#include <gtest/gtest.h>

#include "editor/control/messages.h"
#include "editor/control/vizodi_vidu.h"
#include "ide/editing/sub_scan.h"

// A line longer than a segment comes back whole, so the navigator sees the sub after it.
TEST(LogicalLines, LongLinesStayWhole) {
  const std::string longLine(5000, 'x');
  const std::string text = "a\r" + longLine + "\r  sub " + longLine + " {\rlast";
  TVizodiVidu c;
  c.LoadText(text);
  ASSERT_GT(c.Document().NumLines, 4);  // the long lines span segments
  const auto lines = LogicalLines(c.Document());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], longLine);
  EXPECT_EQ(lines[3], "last");
  const auto subs = ScanSubs(lines);
  ASSERT_EQ(subs.size(), 1u);
  EXPECT_EQ(subs[0].Line, 3);
  EXPECT_EQ(subs[0].Name, longLine + " ");
}
