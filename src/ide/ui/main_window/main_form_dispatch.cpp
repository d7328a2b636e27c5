// The commands of the main window's table run here, each by its TCommandId. The switch has no
// default, so the compiler reports a handler that nothing runs (-Werror=switch).
#include "cgi/ui/cgi_wizard_form.h"
#include "debugger/ui/breakpoint_commands.h"
#include "debugger/ui/evaluation.h"
#include "debugger/ui/run_controller.h"
#include "ide/documents/document_commands.h"
#include "ide/ui/edit_components.h"
#include "ide/ui/main_window/main_form.h"
#include "ide/ui/main_window/main_form_cgi.h"
#include "ide/ui/main_window/main_form_tools.h"
#include "platform/ui/text_codec.h"

// Every command row of the window's table comes here. The row's handler picks the branch;
// row.number and row.name carry the extra data for the rows that need it.
void TMainForm::Execute(const TCommandRow& row) {
  using H = TCommandId;
  // These references dereference every part up front, whichever branch runs, so all six parts must
  // exist before any command is executed.
  TDocumentCommands& d = *documents_;
  TRunController& r = *run_;
  TBreakpointCommands& b = *breaks_;
  TEvaluation& v = *eval_;
  TEditComponents& e = *editing_;
  TMainFormTools& t = *tools_;
  switch (row.handler) {
    // Neither is a real command, so nothing happens. Listing them keeps the switch exhaustive
    // without a default.
    case H::None:
    case H::Count: return;
    // File
    case H::FileMenuClick: return FileMenuClick();
    case H::FileNewClick: return d.FileNew();
    case H::FileOpenClick: return d.FileOpen();
    case H::OpeninNewEditWindow1Click: return OpeninNewEditWindow1Click();
    case H::NewModuleLibrary1Click: return d.NewModuleLibrary();
    case H::OpenModuleLibrary1Click: return d.OpenModuleLibrary();
    // Called as a statement and not returned, so whatever FileSave yields is dropped; the same
    // holds for FileSaveAs, Close and CloseAll below.
    case H::FileSaveClick: d.FileSave(); return;
    case H::FileSaveAsClick: d.FileSaveAs(); return;
    case H::Saveall1Click: return d.SaveAll();
    case H::CloseScript1Click: d.Close(); return;
    case H::CloseAll1Click: d.CloseAll(); return;
    case H::FilePrintClick: return FilePrintClick();
    case H::PrintSelection1Click: return PrintSelection1Click();
    // RecentClick takes a zero-based index: Recent1Click opens entry 0 and Recent6Click opens
    // entry 5, the same mapping that TMainFormDocuments::Bind makes with i - 1.
    case H::Recent1Click: return d.RecentClick(0);
    case H::Recent2Click: return d.RecentClick(1);
    case H::Recent3Click: return d.RecentClick(2);
    case H::Recent4Click: return d.RecentClick(3);
    case H::Recent5Click: return d.RecentClick(4);
    case H::Recent6Click: return d.RecentClick(5);
    // The tool parts are reached through pointers held by TMainFormTools, so each must be set
    // before its command runs.
    case H::ViewModuleList1Click: return t.modList->ViewModuleList1Click();
    case H::FileExitClick: return FileExitClick();
    // Edit
    case H::EditMenuClick: return EditMenuClick();
    case H::EditUndoClick: return EditUndoClick();
    case H::EditCutClick: return EditCutClick();
    case H::EditCopyClick: return EditCopyClick();
    case H::EditPasteClick: return EditPasteClick();
    case H::EditDeleteClick: return e.EditDeleteClick();
    case H::SelectAll1Click: return e.SelectAll1Click();
    case H::Find1Click: return e.Find1Click();
    case H::Replace1Click: return e.Replace1Click();
    case H::FindAgain1Click: return e.FindAgain1Click();
    case H::HighlightAllFound1Click: return e.HighlightAllFound1Click();
    case H::FindNxtWord1Click: return e.FindNxtWord1Click();
    case H::FindReplaceRegularExpression1Click: return t.regex->FindReplaceRegularExpression1Click();
    case H::GotoLine1Click: return e.GotoLine1Click();
    // The menu item and its toolbar speed button share one handler; the same pairing holds for
    // outdent and toggle comment.
    case H::BlockIndent1Click:
    case H::SpeedButton15Click: return e.BlockIndent1Click();
    case H::BlockOutdent1Click:
    case H::SpeedButton14Click: return e.BlockOutdent1Click();
    case H::ToggleComment1Click:
    case H::SpeedButton13Click: return e.ToggleComment1Click();
    // One handler serves every bookmark slot. The slot comes from row.number, so rows for
    // different bookmarks differ only in that number.
    case H::BookmarkTogClick: return e.BookmarkTogClick(row.number);
    case H::BookmarkGotoClick: return e.BookmarkGotoClick(row.number);
    case H::ClearallBookmarks1Click: return e.ClearallBookmarks1Click();
    // Both entries open the subroutine navigator.
    case H::BookmarkallSubroutines1Click:
    case H::SubroutineNavigator1Click: return e.SubroutineNavigator1Click();
    // Run/Debug
    case H::ToggleBreakButtonClick: return b.ToggleBreakButtonClick();
    case H::SetConditionalBreakpoint1Click: return b.SetConditionalBreakpoint1Click();
    case H::ClearallBreakpoints1Click: return b.ClearallBreakpoints1Click();
    case H::SetWatchClick: return v.SetWatchClick();
    case H::ViewWatchClick: return v.ViewWatchClick();
    case H::ViewStandardVariableWatch1Click: return v.ViewStandardVariableWatch1Click();
    case H::EvalModClickClick: return v.EvalModClickClick();
    // Runs on the window, which opens its select-script dialog.
    case H::SelectActiveScript1Click: return SelectActiveScript1Click();
    case H::RunButtonClick: return r.RunButtonClick();
    case H::ButtonStepClick: return r.ButtonStepClick();
    case H::SpeedButton10Click: return r.SpeedButton10Click();
    // The parts that keep run state (the browser test's hand-off) reset with the run.
    case H::ButtonResetClick: return StopReset();
    case H::RuntoCursor1Click: return r.RuntoCursor1Click();
    case H::CheckSyntaxwithwFlag1Click: return r.CheckSyntaxwithwFlag1Click();
    case H::RunwithStrict1Click: return r.RunwithStrict1Click();
    case H::ShowInteractiveIOWindow1Click: return ShowInteractiveIOWindow1Click();
    case H::SetArguments1Click: return t.args->open();
    case H::SetExecutionDirectory1Click: return t.execDir->open();
    case H::ButtonPauseClick: return r.ButtonPauseClick();
    // Tools
    case H::ButtonWizardClick: return ButtonWizardClick();
    // The field palette belongs to the CGI part, not to the editing components.
    case H::FieldPalette1Click: return cgi_->FieldPalette1Click();
    case H::PODViewer1Click: return e.PODViewer1Click();
    case H::ToggleTimer1Click: return b.ToggleTimer1Click();
    case H::ClearTimers1Click: return b.ClearTimers1Click();
    case H::RunandTimeScript1Click: return r.RunandTimeScript1Click();
    case H::Options1Click: return Options1Click();
    case H::EditorColorsandSettings1Click: return e.EditorColorsandSettings1Click();
    case H::ToggleShowAll1Click: return e.ToggleShowAll1Click();
    case H::NextTab1Click: return NextTab1Click();
    case H::PrevTab1Click: return PrevTab1Click();
    case H::ClearOutputWindow1Click: return r.ClearOutputWindow1Click();
    // Editor-scripts: s1 to s15 run the script their caption names.
    case H::EditorScript1Click: return EditorScript1Click();
    // The item is looked up by the row's name and its caption is encoded into the script name. A
    // name with no menu item runs nothing.
    case H::s1Click: {
      const QAction* item = MenuItem(row.name);
      if (item) t.scripting->RunMenuScript(EncodeText(item->text()));
      return;
    }
    // Help
    case H::HelpContentsClick: return HelpContentsClick();
    case H::HelpSearchClick: return HelpSearchClick();
    case H::GettingStartedManual1Click: return t.helpCommands->GettingStartedManual1Click();
    case H::FrequentlyAskedQuestions1Click: return t.helpCommands->FrequentlyAskedQuestions1Click();
    case H::KeyboadMap1Click: return t.helpCommands->KeyboadMap1Click();
    case H::Tutorial1Click: return t.helpCommands->Tutorial1Click();
    case H::PerlBuiltinFunctionReference1Click: return t.helpCommands->PerlBuiltinFunctionReference1Click();
    case H::PerlDocumentation1Click: return t.helpCommands->PerlDocumentation1Click();
    case H::PerlDocumentationOnline1Click: return t.helpCommands->PerlDocumentationOnline1Click();
    // Wrapped only because the name is long; it is the same kind of call as its neighbours.
    case H::PerlFAQsResourcesInformationOnline1Click:
      return t.helpCommands->PerlFAQsResourcesInformationOnline1Click();
    case H::HelpAboutClick: return HelpAboutClick();
    case H::CheckforUpdatesOnline1Click: return t.helpCommands->CheckforUpdatesOnline1Click();
    // The editors' pop-up menu
    case H::PopupMenu1Popup: return PopupMenu1Popup();
    case H::PerlFunctionHelp1Click: return e.PerlFunctionHelp1Click();
    case H::ListFunctionsKeywords1Click: return e.ListFunctionsKeywords1Click();
    case H::FindSubroutineDefinition1Click: return e.FindSubroutineDefinition1Click();
    case H::ReturntoSubroutineCall1Click: return e.ReturntoSubroutineCall1Click();
    // The external-editor button is handled by the window itself.
    case H::SpeedButtonExtEditClick: return SpeedButtonExtEditClick();
  }
}
