#pragma once
// The editing components both programs share: Find, Replace, Highlight All Found, the
// word-at-caret search, Go to Line, block indent and outdent, Toggle Comment, Delete,
// bookmarks, bracket matching and its marks, the subroutine jump and its return history,
// the Perl function prompt, list and help, the subroutine navigator and the POD viewer.
// Everything works on the host's active editor (edit_host.h). The components do not bind
// editor events: the host calls the handlers below from its own bindings.
#include <QLabel>
#include <QListWidget>
#include <QObject>
#include <QPointer>
#include <cstdint>
#include <string>

#include "editor/view/render_surface.h"
#include "ide/ui/find_dialogs.h"
#include "ide/ui/form_pod.h"
#include "ide/ui/form_subs.h"
#include "ide/ui/goto_line_dialog.h"
#include "platform/key_codes.h"
#include "ide/editing/return_history.h"

class TEditDocuments;
class TEditHost;
class TVizodiVidu;
class TVizodiViduWidget;

class TEditComponents : public QObject {
  Q_OBJECT

 public:
  // HOST: the program's side; DOCS: its documents and pages.
  TEditComponents(TEditHost& host, TEditDocuments& docs, QObject* parent = nullptr);
  ~TEditComponents() override;

  // ---- Find, replace and go to line (find_commands.cpp)
  void FindClick();
  // The one search step of every find command.
  void FindDialogFind();
  // Find Next for TEXT from the selection on, as the find dialog would with TEXT in it; with
  // MATCHCASE its Match Case is on for this search and put back afterwards.
  void FindNext(const std::string& text, bool matchCase);
  void FindAgainClick();
  void HighlightAllFoundClick();
  void FindNextWordClick();
  void ReplaceClick();
  void ReplaceDialogFind();
  // Replace (ALL false) or Replace All.
  void ReplaceDialogReplace(bool all);
  void FindDialogClose();
  void GotoLineClick();
  TFindDialog& FindDialog() { return *findDialog_; }
  TReplaceDialog& ReplaceDialog() { return *replaceDialog_; }
  TFormGotoLine& GotoLineDialog() { return *gotoLine_; }
  // Replace All is changing the text.
  bool ReplaceRunning() const { return replaceRunning_; }

  // ---- Editing and navigation commands (editing_commands.cpp)
  void BlockIndentClick();
  void BlockOutdentClick();
  void ToggleCommentClick();
  void EditDeleteClick();
  void SelectAllClick();
  void BookmarkTogClick(int index);
  void BookmarkGotoClick(int index);
  void ClearBookmarksClick();
  void ToggleShowAllClick();
  void EditorOptionsClick();
  void FindSubroutineDefinitionClick();
  void ReturnToSubroutineCallClick();
  // Whether "Return to Subroutine Call" is enabled.
  bool CanReturnToCall() const { return history_.Count() > 0; }
  // Close of a tab: no jump can be returned from; the command is disabled.
  void ClearReturnHistory();
  // MODE 0: the bracket at the caret, selecting its partner. Otherwise (the bracket hint):
  // BRACKET at POSITION gets its partner marked with the bracket mark. OFFSET, the bracket's
  // place in the CR LF text, is not needed: the scan works in the control's positions.
  void MatchBracket(int mode, char bracket = 0, int32_t position = 0, int32_t offset = 0);
  // A Tab or Shift+Tab block indent is changing the text.
  bool TabIndentRunning() const { return tabIndentRunning_; }

  // Handlers the host binds to every editor (quillmate binds MouseDown to its first tab's
  // editor only, and Exit likewise).
  void KeyDown(TVizodiViduWidget& editor, uint16_t& key, TShiftState shift);
  void KeyPress(TVizodiViduWidget& editor, char& key);
  void MouseDown(TVizodiViduWidget& editor);
  void DblClick() { doubleClick_ = true; }
  void Exit();
  void DrawMark(TRenderSurface* surface, const TRect* rect, intptr_t mark);

  // The bracket hints on mouse rest (the host's and TBracketHint): the marks of the last call
  // go from the editor they were put on; then, for the brace BRACKET at character INDEX of
  // EDITOR (INDEX -1: none), the brace and its partner are marked and EDITOR is painted at
  // once, so that the bars drawn tell whether the partner is on screen.
  struct THoverBracket {
    int32_t row = 0;        // the partner's script line (1-based, as the hint shows it); 0: no partner
    bool onScreen = false;  // both marks were drawn
  };
  THoverBracket MarkHoverBracket(TVizodiViduWidget& editor, int32_t index, char bracket);
  // The marks on the last hover bracket and on its partner; 0 none.
  int32_t HoverMark() const { return hoverMark_; }
  int32_t BracketMark() const { return bracketMark_; }
  // Position + 1 of the bracket whose partner the hint names, for Ctrl+[; 0 none.
  int32_t BracketJumpTarget() const { return bracketJumpTarget_; }
  void SetBracketJumpTarget(int32_t target) { bracketJumpTarget_ = target; }
  // The host's selection handler: the selection of the active script editor C changed. A word
  // the user double-clicked inside single quotes is selected without them; C null (a change
  // the host does not act on) or any change forgets the double click.
  void SelectionChanged(TVizodiVidu* c);

  // ---- Perl function prompt, list and help (function_prompt.cpp)
  void DoPromptClick(TVizodiViduWidget& editor);
  void ListFunctionsClick();
  void FunctionListDblClick();
  void PerlFunctionHelpClick();
  void HidePrompt();
  QLabel& PromptPanel() { return *promptPanel_; }
  QListWidget& FunctionList() { return *functionList_; }
  const std::string& PromptWord() const { return promptWord_; }

  // Hides Find, Replace, Go to Line, the navigator, the POD viewer and the function list: the
  // host's window is closing, and no window of the components may outlive it on screen.
  void CloseWindows();

  // ---- Subroutine navigator and POD viewer
  void SubroutineNavigatorClick();
  void PodViewerClick();
  TFormSubs& Navigator();
  TFormPOD& PodViewer();

 signals:
  // "Return to Subroutine Call" becomes enabled or disabled.
  void ReturnToCallEnabled(bool enabled);
  // A key moved on from where the program's hover hint stands: the hint goes, when there is one.
  void HintPanelHideWanted();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TVizodiViduWidget* Editor() const;
  bool FindBlocked();
  bool ReplaceBlocked();
  void FocusEditor();
  void Message(const std::string& text);
  int HighlightAllMode();
  void SetHighlightAll(int mode);
  void HideFunctionList();
  void ShowPanelAt(QWidget* panel, TVizodiViduWidget& editor, int32_t index);
  // The editor E shows its selection (the hit just found) while the open Find or Replace
  // window keeps the focus; a hit in another editor or the windows' closing give E back its
  // own HideSelection.
  void ShowHitWhileOpen(TVizodiViduWidget& e);
  void RestoreHideSelection();

  TEditHost& host_;
  TEditDocuments& docs_;
  // Children of the host's window (so they stay over it); the components delete them first
  // when they go before the window.
  QPointer<TFindDialog> findDialog_;
  QPointer<TReplaceDialog> replaceDialog_;
  QPointer<TFormGotoLine> gotoLine_;
  QPointer<TFormSubs> navigator_;
  QPointer<TFormPOD> podViewer_;
  QPointer<QLabel> promptPanel_;
  QPointer<QListWidget> functionList_;
  // The same two as plain objects: the event filter compares them while they are being destroyed.
  QObject* promptObject_ = nullptr;
  QObject* listObject_ = nullptr;

  // The editor whose HideSelection is off while Find or Replace is open, and its own value.
  QPointer<TVizodiViduWidget> hitEditor_;
  bool hitEditorHides_ = true;

  // The editor whose selection stays drawn while the function list is open, and its own value.
  QPointer<TVizodiViduWidget> listEditor_;
  bool listEditorHides_ = true;

  // Brackets
  bool bracketMismatch_ = false;
  int32_t bracketMark_ = 0;        // the custom mark at a matched bracket (hover mode)
  int32_t hoverMark_ = 0;          // the mark at the hovered bracket itself
  QPointer<TVizodiViduWidget> hoverEditor_;  // the editor that carries both
  int32_t bracketJumpTarget_ = 0;
  int bracketBarsDrawn_ = 0;
  // Replace
  int32_t replaceEnd_ = 0;
  bool matchSelected_ = false;
  bool replaceAll_ = false;
  bool replaceRunning_ = false;
  // Editing
  int blockKey_ = 0;     // 1 Tab, 2 Shift+Tab turned into a block command: swallow its character
  bool braceTyped_ = false;
  bool tabIndentRunning_ = false;
  bool doubleClick_ = false;
  bool tabAfterEnter_ = false;  // the Enter after "{" gets one more indent step
  bool injecting_ = false;      // the handlers are typing that Enter and its Tab
  TReturnHistory history_;
  // Prompt
  std::string promptWord_;
  int32_t promptStart_ = 0;
};

// Binds EDITOR's key-down, key-press, mouse-down (when MOUSEDOWN), exit (when EXIT),
// double-click and mark-drawing events to COMPONENTS: the usual set; a host with other needs
// binds them itself. The control's own events are taken over; exit and double click are
// watched by an event filter that lives with the editor.
void BindEditingHandlers(TEditComponents& components, TVizodiViduWidget& editor, bool mouseDown = true,
                         bool exit = true);
