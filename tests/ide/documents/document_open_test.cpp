/*
 * Checks how files open into tabs. An untouched first tab takes the file as main script and loads
 * its project; later files get new tabs up to a limit of ten. A file that is already open is
 * switched to, not loaded again. Unreadable files leave no tab, and a file that is not text opens
 * with one message. Modules are checked for debugging by extension and for being listed in the
 * project only once. The start timer is tested with a quoted, relative or project path on the
 * command line and with the newest recent file. Each test drives the fixture's commands and queues
 * its answers on the scripted prompter.
 */
#include <gtest/gtest.h>

#include "editor/transfer/binary_check.h"
#include "ide/documents/document_fixture.h"
#include "platform/paths.h"
#include "platform/profile.h"

namespace {

using OpenTest = DocumentFixture;

TEST_F(OpenTest, OpenIntoTheFirstTabMakesTheMainScriptAndLoadsItsProject) {
  // The file is written with LF ends. The editor is expected to hold CR LF (see the text check
  // below).
  std::string p = Script("work/Tool.pl", "use strict;\nprint 1;\n");
  // The project sits beside the script with the same base name, so opening the script finds it.
  dir.write("work/Tool.qmp", "[Settings]\nargs=-x\n[Modules]\n0=/lib/A.pm\n");
  prompter.AnswerOpen(p);
  commands->FileOpen();
  EXPECT_EQ(docs().DocumentCount(), 1);
  EXPECT_EQ(state->project.mainScriptPath, p);
  EXPECT_EQ(state->project.filePath, dir.file("work/Tool.qmp"));
  EXPECT_EQ(state->project.scriptArguments, "-x");
  EXPECT_EQ(project().modules, std::vector<std::string>{"/lib/A.pm"});
  EXPECT_EQ(Caption(0), "Tool.pl");
  EXPECT_EQ(docs().Record(0)->path, p);
  // The tab stores the file's modification time as it was opened.
  EXPECT_EQ(docs().Record(0)->lastWrite, std::filesystem::last_write_time(p));
  EXPECT_EQ(Ed(0).text, "use strict;\r\nprint 1;\r\n");
  EXPECT_FALSE(Ed(0).Modified());
  EXPECT_EQ(hooks.currentFile, p);
  EXPECT_EQ(commands->RecentFiles(), std::vector<std::string>{p});
  EXPECT_EQ(settingsFile->ReadRecentFiles(), std::vector<std::string>{p});
  // Loading the project clears the watches once and reports the load once.
  EXPECT_EQ(hooks.Count("ClearWatches"), 1);
  EXPECT_EQ(hooks.Count("ProjectLoaded"), 1);
  // The dialog started in the default folder, as the first tab had no file.
  ASSERT_EQ(prompter.Asked().size(), 1u);
  EXPECT_EQ(prompter.Asked()[0].Dialog.InitialDir, state->installFolder);
}

TEST_F(OpenTest, NewKeepsABusyFirstTabAndNamesUntitledTabsWithoutCase) {
  OpenPath(Script("a.pl"));
  commands->FileNew();
  EXPECT_EQ(docs().DocumentCount(), 2);
  EXPECT_EQ(Caption(1), "Untitled");
  EXPECT_EQ(docs().mainScriptDocument, 0);
  EXPECT_EQ(state->project.mainScriptPath, dir.file("a.pl"));
  EXPECT_EQ(docs().activeDocument, 1);

  // The next untitled name ignores letter case: "UNTITLED1" counts as taken, so the new tab
  // becomes "Untitled2".
  docs().Sheet(1)->SetCaption("UNTITLED1");
  docs().Sheet(0)->SetCaption("Untitled");
  commands->NewTab();
  EXPECT_EQ(Caption(2), "Untitled2");
  EXPECT_EQ(docs().Record(2)->isScript, 1);
  commands->NewModuleLibrary();
  EXPECT_EQ(docs().Record(3)->isScript, 0);
}

TEST_F(OpenTest, NewResetsAnUntouchedFirstTabWithAnEmptyProject) {
  // The old project is written before FileNew resets it. That is why old.qmp still holds the old
  // arguments afterwards.
  state->project.filePath = dir.file("old.qmp");
  state->project.scriptArguments = "kept in the old project";
  commands->FileNew();
  EXPECT_EQ(docs().DocumentCount(), 1);
  EXPECT_EQ(Caption(0), "Main Script");
  EXPECT_EQ(state->project.filePath, "");
  EXPECT_EQ(state->project.mainScriptPath, "");
  EXPECT_EQ(state->project.scriptArguments, "");
  EXPECT_EQ(state->CurrentFileName, "Untitled");
  EXPECT_EQ(TProfileFile(dir.file("old.qmp")).ReadString("Settings", "args", "", 100), "kept in the old project");
}

TEST_F(OpenTest, EveryCommandThatAddsATabRefusesAnEleventh) {
  // Nine NewTab calls next to tab 0 make ten tabs, the limit.
  for (int i = 1; i < kMaxDocuments; ++i) commands->NewTab();
  ASSERT_EQ(docs().DocumentCount(), 10);
  // A typed first tab keeps FileNew from resetting it in place, so FileNew must try to add a tab
  // as well.
  Ed(0).Type("busy");
  std::string p = Script("x.pl");
  const std::function<void()> commandsThatAdd[] = {
      [&] { commands->NewTab(); },
      [&] { commands->NewModuleLibrary(); },
      [&] { OpenPath(p); },
      [&] { commands->OpenModuleLibrary(p); },
      [&] { commands->FileNew(); },
  };
  for (const auto& add : commandsThatAdd) {
    // Each command must show exactly one "ten files open" message and add nothing.
    prompter.AnswerMessage(mrOk, std::string(STenFilesOpen));
    add();
    EXPECT_EQ(docs().DocumentCount(), 10);
  }
  EXPECT_EQ(prompter.Pending(), 0u);
  EXPECT_EQ(prompter.Messages().back().Caption, "Quillmate");
}

TEST_F(OpenTest, OpeningAFileThatIsOpenSwitchesToItsTab) {
  Ed(0).Type("busy");
  std::string p = Script("d/four.pl");
  // A busy first tab sends each open to a new tab, so four.pl ends in tab 4.
  for (const char* name : {"one.pl", "two.pl", "three.pl"}) OpenPath(Script(name));
  OpenPath(p);
  ASSERT_EQ(docs().DocumentCount(), 5);
  commands->TabShown(1);
  // The load count taken here shows later that switching to the tab did not read the file again.
  const int loads = Ed(4).loads;
  // Another spelling of the same file is the same file.
  OpenPath(dir.file("d/../d/four.pl"));
  EXPECT_EQ(docs().DocumentCount(), 5);
  EXPECT_EQ(docs().activeDocument, 4);
  EXPECT_EQ(Ed(4).loads, loads);
  // Another letter case is another file.
  std::string upper = Script("d/FOUR.pl");
  OpenPath(upper);
  EXPECT_EQ(docs().DocumentCount(), 6);
}

TEST_F(OpenTest, ModulesAreDebuggedByTheirNameAndListedOnce) {
  Ed(0).Type("busy");
  struct Case {
    const char* name;
    int debugEnabled;
  };
  // Debugging follows the extension without regard to case: .PM, .plx and .CGI are debuggable and
  // .txt is not.
  const Case cases[] = {{"lib/Big.PM", 1}, {"notes.txt", 0}, {"bin/run.plx", 1}, {"cgi/form.CGI", 1}};
  for (const Case& c : cases) {
    std::string p = Script(c.name);
    commands->OpenModuleLibrary(p);
    const int tab = docs().activeDocument;
    EXPECT_EQ(docs().Record(tab)->debugEnabled, c.debugEnabled) << c.name;
    EXPECT_EQ(docs().Record(tab)->isScript, 0);
    // openList records each module's path with its debug flag.
    EXPECT_EQ(hooks.openList.back(), std::make_pair(p, c.debugEnabled == 1));
  }
  EXPECT_EQ(project().modules.size(), 4u);
  commands->TabShown(1);
  // Closing tab 1 (lib/Big.PM) takes it off openList but leaves the project's four modules as they
  // were.
  commands->Close();
  EXPECT_EQ(hooks.openList.size(), 3u);
  // Opening Big.PM again adds no second entry to the project's modules, but it does return to
  // openList.
  commands->OpenModuleLibrary(dir.file("lib/Big.PM"));
  EXPECT_EQ(project().modules.size(), 4u);
  EXPECT_EQ(hooks.openList.size(), 4u);
}

TEST_F(OpenTest, OpenIntoANewTabDebugsByName) {
  Ed(0).Type("busy");
  OpenPath(Script("readme.txt"));
  // A file opened into a new tab is still a script tab, even when its name rules out debugging.
  EXPECT_EQ(docs().Record(1)->debugEnabled, 0);
  EXPECT_EQ(docs().Record(1)->isScript, 1);
  OpenPath(Script("x.pl"));
  EXPECT_EQ(docs().Record(2)->debugEnabled, 1);
}

TEST_F(OpenTest, OnlyTheFirstDroppedFileOpens) {
  // Only a.pl opens, into the untouched first tab. The other dropped files are ignored.
  commands->FilesDropped({Script("a.pl"), Script("b.pl"), Script("c.pl")});
  EXPECT_EQ(docs().DocumentCount(), 1);
  EXPECT_EQ(docs().Record(0)->path, dir.file("a.pl"));
}

TEST_F(OpenTest, AFileThatCannotBeReadLeavesNoTabThatCouldWriteOverIt) {
  // A folder named like a script cannot be read as a file, the same as a path that does not exist.
  std::filesystem::create_directories(dir.file("folder.pl"));
  const std::string unreadable[] = {dir.file("folder.pl"), dir.file("missing.pl")};
  for (const std::string& p : unreadable) {
    // Into the first tab: the main script stays what it was.
    state->project.mainScriptPath = "";
    prompter.AnswerMessage(mrOk, std::string(SCannotOpenFile));
    OpenPath(p);
    EXPECT_EQ(state->project.mainScriptPath, "");
    EXPECT_EQ(docs().Record(0)->path, "");
    EXPECT_EQ(docs().DocumentCount(), 1);
  }
  Ed(0).Type("busy");
  std::string other = Script("other.pl");
  OpenPath(other);
  commands->TabShown(0);
  // other.pl is in tab 1. A failed open into a new tab leaves the count at 2, keeps tab 0 active
  // and leaves sheet 2 hidden.
  for (const std::string& p : unreadable) {
    prompter.AnswerMessage(mrOk, std::string(SCannotOpenFile));
    OpenPath(p);
    EXPECT_EQ(docs().DocumentCount(), 2) << p;
    EXPECT_EQ(docs().activeDocument, 0);
    EXPECT_FALSE(docs().Sheet(2)->TabVisible());
    prompter.AnswerMessage(mrOk, std::string(SCannotOpenFile));
    commands->OpenModuleLibrary(p);
    EXPECT_EQ(docs().DocumentCount(), 2) << p;
  }
  // Failed module opens add nothing to openList.
  EXPECT_TRUE(hooks.openList.empty());
  EXPECT_EQ(prompter.Pending(), 0u);
}

TEST_F(OpenTest, ACancelledDialogChangesNothing) {
  // Cancelling leaves everything unchanged whether the first tab is untouched or busy, and for the
  // module dialog too.
  prompter.AnswerOpen(std::nullopt);
  commands->FileOpen();
  Ed(0).Type("busy");
  prompter.AnswerOpen(std::nullopt);
  commands->FileOpen();
  prompter.AnswerOpen(std::nullopt);
  commands->OpenModuleLibrary();
  EXPECT_EQ(docs().DocumentCount(), 1);
  EXPECT_EQ(state->project.mainScriptPath, "");
}

// ---- Start timer --------------------------------------------------------------------------

TEST_F(OpenTest, StartTimerOpensTheCommandLineAsWritten) {
  std::string p = Script("My Scripts/Big Report.PL");
  // The quoted path has spaces and an upper-case extension. It opens as written and uses up the
  // command line.
  state->SetCommandLine("\"" + p + "\"");
  ASSERT_TRUE(commands->StartTimerWanted());
  commands->StartTimer();
  EXPECT_EQ(docs().Record(0)->path, p);
  EXPECT_EQ(state->project.mainScriptPath, p);
  EXPECT_EQ(Caption(0), "Big Report.PL");
  EXPECT_EQ(state->commandLine, "");
}

TEST_F(OpenTest, StartTimerMakesARelativePathAbsolute) {
  std::string p = Script("rel/run.pl");
  const auto cwd = std::filesystem::current_path();
  // The relative path is resolved against the current folder when StartTimer runs. The old folder
  // is restored before the checks.
  std::filesystem::current_path(dir.path());
  state->SetCommandLine("rel/run.pl");
  commands->StartTimer();
  std::filesystem::current_path(cwd);
  EXPECT_TRUE(SameFileName(docs().Record(0)->path, p));
  EXPECT_EQ(docs().Record(0)->path.front(), '/');
}

TEST_F(OpenTest, StartTimerWithAProjectOpensItsScript) {
  std::string script = Script("app/main.cgi");
  dir.write("app/main.qmp", "[Settings]\nargs=own\n");
  // The upper-case .QMP is still taken as a project. Its script key names the script to open.
  std::string qmp = dir.write("elsewhere.QMP", "[Settings]\nscript=" + script + "\nargs=from the named one\n");
  state->SetCommandLine(qmp);
  commands->StartTimer();
  EXPECT_EQ(state->project.mainScriptPath, script);
  EXPECT_EQ(docs().Record(0)->path, script);
  // Open loads the script's own project afterwards.
  EXPECT_EQ(state->project.filePath, dir.file("app/main.qmp"));
  EXPECT_EQ(state->project.scriptArguments, "own");
}

TEST_F(OpenTest, StartTimerOpensTheNewestRecentFileOnlyWithAutolastscr) {
  std::string a = Script("a.pl"), b = Script("b.pl");
  // gone.pl does not exist, so loading drops it and keeps the order of the rest.
  settingsFile->WriteRecentFiles({dir.file("gone.pl"), b, a});
  commands->LoadRecentFiles();
  EXPECT_EQ(hooks.recent, (std::vector<std::string>{b, a}));

  state->settings.autolastscr = 0;
  EXPECT_FALSE(commands->StartTimerWanted());
  state->settings.autolastscr = 1;
  ASSERT_TRUE(commands->StartTimerWanted());
  commands->StartTimer();
  EXPECT_EQ(docs().Record(0)->path, b);
}

TEST(RecentItem, CaptionShowsThePathAsWritten) {
  EXPECT_EQ(RecentItemCaption(0, "/w/a.pl"), "&0 /w/a.pl");
  // An ampersand in the path is doubled so that it shows as written; the leading "&N" uses the
  // item's number.
  EXPECT_EQ(RecentItemCaption(5, "/w/R&D/x.pl"), "&5 /w/R&&D/x.pl");
}

}  // namespace

TEST_F(OpenTest, AFileThatIsNoTextOpensWithOneMessage) {
  // The length 24 keeps the embedded NUL byte: 16 bytes for the first line, 3 control bytes and 5
  // for "data\n". The literal is split after \x02 so that "da" is not read as more hex digits.
  const std::string bytes("#!/usr/bin/perl\n\0\x01\x02" "data\n", 24);
  const std::string path = dir.write("blob.pl", bytes);
  prompter.AnswerMessage(mrOk, std::string(SMayBeBinary));
  OpenPath(path);
  EXPECT_EQ(docs().Record(0)->path, path);
  EXPECT_EQ(prompter.Pending(), 0u);
  // A text file says nothing.
  OpenPath(Script("plain.pl"));
  // The plain file adds no message, so the binary one is still the only one.
  EXPECT_EQ(prompter.Messages().size(), 1u);
}
