#pragma once
// What a program supplies to the shared editing components (TEditComponents) beside its
// documents (edit_documents.h): find and replace, go to line, the editing commands, the Perl
// function prompt and list, the subroutine navigator and the POD viewer. quillmate's main
// window and quilledit's window each implement it; the components never see either window.
//
// Implementing it:
// - The settings (`tabblki`, `autoindent`, `dofpromt`) are read each time they are needed,
//   so the options dialog takes effect at once. quilledit answers 0 for AutoIndent().
// - Bind each editor's events to the components' handlers (KeyDown, KeyPress, MouseDown,
//   Exit, DrawMark, DblClick); BindEditingHandlers() in edit_components.h does the usual set.
// - While ReplaceRunning() or TabIndentRunning() of the components is true, the text is being
//   changed by Replace All or a Tab block indent: the host's change handler may skip its work.
#include <string>

#include "ide/ui/edit_documents.h"

class QWidget;
class TPrompter;
class THelpService;
class INavigatorStore;
class TVizodiViduWidget;

class TEditHost {
 public:
  virtual ~TEditHost() = default;

  // Settings, read when needed.
  virtual int TabBlockIndent() = 0;     // `tabblki`
  virtual int AutoIndent() = 0;         // `autoindent`: 0 or 2
  virtual int FunctionPrompting() = 0;  // `dofpromt`
  // Where the subroutine navigator keeps its choices; null: they are not kept.
  virtual INavigatorStore* NavigatorStore() = 0;
  // Where the POD viewer's save dialog starts (the install folder).
  virtual std::string InstallFolder() { return {}; }
  // quilledit centres its subroutine list on the screen.
  virtual bool CentreNavigator() { return false; }

  virtual TPrompter& Prompter() = 0;
  virtual THelpService& Help() = 0;
  // The platform's default beep.
  virtual void Beep() = 0;
  // The window the prompt panel and the function list are children of (the main window).
  virtual QWidget* PanelParent() = 0;

  // The program's own clipboard routes (Shift+Delete, Shift+Insert, Ctrl+Insert); by default
  // those of ACTIVE, the active editor (null: nothing happens).
  virtual void Cut(TVizodiViduWidget* active);
  virtual void Copy(TVizodiViduWidget* active);
  virtual void Paste(TVizodiViduWidget* active);
};
