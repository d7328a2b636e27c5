#pragma once
// What the CGI side of the main window (form simulation, the browser test, chaining, the field
// palette; TIdeWindowCgi) needs of the window around it. TIdeWindow implements it.
#include <string>

#include "ide/state/state_host.h"

class TFormFieldTable;
class THelpService;
class TLauncher;
class TProject;
class TPrompter;
class TSettingsFile;

// With State() (IStateHost).
class ICgiHost : public virtual IStateHost {
 public:
  virtual TSettingsFile& SettingsFile() = 0;
  virtual TPrompter& Prompter() = 0;
  virtual THelpService& Help() = 0;
  virtual TLauncher& Launcher() = 0;
  // The main script's project and its form fields.
  virtual TProject& Project() = 0;
  virtual TFormFieldTable& Fields() = 0;

  // The input mode of the Input Values page (TInputMode).
  virtual int InputMode() = 0;
  // The output pane's text (one CR per line end).
  virtual std::string OutputText() = 0;
  // The output pane's editor options dialog; the pane is repainted after it.
  virtual void OutputPaneOptions() = 0;
  virtual bool ErrorsVisible() = 0;
  virtual void ShowInputPage() = 0;

  // Shows the main script's tab.
  virtual void ShowMainScriptPage() = 0;
  // No run is going: the debugger is reset or idle and no perl runs.
  virtual bool RunStopped() = 0;
  // The project of SCRIPT leaves its browser test, written through the project record; false
  // with ERROR, the message to show, when it could not be written.
  virtual bool LeaveBrowserTest(const std::string& script, std::string& error) = 0;
};
