#pragma once
// What the CGI side of the main window (TIdeWindowCgi) asks of the pages: the output pane and
// the pages it shows. TIdePages implements it.
#include <string>

class ICgiPages {
 public:
  virtual ~ICgiPages() = default;
  // What the last run wrote to its standard output (mail blocks taken out), without the error
  // lines the output pane shows among it: a page is made of it as a web server makes one.
  virtual std::string StandardOutput() = 0;
  // The output pane's editor options dialog; the pane is repainted after it.
  virtual void OutputPaneOptions() = 0;
  virtual void ShowInputPage() = 0;
  // Shows the main script's tab.
  virtual void ShowMainScriptPage() = 0;
};
