// The components' construction, their shared helpers, and the key, mouse and exit handlers
// the hosts bind to their editors.
#include "ide/ui/edit_components.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <utility>

#include "editor/control/caret_control.h"
#include "editor/control/script_lines.h"
#include "editor/settings/command_action.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "ide/help/perl_functions.h"
#include "ide/ui/edit_host.h"
#include "ide/ui/edit_selection.h"
#include "ide/ui/find_dialogs.h"
#include "ide/ui/form_pod.h"
#include "ide/ui/form_subs.h"
#include "ide/ui/goto_line_dialog.h"
#include "ide/ui/hint_label.h"
#include "platform/key_scan.h"
#include "platform/prompter.h"
#include "platform/ui/text_codec.h"

namespace {
// The key that types C on the keyboard layout (its virtual-key code).
uint16_t KeyOf(char c) { return static_cast<uint16_t>(VkKeyScan(c) & 0xFF); }

// Reports an editor's loss of the focus and double clicks in its text to the components.
class TEditorEventFilter : public QObject {
 public:
  TEditorEventFilter(TEditComponents& components, QObject* parent) : QObject(parent), components_(&components) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (!components_) return false;  // the editor outlived the components
    if (event->type() == QEvent::FocusOut) components_->Exit();
    if (event->type() == QEvent::MouseButtonDblClick) components_->DblClick();
    // Always false: the editor still gets every focus-out and double click it would get without
    // the filter.
    return false;
  }

 private:
  QPointer<TEditComponents> components_;
};
}  // namespace

TEditComponents::TEditComponents(TEditHost& host, TEditDocuments& docs, QObject* parent)
    : QObject(parent), host_(host), docs_(docs) {
  // With no panel parent, window is null and the three dialogs become top-level windows of their
  // own.
  QWidget* owner = host_.PanelParent();
  QWidget* window = owner ? owner->window() : nullptr;
  findDialog_ = new TFindDialog(window);
  replaceDialog_ = new TReplaceDialog(window);
  gotoLine_ = new TFormGotoLine(host_.Prompter(), window);
  findDialog_->OnFind = [this] { FindDialogFind(); };
  findDialog_->OnClose = [this] { FindDialogClose(); };
  replaceDialog_->OnFind = [this] { ReplaceDialogFind(); };
  replaceDialog_->OnReplace = [this](bool all) { ReplaceDialogReplace(all); };
  replaceDialog_->OnClose = [this] { FindDialogClose(); };
  // Accepted with a line: the active document is activated again before the caret goes to that
  // script line; any other ending only gives the focus back, and only while the script page shows.
  connect(gotoLine_.data(), &QDialog::finished, this, [this](int result) {
    const std::optional<int> line = gotoLine_->LineNumber();
    if (result == QDialog::Accepted && line) {
      docs_.ActivateDocument(docs_.ActiveDocument());
      if (TVizodiViduWidget* e = Editor()) PlaceCaretOnScriptLine(e->Control(), *line);
      FocusEditor();
    } else if (docs_.ActivePage() == TEditDocuments::TPage::Script) {
      FocusEditor();
    }
  });

  // The prompt panel and the function list are watched by this object's eventFilter; their raw
  // pointers stay comparable after the QPointers have gone null.
  promptPanel_ = NewHintLabel(owner);
  promptPanel_->installEventFilter(this);
  promptObject_ = promptPanel_.data();

  functionList_ = new QListWidget(owner);
  for (const std::string& name : PerlFunctionListNames()) functionList_->addItem(DecodeText(name));
  // The list takes the focus only when clicked, not by Tab.
  functionList_->setFocusPolicy(Qt::ClickFocus);
  // As wide as its widest name plus 40 pixels, 160 high.
  functionList_->resize(functionList_->sizeHintForColumn(0) + 40, 160);
  functionList_->hide();
  functionList_->installEventFilter(this);
  listObject_ = functionList_.data();
  connect(functionList_, &QListWidget::itemDoubleClicked, this, [this] { FunctionListDblClick(); });
}

TEditComponents::~TEditComponents() {
  // The hit editor gets its own HideSelection back before the windows that changed it are deleted.
  RestoreHideSelection();
  HideFunctionList();
  // The panels and windows belong to the host's window, which may outlive the components.
  delete promptPanel_.data();
  delete functionList_.data();
  delete findDialog_.data();
  delete replaceDialog_.data();
  delete gotoLine_.data();
  delete navigator_.data();
  delete podViewer_.data();
}

void TEditComponents::CloseWindows() {
  HidePrompt();
  HideFunctionList();
  for (QWidget* window : std::initializer_list<QWidget*>{findDialog_, replaceDialog_, gotoLine_, navigator_, podViewer_})
    if (window) window->hide();
  RestoreHideSelection();
}

TVizodiViduWidget* TEditComponents::Editor() const { return docs_.ActiveEditor(); }

// Find is refused only on the form page, while Replace below is refused on every page but the
// script page.
bool TEditComponents::FindBlocked() {
  if (docs_.ActivePage() != TEditDocuments::TPage::Form) return false;
  host_.Beep();
  return true;
}

bool TEditComponents::ReplaceBlocked() {
  if (docs_.ActivePage() == TEditDocuments::TPage::Script) return false;
  host_.Beep();
  return true;
}

void TEditComponents::FocusEditor() {
  if (TVizodiViduWidget* e = Editor(); e && e->isEnabled() && e->isVisible()) e->setFocus();
}

void TEditComponents::Message(const std::string& text) {
  host_.Prompter().MessageBox({"Quillmate", text, mbOKOnly, mtCustom});
}

// With no value held by the documents the mode reads as 0, and SetHighlightAll then changes
// nothing.
int TEditComponents::HighlightAllMode() {
  const int* mode = docs_.HighlightAll();
  return mode ? *mode : 0;
}

void TEditComponents::SetHighlightAll(int mode) {
  if (int* value = docs_.HighlightAll()) *value = mode;
}

void TEditComponents::KeyDown(TVizodiViduWidget& editor, uint16_t& key, TShiftState shift) {
  // Cleared at every key down, so only the Tab just turned into a block command makes KeyPress
  // swallow its character; setting KEY to 0 tells the control the key is used up.
  blockKey_ = 0;
  if (key == 0) return;
  TVizodiVidu& c = editor.Control();
  const bool ctrl = (shift & ssCtrl) != 0, shifted = (shift & ssShift) != 0;
  // Tab indents the block only when the setting is on and the selection spans a line end; a
  // selection inside one line lets the Tab through.
  if (key == VK_TAB && !ctrl && host_.TabBlockIndent() != 0 && c.GetSelLength() != 0 &&
      c.GetSelText().find('\n') != std::string::npos) {
    tabIndentRunning_ = true;
    c.ExecuteCommand(shifted ? caBLOCKUND : caBLOCKIND, 0, true);
    tabIndentRunning_ = false;
    blockKey_ = shifted ? 2 : 1;
    key = 0;
    return;
  }
  if (key == VK_RETURN) {
    HidePrompt();
    promptWord_.clear();
    // KEY is left as it is, so the Enter still reaches KeyPress, which then types it with one more
    // indent step.
    if (host_.AutoIndent() == 2 && braceTyped_) {
      tabAfterEnter_ = true;
      braceTyped_ = false;
      return;
    }
  }
  if (key == VK_F1) {
    PerlFunctionHelpClick();
    return;
  }
  if (key == VK_DOWN || key == VK_RIGHT || key == VK_UP) {
    HidePrompt();
    HideFunctionList();
    editor.setFocus();
  }
  if (key == VK_ESCAPE) {
    HidePrompt();
    HideFunctionList();
    editor.setFocus();
    promptWord_.clear();
    editor.viewport()->repaint();
  }
  if (shifted && !ctrl && key == VK_DELETE) {
    host_.Cut(docs_.ActiveEditor());
    key = 0;
    return;
  }
  if (shifted && !ctrl && key == VK_INSERT) {
    host_.Paste(docs_.ActiveEditor());
    key = 0;
    return;
  }
  if (ctrl && !shifted && key == VK_INSERT) {
    host_.Copy(docs_.ActiveEditor());
    key = 0;
    return;
  }
  if (key == VK_BACK && promptPanel_->isVisible()) {
    // Backspacing to or before the prompt's start hides the prompt.
    if (SelFrom(c) <= promptStart_) HidePrompt();
    promptWord_.clear();
  }
  // KeyOf finds the keys that type [ and ] on the current layout. The target is position + 1: a
  // target of 42 selects the bracket at 41, hides the hint and clears the target; the caret's
  // bracket is then matched either way.
  if (ctrl && (key == KeyOf('[') || key == KeyOf(']'))) {
    if (bracketJumpTarget_ > 0) {
      SelectRange(c, bracketJumpTarget_ - 1, bracketJumpTarget_);
      emit HintPanelHideWanted();
      bracketJumpTarget_ = 0;
    }
    MatchBracket(0);
    key = 0;
  }
}

void TEditComponents::KeyPress(TVizodiViduWidget& editor, char& key) {
  // Set while the handler below feeds its own Enter to the control, so a call that comes back here
  // leaves that Enter untouched.
  if (injecting_) return;
  emit HintPanelHideWanted();
  if (key == '(' || key == ' ') DoPromptClick(editor);
  if (key == ')' || key == ';' || key == '}') {
    HidePrompt();
    promptWord_.clear();
  }
  // The character of a Tab already turned into a block indent or outdent is dropped.
  if (blockKey_ != 0) {
    key = 0;
    return;
  }
  TVizodiVidu& c = editor.Control();
  if (key == '\r' && tabAfterEnter_) {
    // The Enter, then one more indent step than the editor's own auto-indent gives the line
    // after "{", filled as the editor fills indents: a tab where "Use tab character" (with
    // smart fill) says so, else blanks, so that the file gets one kind of indent.
    tabAfterEnter_ = false;
    injecting_ = true;
    char enter = '\r';
    c.KeyPress(enter);
    injecting_ = false;
    key = 0;
    // Where the Enter left the caret: from there the padding runs one indent step further, e.g.
    // from column 4 to column 6 with a step of 2.
    const int32_t column = c.ColumnOfIndex(c.Selection().End);
    c.FormPadding(column, column + c.GetIndentStep(), false);
    c.Invalidate();
    return;
  }
  // The brace rules hold only with AutoIndent 2.
  if (host_.AutoIndent() < 2) return;
  if (key == '{') {
    braceTyped_ = true;
  } else if (key == '}') {
    braceTyped_ = false;
    const int32_t caret = c.Selection().End;
    // No selection and a tab just before the caret: that tab is deleted, and the "}" left in KEY
    // takes its place.
    if (c.Selection().Start == caret && caret > 0 && c.CharAt(caret - 1) == '\t') {
      SelectRange(c, caret - 1, caret);
      c.SetSelText("");
    } else if (c.Selection().Start == caret) {
      // Indented with blanks: a "}" on a line that holds nothing but blanks and tabs before
      // it goes back one indent step, as it does after a tab.
      int32_t lineStart = caret;
      while (lineStart > 0 && c.CharAt(lineStart - 1) != '\r') --lineStart;
      bool blank = true;
      for (int32_t i = lineStart; i < caret && blank; ++i) blank = c.CharAt(i) == ' ' || c.CharAt(i) == '\t';
      int32_t from = caret;
      while (blank && from > lineStart && c.CharAt(from - 1) == ' ' && caret - from < c.GetIndentStep()) --from;
      if (from < caret) {
        SelectRange(c, from, caret);
        c.SetSelText("");
      }
    }
  }
}

void TEditComponents::MouseDown(TVizodiViduWidget& editor) {
  HidePrompt();
  HideFunctionList();
  editor.setFocus();
  promptWord_.clear();
}

void TEditComponents::Exit() {
  HidePrompt();
  promptWord_.clear();
}

// Made on first use; on closing it gives the editor the focus, only while the script page shows.
TFormSubs& TEditComponents::Navigator() {
  if (!navigator_) {
    QWidget* owner = host_.PanelParent();
    navigator_ = new TFormSubs(host_, owner ? owner->window() : nullptr);
    connect(navigator_.data(), &QDialog::finished, this, [this] {
      if (docs_.ActivePage() == TEditDocuments::TPage::Script) FocusEditor();
    });
  }
  return *navigator_;
}

// Made on first use, like the navigator, as a child of the host's window.
TFormPOD& TEditComponents::PodViewer() {
  if (!podViewer_) {
    QWidget* owner = host_.PanelParent();
    podViewer_ = new TFormPOD(host_, docs_, owner ? owner->window() : nullptr);
  }
  return *podViewer_;
}

void TEditComponents::SubroutineNavigatorClick() {
  TVizodiViduWidget* e = Editor();
  // With no active editor neither window opens.
  if (!e) return;
  Navigator().Load(*e);
  // open() shows the navigator window-modal and returns at once.
  navigator_->open();
}

void TEditComponents::PodViewerClick() {
  TVizodiViduWidget* e = Editor();
  if (!e) return;
  PodViewer().hide();
  podViewer_->Load(*e);
  podViewer_->show();
  podViewer_->raise();
  // Opened by the user, it takes the keys (a window manager would activate it; without one
  // nothing does).
  podViewer_->activateWindow();
}

void BindEditingHandlers(TEditComponents& components, TVizodiViduWidget& editor, bool mouseDown, bool exit) {
  TVizodiVidu& c = editor.Control();
  TVizodiViduWidget* w = &editor;
  // The editor may outlive the components: then its events reach nothing.
  QPointer<TEditComponents> p(&components);
  c.OnKeyDown = [p, w](TObject*, uint16_t& key, TShiftState shift) {
    if (p) p->KeyDown(*w, key, shift);
  };
  c.OnKeyPress = [p, w](TObject*, char& key) {
    if (p) p->KeyPress(*w, key);
  };
  if (mouseDown)
    c.OnMouseDown = [p, w](TObject*, TCustomVizodiVidu::TMouseButton, TShiftState, int32_t, int32_t) {
      if (p) p->MouseDown(*w);
    };
  c.OnDrawMark = [p](TObject*, TRenderSurface* surface, const TRect* rect, intptr_t mark) {
    if (p) p->DrawMark(surface, rect, mark);
  };
  // The filter is a child of the editor and goes with it; the viewport always gets it for double
  // clicks, the editor itself only when EXIT asks for focus-out.
  auto* filter = new TEditorEventFilter(components, &editor);
  if (exit) editor.installEventFilter(filter);
  editor.viewport()->installEventFilter(filter);
}

void TEditComponents::SelectionChanged(TVizodiVidu* c) {
  // Read and cleared in one step: any selection change forgets the double click, whatever follows.
  const bool doubleClicked = std::exchange(doubleClick_, false);
  if (!c || !doubleClicked || c->GetSelLength() == 0) return;
  std::string text = c->GetSelText();
  // A double click on 'abc' that selects the quotes: the leading quote drops (start + 1, length 5
  // to 4), then the trailing one (length 4 to 3), leaving abc.
  if (!text.empty() && text.front() == '\'') {
    const int32_t start = c->GetSelStart() + 1, length = c->GetSelLength() - 1;
    c->SetSelStart(start);
    c->SetSelLength(length);
    text.erase(0, 1);
  }
  if (!text.empty() && text.back() == '\'') c->SetSelLength(c->GetSelLength() - 1);
}
