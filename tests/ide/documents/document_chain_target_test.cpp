// The chain target's project leaves its browser test through the project record: another
// script's project is read and written whole, the main script's record is changed and saved.
#include <gtest/gtest.h>

#include "ide/documents/document_fixture.h"
#include "platform/paths.h"
#include "platform/profile.h"

namespace {

using ChainTargetTest = DocumentFixture;

// The seed fills four sections and keeps an empty INPUTS value, so a rewrite that dropped a
// section, a key or an empty value would show in ExpectWholeAndOff. brwstest starts at 1 so that
// the test can see it turned off.
constexpr const char* kSeed =
    "[Settings]\nargs=-q\nbrwstest=1\n[Watches]\n1=$w\n[Wizard]\nform=old.htm\n[INPUTS]\nname=Joe\nnote=\n";

// Each read passes a default that differs from the seeded value ("gone", 7), so a key lost in the
// rewrite fails the check instead of passing by luck.
void ExpectWholeAndOff(const std::string& project) {
  TProfileFile p(project);
  EXPECT_EQ(p.ReadInt("Settings", "brwstest", 7), 0) << project;
  EXPECT_EQ(p.ReadString("Settings", "args", "gone", 100), "-q") << project;
  EXPECT_EQ(p.ReadString("Watches", "1", "gone", 100), "$w") << project;
  EXPECT_EQ(p.ReadString("Wizard", "form", "gone", 100), "old.htm") << project;
  EXPECT_EQ(p.ReadString("INPUTS", "name", "gone", 100), "Joe") << project;
  EXPECT_EQ(p.ReadString("INPUTS", "note", "gone", 100), "") << project;
}

TEST_F(ChainTargetTest, AnotherScriptsProjectIsReadAndWrittenWhole) {
  OpenPath(Script("work/main.pl"));
  // The folder "a.b" has a dot, so the second case shows that the project is named after "script"
  // itself and is not cut at the folder's dot.
  ASSERT_TRUE(ForceDirectories(dir.file("a.b")));
  struct Case {
    std::string target;
    std::string project;
    bool qmpfiles;  // the projects live in the install folder's "qmp"
  } cases[] = {
      {Script("t.cgi"), dir.file("t.qmp"), false},
      {Script("a.b/script"), dir.file("a.b/script.qmp"), false},
      {Script("a.b/s.pl"), dir.file("inst/qmp/s.qmp"), true},
  };
  for (const Case& c : cases) {
    state->settings.qmpfiles = c.qmpfiles ? 1 : 0;
    ForceDirectories(ExtractFilePath(c.project));
    // dir.write takes a path relative to the temporary folder, so the folder prefix and the
    // separator after it are cut from the absolute project path.
    dir.write(c.project.substr(dir.path().string().size() + 1), kSeed);
    std::string error;
    ASSERT_TRUE(commands->LeaveBrowserTest(c.target, error)) << error;
    ExpectWholeAndOff(c.project);
  }
  // The main script's record was not touched.
  EXPECT_EQ(project().filePath, dir.file("work/main.qmp"));
  // main.qmp was never seeded, so brwstest 0 and empty inputs mean no chain target's values
  // reached the main record.
  EXPECT_EQ(project().brwstest, 0);
  EXPECT_TRUE(project().inputs.empty());
}

TEST_F(ChainTargetTest, TheMainScriptChangesItsRecordWhichIsSavedWhole) {
  const std::string main = Script("work/main.pl");
  dir.write("work/main.qmp", kSeed);
  OpenPath(main);
  ASSERT_EQ(project().brwstest, 1);
  ASSERT_EQ(project().SavedInput("NAME"), "Joe");
  state->sections.watches.AddWatch("$added", "");
  std::string error;
  ASSERT_TRUE(commands->LeaveBrowserTest(main, error)) << error;
  EXPECT_EQ(project().brwstest, 0);
  ExpectWholeAndOff(dir.file("work/main.qmp"));
  // The added watch is written under key "2", after the seeded "1", so the record's own watches
  // were saved along with the kept sections.
  EXPECT_EQ(TProfileFile(dir.file("work/main.qmp")).ReadString("Watches", "2", "gone", 100), "$added");
}

TEST_F(ChainTargetTest, AProjectThatCannotBeWrittenIsNamed) {
  OpenPath(Script("work/main.pl"));
  dir.write("plain", "not a folder");
  std::string error;
  // "plain" is a file, so no project can be written beneath it. The call must fail and name the
  // project path it tried.
  EXPECT_FALSE(commands->LeaveBrowserTest(dir.file("plain/t.cgi"), error));
  EXPECT_EQ(error, "Cannot write " + dir.file("plain/t.qmp") + ".");
}

}  // namespace
