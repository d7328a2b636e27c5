#pragma once
// What a run needs of the window it runs in: its messages, its status line and bringing it
// to the front. TRunWindow (run_window.h) implements it over the main window's widgets.
#include <string>

// What a run reads of the IDE comes from its owner (TRunOwner); what it shows in the panes
// (output, mail, errors, the paused line) leaves TRunController as signals.
class IRunHost {
 public:
  virtual ~IRunHost() = default;

  virtual void SetStatus(const std::string& text) = 0;
  // At a stop: the window comes to the front.
  virtual void BringToFront() = 0;
  // The perl-not-found window, modal. Returns the `Perl` setting as it stands afterwards: the
  // run goes on when it names an executable file.
  virtual std::string ShowPerlNotFound() = 0;
  // A message box with caption "Quillmate" and OK.
  virtual void ShowMessage(const std::string& text) = 0;
};
