#pragma once
// The script tabs' commands in the main window: New, Open, modules, Close, Close All, Select
// Active Script, Save, Save As, Save All, the recent files, dropped files, the start timer,
// activation, and the project file. The window holds one; it binds the menu items and
// buttons, installs the window's hooks for closing a tab and the project, and shows what the
// commands ask of the window.
#include <QObject>
#include <memory>
#include <string>
#include <vector>

#include "cgi/mail/email_rec.h"
#include "cgi/form/form_field_table.h"
#include "ide/documents/document_commands.h"
#include "ide/documents/document_hooks.h"
#include "ide/main_window_hooks.h"
#include "ide/documents/project_file.h"

class TActivationBinder;
class TMainForm;

class TMainFormDocuments : public QObject {
  Q_OBJECT
 public:
  explicit TMainFormDocuments(TMainForm& form);
  ~TMainFormDocuments() override;

  TDocumentCommands& Commands() { return *commands_; }
  TProject& Project() { return project_; }
  TFormFieldTable& Fields() { return fields_; }
  TMailTable& Mails() { return mails_; }
  TActivationBinder& Activation() { return *binder_; }
  // Recent1 ... Recent6 show PATHS (newest first); the rest are hidden.
  void ShowRecentFiles(const std::vector<std::string>& paths);
  // The start timer's turn: the command line's file, or the newest recent file.
  void StartTimer();
  // The Select Active Script dialog, modal.
  void SelectActiveScript();

 protected:
  // Files dropped on the window open as Open does.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // What the commands ask of the window and of the windows that come later.
  class TWindowHooks : public IDocumentHooks {
   public:
    explicit TWindowHooks(TMainForm& form) : form_(form) {}
    void StopReset() override;
    void ClearTimers() override;
    void ClearWatches() override;
    void SetCurrentFile(const std::string& path) override;
    void ShowPage(int tab) override;
    void SetTabImage(int tab, int image) override;
    bool OutputPageActive() const override;
    void ClearStatusPanel1() override;
    void BeginBusy() override;
    void EndBusy() override;
    void RecentFilesChanged(const std::vector<std::string>& paths) override;
    void ProjectLoaded() override;
    void RebuildFormSimulation() override;
    TMainFormDocuments* owner = nullptr;

   private:
    TMainForm& form_;
  };
  // The window's calls for closing a tab and for the project of the main script; every
  // other call goes on to the hooks the window had before (its run and debugger hooks).
  class TCloseAndProjectHooks : public IMainWindowHooks {
   public:
    explicit TCloseAndProjectHooks(TMainFormDocuments& owner) : owner_(owner) {}
    void CloseScript() override;
    void LoadProject() override;
    void SaveProject() override;
    void StopReset() override { next->StopReset(); }
    void EndScriptProcess() override { next->EndScriptProcess(); }
    void ClearAllBreakpoints() override { next->ClearAllBreakpoints(); }
    void ShowWatchWindows() override { next->ShowWatchWindows(); }
    void DropFindCopy() override { next->DropFindCopy(); }
    void HideHintPanels() override { next->HideHintPanels(); }
    void BuildScriptMenu() override { next->BuildScriptMenu(); }
    bool ScriptManagerModified() override { return next->ScriptManagerModified(); }
    void ShowScriptManager() override { next->ShowScriptManager(); }

    IMainWindowHooks* next = &none_;

   private:
    TMainFormDocuments& owner_;
    IMainWindowHooks none_;
  };

  void Bind();
  // The project's watch expressions are those of the Watch List window: kept equal while the
  // window's list changes, and shown in it when a load read them (LoadWatches set).
  void BindWatches();
  void WatchesLoaded();

  TMainForm& form_;
  TProject project_;
  TFormFieldTable fields_;
  TMailTable mails_;
  TWindowHooks windowHooks_;
  TCloseAndProjectHooks mainHooks_;
  std::unique_ptr<TDocumentCommands> commands_;
  std::unique_ptr<TActivationBinder> binder_;
};
