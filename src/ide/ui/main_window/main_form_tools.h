#pragma once
// The main window's side of the tool windows: the host they call back through, the
// regular-expression tester, the editor scripts, the run settings windows and the help
// commands.
#include <QPointer>
#include <memory>

#include "ide/ui/tools/help_commands.h"
#include "ide/ui/tools/regex_form.h"
#include "ide/ui/tools/run_settings_forms.h"
#include "ide/ui/tools/scripting_form.h"
#include "ide/ui/tools/tools_host.h"

class TMainForm;

class TMainFormToolsHost : public TToolsHost {
 public:
  explicit TMainFormToolsHost(TMainForm& form) : form_(form) {}
  TVizodiViduWidget* ActiveEditorWidget() override;
  bool ScriptPageActive() override;
  std::string CheckedPerlPath() override;
  void FindNext(const std::string& text, bool matchCase) override;
  void ShowReport(const std::string& text) override;
  void StopReset() override;
  void ShowOptionsOnLocations() override;
  void OpenModule(const std::string& path) override;
  std::vector<std::string> CommandShortcuts() override;
  std::array<QAction*, kScriptMenuActions> ScriptActions() override;
  void AttachPerlHighlighter(TVizodiViduWidget& editor) override;

 private:
  TMainForm& form_;
};

// Owned by the main window. The windows are its children but go first, while the host
// they call is still there.
struct TMainFormTools {
  explicit TMainFormTools(TMainForm& form);
  ~TMainFormTools();
  TMainFormToolsHost host;
  TToolsContext context;
  QPointer<TFormRegEx> regex;
  QPointer<TFormScripting> scripting;
  QPointer<TFormModList> modList;
  QPointer<TFormArgs> args;
  QPointer<TFormExecDir> execDir;
  QPointer<THelpCommands> helpCommands;
};

// The rows of the Keyboard Map (caption, key) from the window's live shortcuts.
std::vector<std::pair<std::string, std::string>> KeyboardMapRows(const TMainForm& form);
