#pragma once
// Between a run and the browser test. At a run's end: in a browser test, its output goes to
// the browser as a page whose forms submit back. In between, the browser test's poll: the
// addresses the browser shows, and the submission that makes its script the main one, hands
// the submitted fields to the form's values (TFormInputs) and runs it.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cgi/browser/browser_address_tracker.h"
#include "cgi/browser/browser_form_files.h"
#include "cgi/simulation/form_inputs.h"

// What the hand-off asks of the IDE.
class IRunHandOffHost {
 public:
  virtual ~IRunHandOffHost() = default;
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
  TRunHandOff(IRunHandOffHost& host, TFormInputs& inputs) : host_(host), inputs_(inputs) {}

  // ---- A run's end and Stop/Reset
  // The run has ended (and been reset). In a browser test with no error list showing, OUTPUT
  // goes to the browser (qmform2.htm with a form, else qmout.htm).
  void RunEnded(std::string_view output, bool errorsVisible, const TBrowserTestOptions& options);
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

 private:
  IRunHandOffHost& host_;
  TFormInputs& inputs_;
  TBrowserAddressTracker tracker_;
  bool browserRunActive_ = false;
  bool messageShown_ = false;
};
