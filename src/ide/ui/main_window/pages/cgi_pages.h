#pragma once
// What the CGI side of the main window (TIdeWindowCgi) asks of the pages: the output pane and
// the pages it shows. TIdePages implements it.
#include <string>

class ICgiPages {
 public:
  virtual ~ICgiPages() = default;
  // The output pane's text (one CR per line end).
  virtual std::string OutputText() = 0;
  // The output pane's editor options dialog; the pane is repainted after it.
  virtual void OutputPaneOptions() = 0;
  virtual bool ErrorsVisible() = 0;
  virtual void ShowInputPage() = 0;
  // Shows the main script's tab.
  virtual void ShowMainScriptPage() = 0;
};
