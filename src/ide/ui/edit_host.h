#pragma once
// What a program supplies to the shared editing components (TEditComponents): find and
// replace, go to line, the editing commands, the Perl function prompt and list, the
// subroutine navigator and the POD viewer. quillmate's main window and quilledit's window
// each implement it; the components never see either window.
//
// Implementing it:
// - Return the editor every command works on from ActiveEditor() (quillmate: the editor of
//   the active page, the output pane included; quilledit: its one editor).
// - quillmate lists its open tabs through DocumentCount()/DocumentEditor()/ActivateDocument();
//   quilledit keeps the defaults (one document, its editor).
// - ActivePage() tells the page guards which kind of page is showing; quilledit keeps the
//   default (always a script).
// - HighlightAll() points at the active document's `highlightAll` (editor_rec); quilledit
//   keeps the default null, and Highlight All Found and the inverted marks never happen there.
// - The settings (`tabblki`, `autoindent`, `dofpromt`) are read each time they are needed,
//   so the options dialog takes effect at once. quilledit answers 0 for AutoIndent().
// - Bind each editor's events to the components' handlers (KeyDown, KeyPress, MouseDown,
//   Exit, DrawMark, DblClick); BindEditingHandlers() in edit_components.h does the usual set.
// - While ReplaceRunning() or TabIndentRunning() of the components is true, the text is being
//   changed by Replace All or a Tab block indent: the host's change handler may skip its work.
#include <string>

#include "ide/ui/active_editor_host.h"

class QWidget;
class TPrompter;
class THelpService;
class TSettingsFile;
// With ActiveEditor() (IActiveEditorHost): the editor the commands work on.
class TEditHost : public virtual IActiveEditorHost {
 public:
  // The kind of the active page, for the page guards.
  enum class TPage {
    Script,  // a script editor: everything works
    Output,  // "Output: HTML/Text": Find works; Replace and the block commands beep
    Form,    // "Input Values" or a mail page: Find, Replace and the block commands beep
  };

  ~TEditHost() override = default;

  virtual TPage ActivePage() { return TPage::Script; }

  // The open documents in tab order, and the active one.
  virtual int DocumentCount() { return 1; }
  virtual TVizodiViduWidget* DocumentEditor(int index) { return index == 0 ? ActiveEditor() : nullptr; }
  virtual int ActiveDocument() { return 0; }
  // Makes document INDEX the active one: its tab shown, its editor the active editor.
  virtual void ActivateDocument(int) {}
  // The caption of the active document for the POD viewer's "pod: %s".
  virtual std::string DocumentCaption() = 0;

  // The active document's Highlight All Found mode (0 off, 1 marking, 2 all marked);
  // null where the program has none.
  virtual int* HighlightAll() { return nullptr; }

  // Settings, read when needed.
  virtual int TabBlockIndent() = 0;     // `tabblki`
  virtual int AutoIndent() = 0;         // `autoindent`: 0 or 2
  virtual int FunctionPrompting() = 0;  // `dofpromt`
  // The settings file that keeps `subsort` and `submax`; null: they are not kept.
  virtual TSettingsFile* Settings() = 0;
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
  // the active editor's.
  virtual void Cut();
  virtual void Copy();
  virtual void Paste();
};
