#pragma once
// What the CGI side of the main window (form simulation, the browser test, chaining, the field
// palette; TIdeWindowCgi) asks of the window around it. TIdeWindow implements it; the pages
// answer what it asks of them (ICgiPages, pages/cgi_pages.h).
#include <functional>
#include <string>
#include <utility>
#include <vector>

class TFormFieldTable;
class THelpService;
class TLauncher;
class TPrompter;

// The settings the CGI side reads, as they stand.
struct TCgiSettings {
  std::string browser;        // `browser`: the browser test's browser
  bool stopAtFirst = false;   // the browser test stops at the script's first line
  bool useRemoteUrl = false;  // `use_remote_url`
  std::string remoteUrl;      // `remote_url`
  std::string defdir;         // `defdir`
};

// The main script's project values the CGI side shows and sets.
struct TCgiProjectValues {
  bool testInBrowser = false;   // `brwstest`
  std::string browserTestPath;  // `brwtstPath`
  std::string chainTo;          // the chain target, or kChainNotSpecified
};

// What the IDE hands the CGI side of its state, once, where the parts are put together; the
// CGI side reads the IDE's state through these alone.
struct TCgiOwner {
  std::string installFolder;  // known before the parts are made
  std::function<TCgiSettings()> settings;
  // Its controls set stopAtFirst, useRemoteUrl and remoteUrl of these at once; the others stay.
  std::function<void(const TCgiSettings&)> setSettings;
  std::function<TCgiProjectValues()> project;
  std::function<void(const TCgiProjectValues&)> setProject;
  std::function<std::string()> mainScriptPath;              // empty while the main script is untitled
  std::function<int()> mainTab;                             // the main script's tab
  std::function<int(const std::string& path)> openTab;      // the tab of the script at PATH; -1 none open
  // Replaces the settings file's field-palette section with (Perl name, comment) pairs; false
  // when it could not be written.
  std::function<bool(const std::vector<std::pair<std::string, std::string>>&)> writeFields;
};

class ICgiHost {
 public:
  virtual ~ICgiHost() = default;
  virtual TPrompter& Prompter() = 0;
  virtual THelpService& Help() = 0;
  virtual TLauncher& Launcher() = 0;
  // The main script's form fields.
  virtual TFormFieldTable& Fields() = 0;

  // The input mode of the Input Values page (TInputMode).
  virtual int InputMode() = 0;
  // No run is going: the debugger is reset or idle and no perl runs.
  virtual bool RunStopped() = 0;
  // The project of SCRIPT leaves its browser test, written through the project record; false
  // with ERROR, the message to show, when it could not be written.
  virtual bool LeaveBrowserTest(const std::string& script, std::string& error) = 0;
};
