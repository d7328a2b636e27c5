#pragma once
// What the document commands (document_commands.h) ask of the main window and of the
// windows of runs, watches, modules and form simulation. Every call does nothing by default;
// the main window overrides what it shows, tests record the calls.
#include <string>
#include <vector>

#include "ide/state/stop_reset_host.h"

// With StopReset() (IStopResetHost): end a run or a paused script.
class IDocumentHooks : public virtual IStopResetHost {
 public:
  // Runs and their marks.
  virtual void ClearTimers() {}  // remove both timer marks
  // Status panel 2 "Debugger Status: READY" (after a StopReset, which ended the run).
  virtual void DebuggerReady() {}

  // Watches, modules, form simulation, navigation history.
  virtual void ClearWatches() {}  // the watch list and the standard-variable values
  // A project was loaded: the windows show its values (module list, watch list, wizard,
  // chain and input-mode controls, field lists, mails).
  virtual void ProjectLoaded() {}
  virtual void RebuildFormSimulation() {}
  // The return history of subroutine jumps emptied, "Return to Subroutine Call" disabled.
  virtual void ClearReturnHistory() {}
  // The module list window's list of open modules.
  virtual void OpenListAdd(const std::string& /*path*/, bool /*checked*/) {}
  virtual void OpenListRemove(const std::string& /*path*/) {}

  // The main window.
  virtual void SetCurrentFile(const std::string& /*path*/) {}  // the window caption
  virtual void ShowPage(int /*tab*/) {}                       // makes a script tab's page active
  virtual void SetTabImage(int /*tab*/, int /*image*/) {}     // 0: the main script, -1: none
  virtual bool OutputPageActive() const { return false; }
  virtual void ClearStatusPanel1() {}
  // Status panels 0 and 1 (caret position, MODIFIED) for the editor of the tab shown.
  virtual void ShowEditorStatus() {}
  virtual void BeginBusy() {}  // the wait cursor while a file loads
  virtual void EndBusy() {}
  // A tab now holds a file it did not hold, or holds it as newly read or written.
  virtual void OpenFilesChanged() {}
  // The recent files, newest first (at most six): the menu items Recent1 ... Recent6.
  virtual void RecentFilesChanged(const std::vector<std::string>& /*paths*/) {}
};
