// The tools' perl (the regular-expression tester's, the editor scripts'): what it prints is
// gathered whole up to the ceiling the output panes have, and past it the last of it is kept
// under a first line that says so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ide/tools/kept_output.h"
#include "ide/ui/tools/perl_run.h"
#include "platform/paths.h"
#include "support/temp_dir.h"

namespace {

TPerlRunResult RunScript(TempDir& dir, const std::string& text) {
  const std::string script = dir.write("tool.pl", text);
  return RunPerlWaiting(nullptr, FindPerl(), script, dir.path().string());
}

TEST(PerlRun, OutputIsKeptWholeUpToTheCeilingAndItsLastPartPastIt) {
  TempDir dir;
  TPerlRunResult small = RunScript(dir, "$| = 1;\nprint \"line $_\\n\" for 1 .. 3;\nprint STDERR \"warned\\n\";\n");
  ASSERT_EQ(small.status, TPerlRunResult::Finished);
  EXPECT_EQ(small.output, "line 1\nline 2\nline 3\nwarned\n");

  // About 84 MB of lines: more than the ceiling.
  TPerlRunResult flood = RunScript(dir, "print \"line $_\\n\" for 1 .. 7_000_000;\n");
  ASSERT_EQ(flood.status, TPerlRunResult::Finished);
  const std::string notice = TKeptOutput().Notice();
  EXPECT_EQ(notice, "[Earlier output was dropped: only the last 64 MB were kept.]\n");
  EXPECT_LE(flood.output.size(), TKeptOutput::kCeiling + notice.size());
  EXPECT_GE(flood.output.size(), TKeptOutput::kCeiling / 2);
  EXPECT_EQ(flood.output.substr(0, notice.size()), notice);
  // Whole lines after the notice, the last one last.
  EXPECT_EQ(flood.output.substr(notice.size(), 5), "line ");
  EXPECT_EQ(flood.output.substr(flood.output.size() - 13), "line 7000000\n");
}

// The gathering itself, in pieces as a pipe gives them: a line longer than three quarters of
// the ceiling is cut where it must be, and a text that never passes the ceiling is left alone.
TEST(KeptOutput, KeepsTheNewestWholeLinesPastTheCeiling) {
  struct Case {
    const char* name;
    std::vector<std::string> pieces;
    std::string kept;  // after the notice, or the whole text when nothing was dropped
    bool dropped;
  } cases[] = {
      {"under", {"ab\n", "cd\n"}, "ab\ncd\n", false},
      {"lines", {std::string(10, 'a') + "\n", std::string(10, 'b') + "\n", std::string(5, 'c') + "\n"},
       std::string(5, 'c') + "\n", true},
      {"one long line", {std::string(30, 'x')}, std::string(12, 'x'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TKeptOutput out(16);
    for (const std::string& p : c.pieces) out.Append(p);
    EXPECT_EQ(out.Dropped(), c.dropped);
    EXPECT_EQ(out.Take(), (c.dropped ? out.Notice() : "") + c.kept);
  }
}

}  // namespace
