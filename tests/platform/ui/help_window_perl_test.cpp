/*
 * Checks the help window: every help context maps to a page whose local links point at files in
 * the source tree's help folder, context pages and a keyboard map built from a callback are
 * rendered, a missing page is named, and Perl lookups go through the perldoc found on PATH. Perl
 * answers arrive after ShowPerlFunction or ShowPerlPage returns, so those tests poll ShownText
 * until the "Looking up" note is replaced. Prepending a folder holding a shell script named
 * perldoc to PATH lets two tests control what perldoc prints and how long it runs.
 */
#include "platform/ui/help_window.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/paths.h"
#include "support/run_until.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

namespace {

// Built from the QM_SOURCE_DIR compile definition; the trailing slash lets page names and link
// targets be appended directly.
const std::string kHelpFolder = std::string(QM_SOURCE_DIR) + "/share/help/";

// Waits until the window shows something other than its "Looking up" note (a broken perldoc
// fails the test instead of hanging it).
QString WaitForAnswer(THelpWindow& window) {
  // RunUntil's result is not checked: after the 30-second bound the current text is returned
  // anyway, and the caller's check on its content decides the test.
  RunUntil([&] { return !window.ShownText().contains("Looking up"); }, std::chrono::seconds(30));
  return window.ShownText();
}

// A stand-in perldoc at the front of PATH.
std::string FakePerldoc(const TempDir& dir, const std::string& body) {
  // The script is BODY behind a /bin/sh line, written as bin/perldoc under DIR; writing it again
  // replaces the previous body.
  std::string path = dir.write("bin/perldoc", "#!/bin/sh\n" + body);
  // owner_all sets read, write and execute for the owner only, which is enough for the test's own
  // process to run the script.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  // Returns the folder rather than the script so the caller can put it at the front of PATH.
  return dir.path().string() + "/bin";
}

TEST(HelpWindow, EveryContextHasAPageWhoseLinksResolve) {
  std::vector<std::string> pages = {"contents.htm", "keyword_index.htm", "faq.htm", "perlfunc.htm"};
  for (int context : THelpWindow::Contexts()) {
    std::string page = THelpWindow::PageOfContext(context);
    ASSERT_FALSE(page.empty()) << context;
    pages.push_back(page);
  }
  // Exactly 20 contexts are expected, so adding or removing a context needs this count changed
  // too.
  EXPECT_EQ(THelpWindow::Contexts().size(), 20u);
  QRegularExpression href("href=\"([^\"]*)\"");
  for (const std::string& page : pages) {
    SCOPED_TRACE(page);
    ASSERT_TRUE(FileExists(kHelpFolder + page));
    QString html = QString::fromLatin1(QByteArray::fromStdString(ReadFileBytes(kHelpFolder + page)));
    for (auto it = href.globalMatch(html); it.hasNext();) {
      QString target = it.next().captured(1);
      // perldoc: links are answered by running perldoc, not by a file, so they have nothing to
      // find on disk.
      if (target.startsWith("perldoc:")) continue;
      // section('#', 0, 0) drops any anchor, so "faq.htm#top" is checked as "faq.htm".
      EXPECT_TRUE(FileExists(kHelpFolder + target.section('#', 0, 0).toStdString())) << target.toStdString();
    }
  }
}

TEST(HelpWindow, ContextPagesAndTheLiveKeyboardMap) {
  THelpWindow window(kHelpFolder);
  window.ShowContext(1030);
  EXPECT_TRUE(window.ShownText().startsWith("Regular Expression Search/Replace"));
  // The source is called when the keyboard map context is shown, so it must be set before
  // ShowContext(1055).
  window.SetKeyboardMapSource([] {
    return std::vector<THelpWindow::TKeyRow>{{"Find...", "Ctrl+F"}, {"Step Over", "F8"}};
  });
  window.ShowContext(1055);
  QString map = window.ShownText();
  EXPECT_TRUE(map.startsWith("Keyboard Map"));
  // The chain of indexOf checks proves each command precedes its key and the rows keep the
  // source's order.
  EXPECT_LT(map.indexOf("Find..."), map.indexOf("Ctrl+F"));
  EXPECT_LT(map.indexOf("Ctrl+F"), map.indexOf("Step Over"));
  EXPECT_LT(map.indexOf("Step Over"), map.indexOf("F8"));
  window.ShowContext(4242);
  EXPECT_TRUE(window.ShownText().contains("no help page for help context 4242"));
}

TEST(HelpWindow, AMissingPageIsNamed) {
  TempDir dir;
  // The temporary folder is empty, so faq.htm cannot be found there and the window must report its
  // full path.
  THelpWindow window(dir.path().string());
  window.ShowFaq();
  EXPECT_TRUE(window.ShownText().contains(QString::fromStdString(dir.file("faq.htm"))))
      << window.ShownText().toStdString();
}

TEST(HelpWindow, PerlFunctionHelpFromPerldoc) {
  THelpWindow window(kHelpFolder);
  window.ShowPerlFunction("print");
  EXPECT_TRUE(WaitForAnswer(window).contains("print FILEHANDLE LIST"));
  window.ShowPerlFunction("xor");
  EXPECT_TRUE(WaitForAnswer(window).contains("perlop"));
  window.ShowPerlFunction("nosuchword");
  EXPECT_TRUE(WaitForAnswer(window).contains("No documentation for perl function 'nosuchword' found"))
      << window.ShownText().toStdString();
}

TEST(HelpWindow, PerldocStubAndHangingPerldoc) {
  TempDir dir;
  ScopedEnv env;
  // ScopedEnv puts PATH back when the test ends; the script writes to stderr and exits 1, and that
  // stderr text is expected on screen.
  env.Set("PATH", FakePerldoc(dir, "echo 'You need to install the perl-doc package to use this program.' >&2\n"
                                   "exit 1\n") +
                      ":" + std::getenv("PATH"));
  THelpWindow window(kHelpFolder);
  window.ShowPerlPage("perl");
  EXPECT_TRUE(WaitForAnswer(window).contains("You need to install the perl-doc package to use this program."));

  // Same path as before, so the window keeps finding this script through the PATH already set.
  FakePerldoc(dir, "exec sleep 30\n");
  // The limit must run out within WaitForAnswer's 30 seconds for the "gave no answer" text to
  // appear.
  window.SetPerldocTimeLimit(300);
  window.ShowPerlFunction("print");
  EXPECT_TRUE(WaitForAnswer(window).contains("gave no answer")) << window.ShownText().toStdString();
}

}  // namespace
