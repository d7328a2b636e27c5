// Under the usual umask (022) every folder the IDE makes for its work is 0700 and every file it
// writes there 0600: the installation folder it makes and fills on a first start, a run, a
// debug run and View in Browser, listed mode by mode. Another user reads nothing of the
// user's scripts, their output or their pages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>

#include <filesystem>
#include <iostream>

#include "ide/ui/main_window/ide_window_cgi.h"
#include "ide_window_fixture.h"
#include "support/file_modes.h"

namespace {
class PrivateModes : public ::testing::Test, public IdeWindowFixture {
 protected:
  PrivateModes() : umask_(022) {}
  ScopedUmask umask_;
};

TEST_F(PrivateModes, EveryFolderAndFileMadeForARunADebugRunAndViewInBrowserIsTheUsersAlone) {
  // No `main dir`: the IDE makes the per-user installation folder and copies the shipped files.
  env.Set("QUILLMATE_SHARE", std::string(QM_SOURCE_DIR) + "/share");
  dir.write("config/quillmate2.ini", std::string("[Settings]\n") + kSettings + "autolastscr=0\n");
  Start();
  CountRuns();
  RecordDialogs();
  const std::string data = dir.file("data");
  ASSERT_EQ(form->State().installFolder, data + "/quillmate/");

  Script("my $x = 1;\nprint \"Content-type: text/html\\n\\n<p>x=$x</p>\\n\";\nwarn \"done\\n\";\n");
  ASSERT_TRUE(RunToEnd());
  ASSERT_NE(Output().find("x=1"), std::string::npos) << Output();
  // A debug run: a breakpoint on the first line, the stop, then on to the end.
  CaretTo(1);
  Key(Qt::Key_F5);
  Key(Qt::Key_F9);
  ASSERT_TRUE(PausedAt(1));
  // The run copy and the module are there while the run is.
  std::vector<std::string> modes = ModesBelow(data);
  ASSERT_TRUE(RunToEnd());
  ShowPage("OutputPage");
  Click(form->Cgi().ButtonViewBrowse);
  ASSERT_TRUE(std::filesystem::exists(data + "/quillmate/htmlout.htm"));

  for (const std::string& line : ModesBelow(data))
    if (std::find(modes.begin(), modes.end(), line) == modes.end()) modes.push_back(line);
  for (const std::string& line : modes) {
    std::cout << line << "\n";
    EXPECT_TRUE(line.starts_with(line.back() == '/' ? "0700 " : "0600 ")) << line;
  }
  for (const char* made : {"0700 quillmate/debug/", "0600 quillmate/debug/QM2DB.pm", "0600 quillmate/debug/qm_out.qmt",
                           "0600 quillmate/debug/qm_err.qmt", "0600 quillmate/debug/sqmdtest.cgi",
                           "0600 quillmate/htmlout.htm", "0700 quillmate/DEBUG2/"})
    EXPECT_NE(std::find(modes.begin(), modes.end(), made), modes.end()) << made;
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
  EXPECT_TRUE(prompter.Messages().empty());
}
}  // namespace
