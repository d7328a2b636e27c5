#pragma once
// What the CGI wizard needs from the program around it: what it reads of the IDE's state (the
// wizard's values of the project, the main script's path, the settings it uses), what it does
// with the project's form fields and mails, the services, and the main script's editor, which
// the main window owns.
#include <functional>
#include <string>

class TFormFieldTable;
class TLauncher;
class TMailTable;
class TPrompter;
class THelpService;
struct TWizardSettings;
struct email_rec;
struct validate_rec;

// The main script's editor as the wizard's Finish uses it.
class ICgiWizardHost {
 public:
  virtual ~ICgiWizardHost() = default;
  // The main script's whole text, lines joined with CR LF.
  virtual std::string MainScriptText() = 0;
  // Replaces the main script's text with TEXT as one undo step, caret at the start.
  virtual void ReplaceMainScriptText(const std::string& text) = 0;
};

// The settings the wizard's script and its file buttons use, as they stand.
struct TCgiWizardSettings {
  std::string headerLine;  // `header_line`
  std::string mailProg;    // `mail prog`
  bool intvars = true;     // `intvars`: the checks go through intermediate variables
  std::string defdir;      // `defdir`
  std::string editor;      // `editor`; empty when it names the edit window (quilledit)
  bool emailCommandLine = false;  // `email commandline`: the recipient goes on the mail program's command line
};

// What the IDE hands the wizard of its state, once, where the parts are put together; the
// wizard reads the IDE's state through these alone.
struct TCgiWizardOwner {
  std::string installFolder;                     // the helpers' folder; known before the parts are made
  std::function<TCgiWizardSettings()> settings;  // read when a file button or Finish needs them
  std::function<void()> intvarsOn;               // Write Log turns `intvars` on for the session
  std::function<std::string()> mainScriptPath;   // empty while the main script is untitled
  std::function<TWizardSettings&()> wizard;      // the project's section `Wizard`, which the pages show and set

  // The project's form fields and mails: read as they stand (the lists, the comparison with a
  // new form, the script generated from both), and changed only thus.
  std::function<const TFormFieldTable&()> fields;
  std::function<const TMailTable&()> mails;
  // The fields of FRESH, a form just read into a table of its own, take the table's place;
  // each keeps the rule and the comment of its namesake (FRESH is left empty).
  std::function<void(TFormFieldTable&& fresh)> takeFormFields;
  // The record of the field PERLNAME, whose comment and rule the wizard sets; nullptr when the
  // table has no such field.
  std::function<validate_rec*(const std::string& perlName)> field;
  // Message N (1 to 5) becomes the one the mail dialog edits, made when there was none.
  std::function<email_rec&(int n)> openMessage;
  // The message the mail dialog edits.
  std::function<email_rec&()> currentMessage;
  // Message N is no longer sent (nothing when there is no message N).
  std::function<void(int n)> stopMessage;
};

struct TCgiWizardServices {
  TCgiWizardOwner owner;
  TPrompter* prompter = nullptr;
  TLauncher* launcher = nullptr;
  THelpService* help = nullptr;
  ICgiWizardHost* host = nullptr;
};
