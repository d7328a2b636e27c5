// Runs of the real perl that stop where the breakpoint commands put their glyphs, and the
// breakpoint file those commands write.
#include <gtest/gtest.h>

#include "debugger/protocol/protocol_files.h"
#include "debugger/ui/debug_test_host.h"

// Rows of the main script are numbered so that row N (2 to 25) sets $x to N. The run goes through
// a stop on 12, a condition on 20 and a dying condition on 22, plus a plain breakpoint in the
// second tab.
TEST(BreakpointCommands, RunsStopWhereTheGlyphsAre) {
  TDebugFixture f;
  std::string main = "use lib '.';\n";
  // Each pass adds one row, so the loop yields rows 2 to 25 and "print" lands on row 26.
  for (int i = 2; i <= 25; ++i) main += "$x = " + std::to_string(i) + ";\n";
  main += "print \"done\\n\";\n";
  f.host.AddEditorTab("Main Script", main);
  f.host.AddEditorTab("two.pl", "my $y = 1;\n$y = 2;\n$y = 3;\n$y = 4;\n");
  f.host.CaretTo(0, 12);
  f.breaks.ToggleBreakButtonClick();
  f.host.CaretTo(0, 20);
  f.host.onModal = SetCondition("$x > 3");
  f.breaks.ConditionalBreakpointClick();
  f.host.CaretTo(1, 4);
  f.breaks.ToggleBreakButtonClick();
  f.host.CaretTo(0, 22);
  f.host.onModal = SetCondition("die 'no'");
  f.breaks.ConditionalBreakpointClick();
  f.host.Activate(0);

  ASSERT_TRUE(f.RunToStop());
  EXPECT_EQ(ReadProtocolFile(f.Debug() + "qmbrks.qmt").value_or(""),
            "0-12 ;,;0-20  >$x > 3;,;0-22  >die 'no';,;1-4 ");
  EXPECT_EQ(f.host.pausedLine, 12);
  TVizodiVidu& c = f.host.Ctl(0);
  EXPECT_TRUE(c.LineHasGlyph(dgBreakOnPaused, 12));
  EXPECT_TRUE(c.LineHasGlyph(dgBreakpoint, 12));
  EXPECT_EQ(c.GetLineColor(12), 0x00FFFF);

  // Removed while paused: not hit again. The conditional one on 20 is; the dying one on 22
  // counts false.
  f.host.CaretTo(0, 12);
  // Toggling again on row 12 removes the breakpoint, so its paused glyph goes while the run is
  // still paused.
  f.breaks.ToggleBreakButtonClick();
  EXPECT_FALSE(c.LineHasGlyph(dgBreakOnPaused, 12));
  ASSERT_TRUE(f.RunToStop());
  EXPECT_EQ(f.host.pausedLine, 20);
  EXPECT_TRUE(c.LineHasGlyph(dgConditional, 20));
  EXPECT_TRUE(c.LineHasGlyph(dgBreakOnPaused, 20));
  EXPECT_FALSE(c.LineHasGlyph(dgPausedLine, 12));
  f.run.RunButtonClick();
  ASSERT_TRUE(RunUntilWhile([&] { return f.finished > 0; }, [&] { return f.Underway(); }));
  EXPECT_NE(f.host.output.find("done"), std::string::npos);
}

TEST(BreakpointCommands, RunStopsInAPackageModuleTab) {
  TDebugFixture f;
  TempDir lib;
  const std::string module = lib.write("Two.pm", "package Two;\nsub f {\n  my $v = shift;\n  return $v * 2;\n}\n1;\n");
  f.host.AddEditorTab("Main Script", "use lib '" + lib.path().string() + "';\nuse Two;\nmy $r = Two::f(4);\nprint \"$r\\n\";\n");
  f.host.AddEditorTab("Two.pm", ReadFileBytes(module), module);
  // With isScript at 0 the tab is taken as a module, not the script run; perl loads Two.pm through
  // the "use lib" path and stops in it.
  f.host.State().documents.Record(1)->isScript = 0;
  f.host.CaretTo(1, 4);
  f.breaks.ToggleBreakButtonClick();
  f.host.Activate(0);
  ASSERT_TRUE(f.RunToStop());
  EXPECT_EQ(f.host.pausedTab, 1);
  EXPECT_EQ(f.host.pausedLine, 4);
  EXPECT_TRUE(f.host.Ctl(1).LineHasGlyph(dgBreakOnPaused, 4));
  // Reset ends the paused perl before the fixture goes.
  f.run.ButtonResetClick();
}
