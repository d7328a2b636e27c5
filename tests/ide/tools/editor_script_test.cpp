/*
 * Checks the editor's Perl script tools without a window: building the run file that wraps a
 * script in a read loop over the text file and maps Perl's line numbers back, reading Perl errors,
 * preparing the input and file name, and planning and listing the saved scripts menu. The run
 * file's text and its line mapping are checked together, since the mapping must follow where the
 * builder put each script line.
 */
#include "ide/tools/editor_script.h"

#include <gtest/gtest.h>

#include "ide/tools/ed_script_menu.h"

namespace {

// Skips n-1 newlines, then takes up to the next newline; on the last line find gives npos, so
// substr runs to the end.
std::string Line(const TEdScriptRunFile& run, int n) {  // 1-based
  size_t from = 0;
  for (int i = 1; i < n; ++i) from = run.text.find('\n', from) + 1;
  return run.text.substr(from, run.text.find('\n', from) - from);
}

}  // namespace

TEST(EdScriptRunFile, WrapsTheBodyAndMapsPerlLinesBack) {
  // CRLF script lines come out without their CR, and with no markers the whole script becomes the
  // loop body.
  TEdScriptRunFile plain = BuildEdScriptRunFile("# c1\r\n# c2\r\n\r\n$_ = uc $_;\r\nprint $_ ;\r\n", "", "/i/qmtemp.txt");
  EXPECT_EQ(Line(plain, 3), "while (<FILE>) {");
  EXPECT_EQ(Line(plain, 7), "$_ = uc $_;");
  // Perl's line 7 is the script's fourth line, index 3; the loop head leads to the body.
  EXPECT_EQ(ScriptLineForRunLine(plain, 7, 4), 3);
  // Run lines before the body, the loop head included, map to the script's first line.
  EXPECT_EQ(ScriptLineForRunLine(plain, 3, 4), 0);
  EXPECT_EQ(ScriptLineForRunLine(plain, 1, 4), 0);
  // A run line past the wrapped script gives -1.
  EXPECT_EQ(ScriptLineForRunLine(plain, 99, 4), -1);
  EXPECT_FALSE(plain.report || plain.insert);

  // #LOOPSTART and #LOOPEND split the script into before, loop body and after; #DOREPORT on the
  // end marker sets report.
  const char* marked = "my $n = 0;\nmy @all;\n#LOOPSTART\npush @all, $_;\n#LOOPEND #DOREPORT\nprint scalar @all;\n";
  TEdScriptRunFile run = BuildEdScriptRunFile(marked, "", "/i/qmtemp.txt");
  EXPECT_TRUE(run.report);
  EXPECT_FALSE(run.insert);
  // Before the loop: its own lines, each mapping to itself.
  EXPECT_EQ(Line(run, 2), "my $n = 0;");
  EXPECT_EQ(ScriptLineForRunLine(run, 2, 5), 0);
  EXPECT_EQ(ScriptLineForRunLine(run, 3, 5), 1);
  EXPECT_EQ(Line(run, 5), "while (<FILE>) {");
  EXPECT_EQ(Line(run, 7), "push @all, $_;");
  EXPECT_EQ(ScriptLineForRunLine(run, 7, 5), 3);
  EXPECT_EQ(Line(run, 9), "}");
  EXPECT_EQ(ScriptLineForRunLine(run, 11, 5), 5);
  // At most the last line of the script.
  EXPECT_EQ(ScriptLineForRunLine(run, 11, 2), 2);
}

TEST(EdScriptRunFile, PathsAreSingleQuotedLiterals) {
  // Single quotes keep $, @ and " literal in Perl, so only the quote and the backslash need
  // escaping.
  TEdScriptRunFile run = BuildEdScriptRunFile("print;", "/d/it's\\x.pl", "/a\"$b@c/qmtemp.txt");
  EXPECT_EQ(Line(run, 1), "$QMSCRIPTPATH='/d/it\\'s\\\\x.pl'; open (FILE, '<', '/a\"$b@c/qmtemp.txt') ;");
}

TEST(EdScriptErrors, ListReadsScriptAndLineNumbersAreFound) {
  // The temporary script's path becomes "script", and the text splits on LF as well as CRLF.
  EXPECT_EQ(EdScriptErrorLines("syntax error at /home/u/inst/qmtemp.pl line 7, near \"x\"\nExecution of "
                               "/home/u/inst/qmtemp.pl aborted.\r\n"),
            (std::vector<std::string>{"syntax error at script line 7, near \"x\"", "Execution of script aborted."}));
  struct Case {
    const char* text;
    int line;
  } cases[] = {{"at script line 7, near", 7}, {"line 12.", 12}, {"at script line x", -1}, {"no number", -1},
               {"Execution of script aborted.", -1}};
  // The number follows "line "; a word there, or no "line" at all, gives -1.
  for (const Case& c : cases) EXPECT_EQ(ErrorLineNumber(c.text), c.line) << c.text;
}

TEST(EdScriptInputs, SelectionGoesWithLfAndNoSelectionIsOneBlank) {
  // Lone CR and CRLF both become LF.
  EXPECT_EQ(EdScriptInput("a\r\nb\rc"), "a\nb\nc");
  EXPECT_EQ(EdScriptInput(""), " \n");
  EXPECT_EQ(EdScriptFileName("Upper.case"), "Upper.pl");
  // The extension becomes .pl and the folder part is dropped.
  EXPECT_EQ(EdScriptFileName("../up"), "up.pl");
}

TEST(EdScriptMenu, SavePlanReusesKeysAndStopsAtFifteen) {
  std::vector<TEdScriptSlot> entries;
  for (int i = 0; i < 15; ++i)
    entries.push_back({i, {"s" + std::to_string(i) + ".pl", "&S" + std::to_string(i), ""}});
  // A sixteenth script with Add to Menu goes without menu text.
  TEdScriptSavePlan full = PlanEdScriptSave(entries, 15, "new.pl", true, "&New", "Ctrl+N");
  EXPECT_TRUE(full.menuFull);
  EXPECT_EQ(full.key, 15);
  // An entry formats as file;menu~~shortcut, so a blank menu text leaves just "file;".
  EXPECT_EQ(FormatEdScriptEntry(full.entry), "new.pl;");
  // Saving one of the fifteen again keeps its key and its menu text.
  TEdScriptSavePlan again = PlanEdScriptSave(entries, 15, "s3.pl", true, "&Three", "Ctrl+3");
  EXPECT_FALSE(again.menuFull);
  EXPECT_EQ(again.key, 3);
  EXPECT_EQ(FormatEdScriptEntry(again.entry), "s3.pl;&Three~~Ctrl+3");
  // Without Add to Menu the entry keeps no menu text.
  EXPECT_EQ(PlanEdScriptSave(entries, 15, "s3.pl", false, "&Three", "").entry.menuText, "");
}

TEST(EdScriptMenu, ItemsInKeyOrderWithoutTakenShortcuts) {
  std::vector<TEdScriptSlot> entries = {{0, {"a.pl", "&A", "Ctrl+F"}},
                                        {1, {"b.pl", "", ""}},
                                        {3, {"c.pl", "&C", "Ctrl+Shift+U"}},
                                        {4, {"d.pl", "&D", "Shift+Ctrl+U"}}};
  // b.pl has no menu text and is left out; Ctrl+F is taken by the window; D's shortcut is C's with
  // the modifiers in another order, so D loses it and C's text is normalised.
  EXPECT_EQ(EdScriptMenuItems(entries, {"Ctrl+F"}),
            (std::vector<TEdScriptMenuItem>{{"&A", ""}, {"&C", "Shift+Ctrl+U"}, {"&D", ""}}));
  EXPECT_EQ(FindEdScriptByMenuText(entries, "&C")->key, 3);
  EXPECT_EQ(FindEdScriptByFile(entries, "b.pl")->key, 1);
  // File names are compared case-sensitively.
  EXPECT_EQ(FindEdScriptByFile(entries, "B.pl"), nullptr);
}

// A settings file may hold any shortcut text; the menu keeps only keys that type no text.
TEST(EdScriptMenu, AShortcutWithoutCtrlOrAltIsKeptOnlyForAFunctionKey) {
  struct Case {
    const char* stored;
    const char* kept;
  } cases[] = {
      {"E", ""},           {"Shift+E", ""},      {"e", ""},           {"5", ""},
      {"Space", ""},       {";", ""},            {"Shift+/", ""},     {"Num *", ""},
      {"Enter", ""},       {"Tab", ""},          {"BkSp", ""},        {"Del", ""},
      {"Home", ""},        {"Esc", ""},          {"F6", "F6"},        {"Shift+F11", "Shift+F11"},
      {"Ctrl+E", "Ctrl+E"}, {"Alt+E", "Alt+E"},  {"Shift+Alt+5", "Shift+Alt+5"}, {"^Q", "Ctrl+Q"},
  };
  // Each stored shortcut is put on the one entry, and the item shows what the menu keeps of it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    std::vector<TEdScriptSlot> entries = {{0, {"tidy.pl", "Tidy", c.stored}}};
    EXPECT_EQ(EdScriptMenuItems(entries, {}), (std::vector<TEdScriptMenuItem>{{"Tidy", c.kept}}));
  }
}
