#pragma once
// The documents the shared editing components (TEditComponents) work on and the page that
// shows, as a program answers for them where its pages are: quillmate's pages owner
// (TIdePages), quilledit's window with its one document. The defaults are one document,
// always a script page.
//
// - Return the editor every command works on from ActiveEditor() (quillmate: the editor of
//   the active page, the output pane included; quilledit: its one editor).
// - ActivePage() tells the page guards which kind of page is showing.
// - HighlightAll() points at the active document's `highlightAll` (editor_rec); null where
//   Highlight All Found and the inverted marks never happen (quilledit).
#include <string>

#include "ide/ui/active_editor_host.h"

// With ActiveEditor() (IActiveEditorHost): the editor the commands work on.
class TEditDocuments : public virtual IActiveEditorHost {
 public:
  // The kind of the active page, for the page guards.
  enum class TPage {
    Script,  // a script editor: everything works
    Output,  // "Output: HTML/Text": Find works; Replace and the block commands beep
    Form,    // "Input Values" or a mail page: Find, Replace and the block commands beep
  };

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
};
