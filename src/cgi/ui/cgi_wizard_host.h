#pragma once
// What the CGI wizard needs from the program around it: the shared state, tables, settings
// and services, and the main script's editor, which the main window owns.
#include <string>

class TFormFieldTable;
class TLauncher;
class TMailTable;
class TPrompter;
class TProject;
class THelpService;
class TSettingsFile;
struct TIdeState;

// The main script's editor as the wizard's Finish uses it.
class ICgiWizardHost {
 public:
  virtual ~ICgiWizardHost() = default;
  // The main script's whole text, lines joined with CR LF.
  virtual std::string MainScriptText() = 0;
  // Replaces the main script's text with TEXT as one undo step, caret at the start.
  virtual void ReplaceMainScriptText(const std::string& text) = 0;
  // A new script was written: every breakpoint goes and the form simulation is rebuilt.
  virtual void ScriptGenerated() {}
};

struct TCgiWizardServices {
  TIdeState* state = nullptr;
  TSettingsFile* settingsFile = nullptr;
  TProject* project = nullptr;
  TFormFieldTable* fields = nullptr;
  TMailTable* mails = nullptr;
  TPrompter* prompter = nullptr;
  TLauncher* launcher = nullptr;
  THelpService* help = nullptr;
  ICgiWizardHost* host = nullptr;
};
