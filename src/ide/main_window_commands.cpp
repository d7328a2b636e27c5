#include "ide/main_window_commands.h"

#include <initializer_list>
#include <vector>

namespace {
using P = TCommandPlace;
using K = TCommandKind;
using H = TCommandId;

struct TItemRow {
  const char* name;
  const char* caption;
  const char* key;
  H handler;
  bool group = false;
  bool visible = true;
};

struct TButtonRow {
  const char* name;
  const char* hint;
  H handler;
  bool group = false;
  bool visible = true;
};

class TBuilder {
 public:
  std::vector<TCommandRow> rows;

  // A menu of PLACE under PARENT, with its opening handler.
  TBuilder& Menu(P place, std::string parent, std::string name, std::string caption, H handler = H::None,
                 bool group = false) {
    rows.push_back({place, K::Menu, std::move(parent), std::move(name), std::move(caption), "", handler, true, group});
    return *this;
  }
  TBuilder& Item(P place, std::string parent, std::string name, std::string caption, std::string key, H handler,
                 bool group = false, bool visible = true, int number = -1) {
    rows.push_back({place, K::Item, std::move(parent), std::move(name), std::move(caption), std::move(key), handler,
                    visible, group, number});
    return *this;
  }
  TBuilder& Button(std::string name, std::string hint, H handler, bool group = false, bool visible = true) {
    rows.push_back({P::SpeedBar, K::Button, "", std::move(name), std::move(hint), "", handler, visible, group});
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
  TBuilder& Bookmarks(P place, const std::string& parent, H handler) {
    for (int i = 0; i < 10; ++i)
      Item(place, parent, parent + std::to_string(i), "Bookmark &" + std::to_string(i), "", handler, false, true, i);
    return *this;
  }
};

std::vector<TCommandRow> Build() {
  TBuilder b;
  const P M = P::MainMenu, U = P::PopupMenu;
  const bool G = true;

  b.Menu(M, "", "File1", "&File", H::FileMenuClick);
  b.Items(M, "File1", {
      {"FileNew", "&New Script", "Ctrl+N", H::FileNewClick},
      {"OpenScript1", "&Open Script...", "Ctrl+O", H::FileOpenClick},
      {"OpeninNewEditWindow1", "Open in New &Edit Window...", "Shift+Ctrl+O", H::OpeninNewEditWindow1Click, G},
      {"NewModuleLibrary1", "Ne&w Module/Library...", "", H::NewModuleLibrary1Click, G},
      {"OpenModuleLibrary1", "Open &Module/Library...", "", H::OpenModuleLibrary1Click},
      {"FileSave", "&Save", "Ctrl+S", H::FileSaveClick, G},
      {"FileSaveAs", "Save &As...", "", H::FileSaveAsClick},
      {"Saveall1", "Sa&ve All", "", H::Saveall1Click},
      {"CloseScript1", "&Close ", "Ctrl+F4", H::CloseScript1Click},
      {"CloseAll1", "C&lose All", "", H::CloseAll1Click},
      {"FilePrint", "&Print...", "", H::FilePrintClick, G},
      {"PrintSelection1", "Pr&int Selection...", "", H::PrintSelection1Click},
  });
  b.Menu(M, "File1", "RecentScripts1", "&Recent Scripts", H::None, G);
  const H recent[] = {H::Recent1Click, H::Recent2Click, H::Recent3Click,
                      H::Recent4Click, H::Recent5Click, H::Recent6Click};
  for (int i = 0; i < 6; ++i)
    b.Item(M, "RecentScripts1", "Recent" + std::to_string(i + 1), "", "", recent[i], false, false);
  b.Items(M, "File1", {
      {"ViewModuleList1", "View Mo&dule List", "", H::ViewModuleList1Click, G},
      {"FileExit", "E&xit", "", H::FileExitClick, G},
  });

  b.Menu(M, "", "Edit1", "&Edit", H::EditMenuClick);
  b.Items(M, "Edit1", {
      {"EditUndo", "&Undo", "Ctrl+Z", H::EditUndoClick},
      {"EditCut", "Cu&t", "Ctrl+X", H::EditCutClick, G},
      {"EditCopy", "&Copy", "Ctrl+C", H::EditCopyClick},
      {"EditPaste", "&Paste", "Ctrl+V", H::EditPasteClick},
      {"EditDelete", "&Delete", "", H::EditDeleteClick},
      {"SelectAll1", "Sel&ect All", "Ctrl+A", H::SelectAll1Click, G},
      {"Find1", "&Find...", "Ctrl+F", H::Find1Click, G},
      {"Replace1", "&Replace...", "Ctrl+H", H::Replace1Click},
      {"FindAgain1", "Find &Again", "F3", H::FindAgain1Click},
      {"HighlightAllFound1", "&Highlight All Found", "", H::HighlightAllFound1Click},
      {"FindNxtWord1", "FindNxtWord", "Ctrl+F3", H::FindNxtWord1Click, false, false},
      {"FindReplaceRegularExpression1", "Find/Replace Regular E&xpression...", "Ctrl+R",
       H::FindReplaceRegularExpression1Click},
      {"GotoLine1", "Goto &Line...", "Ctrl+G", H::GotoLine1Click},
      {"BlockIndent1", "Block &Indent", "Shift+Ctrl+I", H::BlockIndent1Click, G},
      {"BlockOutdent1", "Block &Outdent", "Shift+Ctrl+U", H::BlockOutdent1Click},
      {"ToggleComment1", "Toggle Co&mment", "Ctrl+3", H::ToggleComment1Click},
  });
  b.Menu(M, "Edit1", "ToggleBookmarkMain", "Toggle &Bookmark", H::None, G);
  b.Bookmarks(M, "ToggleBookmarkMain", H::BookmarkTogClick);
  b.Menu(M, "Edit1", "GotoBookmarkMain", "&Goto Bookmark");
  b.Bookmarks(M, "GotoBookmarkMain", H::BookmarkGotoClick);
  b.Items(M, "Edit1", {
      {"ClearallBookmarks1", "Clear all Boo&kmarks", "", H::ClearallBookmarks1Click},
      {"BookmarkallSubroutines1", "&Subroutine Navigator...", "Ctrl+U", H::BookmarkallSubroutines1Click, G},
  });

  b.Menu(M, "", "RunDebug1", "&Run/Debug");
  b.Items(M, "RunDebug1", {
      {"ToggleBreakpointatCursor1", "&Toggle Breakpoint at Cursor", "F5", H::ToggleBreakButtonClick},
      {"SetConditionalBreakpoint1", "Set Co&nditional Breakpoint", "", H::SetConditionalBreakpoint1Click},
      {"ClearallBreakpoints1", "&Clear all Breakpoints", "", H::ClearallBreakpoints1Click},
      {"SetWatch1", "Set &Watch at Cursor", "Ctrl+F5", H::SetWatchClick, G},
      {"ViewWatch1", "&View Watch List", "", H::ViewWatchClick},
      {"ViewStandardVariableWatch1", "View St&andard Variable Watch", "", H::ViewStandardVariableWatch1Click},
      {"EvaluateModify1", "&Evaluate/Modify...", "Ctrl+F7", H::EvalModClickClick},
      {"SelectActiveScript1", "Se&lect Active Script...", "", H::SelectActiveScript1Click, G},
      {"RunContinue1", "&Run/Continue", "F9", H::RunButtonClick},
      {"StepInto1", "&Step Into", "F7", H::ButtonStepClick},
      {"StepOver1", "Step &Over", "F8", H::SpeedButton10Click},
      {"StopReset1", "Sto&p/Reset", "Ctrl+F2", H::ButtonResetClick},
      {"RuntoCursor1", "R&un to Cursor", "F4", H::RuntoCursor1Click},
      {"CheckSyntaxwithwFlag1", "Check S&yntax with -w Flag", "", H::CheckSyntaxwithwFlag1Click, G},
      {"RunwithStrict1", "Run wit&h \"Strict\"", "", H::RunwithStrict1Click},
      {"ShowInteractiveIOWindow1", "Show &Interactive I/O Window", "", H::ShowInteractiveIOWindow1Click, G},
      {"SetArguments1", "Set Co&mmand Line Arguments...", "", H::SetArguments1Click},
      {"SetExecutionDirectory1", "Set Execution &Directory...", "", H::SetExecutionDirectory1Click},
  });

  b.Menu(M, "", "Tools1", "&Tools");
  b.Items(M, "Tools1", {
      {"CGIWizard1", "&CGI Wizard...", "", H::ButtonWizardClick},
      {"FieldPalette1", "&Field Palette", "", H::FieldPalette1Click},
      {"PODViewer1", "&pod Viewer", "", H::PODViewer1Click},
      {"ToggleTimer1", "&Toggle Timer at Cursor ", "", H::ToggleTimer1Click, G},
      {"ClearTimers1", "C&lear Timers", "", H::ClearTimers1Click},
      {"RunandTimeScript1", "&Execute and Time", "", H::RunandTimeScript1Click},
      {"Options1", "&Options...", "", H::Options1Click, G},
      {"EditorColorsandSettings1", "Set E&ditor Options and Colors...", "", H::EditorColorsandSettings1Click},
      {"ToggleShowAll1", "ToggleShowAll", "Ctrl+Alt+H", H::ToggleShowAll1Click, false, false},
      {"NextTab1", "Next Tab", "Ctrl+Tab", H::NextTab1Click, false, false},
      {"PrevTab1", "Prev Tab", "Shift+Ctrl+Tab", H::PrevTab1Click, false, false},
      {"ClearOutputWindow1", "Clear O&utput Windows", "", H::ClearOutputWindow1Click, G},
  });

  b.Menu(M, "", "Editorscripts1", "E&ditor-scripts");
  b.Item(M, "Editorscripts1", "EditorScript1", "&Script Manager...", "", H::EditorScript1Click);
  for (int i = 1; i <= 15; ++i)
    b.Item(M, "Editorscripts1", "s" + std::to_string(i), "", "", H::s1Click, i == 1, false, i - 1);

  b.Menu(M, "", "Help1", "&Help");
  b.Items(M, "Help1", {
      {"HelpContents", "&Help Topics...", "", H::HelpContentsClick},
      {"HelpSearch", "&Search for Help On...", "", H::HelpSearchClick},
      {"GettingStartedManual1", "&Getting Started Manual", "", H::GettingStartedManual1Click},
      {"FrequentlyAskedQuestions1", "&Frequently Asked Questions", "", H::FrequentlyAskedQuestions1Click},
      {"KeyboadMap1", "&Keyboard Map", "", H::KeyboadMap1Click},
      {"Tutorial1", "&Tutorial", "", H::Tutorial1Click},
      {"PerlBuiltinFunctionReference1", "Perl &Built-in Function Reference...", "",
       H::PerlBuiltinFunctionReference1Click, G},
      {"PerlDocumentation1", "&Perl Documentation (Local)", "", H::PerlDocumentation1Click, G},
      {"PerlDocumentationOnline1", "Perl &Documentation (Online)", "", H::PerlDocumentationOnline1Click},
      {"PerlFAQsResourcesInformationOnline1", "Perl FAQs and &Resources (Online)", "",
       H::PerlFAQsResourcesInformationOnline1Click, G},
      {"HelpAbout", "&About Quillmate...", "", H::HelpAboutClick, G},
      {"CheckforUpdatesOnline1", "Check for &Updates (Online)", "", H::CheckforUpdatesOnline1Click},
  });

  b.Menu(U, "", "PopupMenu1", "", H::PopupMenu1Popup);
  b.Items(U, "PopupMenu1", {
      {"ClosePage1", "C&lose Page", "", H::CloseScript1Click},
      {"PerlFunctionHelp1", "Perl Function &Help", "F1", H::PerlFunctionHelp1Click},
      {"ListFunctionsKeywords1", "List Perl Functions...", "Ctrl+L", H::ListFunctionsKeywords1Click},
      {"SelectActiveScript2", "Select Act&ive Script...", "", H::SelectActiveScript1Click},
      {"Cut1", "Cu&t", "", H::EditCutClick, G},
      {"Copy1", "&Copy", "", H::EditCopyClick},
      {"Paste1", "&Paste", "", H::EditPasteClick},
      {"ToggleBreakpointatCursor2", "Toggle &Breakpoint at Cursor", "F5", H::ToggleBreakButtonClick, G},
      {"SetConditionalBreakpoint2", "Set Co&nditional Breakpoint", "", H::SetConditionalBreakpoint1Click},
      {"SetWatch2", "&Set Watch at Cursor", "Ctrl+F5", H::SetWatchClick},
      {"ViewWatch2", "&View Watch List", "", H::ViewWatchClick},
      {"ViewStandardVariableWatch2", "View St&andard Variable Watch", "", H::ViewStandardVariableWatch1Click},
      {"EvaluateModify2", "&Evaluate/Modify...", "Ctrl+F7", H::EvalModClickClick},
      {"RuntoCursor2", "&Run to Cursor", "F4", H::RuntoCursor1Click, G},
      {"RunContinue2", "R&un/Continue", "F9", H::RunButtonClick},
      {"SubroutineNavigator1", "Subroutine Navi&gator...", "Ctrl+U", H::SubroutineNavigator1Click, G},
      {"FindSubroutineDefinition1", "&Find Subroutine Definition", "Ctrl+D", H::FindSubroutineDefinition1Click},
      {"ReturntoSubroutineCall1", "Return t&o Subroutine Call", "Shift+Ctrl+D", H::ReturntoSubroutineCall1Click},
  });
  b.Menu(U, "PopupMenu1", "ToggleBookmarkPop", "Toggle Boo&kmark", H::None, G);
  b.Bookmarks(U, "ToggleBookmarkPop", H::BookmarkTogClick);
  b.Menu(U, "PopupMenu1", "GotoBookmarkPop", "Goto Book&mark");
  b.Bookmarks(U, "GotoBookmarkPop", H::BookmarkGotoClick);
  b.Items(U, "PopupMenu1", {
      {"ToggleTimeratCursor1", "Toggle Timer at Cursor", "", H::ToggleTimer1Click},
      {"SetEditorOptionsandColors1", "Set E&ditor Options and Colors...", "", H::EditorColorsandSettings1Click, G},
  });

  b.Buttons({
      {"SpeedButton8", "New Script", H::FileNewClick},
      {"OpenButton", "Open Script", H::FileOpenClick},
      {"SaveButton", "Save", H::FileSaveClick},
      {"SpeedButton16", "Save All", H::Saveall1Click},
      {"CutButton", "Cut|", H::EditCutClick, G},
      {"CopyButton", "Copy|", H::EditCopyClick},
      {"PasteButton", "Paste|", H::EditPasteClick},
      {"SpeedButtonFind", "Find", H::Find1Click, G},
      {"SpeedButtonFindAgain", "Find Again", H::FindAgain1Click},
      {"SpeedButtonReplace", "Replace", H::Replace1Click},
      {"SpeedButtonRegEx", "Find/Replace Regular Expression", H::FindReplaceRegularExpression1Click},
      {"SpeedButtonSubs", "Subroutine Navigator", H::BookmarkallSubroutines1Click},
      {"SpeedButton14", "Block Outdent", H::SpeedButton14Click, G},
      {"SpeedButton15", "Block Indent", H::SpeedButton15Click},
      {"SpeedButton13", "Toggle Comment", H::SpeedButton13Click},
      {"SpeedButtonModList", "Show Module List", H::ViewModuleList1Click, G},
      {"ButtonWizard", "CGI Wizard", H::ButtonWizardClick},
      {"SpeedButtonIO", "Show Interactive I/O Window", H::ShowInteractiveIOWindow1Click},
      {"RunButton", "Run/Continue", H::RunButtonClick, G},
      {"ButtonStep", "Step Into", H::ButtonStepClick},
      {"SpeedButton10", "Step Over", H::SpeedButton10Click},
      {"ButtonPause", "Pause", H::ButtonPauseClick},
      {"ButtonReset", "Stop/Reset", H::ButtonResetClick},
      {"ToggleBreakButton", "Toggle Breakpoint", H::ToggleBreakButtonClick},
      {"SpeedButton6", "Quillmate Help", H::HelpContentsClick, G},
      {"SpeedButtonFuncRef", "Perl Function Reference", H::PerlBuiltinFunctionReference1Click},
      {"SpeedButtonPOD", "pod Viewer", H::PODViewer1Click},
      {"SpeedButtonTime", "Execute and Time Specified Block", H::RunandTimeScript1Click},
      {"SpeedButtonExtEdit", "Load file in External Text Editor", H::SpeedButtonExtEditClick, false, false},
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

const TCommandRow* FindCommand(TCommandPlace place, TCommandId handler, int number) {
  for (const TCommandRow& r : MainWindowCommands())
    if (r.place == place && r.handler == handler && r.number == number) return &r;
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
