/*
 * Drives the execution-folder, arguments and module-list dialogs built on the fixture's context.
 * Each test sets fields of state.project, shows a form and presses its buttons. It then checks
 * what the project holds afterwards, or what the fixture's host, help service and prompter
 * recorded. Messages a click is expected to raise are queued on the prompter before that click.
 */
#include "ide/ui/tools/run_settings_forms.h"

#include <QFileSystemModel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTreeView>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "support/run_until.h"
#include "tools_fixture.h"

namespace {

class RunSettingsTest : public ToolsTest {};

TEST_F(RunSettingsTest, ExecutionFolderDefaultsAndStaysAfterCancel) {
  TFormExecDir form(Context());
  std::filesystem::create_directories(dir.path() / "scripts");
  state.project.mainScriptPath = dir.file("scripts/main.pl");
  form.show();
  // With no execution folder set, the edit shows the main script's folder; after Cancel the
  // project still holds that same folder.
  EXPECT_EQ(form.EditDir->text().toStdString(), dir.file("scripts"));
  form.ButtonCancel->click();
  EXPECT_EQ(state.project.executionFolder, dir.file("scripts"));

  // Untitled: the install folder.
  state.project.executionFolder.clear();
  state.project.mainScriptPath.clear();
  form.show();
  // The edit shows the install folder without the trailing slash that installFolder carries, so
  // one is appended before comparing.
  EXPECT_EQ(form.EditDir->text().toStdString() + "/", state.installFolder);
  form.ButtonCancel->click();

  // A folder that does not exist: a message, and the dialog stays open.
  form.show();
  form.EditDir->setText(QString::fromStdString(dir.file("nowhere")));
  // Queued before the click because OK raises the message while it runs; the wording must match
  // exactly.
  prompter.AnswerMessage(mrOk, "The folder \"" + dir.file("nowhere") + "\" does not exist.");
  form.ButtonOk->click();
  EXPECT_TRUE(form.isVisible());
  form.EditDir->setText(QString::fromStdString(dir.file("scripts")));
  form.ButtonOk->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(state.project.executionFolder, dir.file("scripts"));
}

// On every opening, the first one too (the folders are read in the background), the tree ends
// up showing the folder selected.
TEST_F(RunSettingsTest, ExecutionFolderIsSelectedAndInSightOnEveryOpening) {
  const std::filesystem::path many = dir.path() / "many";
  // Two hundred sibling folders named f000 to f199 give a long list, so the selected row may lie
  // outside the first screen and need scrolling.
  for (int i = 0; i < 200; ++i) {
    char name[8];
    std::snprintf(name, sizeof name, "f%03d", i);
    std::filesystem::create_directories(many / name);
  }
  // Picked from the middle, the start and the end, in an order that is not sorted, so each opening
  // has to move the view.
  const std::vector<std::string> folders = {(many / "f150").string(), (many / "f020").string(),
                                            (many / "f199").string()};
  TFormExecDir form(Context());
  auto* model = qobject_cast<QFileSystemModel*>(form.FolderTree->model());
  ASSERT_NE(model, nullptr);
  for (const std::string& folder : folders) {
    state.project.executionFolder = folder;
    form.show();
    // The folder's row moves while its parents load and sort: asked afresh each time.
    auto index = [&] { return model->index(QString::fromStdString(folder)); };
    // All two hundred folders are in the tree before the view is judged.
    ASSERT_TRUE(RunUntil([&] { return model->rowCount(index().parent()) == 200; })) << folder;
    // Passes only when the current index is the folder's row and that row's rectangle lies wholly
    // inside the viewport.
    EXPECT_TRUE(RunUntil([&] {
      const QRect row = form.FolderTree->visualRect(form.FolderTree->currentIndex());
      return form.FolderTree->currentIndex() == index() && form.FolderTree->viewport()->rect().contains(row);
    })) << folder;
    EXPECT_TRUE(form.FolderTree->selectionModel()->isSelected(index())) << folder;
    EXPECT_EQ(form.EditDir->text().toStdString(), folder);
    form.ButtonCancel->click();
  }
}

TEST_F(RunSettingsTest, ArgumentsShowAndKeepThePathInfo) {
  TFormArgs form(Context());
  state.project.pathInfo = "/from/project";
  state.project.scriptArguments = "-v 'a b'";
  form.show();
  EXPECT_EQ(form.EditPathInfo->text(), "/from/project");
  EXPECT_EQ(form.EditArgs->text(), "-v 'a b'");
  form.EditArgs->setText("-q");
  form.ButtonOk->click();
  // OK writes only the arguments; the path info shown in its own edit comes back unchanged.
  EXPECT_EQ(state.project.pathInfo, "/from/project");
  EXPECT_EQ(state.project.scriptArguments, "-q");
  form.show();
  form.EditArgs->setText("changed");
  // Cancel drops the edit, so the arguments saved by the previous OK remain.
  form.ButtonCancel->click();
  EXPECT_EQ(state.project.scriptArguments, "-q");
  form.ButtonHelp->click();
  EXPECT_EQ(help.Requests, (std::vector<std::string>{"context 1025"}));
}

TEST_F(RunSettingsTest, ModuleListDebugSwitchRemoveAndOpen) {
  TFormModList form(Context());
  host.Watch(form);
  std::string mod = dir.write("Lib.pm", "1;\n");
  editor_rec* rec = state.documents.Record(0);
  rec->path = mod;
  form.AddModule(mod);
  form.AddOpenFile(mod, true);
  // Another spelling of the same file still finds it.
  form.AddOpenFile(dir.path().string() + "/./Lib.pm", true);
  form.AddOpenFile(dir.file("other.pm"), true);

  // Row 1 is the second spelling of the open module; unchecking it clears debugging on document 0
  // and asks once for a stop reset.
  form.OpenList->item(1)->setCheckState(Qt::Unchecked);
  EXPECT_EQ(rec->debugEnabled, 0);
  EXPECT_EQ(host.stopResets, 1);
  // other.pm matches no open document, so the stop-reset count stays at one.
  form.OpenList->item(2)->setCheckState(Qt::Unchecked);  // no such open document
  EXPECT_EQ(host.stopResets, 1);

  form.ModuleList->setCurrentRow(0);
  // Open with a row selected asks for that module and then clears the selection; the next Open,
  // with nothing selected, asks with an empty path.
  form.ButtonOpen->click();
  EXPECT_EQ(host.openedModules, (std::vector<std::string>{mod}));
  EXPECT_TRUE(form.ModuleList->selectedItems().isEmpty());
  form.ButtonOpen->click();
  EXPECT_EQ(host.openedModules.back(), "");  // the open dialog

  form.ModuleList->setCurrentRow(0);
  // Remove takes the module off the list only; the file itself is still on disk.
  form.ButtonRemove->click();
  EXPECT_EQ(form.ModuleList->count(), 0);
  EXPECT_EQ(form.ModuleList->currentRow(), -1);
  EXPECT_TRUE(FileExists(mod));
}

}  // namespace
