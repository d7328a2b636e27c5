#include "cgi/browser/run_hand_off.h"

#include <utility>

void TRunHandOff::RunEnded(std::string_view standardOutput, const TBrowserTestOptions& options) {
  StopReset();
  if (!options.testInBrowser) return;
  TBrowserFormRequest request;
  request.mode = 1;
  request.outputText = std::string(standardOutput);
  request.useRemoteUrl = options.useRemoteUrl;
  request.remoteUrl = options.remoteUrl;
  request.debug2Folder = options.debug2Folder;
  if (parts_.mainCaption) request.ownScript = parts_.mainCaption();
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
  if (!launch) return r;
  if (request.mode != 1) {
    host_.OpenInBrowser(r.path, {}, {});
    return r;
  }
  // The answer takes the place of the local address its form was sent to (a remote page cannot
  // be replaced by a local one); either way Back from it runs nothing.
  const std::string submitted = std::exchange(submitted_, {});
  host_.OpenInBrowser(r.path, tab_, LocalPathOfAddress(submitted).empty() ? std::string() : submitted);
  tracker_.AnswerOpened(tab_, r.path);
  return r;
}

void TRunHandOff::Tick(const TBrowserTestOptions& options) {
  std::optional<TBrowserSubmission> s = tracker_.Submission();
  if (!s) return;
  // Each refusal is told once: the submission is taken before the message box shows (the
  // poll goes on under it).
  auto refuse = [&](const std::string& why) {
    tracker_.ClearFormFlag(s->tab);
    host_.ShowMessage(why);
  };
  if (browserRunActive_) {
    refuse("The form was not run: the script started from the browser before is still running. Let it end (or "
           "click Stop/Reset), then send the form again.");
    return;
  }
  if (!s->known) {
    refuse("The form was not run: it belongs to a page that Quillmate no longer knows. Click Display to show the "
           "form again, then send it.");
    return;
  }
  if (s->scriptName.empty()) {
    refuse("The form was not run: its form tag has no action naming the script to test.");
    return;
  }
  tab_ = s->tab;
  submitted_ = s->address;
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
    tracker_.ClearFormFlag(tab_);
    return false;
  }
  if (!run) return true;
  tracker_.ClearFormFlag(tab_);
  inputs_.Submit(std::move(fields));
  browserRunActive_ = true;
  parts_.startRun(options.stopAtFirst || !options.testInBrowser);
  messageShown_ = false;
  return true;
}
