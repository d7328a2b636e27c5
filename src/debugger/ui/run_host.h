#pragma once
// What a run needs of the main window. TMainForm implements it over its panes and status bar
// and forwards its command handlers to TRunController, whose handlers carry the window's names.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "debugger/run/run_start.h"

// What a run shows in the main window: its output, errors, paused line, status and messages.
// What a run reads of the IDE comes from its owner (TRunOwner), not from here.
class IRunHost {
 public:
  virtual ~IRunHost() = default;

  // Output side. Clears the output pane, both mail panes and the I/O window's output.
  virtual void ClearOutput() = 0;
  // Appends to the output pane and the I/O window's output.
  virtual void AppendOutput(std::string_view text) = 0;
  // Appends a mail block to mail page PAGE (0 or 1), captioned "Output: " + NAME.
  virtual void AppendMail(int page, const std::string& name, std::string_view text) = 0;
  virtual bool OutputHasText() = 0;
  // The error list's items; the list and its close button show when there are any. LINES
  // is the whole list; its last ADDED are new, to append to the output pane; DROPPED lines
  // went meanwhile (the list keeps the last ones).
  virtual void SetErrors(const std::vector<std::string>& lines, size_t added, size_t dropped) = 0;
  virtual bool ErrorsVisible() = 0;
  virtual void HideErrors() = 0;
  virtual void SetStatus(const std::string& text) = 0;

  // Pages and tabs.
  virtual void ShowOutputPage() = 0;
  virtual bool IOWindowVisible() = 0;
  // The script waits at LINE of tab TAB: bring the tab forward (unless the output page
  // shows), mark the line (glyph 13, 14 on a breakpoint, yellow) and scroll it into view.
  virtual void ShowPausedLine(int tab, int line) = 0;
  // Removes the paused-line marks of LINE in tab TAB.
  virtual void ClearPausedLine(int tab, int line) = 0;
  // An error list line's target: shows tab TAB with the caret on LINE.
  virtual void GoToLine(int tab, int line) = 0;
  virtual void BringToFront() = 0;

  // The perl-not-found window, modal. Returns the `Perl` setting as it stands afterwards: the
  // run goes on when it names an executable file.
  virtual std::string ShowPerlNotFound() = 0;
  // A message box with caption "Quillmate" and OK.
  virtual void ShowMessage(const std::string& text) = 0;
  // After each stop: the watch refresh of the evaluation windows. Returns true when
  // it wrote an evaluation request through TRunController::WriteEvalRequest.
  virtual bool RefreshWatches() { return false; }
};
