/*
 * Checks that closing a tab moves the later tabs down together with their editors, and that the
 * main script role and its project pass to another script tab or reset to an untitled tab. It also
 * checks how Close and CloseAll treat No, Cancel, and a Yes whose save or project write does not
 * happen. SelectActiveScript is tested for its choice between equal captions and for its project
 * path under qmpfiles. Each test runs TDocumentCommands over the fixture's fake sheets and
 * editors. The scripted prompter must find its queued answers used in order.
 */
#include <gtest/gtest.h>

#include "ide/documents/document_fixture.h"
#include "platform/profile.h"

namespace {

class CloseTest : public DocumentFixture {
 protected:
  // Tab 0 holds s0.pl; tabs 1 to N-1 hold s1.pl ... as scripts, each with its own text.
  void OpenTabs(int n) {
    // The first tab is untouched when this runs, so s0.pl opens into tab 0 and becomes the main
    // script. Each later file gets a new tab.
    OpenPath(Script("s0.pl", "zero\n"));
    for (int i = 1; i < n; ++i) OpenPath(Script("s" + std::to_string(i) + ".pl", "text " + std::to_string(i) + "\n"));
  }
};

TEST_F(CloseTest, ClosingAMiddleTabMovesTheLaterOnesWithTheirEditors) {
  OpenTabs(5);
  // Each editor carries its own starting tab index as a mark, so after the close the marks show
  // which editor ended up at which tab.
  for (int i = 0; i < 5; ++i) Ed(i).marks = {i};
  Ed(3).Type("typed");  // an undo step that must travel with its tab
  MemoryScriptEditor* e3 = &Ed(3);
  MemoryScriptEditor* e4 = &Ed(4);
  MemoryScriptEditor* closing = &Ed(2);
  // The main script sits after the closed tab, so its index must drop from 4 to 3.
  docs().mainScriptDocument = 4;
  commands->TabShown(2);
  commands->Close();
  EXPECT_EQ(docs().DocumentCount(), 4);
  EXPECT_EQ(docs().mainScriptDocument, 3);
  // After tab 2 closes, the tab before it, tab 1, becomes active.
  EXPECT_EQ(docs().activeDocument, 1);
  EXPECT_FALSE(docs().Sheet(4)->TabVisible());
  EXPECT_EQ(Caption(2), "s3.pl");
  EXPECT_EQ(Caption(3), "s4.pl");
  EXPECT_EQ(&Ed(2), e3);
  EXPECT_EQ(&Ed(3), e4);
  EXPECT_EQ(e3->text, "text 3\r\ntyped");
  EXPECT_EQ(e3->undoSteps, 1);
  EXPECT_EQ(e3->marks, std::vector<int>{3});
  EXPECT_EQ(e4->marks, std::vector<int>{4});
  // Image 0 follows the main script to its new index 3.
  EXPECT_EQ(hooks.images[3], 0);

  // The next new tab takes the closed tab's editor over: empty, nothing to undo, no marks.
  EXPECT_EQ(docs().Sheet(4)->Editor(), closing);
  commands->NewTab();
  EXPECT_EQ(&Ed(4), closing);
  EXPECT_EQ(closing->text, "");
  EXPECT_EQ(closing->undoSteps, 0);
  EXPECT_TRUE(closing->marks.empty());
}

TEST_F(CloseTest, ClosingTheMainScriptPassesItToTheFirstScript) {
  OpenPath(Script("main.pl"));
  dir.write("main.qmp", "[Settings]\nargs=main args\n");
  commands->OpenModuleLibrary(Script("M.pm"));
  OpenPath(Script("second.pl"));
  dir.write("second.qmp", "[Settings]\nargs=second args\n");
  commands->TabShown(0);
  commands->Close();
  // Tab 0 was the main script; the module tab is passed over.
  EXPECT_EQ(docs().mainScriptDocument, 1);
  // The new main script's own second.qmp is loaded, so its arguments replace those of main.qmp.
  EXPECT_EQ(state->project.mainScriptPath, dir.file("second.pl"));
  EXPECT_EQ(state->project.filePath, dir.file("second.qmp"));
  EXPECT_EQ(state->project.scriptArguments, "second args");
  EXPECT_EQ(hooks.currentFile, dir.file("second.pl"));
  EXPECT_EQ(hooks.images[1], 0);
  // Tab 0 now holds the module, which gets no main-script image.
  EXPECT_EQ(hooks.images[0], -1);
  // The closed main script's project was written.
  EXPECT_EQ(TProfileFile(dir.file("main.qmp")).ReadString("Settings", "script", "", 300), dir.file("main.pl"));
}

TEST_F(CloseTest, OnlyModulesLeftMakesTabZeroTheMainScriptWithoutAProject) {
  commands->NewTab();
  // Marking tab 0 as a module leaves only modules open once tab 1 is closed.
  docs().Record(0)->isScript = 0;
  commands->OpenModuleLibrary(Script("M.pm"));
  docs().mainScriptDocument = 1;
  state->project.filePath = "";
  commands->TabShown(1);
  commands->Close();
  EXPECT_EQ(docs().mainScriptDocument, 0);
  EXPECT_EQ(state->project.mainScriptPath, "");
  // An untitled main script has no project: not a ".qmp" shared by all untitled scripts.
  EXPECT_EQ(state->project.filePath, "");
  EXPECT_EQ(state->CurrentFileName, "Untitled");
}

TEST_F(CloseTest, ClosingTheOnlyTabResetsItAsNew) {
  OpenPath(Script("only.pl"));
  EXPECT_TRUE(commands->Close());
  EXPECT_EQ(docs().DocumentCount(), 1);
  // Closing the last tab does not remove it. The tab comes back as an empty "Main Script" with no
  // file and no project.
  EXPECT_EQ(Caption(0), "Main Script");
  EXPECT_EQ(Ed(0).text, "");
  EXPECT_EQ(state->project.filePath, "");
  EXPECT_EQ(state->project.mainScriptPath, "");
  EXPECT_EQ(docs().Record(0)->path, "");
}

TEST_F(CloseTest, CloseAllStopsAtTheFirstCancel) {
  OpenTabs(3);
  for (int i = 0; i < 3; ++i) Ed(i).Type("changed");
  // CloseAll asks from the last tab down. s2.pl gets No and closes unsaved. s1.pl gets Cancel,
  // which stops the run, so s0.pl is never asked.
  prompter.AnswerMessage(mrNo, "Save changes to s2.pl?").AnswerMessage(mrCancel, "Save changes to s1.pl?");
  EXPECT_FALSE(commands->CloseAll());
  EXPECT_EQ(docs().DocumentCount(), 2);
  EXPECT_EQ(Caption(1), "s1.pl");
  EXPECT_EQ(Ed(1).text, "text 1\r\nchanged");
  EXPECT_EQ(Ed(0).text, "zero\r\nchanged");
  // No discards the changes: s2.pl on disk still has its original text.
  EXPECT_EQ(dir.read("s2.pl"), "text 2\n");
  EXPECT_EQ(prompter.Pending(), 0u);
}

TEST_F(CloseTest, CloseAllAsksForTheFirstTabLast) {
  OpenTabs(2);
  Ed(0).Type("changed");
  // Tab 1 is unchanged and closes without a question, so the only prompt is the one for tab 0,
  // which comes last.
  prompter.AnswerMessage(mrNo, "Save changes to script?");
  EXPECT_TRUE(commands->CloseAll());
  EXPECT_EQ(docs().DocumentCount(), 1);
  EXPECT_EQ(Ed(0).text, "");
}

// A Yes whose save does not happen keeps the tab, its text and its changes.
TEST_F(CloseTest, YesWithoutASaveCountsAsCancel) {
  struct Case {
    const char* what;
    bool untitled;
  };
  // The untitled case cancels its Save As dialog. The titled case gets a write that fails.
  for (const Case c : {Case{"Save As cancelled", true}, Case{"write failed", false}}) {
    SCOPED_TRACE(c.what);
    commands->NewTab();
    const int tab = docs().activeDocument;
    if (!c.untitled) {
      // A folder in the way of the temporary file makes the write fail, even for root.
      std::string p = Script("locked.pl", "old\n");
      std::filesystem::create_directories(dir.file(".locked.pl.tmp"));
      docs().Record(tab)->path = p;
      docs().Sheet(tab)->SetCaption("locked.pl");
    }
    Ed(tab).Type("precious");
    // The first answer says Yes to saving. The second either returns no file from the dialog or
    // dismisses the write error.
    prompter.AnswerMessage(mrYes);
    if (c.untitled) prompter.AnswerSave(std::nullopt);
    else prompter.AnswerMessage(mrOk);  // the write error
    EXPECT_FALSE(commands->Close());
    EXPECT_EQ(docs().activeDocument, tab);
    EXPECT_EQ(Ed(tab).text, "precious");
    EXPECT_TRUE(Ed(tab).Modified());
    if (!c.untitled) {
      EXPECT_EQ(dir.read("locked.pl"), "old\n");
    }
  }
  EXPECT_EQ(prompter.Pending(), 0u);
}

TEST_F(CloseTest, NewInCloseFormWithYesAndACancelledSaveAsKeepsTheText) {
  Ed(0).Type("untitled work");
  prompter.AnswerMessage(mrYes, "Save changes to script?").AnswerSave(std::nullopt);
  EXPECT_FALSE(commands->Close());
  EXPECT_EQ(Ed(0).text, "untitled work");
  EXPECT_TRUE(Ed(0).Modified());
}

TEST_F(CloseTest, AFailedProjectWriteCancelsTheCloseOfTheMainScript) {
  OpenTabs(2);
  std::filesystem::create_directories(dir.file(".s0.qmp.tmp"));  // the project cannot be replaced
  std::filesystem::create_directories(dir.file(".s0.qmp.lock"));
  commands->TabShown(0);
  // The OK dismisses the error about the project. The close is then cancelled and tab 0 keeps its
  // text.
  prompter.AnswerMessage(mrOk);
  EXPECT_FALSE(commands->Close());
  EXPECT_EQ(docs().DocumentCount(), 2);
  EXPECT_EQ(Ed(0).text, "zero\r\n");
  EXPECT_EQ(prompter.Messages().back().Type, mtError);
}

TEST_F(CloseTest, SelectActiveScriptTakesTheFirstOfTwoEqualCaptions) {
  OpenPath(Script("main.pl"));
  OpenPath(Script("a/tool.pl"));
  commands->OpenModuleLibrary(Script("M.pm"));
  OpenPath(Script("b/tool.pl"));
  int selected = -1;
  // Only script tabs are listed, so M.pm is left out. selected gets the main script's index, 0.
  EXPECT_EQ(commands->ScriptCaptions(&selected), (std::vector<std::string>{"main.pl", "tool.pl", "tool.pl"}));
  EXPECT_EQ(selected, 0);

  state->sections.watches.SetExpressions({"$count", "@rows"});
  // Two tabs are captioned "tool.pl". The first one, a/tool.pl in tab 1, is taken.
  commands->SelectActiveScript(std::string("tool.pl"));
  EXPECT_EQ(docs().mainScriptDocument, 1);
  EXPECT_EQ(docs().activeDocument, 1);
  EXPECT_EQ(state->project.mainScriptPath, dir.file("a/tool.pl"));
  EXPECT_EQ(state->project.filePath, dir.file("a/tool.qmp"));
  EXPECT_EQ(hooks.currentFile, dir.file("a/tool.pl"));
  // The watches went into the old main script's project, and come back from it.
  commands->SelectActiveScript(std::string("main.pl"));
  EXPECT_EQ(state->sections.watches.Expressions(), (std::vector<std::string>{"$count", "@rows"}));

  // Neither an empty choice nor a module caption moves the main script away from tab 0, where the
  // previous call put it.
  commands->SelectActiveScript(std::nullopt);
  commands->SelectActiveScript(std::string("M.pm"));  // a module is never the main script
  EXPECT_EQ(docs().mainScriptDocument, 0);
}

TEST_F(CloseTest, SelectActiveScriptFollowsQmpfiles) {
  state->settings.qmpfiles = 1;
  commands->NewTab();
  // With qmpfiles set, the project is expected in the install folder's "qmp" folder under the
  // script's name, not beside the script.
  OpenPath(Script("home/j.doe/bin/tool"));
  commands->SelectActiveScript(std::string("tool"));
  EXPECT_EQ(state->project.filePath, state->installFolder + "qmp/tool.qmp");
  // Choosing the untitled tab as the main script leaves it without a project file.
  commands->SelectActiveScript(std::string("Untitled"));
  EXPECT_EQ(state->project.filePath, "");
}

}  // namespace
