// A module open in a tab serves the file perl loads for the script's `use`, through the real
// main window and the real perl: a breakpoint in the module stops, Step Into enters it, the
// tab's unsaved text is what runs, and Check Syntax reports the tab's error. Wherever perl
// finds the file (a `use lib` of $FindBin::Bin/lib or of a relative folder, a -I on the
// "#!" line, or beside the script) and whatever package the file starts with; and a run after one of the other shape,
// in the same folders, loads the tab's text as it is now.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTabBar>

#include "debugger/inspect/debug_glyphs.h"
#include "debugger/ui/run_controller.h"
#include "editor/control/caret_control.h"
#include "ide/ui/ide_window_fixture.h"

namespace {

// Where the module lies and how the script's first two lines make perl find it.
struct TPlace {
  const char* name;
  const char* useLib;  // two lines
  const char* module;  // the module's file, below the script's folder
};
const TPlace kPlaces[] = {
    {"lib of FindBin", "use FindBin;\nuse lib \"$FindBin::Bin/lib\";\n", "lib/Inv.pm"},
    {"relative lib", "use lib 'lib';\n\n", "lib/Inv.pm"},
    {"beside the script", "\n\n", "Inv.pm"},
    {"lib by its I switch", "#!/usr/bin/perl -Ilib\n\n", "lib/Inv.pm"},
};

void PrintTo(const TPlace& place, std::ostream* os) { *os << place.name; }

// The package the module starts with: named after its file, or not.
const char* const kNamed = "package Inv;";
const char* const kUnnamed = "package Inv::Item;";

std::string ModuleText(const char* firstPackage) {
  return std::string(firstPackage) +
         "\n"                            // 1
         "$Inv::FROM = 'disk';\n"        // 2
         "sub tag { 'tag' }\n"           // 3
         "package Inv::Store;\n"         // 4
         "sub new { bless {}, shift }\n"  // 5
         "sub go {\n"                    // 6
         "  my ($self, $n) = @_;\n"      // 7
         "  return $n * 10;\n"           // 8
         "}\n"                           // 9
         "1;\n";                         // 10
}

class ModuleTabs : public ::testing::TestWithParam<TPlace>, public IdeWindowFixture {
 protected:
  void SetUp() override {
    StartForRuns();
    form->resize(900, 600);
    RecordDialogs();
  }
  TRunController& Run() { return form->RunController(); }
  TVizodiVidu& Tab(int tab) { return form->ScriptEditor(tab)->Control(); }
  std::string ModulePath() { return dir.file(std::string("work/") + GetParam().module); }

  // The script and the module, saved, opened from the File menu: the script first, so it is
  // the main one.
  void OpenBoth(const char* firstPackage) {
    const std::string script = dir.write("work/stock.pl", std::string(GetParam().useLib) +
                                                              "use Inv;\n"                        // 3
                                                              "my $s = Inv::Store->new;\n"        // 4
                                                              "my $r = $s->go(2);\n"              // 5
                                                              "print \"r=$r from $Inv::FROM\\n\";\n");  // 6
    saved_ = ModuleText(firstPackage);
    dir.write(std::string("work/") + GetParam().module, saved_);
    for (const std::string& path : {script, ModulePath()}) {
      prompter.AnswerOpen(path);
      Click("FileOpen");
    }
    ASSERT_EQ(form->State().documents.DocumentCount(), 2);
    ASSERT_EQ(form->State().documents.mainScriptDocument, 0);
  }
  // The tab comes forward by a click on its page's tab, and its editor has the keys.
  void ShowTab(int tab) {
    int index = -1;
    for (QWidget* w = form->ScriptEditor(tab); w && index < 0; w = w->parentWidget()) index = Pages()->indexOf(w);
    ASSERT_GE(index, 0);
    ClickAt(Pages()->tabBar(), Pages()->tabBar()->tabRect(index).center());
    form->ScriptEditor(tab)->setFocus();
    ASSERT_TRUE(RunUntil([&] { return QApplication::focusWidget() == form->ScriptEditor(tab); }));
  }
  void CaretIn(int tab, int row) {
    ShowTab(tab);
    Tab(tab).Caret().SetVisibleRow(row);
    Tab(tab).Caret().SetVisibleColumn(1);
  }
  // The key that the Run/Debug menu gives item NAME, where the keys are.
  void MenuKey(const char* name) {
    const QKeyCombination key = form->MenuItem(name)->shortcut()[0];
    Keys(key.key(), key.keyboardModifiers());
  }
  // Row ROW of TAB becomes TEXT, typed over the row's selected text.
  void Retype(int tab, int row, const char* text) {
    CaretIn(tab, row);
    Keys(Qt::Key_Home);
    Keys(Qt::Key_End, Qt::ShiftModifier);
    Type(QString::fromUtf8(text));
    ASSERT_NE(Tab(tab).Text().find(std::string(text) + "\r"), std::string::npos) << Tab(tab).Text();
  }
  bool PausedIn(int tab, int row) {
    return RunUntil([&] {
      const TRunSession& s = Run().Session();
      return s.Phase() == TRunPhase::Paused && Run().QueuedCodes() == 0 && s.PausedTab() == tab &&
             s.PausedLine() == row && Tab(tab).LineHasGlyph(dgPausedLine, row);
    });
  }
  bool Listed(const std::string& text) {
    auto* errors = Widget<QListWidget>("ListBoxErrors");
    for (int i = 0; i < errors->count(); ++i)
      if (errors->item(i)->text().toStdString().find(text) != std::string::npos) return true;
    return false;
  }
  std::string Errors() {
    std::string all;
    auto* errors = Widget<QListWidget>("ListBoxErrors");
    for (int i = 0; i < errors->count(); ++i) all += errors->item(i)->text().toStdString() + "\n";
    return all;
  }

  // The module's tab starts with FIRSTPACKAGE and says 'tab' (unsaved): a debug run stops in
  // it, steps into it and prints the tab's word; Check Syntax reports its unsaved error.
  void DebugTheModule(const char* firstPackage) {
    SCOPED_TRACE(firstPackage);
    Retype(1, 1, firstPackage);
    Retype(1, 2, "$Inv::FROM = 'tab';");
    ASSERT_TRUE(Tab(1).GetModified());
    Click("ToolsClearOutput");
    Click("RunContinue");
    ASSERT_TRUE(PausedIn(0, 5)) << Output() << Errors();
    MenuKey("RunStepInto");
    ASSERT_TRUE(PausedIn(1, 7)) << "Step Into enters the module's sub";
    MenuKey("RunContinue");
    ASSERT_TRUE(PausedIn(1, 8)) << "the module's breakpoint stops";
    MenuKey("RunContinue");
    ASSERT_TRUE(Finished());
    EXPECT_NE(Output().find("r=20 from tab\r"), std::string::npos) << Output() << Errors();

    Retype(1, 10, "if (1;");
    Click("RunCheckSyntax");
    ASSERT_TRUE(Finished());
    EXPECT_TRUE(Listed(ModulePath() + " line 10")) << Errors();
    EXPECT_FALSE(Listed("syntax OK")) << Errors();
    Retype(1, 10, "1;");
    Click("RunCheckSyntax");
    ASSERT_TRUE(Finished());
    EXPECT_TRUE(Listed("syntax OK")) << Errors();
    EXPECT_EQ(dir.read(std::string("work/") + GetParam().module), saved_) << "the saved file is never touched";
  }
  // Breakpoints on the script's call of the module and on the module's return.
  void SetBreakpoints() {
    CaretIn(0, 5);
    MenuKey("RunToggleBreakpoint");
    CaretIn(1, 8);
    MenuKey("RunToggleBreakpoint");
    ASSERT_TRUE(Tab(0).LineHasGlyph(dgBreakpoint, 5));
    ASSERT_TRUE(Tab(1).LineHasGlyph(dgBreakpoint, 8));
  }

  std::string saved_;  // the module's file as saved
};

// In fresh folders the named shape, then in the same folders the other one.
TEST_P(ModuleTabs, NamedThenUnnamed) {
  OpenBoth(kNamed);
  SetBreakpoints();
  DebugTheModule(kNamed);
  DebugTheModule(kUnnamed);
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
}

// In fresh folders the shape not named after the file, then in the same folders the named one.
TEST_P(ModuleTabs, UnnamedThenNamed) {
  OpenBoth(kUnnamed);
  SetBreakpoints();
  DebugTheModule(kUnnamed);
  DebugTheModule(kNamed);
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
}

// A script that puts its folder before the IDE's hook by hand loads the tab's file from the
// disk: the run says so in the error list rather than leaving the tab's breakpoints unheard.
class ModuleTabPassedBy : public ::testing::Test, public IdeWindowFixture {};

TEST_F(ModuleTabPassedBy, TheRunNamesATabsFileLoadedFromTheDisk) {
  StartForRuns();
  RecordDialogs();
  const std::string script = dir.write("work/stock.pl", "BEGIN { unshift @INC, 'lib' }\nuse Inv;\nprint \"from $Inv::FROM\\n\";\n");
  const std::string module = dir.write("work/lib/Inv.pm", ModuleText(kUnnamed));
  for (const std::string& path : {script, module}) {
    prompter.AnswerOpen(path);
    Click("FileOpen");
  }
  ASSERT_EQ(form->State().documents.DocumentCount(), 2);
  Click("RunContinue");
  ASSERT_TRUE(Finished());
  EXPECT_NE(Output().find("from disk\r"), std::string::npos) << Output();
  auto* errors = Widget<QListWidget>("ListBoxErrors");
  ASSERT_EQ(errors->count(), 1);
  EXPECT_EQ(errors->item(0)->text().toStdString(),
            "Quillmate: perl loaded lib/Inv.pm from the disk, not from its open tab: the tab's breakpoints and "
            "unsaved changes do not apply to it.");
  EXPECT_TRUE(dialogs.empty()) << ::testing::PrintToString(dialogs);
}

INSTANTIATE_TEST_SUITE_P(Places, ModuleTabs, ::testing::ValuesIn(kPlaces), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
});

}  // namespace
