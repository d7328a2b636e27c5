#pragma once
// What the main window calls in the commands that other parts of the IDE build: closing a
// tab, Stop/Reset, the breakpoints, the watch windows, the find commands' copy of the text,
// the hint panels, the project file and the editor-script manager. Every call does nothing
// until a part overrides it, so the window works before those parts exist.
class IMainWindowHooks {
 public:
  virtual ~IMainWindowHooks() = default;

  // Close of the active tab (ActiveEditor); sets close cancelled on a Cancel.
  virtual void CloseScript() {}
  // Stop/Reset of a run.
  virtual void StopReset() {}
  // Ends the script's process at shutdown, before the debug folder is cleaned.
  virtual void EndScriptProcess() {}
  // Every breakpoint of every tab goes (the text of a tab became empty).
  virtual void ClearAllBreakpoints() {}
  // A script tab was shown: the watch windows that hold values are shown again.
  virtual void ShowWatchWindows() {}
  // The editor text changed: the find commands' copy of it is stale.
  virtual void DropFindCopy() {}
  // The hint panel and the function prompt panel are hidden.
  virtual void HideHintPanels() {}
  // The project file of the main script.
  virtual void LoadProject() {}
  virtual void SaveProject() {}
  // First show: the editor-script menu.
  virtual void BuildScriptMenu() {}
  // The code editor of the editor-script manager holds unsaved work.
  virtual bool ScriptManagerModified() { return false; }
  // Shows the editor-script manager modally.
  virtual void ShowScriptManager() {}
};
