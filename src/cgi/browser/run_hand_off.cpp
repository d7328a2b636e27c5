#include "cgi/browser/run_hand_off.h"

void TRunHandOff::RunEnded(std::string_view output, bool errorsVisible, const TBrowserTestOptions& options) {
  StopReset();
  if (!options.testInBrowser || errorsVisible) return;
  TBrowserFormRequest request;
  request.mode = 1;
  request.outputText = std::string(output);
  request.useRemoteUrl = options.useRemoteUrl;
  request.remoteUrl = options.remoteUrl;
  request.debug2Folder = options.debug2Folder;
  PrepareBrowserForm(request, true);
}

void TRunHandOff::StopReset() {
  browserRunActive_ = false;
  inputs_.RunReset();
}

TBrowserFormResult TRunHandOff::PrepareBrowserForm(const TBrowserFormRequest& request, bool launch) {
  messageShown_ = false;
  TBrowserFormResult r = ::PrepareBrowserForm(request);
  if (!r.done) {
    host_.ShowMessage(r.message);
    return r;
  }
  tracker_.SetForms(request.mode, {r.path, r.submitTo, r.forms});
  if (launch) host_.OpenInBrowser(r.path);
  return r;
}

void TRunHandOff::Tick(const TBrowserTestOptions& options) {
  if (browserRunActive_) return;
  std::optional<TBrowserSubmission> s = tracker_.Submission();
  if (!s) return;
  RunScriptFromBrowser(s->scriptName, true, std::move(s->query), options);
}

bool TRunHandOff::RunScriptFromBrowser(const std::string& scriptName, bool run, std::string fields,
                                       const TBrowserTestOptions& options) {
  int tab = parts_.findTab(scriptName);
  if (tab < 0) {
    if (!messageShown_) {
      messageShown_ = true;
      host_.ShowMessage("Please open script " + scriptName + " in the Quillmate IDE.");
    }
    return false;
  }
  // A line paused from an earlier run would take Run or Step as "go on", and answer with that
  // run's output: the old run ends first.
  if (run) {
    parts_.stopRun();
    StopReset();
  }
  if (run || tab != parts_.mainTab()) host_.ShowAsMainScript(tab);
  // A script that could not become the main script (the old one's project not saved, which
  // the user was told) is not run, the run would be another script's; its submission goes.
  if (tab != parts_.mainTab()) {
    tracker_.ClearFormFlag();
    return false;
  }
  if (!run) return true;
  tracker_.ClearFormFlag();
  inputs_.Submit(std::move(fields));
  browserRunActive_ = true;
  parts_.startRun(options.stopAtFirst || !options.testInBrowser);
  messageShown_ = false;
  return true;
}
