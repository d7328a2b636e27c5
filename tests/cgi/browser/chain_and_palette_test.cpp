/*
 * Tests three things: chaininput.htm written beside a target script, a form field table written as
 * palette records before a palette program is launched, and the panel entries of a chained form.
 * Each test builds its own input: a temp dir, a hand-filled field table, or parsed HTML. Results
 * are checked through returned values, a capturing write lambda and a recording launcher.
 */
#include <gtest/gtest.h>

#include "cgi/browser/chain_input.h"
#include "cgi/form/field_palette.h"
#include "cgi/form/html_form_parser.h"
#include "platform/paths.h"
#include "platform/recording_launcher.h"
#include "support/temp_dir.h"

// The project's side of the chain (it leaves its browser test) is the project record's:
// tests/ide/documents/document_chain_target_test.cpp.
TEST(WriteChainInput, BesideTheTargetAfterTheHeader) {
  TempDir dir;
  ASSERT_TRUE(ForceDirectories(dir.file("a.b")));
  for (const std::string& target : {dir.file("t.cgi"), dir.file("a.b/script"), dir.file("a.b/s.pl")}) {
    TChainResult r = WriteChainInput(target, "Content-type: text/html\n\n<form action=x.cgi>");
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.chainInputPath, ExtractFilePath(target) + "chaininput.htm");
    // The header up to its blank line is dropped from the file. The path is made relative to the
    // temp dir by cutting its prefix and one separator.
    EXPECT_EQ(dir.read(r.chainInputPath.substr(dir.path().string().size() + 1)), "<form action=x.cgi>");
  }
}

TEST(WriteChainInput, UnwritableFolderIsNamed) {
  TChainResult r = WriteChainInput("/nonexistent-dir/x/t.cgi", "<p>");
  // When the folder cannot be written, the error text carries the full chaininput.htm path that
  // failed.
  EXPECT_NE(r.error.find("/nonexistent-dir/x/chaininput.htm"), std::string::npos);
}

TEST(RunFieldPalette, WritesAllRecordsThenStartsProgram) {
  TFormFieldTable t;
  std::string a = "$email", b = "$gone";
  t.AddFormField(a, 0, "", 0, 0);
  t.AddFormField(b, 0, "", 0, 0);
  t.At(0).comment = "the sender's address";
  t.At(1).type = -1;
  std::vector<std::pair<std::string, std::string>> written;
  auto write = [&](const std::vector<std::pair<std::string, std::string>>& f) {
    written = f;
    return true;
  };
  TRecordingLauncher launcher;
  EXPECT_EQ(RunFieldPalette(t, write, launcher, "/opt/qm/qmfields"), "");
  ASSERT_EQ(written.size(), 2u);
  // FieldPaletteLine puts the name in brackets, then " ;" and the comment.
  EXPECT_EQ(FieldPaletteLine(written[0].first, written[0].second), "[$email] ;the sender's address");
  EXPECT_EQ(written[1].first, "$gone");
  ASSERT_EQ(launcher.Launches.size(), 1u);
  EXPECT_EQ(launcher.Launches[0].Program, "/opt/qm/qmfields");

  TFormFieldTable empty;
  // Prefilling `written` shows that an empty table still calls write, with an empty list, and
  // still launches.
  written = {{"x", "y"}};
  EXPECT_EQ(RunFieldPalette(empty, write, launcher, "/opt/qm/qmfields"), "");
  EXPECT_TRUE(written.empty());
  EXPECT_EQ(launcher.Launches.size(), 2u);

  // An empty program path returns an error naming qmfields, and the launch count stays at 2.
  EXPECT_NE(RunFieldPalette(t, write, launcher, "").find("qmfields"), std::string::npos);
  EXPECT_EQ(launcher.Launches.size(), 2u);
}

TEST(PerlNameOfPaletteLine, TakesTheBracketedName) {
  EXPECT_EQ(PerlNameOfPaletteLine("[$email] ;the sender's address"), "$email");
  EXPECT_EQ(PerlNameOfPaletteLine("[$a] ;"), "$a");
  // A line without brackets comes back whole.
  EXPECT_EQ(PerlNameOfPaletteLine("odd"), "odd");
}

// The chained form's fields with their values as a browser sends them; nothing saved for the
// target's own form comes in.
TEST(ChainedPanelEntries, ValuesAsABrowserSendsThem) {
  TFormFieldTable chained;
  ParseHtmlFormText("<form><input name=a value=\"Fish &amp; chips\r\nline 2\">"
                    "<input type=hidden name=h value=\"x&#13;&#10;y\"><textarea name=t></textarea>"
                    "<select name=s><option value=\"R&amp;D\" selected>R&amp;D<option>Sales</select>"
                    "<input name=u value=\"caf&#xE9; &#8212; &amp;amp; &unknown;\"></form>",
                    chained);
  std::vector<TPanelEntry> e = ChainedPanelEntries(chained, true, false);
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].value.text, "Fish & chipsline 2");
  EXPECT_EQ(e[1].value.text, "x\r\ny");
  EXPECT_EQ(e[2].value.text, "");
  EXPECT_EQ(e[3].items, (std::vector<std::string>{"R&D", "Sales"}));
  EXPECT_EQ(e[3].value.text, "R&D");
  // &amp;amp; decodes only once, to &amp;, and an unknown entity stays as written.
  EXPECT_EQ(e[4].value.text, "caf\xC3\xA9 \xE2\x80\x94 &amp; &unknown;");  // decoded once
  // Either flag pair here yields no entries at all.
  EXPECT_TRUE(ChainedPanelEntries(chained, false, false).empty());
  EXPECT_TRUE(ChainedPanelEntries(chained, true, true).empty());
}
