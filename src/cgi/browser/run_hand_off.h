#pragma once
// Between a run and the CGI side of the IDE. At a run's start: the query it takes (the
// simulation panel's entries, or in a browser test the fields the browser submitted) and the
// values it leaves in the project's INPUTS. At its end: in a browser test, its output goes to
// the browser as a page whose forms submit back. In between, the browser test's poll: the
// addresses the browser shows, and the submission that makes its script the main one and runs
// it.
//
// The submitted fields are kept apart from what Stop/Reset empties until the run they belong
// to starts, so no reset between the submission and that start can lose them.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cgi/browser/browser_address_tracker.h"
#include "cgi/browser/browser_form_files.h"
#include "cgi/simulation/simulated_query.h"
#include "cgi/simulation/simulation_panel_model.h"

// What the hand-off asks of the IDE.
class IRunHandOffHost {
 public:
  virtual ~IRunHandOffHost() = default;
  // The values to remember in section INPUTS of the main script's project (none is written
  // without a project file).
  virtual void WriteInputs(const std::vector<std::pair<std::string, std::string>>& values) = 0;
  // A message box captioned "Quillmate".
  virtual void ShowMessage(const std::string& text) = 0;
  // The first open tab whose caption equals NAME without regard to case; -1 when none.
  virtual int FindTab(const std::string& name) = 0;
  virtual int MainTab() = 0;
  // TAB becomes the main script: the old project saved, the new one loaded, the state of
  // "Test Directly in Browser" kept as it was.
  virtual void MakeMainScript(int tab) = 0;
  // Stop/Reset of the run commands.
  virtual void StopReset() = 0;
  // Shows the main script's tab and starts it: Step Into (STEPINTO) or Run.
  virtual void StartRun(bool stepInto) = 0;
  // Shows the page PATH in the browser of the browser test.
  virtual void OpenInBrowser(const std::string& path) = 0;
};

// The browser test's controls as they stand.
struct TBrowserTestOptions {
  bool testInBrowser = false;  // "Test Directly in Browser"
  bool stopAtFirst = true;     // "Stop at first breakable line"
  bool useRemoteUrl = false;   // "Use internet/intranet URL:"
  std::string remoteUrl;
  std::string debug2Folder;    // ends in "/"
};

class TRunHandOff {
 public:
  explicit TRunHandOff(IRunHandOffHost& host) : host_(host) {}

  // ---- A run's start
  // The query input of the run that is starting: in a browser test the fields submitted for
  // it (the same for every tab of the run), else the panel's ENTRIES.
  TSimQueryInput QueryInput(const std::vector<TPanelEntry>& entries, bool testInBrowser,
                            const std::string& pathInfo);
  // The query of QueryInput, with the values it remembers written to INPUTS.
  TSimulatedQuery RunQuery(const std::vector<TPanelEntry>& entries, bool testInBrowser,
                           const std::string& pathInfo);

  // ---- A run's end and Stop/Reset
  // The run has ended (and been reset). In a browser test with no error list showing, OUTPUT
  // goes to the browser (qmform2.htm with a form, else qmout.htm).
  void RunEnded(std::string_view output, bool errorsVisible, const TBrowserTestOptions& options);
  // Stop/Reset: the browser-run flag and the run's query are cleared; submitted fields whose
  // run has not started yet stay.
  void StopReset();
  bool BrowserRunActive() const { return browserRunActive_; }

  // ---- The browser test's pages and poll
  // Writes the page of REQUEST into DEBUG2 and, with LAUNCH, shows it in the browser; from
  // then on its forms are the ones whose submissions run (the form copy's until the next
  // "Display", a run output's until the next run's end). A failure is shown as a message and
  // nothing is launched.
  TBrowserFormResult PrepareBrowserForm(const TBrowserFormRequest& request, bool launch);
  // An address the browser shows (each poll's, and a page it was told to open).
  void AddressPolled(std::string_view address) { tracker_.Observe(address); }
  // A tick of the browser poll: a submission of a form the IDE wrote runs that form's script,
  // unless a run the browser started is still under way.
  void Tick(const TBrowserTestOptions& options);
  // Makes the open tab SCRIPTNAME the main script and, with RUN, runs it with FIELDS (Step
  // Into when "Stop at first breakable line" is checked or the browser test is off). A
  // script that is not open gives one message until a run starts; false then.
  bool RunScriptFromBrowser(const std::string& scriptName, bool run, std::string fields,
                            const TBrowserTestOptions& options);

  const TBrowserAddressTracker& Tracker() const { return tracker_; }
  // The fields that wait for their run (nullopt when none).
  const std::optional<std::string>& PendingFields() const { return pendingFields_; }

 private:
  IRunHandOffHost& host_;
  TBrowserAddressTracker tracker_;
  std::optional<std::string> pendingFields_;  // submitted; their run has not started
  std::string runFields_;                     // the fields of the run under way
  bool browserRunActive_ = false;
  bool messageShown_ = false;
  std::vector<std::pair<std::string, std::string>> lastInputs_;  // written at this run's start
};
