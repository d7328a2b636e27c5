#pragma once
// What the CGI side of the main window (form simulation, the browser test, chaining, the field
// palette; TMainFormCgi) needs of the window around it. TMainForm implements it.
#include <string>

class TFormFieldTable;
class THelpService;
class TLauncher;
class TProject;
class TPrompter;
class TSettingsFile;
struct TIdeState;

class ICgiHost {
 public:
  virtual ~ICgiHost() = default;

  virtual TIdeState& State() = 0;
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
  virtual std::string TabCaption(int tab) = 0;
  virtual void ShowInputPage() = 0;
  // The wizard's form chooser: an HTML file read into the field table.
  virtual void ChooseHtmlForm() = 0;

  // Stop/Reset of the run commands.
  virtual void StopReset() = 0;
  // Shows the main script's tab and starts Run (or Step Into with STEPINTO) there.
  virtual void RunMainScript(bool stepInto) = 0;
  // No run is going: the debugger is reset or idle and no perl runs.
  virtual bool RunStopped() = 0;
  // Opens PATH as Open does, without its dialog.
  virtual void OpenScript(const std::string& path) = 0;
  // Makes tab TAB the main script, as Select Active Script does.
  virtual void SelectMainScript(int tab) = 0;
};
