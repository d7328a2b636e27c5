// The window as host of the shared editing components: its menu items, buttons and editor
// reach find and replace, the editing commands, the function prompt and list, bookmarks, the
// subroutine list and the POD viewer; the bracket hint watches the mouse.
#include <QAction>
#include <QApplication>

#include "editor/ui/vizodi_vidu_widget.h"
#include "editwin/ui/main_form.h"
#include "editwin/window_caption.h"
#include "ide/ui/bracket_hint.h"
#include "ide/ui/edit_components.h"
#include "platform/ui/text_codec.h"

void TMainForm::Connect(const char* name, std::function<void()> run) {
  QAction* action = Item(name);
  if (!action) action = Button(name);
  if (action) connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
}

void TMainForm::HostComponents() {
  components_ = std::make_unique<TEditComponents>(*this);
  TEditComponents& e = *components_;
  BindEditingHandlers(e, *RichEdit1);
  bracketHint_ = std::make_unique<TBracketHint>(e, this, [this] { return settings_.movbracks != 0; });
  bracketHint_->Attach(*RichEdit1);

  // "&Delete" deletes the selection or the character after the caret, as one undo step.
  Connect("EditDelete", [&e] { e.EditDeleteClick(); });
  for (const char* name : {"Find1", "PopupFind", "SpeedButton7"}) Connect(name, [&e] { e.Find1Click(); });
  for (const char* name : {"Replace1", "PopupReplace", "SpeedButton18"}) Connect(name, [&e] { e.Replace1Click(); });
  for (const char* name : {"FindAgain1", "PopupFindAgain", "SpeedButton12"})
    Connect(name, [&e] { e.FindAgain1Click(); });
  for (const char* name : {"BlockIndent1", "SpeedButton15"}) Connect(name, [&e] { e.BlockIndent1Click(); });
  for (const char* name : {"BlockOutdent1", "SpeedButton14"}) Connect(name, [&e] { e.BlockOutdent1Click(); });
  for (const char* name : {"ToggleComment1", "SpeedButton13"}) Connect(name, [&e] { e.ToggleComment1Click(); });
  for (const char* name : {"BookmarkallSubroutines1", "SubroutineNavigator1", "SpeedButton21"})
    Connect(name, [&e] { e.SubroutineNavigator1Click(); });
  Connect("SpeedButtonPod", [&e] { e.PODViewer1Click(); });
  Connect("PerlFunctionHelp1", [&e] { e.PerlFunctionHelp1Click(); });
  Connect("ListFunctionsKeywords1", [&e] { e.ListFunctionsKeywords1Click(); });
  for (int i = 0; i < 10; ++i) {
    Connect(("ToggleBookmark" + std::to_string(i)).c_str(), [&e, i] { e.BookmarkTogClick(i); });
    Connect(("GotoBookmark" + std::to_string(i)).c_str(), [&e, i] { e.BookmarkGotoClick(i); });
  }
  Connect("ClearAllBookmarks1", [&e] { e.ClearallBookmarks1Click(); });
}

std::string TMainForm::DocumentCaption() { return CaptionBeforeDash(EncodeText(windowTitle())); }

void TMainForm::Beep() { QApplication::beep(); }

void TMainForm::HideHintPanel() {
  if (bracketHint_) bracketHint_->Hide();
}
