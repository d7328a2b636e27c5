#include "ide/main_window_commands.h"

#include <vector>

namespace {
using P = TCommandPlace;
using K = TCommandKind;

class TBuilder {
 public:
  std::vector<TCommandRow> rows;

  // A menu of PLACE under PARENT, with its opening handler.
  TBuilder& Menu(P place, std::string parent, std::string name, std::string caption, std::string handler = "",
                 bool group = false) {
    rows.push_back({place, K::Menu, std::move(parent), std::move(name), std::move(caption), "", std::move(handler),
                    true, group});
    return *this;
  }
  TBuilder& Item(P place, std::string parent, std::string name, std::string caption, std::string key,
                 std::string handler, bool group = false, bool visible = true) {
    rows.push_back({place, K::Item, std::move(parent), std::move(name), std::move(caption), std::move(key),
                    std::move(handler), visible, group});
    return *this;
  }
  TBuilder& Button(std::string name, std::string hint, std::string handler, bool group = false, bool visible = true) {
    rows.push_back({P::SpeedBar, K::Button, "", std::move(name), std::move(hint), "", std::move(handler), visible,
                    group});
    return *this;
  }
  // Sub-items "Bookmark &0" to "Bookmark &9" of menu PARENT.
  TBuilder& Bookmarks(P place, const std::string& parent, const std::string& handler) {
    for (int i = 0; i < 10; ++i)
      Item(place, parent, parent + std::to_string(i), "Bookmark &" + std::to_string(i), "", handler);
    return *this;
  }
};

std::vector<TCommandRow> Build() {
  TBuilder b;
  const P M = P::MainMenu, U = P::PopupMenu;
  const bool G = true;

  b.Menu(M, "", "File1", "&File", "FileMenuClick")
      .Item(M, "File1", "FileNew", "&New Script", "Ctrl+N", "FileNewClick")
      .Item(M, "File1", "OpenScript1", "&Open Script...", "Ctrl+O", "FileOpenClick")
      .Item(M, "File1", "OpeninNewEditWindow1", "Open in New Edit Window...", "Shift+Ctrl+O",
            "OpeninNewEditWindow1Click", G)
      .Item(M, "File1", "NewModuleLibrary1", "Ne&w Module/Library...", "", "NewModuleLibrary1Click", G)
      .Item(M, "File1", "OpenModuleLibrary1", "Open &Module/Library...", "", "OpenModuleLibrary1Click")
      .Item(M, "File1", "FileSave", "&Save", "Ctrl+S", "FileSaveClick", G)
      .Item(M, "File1", "FileSaveAs", "Save &As...", "", "FileSaveAsClick")
      .Item(M, "File1", "Saveall1", "Sa&ve All", "", "Saveall1Click")
      .Item(M, "File1", "CloseScript1", "&Close ", "Ctrl+F4", "CloseScript1Click")
      .Item(M, "File1", "CloseAll1", "C&lose All", "", "CloseAll1Click")
      .Item(M, "File1", "FilePrint", "&Print...", "", "FilePrintClick", G)
      .Item(M, "File1", "PrintSelection1", "Pr&int Selection...", "", "PrintSelection1Click")
      .Menu(M, "File1", "RecentScripts1", "&Recent Scripts", "", G);
  for (int i = 1; i <= 6; ++i)
    b.Item(M, "RecentScripts1", "Recent" + std::to_string(i), "", "", "Recent" + std::to_string(i) + "Click", false,
           false);
  b.Item(M, "File1", "ViewModuleList1", "&View Module List", "", "ViewModuleList1Click", G)
      .Item(M, "File1", "FileExit", "E&xit", "", "FileExitClick", G);

  b.Menu(M, "", "Edit1", "&Edit", "EditMenuClick")
      .Item(M, "Edit1", "EditUndo", "&Undo", "Ctrl+Z", "EditUndoClick")
      .Item(M, "Edit1", "EditCut", "Cu&t", "Ctrl+X", "EditCutClick", G)
      .Item(M, "Edit1", "EditCopy", "&Copy", "Ctrl+C", "EditCopyClick")
      .Item(M, "Edit1", "EditPaste", "&Paste", "Ctrl+V", "EditPasteClick")
      .Item(M, "Edit1", "EditDelete", "&Delete", "", "EditDeleteClick")
      .Item(M, "Edit1", "SelectAll1", "Sel&ect All", "Ctrl+A", "SelectAll1Click", G)
      .Item(M, "Edit1", "Find1", "&Find...", "Ctrl+F", "Find1Click", G)
      .Item(M, "Edit1", "Replace1", "&Replace...", "Ctrl+H", "Replace1Click")
      .Item(M, "Edit1", "FindAgain1", "Find &Again", "F3", "FindAgain1Click")
      .Item(M, "Edit1", "HighlightAllFound1", "&Highlight All Found", "", "HighlightAllFound1Click")
      .Item(M, "Edit1", "FindNxtWord1", "FindNxtWord", "Ctrl+F3", "FindNxtWord1Click", false, false)
      .Item(M, "Edit1", "FindReplaceRegularExpression1", "Find/Replace &Regular Expression...", "Ctrl+R",
            "FindReplaceRegularExpression1Click")
      .Item(M, "Edit1", "GotoLine1", "Goto &Line...", "Ctrl+G", "GotoLine1Click")
      .Item(M, "Edit1", "BlockIndent1", "Block &Indent", "Shift+Ctrl+I", "BlockIndent1Click", G)
      .Item(M, "Edit1", "BlockOutdent1", "Block &Outdent", "Shift+Ctrl+U", "BlockOutdent1Click")
      .Item(M, "Edit1", "ToggleComment1", "Toggle Co&mment", "Ctrl+3", "ToggleComment1Click")
      .Menu(M, "Edit1", "ToggleBookmarkMain", "Toggle Bookmark", "", G)
      .Bookmarks(M, "ToggleBookmarkMain", "BookmarkTogClick")
      .Menu(M, "Edit1", "GotoBookmarkMain", "Goto Bookmark")
      .Bookmarks(M, "GotoBookmarkMain", "BookmarkGotoClick")
      .Item(M, "Edit1", "ClearallBookmarks1", "Clear all Bookmarks", "", "ClearallBookmarks1Click")
      .Item(M, "Edit1", "BookmarkallSubroutines1", "&Subroutine Navigator...", "Ctrl+U",
            "BookmarkallSubroutines1Click", G);

  b.Menu(M, "", "RunDebug1", "&Run/Debug")
      .Item(M, "RunDebug1", "ToggleBreakpointatCursor1", "&Toggle Breakpoint at Cursor", "F5",
            "ToggleBreakButtonClick")
      .Item(M, "RunDebug1", "SetConditionalBreakpoint1", "S&et Conditional Breakpoint", "",
            "SetConditionalBreakpoint1Click")
      .Item(M, "RunDebug1", "ClearallBreakpoints1", "&Clear all Breakpoints", "", "ClearallBreakpoints1Click")
      .Item(M, "RunDebug1", "SetWatch1", "Set &Watch at Cursor", "Ctrl+F5", "SetWatchClick", G)
      .Item(M, "RunDebug1", "ViewWatch1", "&View Watch List", "", "ViewWatchClick")
      .Item(M, "RunDebug1", "ViewStandardVariableWatch1", "View St&andard Variable Watch", "",
            "ViewStandardVariableWatch1Click")
      .Item(M, "RunDebug1", "EvaluateModify1", "&Evaluate/Modify...", "Ctrl+F7", "EvalModClickClick")
      .Item(M, "RunDebug1", "SelectActiveScript1", "S&elect Active Script...", "", "SelectActiveScript1Click", G)
      .Item(M, "RunDebug1", "RunContinue1", "&Run/Continue", "F9", "RunButtonClick")
      .Item(M, "RunDebug1", "StepInto1", "&Step Into", "F7", "ButtonStepClick")
      .Item(M, "RunDebug1", "StepOver1", "Step &Over", "F8", "SpeedButton10Click")
      .Item(M, "RunDebug1", "StopReset1", "St&op/Reset", "Ctrl+F2", "ButtonResetClick")
      .Item(M, "RunDebug1", "RuntoCursor1", "R&un to Cursor", "F4", "RuntoCursor1Click")
      .Item(M, "RunDebug1", "CheckSyntaxwithwFlag1", "Check S&yntax with -w Flag", "", "CheckSyntaxwithwFlag1Click",
            G)
      .Item(M, "RunDebug1", "RunwithStrict1", "Run &with \"Strict\"", "", "RunwithStrict1Click")
      .Item(M, "RunDebug1", "ShowInteractiveIOWindow1", "Show &Interactive I/O Window", "",
            "ShowInteractiveIOWindow1Click", G)
      .Item(M, "RunDebug1", "SetArguments1", "Set Command Line &Arguments...", "", "SetArguments1Click")
      .Item(M, "RunDebug1", "SetExecutionDirectory1", "Set Execution &Directory...", "",
            "SetExecutionDirectory1Click");

  b.Menu(M, "", "Tools1", "&Tools")
      .Item(M, "Tools1", "CGIWizard1", "&CGI Wizard...", "", "ButtonWizardClick")
      .Item(M, "Tools1", "FieldPalette1", "&Field Palette", "", "FieldPalette1Click")
      .Item(M, "Tools1", "PODViewer1", "&pod Viewer", "", "PODViewer1Click")
      .Item(M, "Tools1", "ToggleTimer1", "&Toggle Timer at Cursor ", "", "ToggleTimer1Click", G)
      .Item(M, "Tools1", "ClearTimers1", "C&lear Timers", "", "ClearTimers1Click")
      .Item(M, "Tools1", "RunandTimeScript1", "&Execute and Time", "", "RunandTimeScript1Click")
      .Item(M, "Tools1", "Options1", "&Options...", "", "Options1Click", G)
      .Item(M, "Tools1", "EditorColorsandSettings1", "Set &Editor Options and Colors...", "",
            "EditorColorsandSettings1Click")
      .Item(M, "Tools1", "ToggleShowAll1", "ToggleShowAll", "Ctrl+Alt+H", "ToggleShowAll1Click", false, false)
      .Item(M, "Tools1", "NextTab1", "Next Tab", "Ctrl+Tab", "NextTab1Click", false, false)
      .Item(M, "Tools1", "PrevTab1", "Prev Tab", "Shift+Ctrl+Tab", "PrevTab1Click", false, false)
      .Item(M, "Tools1", "ClearOutputWindow1", "C&lear Output Windows", "", "ClearOutputWindow1Click", G);

  b.Menu(M, "", "Editorscripts1", "E&ditor-scripts")
      .Item(M, "Editorscripts1", "EditorScript1", "Script Manager...", "", "EditorScript1Click");
  for (int i = 1; i <= 15; ++i)
    b.Item(M, "Editorscripts1", "s" + std::to_string(i), "", "", "s1Click", i == 1, false);

  b.Menu(M, "", "Help1", "&Help")
      .Item(M, "Help1", "HelpContents", "&Help Topics...", "", "HelpContentsClick")
      .Item(M, "Help1", "HelpSearch", "&Search for Help On...", "", "HelpSearchClick")
      .Item(M, "Help1", "GettingStartedManual1", "Getting Started Manual", "", "GettingStartedManual1Click")
      .Item(M, "Help1", "FrequentlyAskedQuestions1", "&Frequently Asked Questions", "",
            "FrequentlyAskedQuestions1Click")
      .Item(M, "Help1", "KeyboadMap1", "Keyboard Map", "", "KeyboadMap1Click")
      .Item(M, "Help1", "Tutorial1", "&Tutorial", "", "Tutorial1Click")
      .Item(M, "Help1", "PerlBuiltinFunctionReference1", "Perl Built-in Function Reference...", "",
            "PerlBuiltinFunctionReference1Click", G)
      .Item(M, "Help1", "PerlDocumentation1", "&Perl Documentation (Local)", "", "PerlDocumentation1Click", G)
      .Item(M, "Help1", "PerlDocumentationOnline1", "Perl &Documentation (Online)", "",
            "PerlDocumentationOnline1Click")
      .Item(M, "Help1", "PerlFAQsResourcesInformationOnline1", "Perl FAQs and &Resources (Online)", "",
            "PerlFAQsResourcesInformationOnline1Click", G)
      .Item(M, "Help1", "HelpAbout", "&About Quillmate...", "", "HelpAboutClick", G)
      .Item(M, "Help1", "CheckforUpdatesOnline1", "Check for Updates (Online)", "", "CheckforUpdatesOnline1Click");

  b.Menu(U, "", "PopupMenu1", "", "PopupMenu1Popup")
      .Item(U, "PopupMenu1", "ClosePage1", "C&lose Page", "", "CloseScript1Click")
      .Item(U, "PopupMenu1", "PerlFunctionHelp1", "Perl Function Help", "F1", "PerlFunctionHelp1Click")
      .Item(U, "PopupMenu1", "ListFunctionsKeywords1", "List Perl Functions...", "Ctrl+L",
            "ListFunctionsKeywords1Click")
      .Item(U, "PopupMenu1", "SelectActiveScript2", "S&elect Active Script...", "", "SelectActiveScript1Click")
      .Item(U, "PopupMenu1", "Cut1", "Cu&t", "", "EditCutClick", G)
      .Item(U, "PopupMenu1", "Copy1", "&Copy", "", "EditCopyClick")
      .Item(U, "PopupMenu1", "Paste1", "&Paste", "", "EditPasteClick")
      .Item(U, "PopupMenu1", "ToggleBreakpointatCursor2", "Toggle &Breakpoint at Cursor", "F5",
            "ToggleBreakButtonClick", G)
      .Item(U, "PopupMenu1", "SetConditionalBreakpoint2", "Set Co&nditional Breakpoint", "",
            "SetConditionalBreakpoint1Click")
      .Item(U, "PopupMenu1", "SetWatch2", "&Set Watch at Cursor", "Ctrl+F5", "SetWatchClick")
      .Item(U, "PopupMenu1", "ViewWatch2", "&View Watch List", "", "ViewWatchClick")
      .Item(U, "PopupMenu1", "ViewStandardVariableWatch2", "View St&andard Variable Watch", "",
            "ViewStandardVariableWatch1Click")
      .Item(U, "PopupMenu1", "EvaluateModify2", "&Evaluate/Modify...", "Ctrl+F7", "EvalModClickClick")
      .Item(U, "PopupMenu1", "RuntoCursor2", "&Run to Cursor", "F4", "RuntoCursor1Click", G)
      .Item(U, "PopupMenu1", "RunContinue2", "R&un/Continue", "F9", "RunButtonClick")
      .Item(U, "PopupMenu1", "SubroutineNavigator1", "Su&broutine Navigator...", "Ctrl+U",
            "SubroutineNavigator1Click", G)
      .Item(U, "PopupMenu1", "FindSubroutineDefinition1", "Find Subroutine Definition", "Ctrl+D",
            "FindSubroutineDefinition1Click")
      .Item(U, "PopupMenu1", "ReturntoSubroutineCall1", "Return to Subroutine Call", "Shift+Ctrl+D",
            "ReturntoSubroutineCall1Click")
      .Menu(U, "PopupMenu1", "ToggleBookmarkPop", "Toggle Bookmark", "", G)
      .Bookmarks(U, "ToggleBookmarkPop", "BookmarkTogClick")
      .Menu(U, "PopupMenu1", "GotoBookmarkPop", "Goto Bookmark")
      .Bookmarks(U, "GotoBookmarkPop", "BookmarkGotoClick")
      .Item(U, "PopupMenu1", "ToggleTimeratCursor1", "Toggle Timer at Cursor", "", "ToggleTimer1Click")
      .Item(U, "PopupMenu1", "SetEditorOptionsandColors1", "S&et Editor Options and Colors...", "",
            "EditorColorsandSettings1Click", G);

  b.Button("SpeedButton8", "New Script", "FileNewClick")
      .Button("OpenButton", "Open Script", "FileOpenClick")
      .Button("SaveButton", "Save", "FileSaveClick")
      .Button("SpeedButton16", "Save All", "Saveall1Click")
      .Button("CutButton", "Cut|", "EditCutClick", G)
      .Button("CopyButton", "Copy|", "EditCopyClick")
      .Button("PasteButton", "Paste|", "EditPasteClick")
      .Button("SpeedButtonFind", "Find", "Find1Click", G)
      .Button("SpeedButtonFindAgain", "Find Again", "FindAgain1Click")
      .Button("SpeedButtonReplace", "Replace", "Replace1Click")
      .Button("SpeedButtonRegEx", "Find/Replace Regular Expression", "FindReplaceRegularExpression1Click")
      .Button("SpeedButtonSubs", "Subroutine Navigator", "BookmarkallSubroutines1Click")
      .Button("SpeedButton14", "Block Outdent", "SpeedButton14Click", G)
      .Button("SpeedButton15", "Block Indent", "SpeedButton15Click")
      .Button("SpeedButton13", "Toggle Comment", "SpeedButton13Click")
      .Button("SpeedButtonModList", "Show Module List", "ViewModuleList1Click", G)
      .Button("ButtonWizard", "CGI Wizard", "ButtonWizardClick")
      .Button("SpeedButtonIO", "Show Interactive I/O Window", "ShowInteractiveIOWindow1Click")
      .Button("RunButton", "Run/Continue", "RunButtonClick", G)
      .Button("ButtonStep", "Step Into", "ButtonStepClick")
      .Button("SpeedButton10", "Step Over", "SpeedButton10Click")
      .Button("ButtonPause", "Pause", "ButtonPauseClick")
      .Button("ButtonReset", "Stop/Reset", "ButtonResetClick")
      .Button("ToggleBreakButton", "Toggle Breakpoint", "ToggleBreakButtonClick")
      .Button("SpeedButton6", "Quillmate Help", "HelpContentsClick", G)
      .Button("SpeedButtonFuncRef", "Perl Function Reference", "PerlBuiltinFunctionReference1Click")
      .Button("SpeedButtonPOD", "pod Viewer", "PODViewer1Click")
      .Button("SpeedButtonTime", "Execute and Time Specified Block", "RunandTimeScript1Click")
      .Button("SpeedButtonExtEdit", "Load file in External Text Editor", "SpeedButtonExtEditClick", false, false);
  return b.rows;
}
}  // namespace

std::span<const TCommandRow> MainWindowCommands() {
  static const std::vector<TCommandRow> rows = Build();
  return rows;
}

const TCommandRow* FindCommand(TCommandPlace place, const std::string& name) {
  for (const TCommandRow& r : MainWindowCommands())
    if (r.place == place && r.name == name) return &r;
  return nullptr;
}

std::string StripAccessKey(const std::string& caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      if (i + 1 < caption.size() && caption[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += caption[i];
  }
  return out;
}

std::string HintTooltip(const std::string& hint) { return hint.substr(0, hint.find('|')); }
