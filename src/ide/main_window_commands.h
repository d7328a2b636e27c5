#pragma once
// The commands of the main window as one table: the main menu, the editors' pop-up menu and
// the tool bar, in the order the user sees them. Each row names its object, caption (a
// button's hint), shortcut text, and the handler it runs as a TCommandId; the window builds
// its menus and buttons from the table and runs a row's handler through one switch over the
// ids (the compiler reports an id the switch misses).
#include <cstdint>
#include <span>
#include <string>

#include "platform/shortcut.h"

enum class TCommandPlace { MainMenu, PopupMenu, SpeedBar };

enum class TCommandKind {
  Menu,     // a menu or sub-menu; its handler runs when it opens (enabling)
  Item,     // a menu item
  Button,   // a tool-bar button
};

// The handlers, named as the window names them. Several rows may share one.
enum class TCommandId : uint8_t {
  None,  // a menu that does nothing when it opens (an item or a button always has a handler)
  // File
  FileMenuClick, FileNewClick, FileOpenClick, OpenInEditWindowClick, NewModuleClick,
  OpenModuleClick, FileSaveClick, FileSaveAsClick, SaveAllClick, CloseScriptClick, CloseAllClick,
  FilePrintClick, PrintSelectionClick, Recent1Click, Recent2Click, Recent3Click, Recent4Click, Recent5Click,
  Recent6Click, ViewModuleListClick, FileExitClick,
  // Edit
  EditMenuClick, EditUndoClick, EditCutClick, EditCopyClick, EditPasteClick, EditDeleteClick, SelectAllClick,
  FindClick, ReplaceClick, FindAgainClick, HighlightAllFoundClick, FindNextWordClick,
  RegularExpressionClick, GotoLineClick, BlockIndentClick, BlockOutdentClick, ToggleCommentClick,
  BookmarkTogClick, BookmarkGotoClick, ClearBookmarksClick, NavigateSubroutinesClick,
  // Run/Debug
  ToggleBreakButtonClick, ConditionalBreakpointClick, ClearBreakpointsClick, SetWatchClick, ViewWatchClick,
  StandardVariableWatchClick, EvalModClickClick, SelectActiveScriptClick, RunButtonClick, ButtonStepClick,
  StepOverClick, ButtonResetClick, RunToCursorClick, CheckSyntaxClick, RunWithStrictClick,
  ShowIOWindowClick, SetArgumentsClick, SetExecutionDirectoryClick,
  // Tools
  ButtonWizardClick, FieldPaletteClick, PodViewerClick, ToggleTimerClick, ClearTimersClick,
  ExecuteAndTimeClick, OptionsClick, EditorOptionsClick, ToggleShowAllClick, NextTabClick,
  PrevTabClick, ClearOutputClick,
  // Editor-scripts
  ScriptManagerClick, EditorScriptItemClick,
  // Help
  HelpContentsClick, HelpSearchClick, GettingStartedClick, FaqClick, KeyboardMapClick,
  TutorialClick, PerlFunctionReferenceClick, PerlDocumentationClick, PerlDocumentationOnlineClick,
  PerlResourcesOnlineClick, HelpAboutClick, CheckForUpdatesClick,
  // The editors' pop-up menu
  EditorPopupMenuPopup, PerlFunctionHelpClick, ListFunctionsClick, SubroutineNavigatorClick,
  FindSubroutineDefinitionClick, ReturnToSubroutineCallClick,
  // Tool-bar buttons of their own
  OutdentButtonClick, IndentButtonClick, CommentButtonClick, ButtonPauseClick, SpeedButtonExtEditClick,
  Count  // the number of ids; not a handler
};

struct TCommandRow {
  TCommandPlace place;
  TCommandKind kind;
  std::string parent;   // object name of the menu holding the row; "" at the top
  std::string name;     // object name
  std::string caption;  // as shown ("&" before the access key); for a button its hint
  std::string shortCut; // shortcut text ("Ctrl+N"), "" for none
  TCommandId handler = TCommandId::None;
  bool visible = true;
  bool groupStart = false;  // a separator (a thin panel on the tool bar) stands before it
  // The item's number among the items that share its handler: "Bookmark &N" (0 to 9), the
  // editor-script items s1 to s15 (0 to 14); -1 for the others.
  int number = -1;

  TShortCut ShortCutValue() const { return TextToShortCut(shortCut); }
};

// Every row, menus before their items, in the order shown.
std::span<const TCommandRow> MainWindowCommands();
// The row of object NAME in PLACE; nullptr when there is none.
const TCommandRow* FindCommand(TCommandPlace place, const std::string& name);
// The first row of PLACE that runs HANDLER (with NUMBER, for the numbered items); nullptr
// when there is none. Code names a command this way, by its id, not by its object name.
const TCommandRow* FindCommand(TCommandPlace place, TCommandId handler, int number = -1);
// The caption without "&" access markers ("&&" stays one "&") and trailing blanks kept.
std::string StripAccessKey(const std::string& caption);
// A hint "Cut|status text" shows "Cut" as its tooltip.
std::string HintTooltip(const std::string& hint);
