#pragma once
// The window's side of a run (IRunHost) over the window's own widgets: its status panel, a
// message box over it, and the perl-not-found window the IDE shows. It holds no pane: what a
// run shows there reaches the panes as the run controller's signals.
#include <functional>
#include <string>

#include "debugger/ui/run_host.h"

class QDialog;
class QLabel;
class QWidget;

class TRunWindow : public IRunHost {
 public:
  // SHOWMODAL shows a dialog modally (the window's way, which tests answer); PERLNOTFOUND
  // shows the perl-not-found window and answers the `Perl` setting afterwards.
  TRunWindow(QWidget& window, QLabel& status, std::function<int(QDialog&)> showModal,
             std::function<std::string()> perlNotFound);

  void SetStatus(const std::string& text) override;
  void BringToFront() override;
  std::string ShowPerlNotFound() override { return perlNotFound_(); }
  void ShowMessage(const std::string& text) override;

 private:
  QWidget& window_;
  QLabel& status_;
  std::function<int(QDialog&)> showModal_;
  std::function<std::string()> perlNotFound_;
};
