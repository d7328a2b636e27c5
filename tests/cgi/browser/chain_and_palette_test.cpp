#include <gtest/gtest.h>

#include "cgi/browser/chain_input.h"
#include "cgi/form/field_palette.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/recording_launcher.h"
#include "support/temp_dir.h"

TEST(WriteChainInput, BesideTargetAndProjectForgetsForm) {
  TempDir dir;
  ASSERT_TRUE(ForceDirectories(dir.file("a.b")));
  ASSERT_TRUE(ForceDirectories(dir.file("proj")));
  struct Case {
    std::string target;
    std::string project;
    bool projectFolder;  // the project's own rule puts the file elsewhere
  } cases[] = {
      {dir.file("t.cgi"), dir.file("t.qmp"), false},
      {dir.file("a.b/script"), dir.file("a.b/script.qmp"), false},
      {dir.file("a.b/s.pl"), dir.file("proj/s.qmp"), true},
  };
  for (const auto& c : cases) {
    TProfileFile seed(c.project);
    seed.WriteString("Wizard", "form", "old.htm");
    seed.WriteInt("Settings", "brwstest", 1);
    TProjectPathFor rule;
    if (c.projectFolder) rule = [&](const std::string&) { return c.project; };
    TChainResult r = WriteChainInput(c.target, "junk Content-type: text/html\n\n<form action=x.cgi>", rule);
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(r.chainInputPath, ExtractFilePath(c.target) + "chaininput.htm");
    EXPECT_EQ(r.projectPath, c.project);
    TProfileFile p(c.project);
    EXPECT_EQ(p.ReadString("Wizard", "form", "x", 100), "");
    EXPECT_EQ(p.ReadInt("Settings", "brwstest", 7), 0);
    EXPECT_EQ(dir.read(r.chainInputPath.substr(dir.path().string().size() + 1)), "\n\n<form action=x.cgi>");
  }
}

TEST(WriteChainInput, UnwritableFolderIsNamed) {
  TChainResult r = WriteChainInput("/nonexistent-dir/x/t.cgi", "<p>", nullptr);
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
  EXPECT_EQ(FieldPaletteLine(written[0].first, written[0].second), "[$email] ;the sender's address");
  EXPECT_EQ(written[1].first, "$gone");
  ASSERT_EQ(launcher.Launches.size(), 1u);
  EXPECT_EQ(launcher.Launches[0].Program, "/opt/qm/qmfields");

  TFormFieldTable empty;
  written = {{"x", "y"}};
  EXPECT_EQ(RunFieldPalette(empty, write, launcher, "/opt/qm/qmfields"), "");
  EXPECT_TRUE(written.empty());
  EXPECT_EQ(launcher.Launches.size(), 2u);

  EXPECT_NE(RunFieldPalette(t, write, launcher, "").find("qmfields"), std::string::npos);
  EXPECT_EQ(launcher.Launches.size(), 2u);
}

TEST(PerlNameOfPaletteLine, TakesTheBracketedName) {
  EXPECT_EQ(PerlNameOfPaletteLine("[$email] ;the sender's address"), "$email");
  EXPECT_EQ(PerlNameOfPaletteLine("[$a] ;"), "$a");
  EXPECT_EQ(PerlNameOfPaletteLine("odd"), "odd");
}
