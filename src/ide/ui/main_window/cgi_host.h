#pragma once
// What the CGI side of the main window (form simulation, the browser test, chaining, the field
// palette; TIdeWindowCgi) asks of the window around it. TIdeWindow implements it; the pages
// answer what it asks of them (ICgiPages, pages/cgi_pages.h).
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
  // No run is going: the debugger is reset or idle and no perl runs.
  virtual bool RunStopped() = 0;
  // The project of SCRIPT leaves its browser test, written through the project record; false
  // with ERROR, the message to show, when it could not be written.
  virtual bool LeaveBrowserTest(const std::string& script, std::string& error) = 0;
};
