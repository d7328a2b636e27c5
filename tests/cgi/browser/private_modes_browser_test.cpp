// Under the usual umask (022) the browser test's folder, its pages (which hold the form's
// token) and the browser's profile folders are the user's alone: folders 0700, files 0600,
// listed mode by mode. Skipped without chromium.
#include <gtest/gtest.h>

#include <iostream>

#include "ide_window_browser_fixture.h"
#include "support/file_modes.h"

namespace {
class BrowserTestModes : public IdeWindowBrowser {
 protected:
  BrowserTestModes() : umask_(022) {}
  ScopedUmask umask_;  // before the window starts
};

TEST_F(BrowserTestModes, TheBrowserTestsFoldersAndPagesAreTheUsersAlone) {
  if (!HaveChromium()) GTEST_SKIP() << "no chromium installed";
  CountRuns();
  Cgi().CheckStopTop->setChecked(false);
  const std::string script = dir.write("work/t.cgi", kScript);
  prompter.AnswerOpen(script);
  Click("FileOpen");
  Display(dir.write("work/form.htm", std::string("<form action=\"/cgi-bin/t.cgi\"><input name=a value=1>") +
                                         kSubmitButton + "</form>"));
  ASSERT_TRUE(ClickSubmit("qmform.htm"));
  ASSERT_TRUE(RunUntilSlow([&] { return Contains(Output(), "got [a=1]"); })) << Output();
  ASSERT_TRUE(ClickSubmit("qmform2.htm"));
  ASSERT_TRUE(RunUntilSlow([&] { return Contains(Output(), "got [second=yes]"); })) << Output();

  // What the browser itself keeps in its profile is its own, behind the profile's 0700.
  const std::vector<std::string> modes = ModesBelow(install + "DEBUG2", {"browser-profile"});
  for (const std::string& line : modes) {
    std::cout << line << "\n";
    EXPECT_TRUE(line.starts_with(line.back() == '/' ? "0700 " : "0600 ")) << line;
  }
  for (const char* made : {"0700 ./", "0600 res.htm", "0600 qmform.htm", "0600 qmform2.htm", "0700 browser-profile/"})
    EXPECT_NE(std::find(modes.begin(), modes.end(), made), modes.end()) << made;
  EXPECT_EQ(ModeOf(install + "DEBUG2/browser-profile/Default"), 0700);
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
}
}  // namespace
