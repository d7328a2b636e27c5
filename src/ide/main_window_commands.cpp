#include "ide/main_window_commands.h"

#include <initializer_list>
#include <vector>

namespace {
using P = TCommandPlace;
using K = TCommandKind;

struct TItemRow {
  const char* name;
  const char* caption;
  const char* key;
  const char* handler;
  bool group = false;
  bool visible = true;
};

struct TButtonRow {
  const char* name;
  const char* hint;
  const char* handler;
  bool group = false;
  bool visible = true;
};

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
  // Items of menu PARENT in PLACE, in order.
  TBuilder& Items(P place, const std::string& parent, std::initializer_list<TItemRow> items) {
    for (const TItemRow& i : items) Item(place, parent, i.name, i.caption, i.key, i.handler, i.group, i.visible);
    return *this;
  }
  TBuilder& Buttons(std::initializer_list<TButtonRow> buttons) {
    for (const TButtonRow& i : buttons) Button(i.name, i.hint, i.handler, i.group, i.visible);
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

  b.Menu(M, "", "File1", "&File", "FileMenuClick");
  b.Items(M, "File1", {
      {"FileNew", "&New Script", "Ctrl+N", "FileNewClick"},
      {"OpenScript1", "&Open Script...", "Ctrl+O", "FileOpenClick"},
      {"OpeninNewEditWindow1", "Open in New Edit Window...", "Shift+Ctrl+O", "OpeninNewEditWindow1Click", G},
      {"NewModuleLibrary1", "Ne&w Module/Library...", "", "NewModuleLibrary1Click", G},
      {"OpenModuleLibrary1", "Open &Module/Library...", "", "OpenModuleLibrary1Click"},
      {"FileSave", "&Save", "Ctrl+S", "FileSaveClick", G},
      {"FileSaveAs", "Save &As...", "", "FileSaveAsClick"},
      {"Saveall1", "Sa&ve All", "", "Saveall1Click"},
      {"CloseScript1", "&Close ", "Ctrl+F4", "CloseScript1Click"},
      {"CloseAll1", "C&lose All", "", "CloseAll1Click"},
      {"FilePrint", "&Print...", "", "FilePrintClick", G},
      {"PrintSelection1", "Pr&int Selection...", "", "PrintSelection1Click"},
  });
  b.Menu(M, "File1", "RecentScripts1", "&Recent Scripts", "", G);
  for (int i = 1; i <= 6; ++i)
    b.Item(M, "RecentScripts1", "Recent" + std::to_string(i), "", "", "Recent" + std::to_string(i) + "Click", false,
           false);
  b.Items(M, "File1", {
      {"ViewModuleList1", "&View Module List", "", "ViewModuleList1Click", G},
      {"FileExit", "E&xit", "", "FileExitClick", G},
  });

  b.Menu(M, "", "Edit1", "&Edit", "EditMenuClick");
  b.Items(M, "Edit1", {
      {"EditUndo", "&Undo", "Ctrl+Z", "EditUndoClick"},
      {"EditCut", "Cu&t", "Ctrl+X", "EditCutClick", G},
      {"EditCopy", "&Copy", "Ctrl+C", "EditCopyClick"},
      {"EditPaste", "&Paste", "Ctrl+V", "EditPasteClick"},
      {"EditDelete", "&Delete", "", "EditDeleteClick"},
      {"SelectAll1", "Sel&ect All", "Ctrl+A", "SelectAll1Click", G},
      {"Find1", "&Find...", "Ctrl+F", "Find1Click", G},
      {"Replace1", "&Replace...", "Ctrl+H", "Replace1Click"},
      {"FindAgain1", "Find &Again", "F3", "FindAgain1Click"},
      {"HighlightAllFound1", "&Highlight All Found", "", "HighlightAllFound1Click"},
      {"FindNxtWord1", "FindNxtWord", "Ctrl+F3", "FindNxtWord1Click", false, false},
      {"FindReplaceRegularExpression1", "Find/Replace &Regular Expression...", "Ctrl+R",
       "FindReplaceRegularExpression1Click"},
      {"GotoLine1", "Goto &Line...", "Ctrl+G", "GotoLine1Click"},
      {"BlockIndent1", "Block &Indent", "Shift+Ctrl+I", "BlockIndent1Click", G},
      {"BlockOutdent1", "Block &Outdent", "Shift+Ctrl+U", "BlockOutdent1Click"},
      {"ToggleComment1", "Toggle Co&mment", "Ctrl+3", "ToggleComment1Click"},
  });
  b.Menu(M, "Edit1", "ToggleBookmarkMain", "Toggle Bookmark", "", G);
  b.Bookmarks(M, "ToggleBookmarkMain", "BookmarkTogClick");
  b.Menu(M, "Edit1", "GotoBookmarkMain", "Goto Bookmark");
  b.Bookmarks(M, "GotoBookmarkMain", "BookmarkGotoClick");
  b.Items(M, "Edit1", {
      {"ClearallBookmarks1", "Clear all Bookmarks", "", "ClearallBookmarks1Click"},
      {"BookmarkallSubroutines1", "&Subroutine Navigator...", "Ctrl+U", "BookmarkallSubroutines1Click", G},
  });

  b.Menu(M, "", "RunDebug1", "&Run/Debug");
  b.Items(M, "RunDebug1", {
      {"ToggleBreakpointatCursor1", "&Toggle Breakpoint at Cursor", "F5", "ToggleBreakButtonClick"},
      {"SetConditionalBreakpoint1", "S&et Conditional Breakpoint", "", "SetConditionalBreakpoint1Click"},
      {"ClearallBreakpoints1", "&Clear all Breakpoints", "", "ClearallBreakpoints1Click"},
      {"SetWatch1", "Set &Watch at Cursor", "Ctrl+F5", "SetWatchClick", G},
      {"ViewWatch1", "&View Watch List", "", "ViewWatchClick"},
      {"ViewStandardVariableWatch1", "View St&andard Variable Watch", "", "ViewStandardVariableWatch1Click"},
      {"EvaluateModify1", "&Evaluate/Modify...", "Ctrl+F7", "EvalModClickClick"},
      {"SelectActiveScript1", "S&elect Active Script...", "", "SelectActiveScript1Click", G},
      {"RunContinue1", "&Run/Continue", "F9", "RunButtonClick"},
      {"StepInto1", "&Step Into", "F7", "ButtonStepClick"},
      {"StepOver1", "Step &Over", "F8", "SpeedButton10Click"},
      {"StopReset1", "St&op/Reset", "Ctrl+F2", "ButtonResetClick"},
      {"RuntoCursor1", "R&un to Cursor", "F4", "RuntoCursor1Click"},
      {"CheckSyntaxwithwFlag1", "Check S&yntax with -w Flag", "", "CheckSyntaxwithwFlag1Click", G},
      {"RunwithStrict1", "Run &with \"Strict\"", "", "RunwithStrict1Click"},
      {"ShowInteractiveIOWindow1", "Show &Interactive I/O Window", "", "ShowInteractiveIOWindow1Click", G},
      {"SetArguments1", "Set Command Line &Arguments...", "", "SetArguments1Click"},
      {"SetExecutionDirectory1", "Set Execution &Directory...", "", "SetExecutionDirectory1Click"},
  });

  b.Menu(M, "", "Tools1", "&Tools");
  b.Items(M, "Tools1", {
      {"CGIWizard1", "&CGI Wizard...", "", "ButtonWizardClick"},
      {"FieldPalette1", "&Field Palette", "", "FieldPalette1Click"},
      {"PODViewer1", "&pod Viewer", "", "PODViewer1Click"},
      {"ToggleTimer1", "&Toggle Timer at Cursor ", "", "ToggleTimer1Click", G},
      {"ClearTimers1", "C&lear Timers", "", "ClearTimers1Click"},
      {"RunandTimeScript1", "&Execute and Time", "", "RunandTimeScript1Click"},
      {"Options1", "&Options...", "", "Options1Click", G},
      {"EditorColorsandSettings1", "Set &Editor Options and Colors...", "", "EditorColorsandSettings1Click"},
      {"ToggleShowAll1", "ToggleShowAll", "Ctrl+Alt+H", "ToggleShowAll1Click", false, false},
      {"NextTab1", "Next Tab", "Ctrl+Tab", "NextTab1Click", false, false},
      {"PrevTab1", "Prev Tab", "Shift+Ctrl+Tab", "PrevTab1Click", false, false},
      {"ClearOutputWindow1", "C&lear Output Windows", "", "ClearOutputWindow1Click", G},
  });

  b.Menu(M, "", "Editorscripts1", "E&ditor-scripts");
  b.Item(M, "Editorscripts1", "EditorScript1", "Script Manager...", "", "EditorScript1Click");
  for (int i = 1; i <= 15; ++i)
    b.Item(M, "Editorscripts1", "s" + std::to_string(i), "", "", "s1Click", i == 1, false);

  b.Menu(M, "", "Help1", "&Help");
  b.Items(M, "Help1", {
      {"HelpContents", "&Help Topics...", "", "HelpContentsClick"},
      {"HelpSearch", "&Search for Help On...", "", "HelpSearchClick"},
      {"GettingStartedManual1", "Getting Started Manual", "", "GettingStartedManual1Click"},
      {"FrequentlyAskedQuestions1", "&Frequently Asked Questions", "", "FrequentlyAskedQuestions1Click"},
      {"KeyboadMap1", "Keyboard Map", "", "KeyboadMap1Click"},
      {"Tutorial1", "&Tutorial", "", "Tutorial1Click"},
      {"PerlBuiltinFunctionReference1", "Perl Built-in Function Reference...", "",
       "PerlBuiltinFunctionReference1Click", G},
      {"PerlDocumentation1", "&Perl Documentation (Local)", "", "PerlDocumentation1Click", G},
      {"PerlDocumentationOnline1", "Perl &Documentation (Online)", "", "PerlDocumentationOnline1Click"},
      {"PerlFAQsResourcesInformationOnline1", "Perl FAQs and &Resources (Online)", "",
       "PerlFAQsResourcesInformationOnline1Click", G},
      {"HelpAbout", "&About Quillmate...", "", "HelpAboutClick", G},
      {"CheckforUpdatesOnline1", "Check for Updates (Online)", "", "CheckforUpdatesOnline1Click"},
  });

  b.Menu(U, "", "PopupMenu1", "", "PopupMenu1Popup");
  b.Items(U, "PopupMenu1", {
      {"ClosePage1", "C&lose Page", "", "CloseScript1Click"},
      {"PerlFunctionHelp1", "Perl Function Help", "F1", "PerlFunctionHelp1Click"},
      {"ListFunctionsKeywords1", "List Perl Functions...", "Ctrl+L", "ListFunctionsKeywords1Click"},
      {"SelectActiveScript2", "S&elect Active Script...", "", "SelectActiveScript1Click"},
      {"Cut1", "Cu&t", "", "EditCutClick", G},
      {"Copy1", "&Copy", "", "EditCopyClick"},
      {"Paste1", "&Paste", "", "EditPasteClick"},
      {"ToggleBreakpointatCursor2", "Toggle &Breakpoint at Cursor", "F5", "ToggleBreakButtonClick", G},
      {"SetConditionalBreakpoint2", "Set Co&nditional Breakpoint", "", "SetConditionalBreakpoint1Click"},
      {"SetWatch2", "&Set Watch at Cursor", "Ctrl+F5", "SetWatchClick"},
      {"ViewWatch2", "&View Watch List", "", "ViewWatchClick"},
      {"ViewStandardVariableWatch2", "View St&andard Variable Watch", "", "ViewStandardVariableWatch1Click"},
      {"EvaluateModify2", "&Evaluate/Modify...", "Ctrl+F7", "EvalModClickClick"},
      {"RuntoCursor2", "&Run to Cursor", "F4", "RuntoCursor1Click", G},
      {"RunContinue2", "R&un/Continue", "F9", "RunButtonClick"},
      {"SubroutineNavigator1", "Su&broutine Navigator...", "Ctrl+U", "SubroutineNavigator1Click", G},
      {"FindSubroutineDefinition1", "Find Subroutine Definition", "Ctrl+D", "FindSubroutineDefinition1Click"},
      {"ReturntoSubroutineCall1", "Return to Subroutine Call", "Shift+Ctrl+D", "ReturntoSubroutineCall1Click"},
  });
  b.Menu(U, "PopupMenu1", "ToggleBookmarkPop", "Toggle Bookmark", "", G);
  b.Bookmarks(U, "ToggleBookmarkPop", "BookmarkTogClick");
  b.Menu(U, "PopupMenu1", "GotoBookmarkPop", "Goto Bookmark");
  b.Bookmarks(U, "GotoBookmarkPop", "BookmarkGotoClick");
  b.Items(U, "PopupMenu1", {
      {"ToggleTimeratCursor1", "Toggle Timer at Cursor", "", "ToggleTimer1Click"},
      {"SetEditorOptionsandColors1", "S&et Editor Options and Colors...", "", "EditorColorsandSettings1Click", G},
  });

  b.Buttons({
      {"SpeedButton8", "New Script", "FileNewClick"},
      {"OpenButton", "Open Script", "FileOpenClick"},
      {"SaveButton", "Save", "FileSaveClick"},
      {"SpeedButton16", "Save All", "Saveall1Click"},
      {"CutButton", "Cut|", "EditCutClick", G},
      {"CopyButton", "Copy|", "EditCopyClick"},
      {"PasteButton", "Paste|", "EditPasteClick"},
      {"SpeedButtonFind", "Find", "Find1Click", G},
      {"SpeedButtonFindAgain", "Find Again", "FindAgain1Click"},
      {"SpeedButtonReplace", "Replace", "Replace1Click"},
      {"SpeedButtonRegEx", "Find/Replace Regular Expression", "FindReplaceRegularExpression1Click"},
      {"SpeedButtonSubs", "Subroutine Navigator", "BookmarkallSubroutines1Click"},
      {"SpeedButton14", "Block Outdent", "SpeedButton14Click", G},
      {"SpeedButton15", "Block Indent", "SpeedButton15Click"},
      {"SpeedButton13", "Toggle Comment", "SpeedButton13Click"},
      {"SpeedButtonModList", "Show Module List", "ViewModuleList1Click", G},
      {"ButtonWizard", "CGI Wizard", "ButtonWizardClick"},
      {"SpeedButtonIO", "Show Interactive I/O Window", "ShowInteractiveIOWindow1Click"},
      {"RunButton", "Run/Continue", "RunButtonClick", G},
      {"ButtonStep", "Step Into", "ButtonStepClick"},
      {"SpeedButton10", "Step Over", "SpeedButton10Click"},
      {"ButtonPause", "Pause", "ButtonPauseClick"},
      {"ButtonReset", "Stop/Reset", "ButtonResetClick"},
      {"ToggleBreakButton", "Toggle Breakpoint", "ToggleBreakButtonClick"},
      {"SpeedButton6", "Quillmate Help", "HelpContentsClick", G},
      {"SpeedButtonFuncRef", "Perl Function Reference", "PerlBuiltinFunctionReference1Click"},
      {"SpeedButtonPOD", "pod Viewer", "PODViewer1Click"},
      {"SpeedButtonTime", "Execute and Time Specified Block", "RunandTimeScript1Click"},
      {"SpeedButtonExtEdit", "Load file in External Text Editor", "SpeedButtonExtEditClick", false, false},
  });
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
