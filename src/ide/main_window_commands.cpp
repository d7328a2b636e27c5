/*
 * Builds the main window's command table once: every main-menu item, editor pop-up item and
 * speed-bar button as a row giving its place, parent menu, caption or hint, shortcut and handler,
 * in display order. TBuilder appends rows through chained calls, and Build lays the menus out in
 * the order they appear. The table lives in a function-local static and is searched linearly,
 * either by name or by handler and number. StripAccessKey and HintTooltip derive display text from
 * captions and hints.
 */
#include "ide/main_window_commands.h"

#include <initializer_list>
#include <vector>

namespace {
using P = TCommandPlace;
using K = TCommandKind;
using H = TCommandId;

// One row of an Items list. group and visible have defaults, so most rows give four values; a
// fifth value of G sets group, and a hidden row also passes false, false.
struct TItemRow {
  const char* name;
  const char* caption;
  const char* key;
  H handler;
  bool group = false;
  bool visible = true;
};

// The speed-bar counterpart of TItemRow: a hint in place of a caption, and no shortcut or parent.
struct TButtonRow {
  const char* name;
  const char* hint;
  H handler;
  bool group = false;
  bool visible = true;
};

// Appends command rows in call order, and every method returns the builder so calls chain. The row
// order becomes the table order that MainWindowCommands hands out and FindCommand searches.
class TBuilder {
 public:
  std::vector<TCommandRow> rows;

  // A menu of PLACE under PARENT, with its opening handler.
  TBuilder& Menu(P place, std::string parent, std::string name, std::string caption, H handler = H::None,
                 bool group = false) {
    // A menu row has no shortcut, is always visible and passes no number, which leaves the number
    // to TCommandRow's own default.
    rows.push_back({place, K::Menu, std::move(parent), std::move(name), std::move(caption), "", handler, true, group});
    return *this;
  }
  TBuilder& Item(P place, std::string parent, std::string name, std::string caption, std::string key, H handler,
                 bool group = false, bool visible = true, int number = -1) {
    // number stays -1 except for bookmark and editor-script items, which FindCommand can then pick
    // out by handler and number.
    rows.push_back({place, K::Item, std::move(parent), std::move(name), std::move(caption), std::move(key), handler,
                    visible, group, number});
    return *this;
  }
  TBuilder& Button(std::string name, std::string hint, H handler, bool group = false, bool visible = true) {
    // Buttons always sit on the speed bar with no parent. The hint goes into the caption field and
    // may carry a "|" part that HintTooltip cuts off.
    rows.push_back({P::SpeedBar, K::Button, "", std::move(name), std::move(hint), "", handler, visible, group});
    return *this;
  }
  // Items of menu PARENT in PLACE, in order.
  TBuilder& Items(P place, const std::string& parent, std::initializer_list<TItemRow> items) {
    // Rows added through Items never carry a number, so each gets -1.
    for (const TItemRow& i : items) Item(place, parent, i.name, i.caption, i.key, i.handler, i.group, i.visible);
    return *this;
  }
  TBuilder& Buttons(std::initializer_list<TButtonRow> buttons) {
    for (const TButtonRow& i : buttons) Button(i.name, i.hint, i.handler, i.group, i.visible);
    return *this;
  }
  // Sub-items "Bookmark &0" to "Bookmark &9" of menu PARENT.
  TBuilder& Bookmarks(P place, const std::string& parent, H handler) {
    // Each name joins the parent's name and the digit, for example "GotoBookmarkPop4", so the
    // main-menu and pop-up copies stay distinct. The number equals the digit, so
    // FindCommand(PopupMenu, BookmarkGotoClick, 4) finds that row.
    for (int i = 0; i < 10; ++i)
      Item(place, parent, parent + std::to_string(i), "Bookmark &" + std::to_string(i), "", handler, false, true, i);
    return *this;
  }
};

std::vector<TCommandRow> Build() {
  TBuilder b;
  // M and U shorten the two menu places; G sets a row's group flag in the lists below.
  const P M = P::MainMenu, U = P::PopupMenu;
  const bool G = true;

  // Only the File and Edit menus carry an opening handler; the other top-level menus pass H::None.
  b.Menu(M, "", "FileMenu", "&File", H::FileMenuClick);
  b.Items(M, "FileMenu", {
      {"FileNew", "&New Script", "Ctrl+N", H::FileNewClick},
      {"FileOpen", "&Open Script...", "Ctrl+O", H::FileOpenClick},
      {"FileOpenInEditWindow", "Open in New &Edit Window...", "Shift+Ctrl+O", H::OpenInEditWindowClick, G},
      {"FileNewModule", "Ne&w Module/Library...", "", H::NewModuleClick, G},
      {"FileOpenModule", "Open &Module/Library...", "", H::OpenModuleClick},
      {"FileSave", "&Save", "Ctrl+S", H::FileSaveClick, G},
      {"FileSaveAs", "Save &As...", "", H::FileSaveAsClick},
      {"FileSaveAll", "Sa&ve All", "", H::SaveAllClick},
      {"FileClose", "&Close ", "Ctrl+F4", H::CloseScriptClick},
      {"FileCloseAll", "C&lose All", "", H::CloseAllClick},
      {"FilePrint", "&Print...", "", H::FilePrintClick, G},
      {"FilePrintSelection", "Pr&int Selection...", "", H::PrintSelectionClick},
  });
  // The submenu is a row whose parent is FileMenu like any item, so among those rows it falls
  // between Print Selection and View Module List.
  b.Menu(M, "FileMenu", "RecentScriptsMenu", "&Recent Scripts", H::None, G);
  const H recent[] = {H::Recent1Click, H::Recent2Click, H::Recent3Click,
                      H::Recent4Click, H::Recent5Click, H::Recent6Click};
  // Six entries, Recent1 to Recent6, each with its own handler, are created hidden with empty
  // captions.
  for (int i = 0; i < 6; ++i)
    b.Item(M, "RecentScriptsMenu", "Recent" + std::to_string(i + 1), "", "", recent[i], false, false);
  b.Items(M, "FileMenu", {
      {"FileModuleList", "View Mo&dule List", "", H::ViewModuleListClick, G},
      {"FileExit", "E&xit", "", H::FileExitClick, G},
  });

  b.Menu(M, "", "EditMenu", "&Edit", H::EditMenuClick);
  // Hidden rows such as EditFindNextWord still carry their shortcut in the table; the Tools menu
  // repeats this pattern.
  b.Items(M, "EditMenu", {
      {"EditUndo", "&Undo", "Ctrl+Z", H::EditUndoClick},
      {"EditCut", "Cu&t", "Ctrl+X", H::EditCutClick, G},
      {"EditCopy", "&Copy", "Ctrl+C", H::EditCopyClick},
      {"EditPaste", "&Paste", "Ctrl+V", H::EditPasteClick},
      {"EditDelete", "&Delete", "", H::EditDeleteClick},
      {"EditSelectAll", "Sel&ect All", "Ctrl+A", H::SelectAllClick, G},
      {"EditFind", "&Find...", "Ctrl+F", H::FindClick, G},
      {"EditReplace", "&Replace...", "Ctrl+H", H::ReplaceClick},
      {"EditFindAgain", "Find &Again", "F3", H::FindAgainClick},
      {"EditHighlightAllFound", "&Highlight All Found", "", H::HighlightAllFoundClick},
      {"EditFindNextWord", "FindNxtWord", "Ctrl+F3", H::FindNextWordClick, false, false},
      {"EditRegularExpression", "Find/Replace Regular E&xpression...", "Ctrl+R",
       H::RegularExpressionClick},
      {"EditGotoLine", "Goto &Line...", "Ctrl+G", H::GotoLineClick},
      {"EditBlockIndent", "Block &Indent", "Shift+Ctrl+I", H::BlockIndentClick, G},
      {"EditBlockOutdent", "Block &Outdent", "Shift+Ctrl+U", H::BlockOutdentClick},
      {"EditToggleComment", "Toggle Co&mment", "Ctrl+3", H::ToggleCommentClick},
  });
  b.Menu(M, "EditMenu", "ToggleBookmarkMain", "Toggle &Bookmark", H::None, G);
  b.Bookmarks(M, "ToggleBookmarkMain", H::BookmarkTogClick);
  // Goto Bookmark passes neither a handler nor group, unlike Toggle Bookmark above it.
  b.Menu(M, "EditMenu", "GotoBookmarkMain", "&Goto Bookmark");
  b.Bookmarks(M, "GotoBookmarkMain", H::BookmarkGotoClick);
  b.Items(M, "EditMenu", {
      {"EditClearBookmarks", "Clear all Boo&kmarks", "", H::ClearBookmarksClick},
      {"EditSubroutineNavigator", "&Subroutine Navigator...", "Ctrl+U", H::NavigateSubroutinesClick, G},
  });

  b.Menu(M, "", "RunDebugMenu", "&Run/Debug");
  b.Items(M, "RunDebugMenu", {
      {"RunToggleBreakpoint", "&Toggle Breakpoint at Cursor", "F5", H::ToggleBreakButtonClick},
      {"RunConditionalBreakpoint", "Set Co&nditional Breakpoint", "", H::ConditionalBreakpointClick},
      {"RunClearBreakpoints", "&Clear all Breakpoints", "", H::ClearBreakpointsClick},
      {"RunSetWatch", "Set &Watch at Cursor", "Ctrl+F5", H::SetWatchClick, G},
      {"RunViewWatch", "&View Watch List", "", H::ViewWatchClick},
      {"RunStandardVariableWatch", "View St&andard Variable Watch", "", H::StandardVariableWatchClick},
      {"RunEvaluateModify", "&Evaluate/Modify...", "Ctrl+F7", H::EvalModClickClick},
      {"RunSelectActiveScript", "Se&lect Active Script...", "", H::SelectActiveScriptClick, G},
      {"RunContinue", "&Run/Continue", "F9", H::RunButtonClick},
      {"RunStepInto", "&Step Into", "F7", H::ButtonStepClick},
      {"RunStepOver", "Step &Over", "F8", H::StepOverClick},
      {"RunStopReset", "Sto&p/Reset", "Ctrl+F2", H::ButtonResetClick},
      {"RunToCursor", "R&un to Cursor", "F4", H::RunToCursorClick},
      {"RunCheckSyntax", "Check S&yntax with -w Flag", "", H::CheckSyntaxClick, G},
      {"RunWithStrict", "Run wit&h \"Strict\"", "", H::RunWithStrictClick},
      {"RunShowIOWindow", "Show &Interactive I/O Window", "", H::ShowIOWindowClick, G},
      {"RunSetArguments", "Set Co&mmand Line Arguments...", "", H::SetArgumentsClick},
      {"RunSetExecutionDirectory", "Set Execution &Directory...", "", H::SetExecutionDirectoryClick},
  });

  b.Menu(M, "", "ToolsMenu", "&Tools");
  b.Items(M, "ToolsMenu", {
      {"ToolsCgiWizard", "&CGI Wizard...", "", H::ButtonWizardClick},
      {"ToolsFieldPalette", "&Field Palette", "", H::FieldPaletteClick},
      {"ToolsPodViewer", "&pod Viewer", "", H::PodViewerClick},
      {"ToolsToggleTimer", "&Toggle Timer at Cursor ", "", H::ToggleTimerClick, G},
      {"ToolsClearTimers", "C&lear Timers", "", H::ClearTimersClick},
      {"ToolsExecuteAndTime", "&Execute and Time", "", H::ExecuteAndTimeClick},
      {"ToolsOptions", "&Options...", "", H::OptionsClick, G},
      {"ToolsEditorOptions", "Set E&ditor Options and Colors...", "", H::EditorOptionsClick},
      {"ToolsToggleShowAll", "ToggleShowAll", "Ctrl+Alt+H", H::ToggleShowAllClick, false, false},
      {"ToolsNextTab", "Next Tab", "Ctrl+Tab", H::NextTabClick, false, false},
      {"ToolsPrevTab", "Prev Tab", "Shift+Ctrl+Tab", H::PrevTabClick, false, false},
      {"ToolsClearOutput", "Clear O&utput Windows", "", H::ClearOutputClick, G},
  });

  b.Menu(M, "", "EditorScriptsMenu", "E&ditor-scripts");
  b.Item(M, "EditorScriptsMenu", "EditorScriptsManager", "&Script Manager...", "", H::ScriptManagerClick);
  // Fifteen hidden slots, s1 to s15, share one handler and are told apart by number, which is one
  // less than the digit in the name: "s3" has number 2. Only s1 sets group.
  for (int i = 1; i <= 15; ++i)
    b.Item(M, "EditorScriptsMenu", "s" + std::to_string(i), "", "", H::EditorScriptItemClick, i == 1, false, i - 1);

  b.Menu(M, "", "HelpMenu", "&Help");
  b.Items(M, "HelpMenu", {
      {"HelpContents", "&Help Topics...", "", H::HelpContentsClick},
      {"HelpSearch", "&Search for Help On...", "", H::HelpSearchClick},
      {"HelpGettingStarted", "&Getting Started Manual", "", H::GettingStartedClick},
      {"HelpFaq", "&Frequently Asked Questions", "", H::FaqClick},
      {"HelpKeyboardMap", "&Keyboard Map", "", H::KeyboardMapClick},
      {"HelpTutorial", "&Tutorial", "", H::TutorialClick},
      {"HelpPerlFunctions", "Perl &Built-in Function Reference...", "",
       H::PerlFunctionReferenceClick, G},
      {"HelpPerlDocumentation", "&Perl Documentation (Local)", "", H::PerlDocumentationClick, G},
      {"HelpPerlDocumentationOnline", "Perl &Documentation (Online)", "", H::PerlDocumentationOnlineClick},
      {"HelpPerlResourcesOnline", "Perl FAQs and &Resources (Online)", "",
       H::PerlResourcesOnlineClick, G},
      {"HelpAbout", "&About Quillmate...", "", H::HelpAboutClick, G},
      {"HelpCheckForUpdates", "Check for &Updates (Online)", "", H::CheckForUpdatesClick},
  });

  // The editor pop-up is a menu in its own place, with an empty caption and an opening handler.
  b.Menu(U, "", "EditorPopupMenu", "", H::EditorPopupMenuPopup);
  // Pop-up rows reuse the main menu's handlers, as PopupCut does with EditCutClick, so a lookup by
  // handler needs the place to pick the right row.
  b.Items(U, "EditorPopupMenu", {
      {"PopupClosePage", "C&lose Page", "", H::CloseScriptClick},
      {"PopupPerlFunctionHelp", "Perl Function &Help", "F1", H::PerlFunctionHelpClick},
      {"PopupListFunctions", "List Perl Functions...", "Ctrl+L", H::ListFunctionsClick},
      {"PopupSelectActiveScript", "Select Act&ive Script...", "", H::SelectActiveScriptClick},
      {"PopupCut", "Cu&t", "", H::EditCutClick, G},
      {"PopupCopy", "&Copy", "", H::EditCopyClick},
      {"PopupPaste", "&Paste", "", H::EditPasteClick},
      {"PopupToggleBreakpoint", "Toggle &Breakpoint at Cursor", "F5", H::ToggleBreakButtonClick, G},
      {"PopupConditionalBreakpoint", "Set Co&nditional Breakpoint", "", H::ConditionalBreakpointClick},
      {"PopupSetWatch", "&Set Watch at Cursor", "Ctrl+F5", H::SetWatchClick},
      {"PopupViewWatch", "&View Watch List", "", H::ViewWatchClick},
      {"PopupStandardVariableWatch", "View St&andard Variable Watch", "", H::StandardVariableWatchClick},
      {"PopupEvaluateModify", "&Evaluate/Modify...", "Ctrl+F7", H::EvalModClickClick},
      {"PopupRunToCursor", "&Run to Cursor", "F4", H::RunToCursorClick, G},
      {"PopupRunContinue", "R&un/Continue", "F9", H::RunButtonClick},
      {"PopupSubroutineNavigator", "Subroutine Navi&gator...", "Ctrl+U", H::SubroutineNavigatorClick, G},
      {"PopupFindSubroutineDefinition", "&Find Subroutine Definition", "Ctrl+D", H::FindSubroutineDefinitionClick},
      {"PopupReturnToSubroutineCall", "Return t&o Subroutine Call", "Shift+Ctrl+D", H::ReturnToSubroutineCallClick},
  });
  b.Menu(U, "EditorPopupMenu", "ToggleBookmarkPop", "Toggle Boo&kmark", H::None, G);
  b.Bookmarks(U, "ToggleBookmarkPop", H::BookmarkTogClick);
  b.Menu(U, "EditorPopupMenu", "GotoBookmarkPop", "Goto Book&mark");
  b.Bookmarks(U, "GotoBookmarkPop", H::BookmarkGotoClick);
  b.Items(U, "EditorPopupMenu", {
      {"PopupToggleTimer", "Toggle Timer at Cursor", "", H::ToggleTimerClick},
      {"PopupEditorOptions", "Set E&ditor Options and Colors...", "", H::EditorOptionsClick, G},
  });

  // A hint containing "|" shows only the part before it as a tooltip: "Cut|" shows "Cut". The last
  // button is hidden.
  b.Buttons({
      {"NewButton", "New Script", H::FileNewClick},
      {"OpenButton", "Open Script", H::FileOpenClick},
      {"SaveButton", "Save", H::FileSaveClick},
      {"SaveAllButton", "Save All", H::SaveAllClick},
      {"CutButton", "Cut|", H::EditCutClick, G},
      {"CopyButton", "Copy|", H::EditCopyClick},
      {"PasteButton", "Paste|", H::EditPasteClick},
      {"SpeedButtonFind", "Find", H::FindClick, G},
      {"SpeedButtonFindAgain", "Find Again", H::FindAgainClick},
      {"SpeedButtonReplace", "Replace", H::ReplaceClick},
      {"SpeedButtonRegEx", "Find/Replace Regular Expression", H::RegularExpressionClick},
      {"SpeedButtonSubs", "Subroutine Navigator", H::NavigateSubroutinesClick},
      {"OutdentButton", "Block Outdent", H::OutdentButtonClick, G},
      {"IndentButton", "Block Indent", H::IndentButtonClick},
      {"CommentButton", "Toggle Comment", H::CommentButtonClick},
      {"SpeedButtonModList", "Show Module List", H::ViewModuleListClick, G},
      {"ButtonWizard", "CGI Wizard", H::ButtonWizardClick},
      {"SpeedButtonIO", "Show Interactive I/O Window", H::ShowIOWindowClick},
      {"RunButton", "Run/Continue", H::RunButtonClick, G},
      {"ButtonStep", "Step Into", H::ButtonStepClick},
      {"StepOverButton", "Step Over", H::StepOverClick},
      {"ButtonPause", "Pause", H::ButtonPauseClick},
      {"ButtonReset", "Stop/Reset", H::ButtonResetClick},
      {"ToggleBreakButton", "Toggle Breakpoint", H::ToggleBreakButtonClick},
      {"HelpButton", "Quillmate Help", H::HelpContentsClick, G},
      {"SpeedButtonFuncRef", "Perl Function Reference", H::PerlFunctionReferenceClick},
      {"SpeedButtonPOD", "pod Viewer", H::PodViewerClick},
      {"SpeedButtonTime", "Execute and Time Specified Block", H::ExecuteAndTimeClick},
      {"SpeedButtonExtEdit", "Load file in External Text Editor", H::SpeedButtonExtEditClick, false, false},
  });
  return b.rows;
}
}  // namespace

// The table is built on the first call and kept for the life of the program, so the span and every
// pointer FindCommand returns stay valid.
std::span<const TCommandRow> MainWindowCommands() {
  static const std::vector<TCommandRow> rows = Build();
  return rows;
}

// A linear scan that returns the first row in PLACE with that name, or nullptr when none matches.
const TCommandRow* FindCommand(TCommandPlace place, const std::string& name) {
  for (const TCommandRow& r : MainWindowCommands())
    if (r.place == place && r.name == name) return &r;
  return nullptr;
}

// Ordinary items and buttons hold number -1, so they are found by passing -1; the first matching
// row in table order is returned.
const TCommandRow* FindCommand(TCommandPlace place, TCommandId handler, int number) {
  for (const TCommandRow& r : MainWindowCommands())
    if (r.place == place && r.handler == handler && r.number == number) return &r;
  return nullptr;
}

// Drops each single '&' and turns "&&" into one literal '&': "Sa&ve All" gives "Save All", "A&&B"
// gives "A&B", and a lone trailing '&' disappears.
std::string StripAccessKey(const std::string& caption) {
  std::string out;
  for (size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&') {
      // The comma expression appends one '&' and steps past the second, so that second '&' is not
      // read as another marker.
      if (i + 1 < caption.size() && caption[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += caption[i];
  }
  return out;
}

// The text before the first '|', or the whole of HINT when it has none, since find's npos makes
// substr take everything.
std::string HintTooltip(const std::string& hint) { return hint.substr(0, hint.find('|')); }
