// The Perl library in a script tab: each module, paged down as a user pages, shows on every
// page the codes a direct lex of the whole module gives (a fixed sample of the modules in CI;
// QM_FULL_CORPUS=1 opens every one).
#include <gtest/gtest.h>

#include <QApplication>

#include "ide_window_fixture.h"
#include "support/colour_check.h"

namespace {
class PaintedLibrary : public ::testing::Test, public IdeWindowFixture {
 protected:
  void SetUp() override {
    WriteIni();
    Start();
  }
};

TEST_F(PaintedLibrary, EveryPageOfAModuleInAScriptTabShowsADirectLex) {
  const std::vector<std::string> modules = PerlLibraryModules(24);
  ASSERT_GT(modules.size(), 10u) << "the Perl library is missing";
  Pages()->setCurrentIndex(0);
  for (const std::string& module : modules) {
    Editor().LoadFromFile(module);
    EXPECT_EQ(PagesDiffer(Editor(), [] { QApplication::processEvents(); }), "") << module;
  }
  Editor().SetModified(false);
}
}  // namespace
