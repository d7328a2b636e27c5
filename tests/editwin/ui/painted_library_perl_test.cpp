// The Perl library in quilledit: each module opened in the window and paged down as a user
// pages shows on every page the codes a direct lex of the whole module gives (a fixed sample
// of the modules in CI; QM_FULL_CORPUS=1 opens every one).
#include "edit_window_fixture.h"
#include "support/colour_check.h"

namespace {
using PaintedLibrary = EditWindowTest;

TEST_F(PaintedLibrary, EveryPageOfAModuleInTheEditWindowShowsADirectLex) {
  const std::vector<std::string> modules = PerlLibraryModules(24);
  ASSERT_GT(modules.size(), 10u) << "the Perl library is missing";
  for (const std::string& module : modules) {
    Open(module);
    EXPECT_EQ(PagesDiffer(Control(), [] { QApplication::processEvents(); }), "") << module;
    window.reset();
  }
}
}  // namespace
