#pragma once
// Between a run and the browser test. At a run's end: in a browser test, its output goes to
// the browser as a page whose forms submit back. In between, the browser test's poll: the
// addresses the browser shows, and the submission that makes its script the main one, hands
// the submitted fields to the form's values (TFormInputs) and runs it. From the poll's tick to
// perl the window is asked one thing (its script shown as the main script); the tabs are the
// document table's, Stop/Reset and the run the run controller's.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cgi/browser/browser_address_tracker.h"
#include "cgi/browser/browser_form_files.h"
#include "cgi/simulation/form_inputs.h"

// What the hand-off asks of the window: the one step of a submission that is the window's, and
// what it shows.
class IRunHandOffHost {
 public:
  virtual ~IRunHandOffHost() = default;
  // A message box captioned "Quillmate".
  virtual void ShowMessage(const std::string& text) = 0;
  // TAB becomes the main script when it is not (the old project saved, the new one loaded, the
  // state of "Test Directly in Browser" kept as it was) and, once it is, its page shows.
  virtual void ShowAsMainScript(int tab) = 0;
  // Shows the page PATH in the browser of the browser test, in its tab TAB (empty: the tab
  // the test is kept to). When the tab still shows the address REPLACING (not empty), the page
  // takes its place in the tab's history, as a web server's answer takes the place of the
  // request: Back from it goes to the page before.
  virtual void OpenInBrowser(const std::string& path, const std::string& tab, const std::string& replacing) = 0;
};

// What the hand-off asks of the IDE's other parts, each step bound to its owner once, where the
// parts are put together.
struct TRunHandOffParts {
  // The document table: the first open tab whose caption equals NAME without regard to case
  // (-1 when none), and the main script's tab.
  std::function<int(const std::string& name)> findTab;
  std::function<int()> mainTab;
  // The caption of the main script's tab: a form without an action in its output is sent to it.
  std::function<std::string()> mainCaption;
  // The run controller: Stop/Reset, and the main script's run (Step Into with STEPINTO, else
  // Run), started from the IDE's run-start value.
  std::function<void()> stopRun;
  std::function<void(bool stepInto)> startRun;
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
  TRunHandOff(IRunHandOffHost& host, TRunHandOffParts parts, TFormInputs& inputs)
      : host_(host), parts_(std::move(parts)), inputs_(inputs) {}

  // ---- A run's end and Stop/Reset
  // The run has ended (and been reset). In a browser test, the page of STANDARDOUTPUT goes to
  // the browser (qmform2.htm with a form, else qmout.htm), whatever the script wrote to its
  // standard error (which the error list shows, as a web server writes it to its log).
  void RunEnded(std::string_view standardOutput, const TBrowserTestOptions& options);
  // Stop/Reset: the browser-run flag and the run's fields are cleared; submitted fields whose
  // run has not started yet stay.
  void StopReset();
  bool BrowserRunActive() const { return browserRunActive_; }

  // ---- The browser test's pages and poll
  // Writes the page of REQUEST into DEBUG2 and, with LAUNCH, shows it in the browser; from
  // then on its forms are the ones whose submissions run (the form copy's until the next
  // "Display", a run output's until the next run's end). A failure is shown as a message and
  // nothing is launched.
  TBrowserFormResult PrepareBrowserForm(const TBrowserFormRequest& request, bool launch);
  // An address a tab of the browser shows (each poll's, and a page it was told to open), and
  // the tab that opened that tab.
  void AddressPolled(std::string_view address, const std::string& tab = {}, const std::string& opener = {}) {
    tracker_.Observe(address, tab, opener);
  }
  // A tick of the browser poll: a submission of a form the IDE wrote runs that form's script,
  // and the run's output goes to the tab it was sent from. A submission that cannot run (a run
  // the browser started is still under way, the form names no script or is of a page no longer
  // known) is told to the user.
  void Tick(const TBrowserTestOptions& options);
  // Makes the open tab SCRIPTNAME the main script and, with RUN, runs it with FIELDS (Step
  // Into when "Stop at first breakable line" is checked or the browser test is off). A
  // script that is not open gives one message until a run starts; false then.
  bool RunScriptFromBrowser(const std::string& scriptName, bool run, std::string fields,
                            const TBrowserTestOptions& options);

  const TBrowserAddressTracker& Tracker() const { return tracker_; }

 private:
  IRunHandOffHost& host_;
  const TRunHandOffParts parts_;
  TFormInputs& inputs_;
  TBrowserAddressTracker tracker_;
  bool browserRunActive_ = false;
  bool messageShown_ = false;
  std::string tab_;  // the tab of the last submission run: its output goes there
  std::string submitted_;  // the address that submission brought, until its answer shows
};
