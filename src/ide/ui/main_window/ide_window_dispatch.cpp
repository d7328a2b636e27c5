// The commands of the main window's table run here, each by its TCommandId. The switch has no
// default, so the compiler reports a handler that nothing runs (-Werror=switch).
#include "cgi/ui/cgi_wizard_form.h"
#include "debugger/ui/breakpoint_commands.h"
#include "debugger/ui/evaluation.h"
#include "debugger/ui/run_controller.h"
#include "ide/documents/document_commands.h"
#include "ide/ui/edit_components.h"
#include "ide/ui/main_window/ide_window.h"
#include "ide/ui/main_window/ide_window_cgi.h"
#include "ide/ui/main_window/ide_window_tools.h"
#include "platform/ui/text_codec.h"

// Each command row of the table ends here: its handler runs first, then TellSettingsFailure is
// called once Execute has returned, whichever case ran.
void TIdeWindow::RunCommand(const TCommandRow& row) {
  Execute(row);
  TellSettingsFailure();
}

void TIdeWindow::Execute(const TCommandRow& row) {
  using H = TCommandId;
  // All six parts are dereferenced before the switch, so every one of them must exist even for a
  // command whose case uses none of them.
  TDocumentCommands& d = *documents_;
  TRunController& r = *run_;
  TBreakpointCommands& b = *breaks_;
  TEvaluation& v = *eval_;
  TEditComponents& e = *editing_;
  TIdeWindowTools& t = *tools_;
  switch (row.handler) {
    // None and Count run nothing, so a row with either handler is a no-op.
    case H::None:
    case H::Count: return;
    // File
    case H::FileMenuClick: return FileMenuClick();
    case H::FileNewClick: return d.FileNew();
    case H::FileOpenClick: return d.FileOpen();
    case H::OpenInEditWindowClick: return OpenInEditWindowClick();
    case H::NewModuleClick: return d.NewModuleLibrary();
    case H::OpenModuleClick: return d.OpenModuleLibrary();
    case H::FileSaveClick: return FileSaveClick();
    case H::FileSaveAsClick: return FileSaveAsClick();
    case H::SaveAllClick: return d.SaveAll();
    // Close and CloseAll are called as statements and the case returns afterwards, not as return
    // expressions like the cases around them.
    case H::CloseScriptClick: d.Close(); return;
    case H::CloseAllClick: d.CloseAll(); return;
    case H::FilePrintClick: return FilePrintClick();
    case H::PrintSelectionClick: return PrintSelectionClick();
    // Recent1 to Recent6 pass indexes 0 to 5, the same order RecentFilesChanged uses to caption
    // the items: Recent1Click opens the path at index 0, the newest, and Recent6Click the one at
    // index 5.
    case H::Recent1Click: return d.RecentClick(0);
    case H::Recent2Click: return d.RecentClick(1);
    case H::Recent3Click: return d.RecentClick(2);
    case H::Recent4Click: return d.RecentClick(3);
    case H::Recent5Click: return d.RecentClick(4);
    case H::Recent6Click: return d.RecentClick(5);
    case H::ViewModuleListClick: return t.modList->ViewModuleListClick();
    case H::FileExitClick: return FileExitClick();
    // Edit
    case H::EditMenuClick: return EditMenuClick();
    case H::EditUndoClick: return EditUndoClick();
    case H::EditCutClick: return EditCutClick();
    case H::EditCopyClick: return EditCopyClick();
    case H::EditPasteClick: return EditPasteClick();
    case H::EditDeleteClick: return e.EditDeleteClick();
    case H::SelectAllClick: return SelectAllClick();
    case H::FindClick: return e.FindClick();
    case H::ReplaceClick: return e.ReplaceClick();
    case H::FindAgainClick: return e.FindAgainClick();
    case H::HighlightAllFoundClick: return e.HighlightAllFoundClick();
    case H::FindNextWordClick: return e.FindNextWordClick();
    case H::RegularExpressionClick: return t.regex->RegularExpressionClick();
    case H::GotoLineClick: return e.GotoLineClick();
    // Two ids reach each of these three editing handlers, so the rows behind both ids act alike.
    case H::BlockIndentClick:
    case H::IndentButtonClick: return e.BlockIndentClick();
    case H::BlockOutdentClick:
    case H::OutdentButtonClick: return e.BlockOutdentClick();
    case H::ToggleCommentClick:
    case H::CommentButtonClick: return e.ToggleCommentClick();
    // The row carries the bookmark's number, so one handler serves each bookmark row of the table,
    // toggling or going to the bookmark that number names.
    case H::BookmarkTogClick: return e.BookmarkTogClick(row.number);
    case H::BookmarkGotoClick: return e.BookmarkGotoClick(row.number);
    case H::ClearBookmarksClick: return e.ClearBookmarksClick();
    case H::NavigateSubroutinesClick:
    case H::SubroutineNavigatorClick: return e.SubroutineNavigatorClick();
    // Run/Debug
    case H::ToggleBreakButtonClick: return b.ToggleBreakButtonClick();
    case H::ConditionalBreakpointClick: return b.ConditionalBreakpointClick();
    case H::ClearBreakpointsClick: return b.ClearBreakpointsClick();
    case H::SetWatchClick: return v.SetWatchClick();
    case H::ViewWatchClick: return v.ViewWatchClick();
    case H::StandardVariableWatchClick: return v.StandardVariableWatchClick();
    case H::EvalModClickClick: return v.EvalModClickClick();
    case H::SelectActiveScriptClick: return SelectActiveScriptClick();
    // Run, step, step over and pause go straight to the run controller; Stop/Reset alone is routed
    // through the CGI part below.
    case H::RunButtonClick: return r.RunButtonClick();
    case H::ButtonStepClick: return r.ButtonStepClick();
    case H::StepOverClick: return r.StepOverClick();
    // The parts that keep run state (the browser test's hand-off) reset with the run.
    case H::ButtonResetClick: return cgi_->StopReset();
    case H::RunToCursorClick: return r.RunToCursorClick();
    case H::CheckSyntaxClick: return r.CheckSyntaxClick();
    case H::RunWithStrictClick: return r.RunWithStrictClick();
    case H::ShowIOWindowClick: return ShowIOWindowClick();
    // The arguments and execution-directory commands open tools held by the tools part rather than
    // calling the run controller.
    case H::SetArgumentsClick: return t.args->open();
    case H::SetExecutionDirectoryClick: return t.execDir->open();
    case H::ButtonPauseClick: return r.ButtonPauseClick();
    // Tools
    case H::ButtonWizardClick: return ButtonWizardClick();
    // The field palette belongs to the CGI side, like Stop/Reset above.
    case H::FieldPaletteClick: return cgi_->FieldPaletteClick();
    case H::PodViewerClick: return e.PodViewerClick();
    case H::ToggleTimerClick: return b.ToggleTimerClick();
    case H::ClearTimersClick: return b.ClearTimersClick();
    case H::ExecuteAndTimeClick: return r.ExecuteAndTimeClick();
    case H::OptionsClick: return OptionsClick();
    case H::EditorOptionsClick: return e.EditorOptionsClick();
    case H::ToggleShowAllClick: return e.ToggleShowAllClick();
    case H::NextTabClick: return NextTabClick();
    case H::PrevTabClick: return PrevTabClick();
    case H::ClearOutputClick: return r.ClearOutputClick();
    // Editor-scripts: s1 to s15 run the script their caption names.
    case H::ScriptManagerClick: return ScriptManagerClick();
    // The script is picked by the menu item's caption at the moment of the click, encoded from the
    // item's text. If no item is found under row.name, nothing runs and no message is given.
    case H::EditorScriptItemClick: {
      const QAction* item = MenuItem(row.name);
      if (item) t.scripting->RunMenuScript(EncodeText(item->text()));
      return;
    }
    // Help
    case H::HelpContentsClick: return HelpContentsClick();
    case H::HelpSearchClick: return HelpSearchClick();
    case H::GettingStartedClick: return t.helpCommands->GettingStartedClick();
    case H::FaqClick: return t.helpCommands->FaqClick();
    case H::KeyboardMapClick: return t.helpCommands->KeyboardMapClick();
    case H::TutorialClick: return t.helpCommands->TutorialClick();
    case H::PerlFunctionReferenceClick: return t.helpCommands->PerlFunctionReferenceClick();
    case H::PerlDocumentationClick: return t.helpCommands->PerlDocumentationClick();
    case H::PerlDocumentationOnlineClick: return t.helpCommands->PerlDocumentationOnlineClick();
    case H::PerlResourcesOnlineClick:
      return t.helpCommands->PerlResourcesOnlineClick();
    case H::HelpAboutClick: return HelpAboutClick();
    case H::CheckForUpdatesClick: return t.helpCommands->CheckForUpdatesClick();
    // The editors' pop-up menu
    case H::EditorPopupMenuPopup: return EditorPopupMenuPopup();
    case H::PerlFunctionHelpClick: return e.PerlFunctionHelpClick();
    case H::ListFunctionsClick: return e.ListFunctionsClick();
    case H::FindSubroutineDefinitionClick: return e.FindSubroutineDefinitionClick();
    case H::ReturnToSubroutineCallClick: return e.ReturnToSubroutineCallClick();
    case H::SpeedButtonExtEditClick: return SpeedButtonExtEditClick();
  }
}
