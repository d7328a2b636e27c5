#pragma once
// The main window of quillmate: the main menu, the editors' pop-up menu and the tool bar
// built from the command table, the status bar, the Input Values page's mode row, start-up,
// the editing routes and shutdown.
//
// The pages, their editors, the output panes and the error list are owned by TIdePages
// (pages/ide_pages.h), which answers every question about them and shows what a run shows.
// The window owns the parts and is built in one order: the pages and the state, the
// commands, the settings with the install folder (FormCreate), then every part, each given
// the narrow interfaces it needs (TEditHost, TToolsHost, TOptionsHost, ICgiHost of the
// window; TEditDocuments, TToolsPages, TOptionsPages, ICgiPages, ICgiWizardHost, IDebugHost
// of the pages; IDocumentHooks of the document signals), then the connections between them.
// A part asks the window or the pages through these interfaces; what it wants of another part
// is a signal of its own, connected once where the parts are put together
// (ide_window_parts.cpp). A run is the exception to the window's side:
// its start value is built from the IDE's owners (build_run_start.h), its messages and status
// go to a TRunWindow, and what it shows reaches the panes as the run controller's signals. A
// command runs through one switch over TCommandId (ide_window_dispatch.cpp).
#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cgi/form/form_field_table.h"
#include "cgi/mail/email_rec.h"
#include "debugger/run/run_start.h"
#include "highlighter/vizodi_vidu_parser.h"
#include "ide/documents/document_hooks.h"
#include "ide/documents/project_file.h"
#include "ide/documents/project_input_store.h"
#include "ide/main_window_commands.h"
#include "ide/state/ide_state.h"
#include "ide/state/settings_file.h"
#include "ide/state/state_host.h"
#include "ide/ui/edit_host.h"
#include "ide/ui/main_window/cgi_host.h"
#include "ide/ui/main_window/pages/ide_pages.h"
#include "ide/ui/options/options_host.h"
#include "ide/ui/tools/tools_host.h"

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPrinter;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QToolBar;
class TActivationBinder;
class TBreakpointCommands;
class TDocumentCommands;
class TDocumentSignals;
class TEditComponents;
class TEvaluation;
class TCgiWizardForm;
class TSplashForm;
class TFormIO;
class TOutputPane;
class TFormOptions;
class THelpService;
class TLauncher;
class TIdeWindowCgi;
class TPrompter;
class TRegistryStore;
class TRunController;
class TRunWindow;
class IRunHost;
struct TIdeWindowTools;

// What the window needs from outside; the program passes the real ones, tests fakes.
struct TIdeWindowServices {
  TPrompter* prompter = nullptr;
  TLauncher* launcher = nullptr;
  THelpService* help = nullptr;
  std::string settingsPath;  // quillmate2.ini
  std::string registryPath;  // registry.reg
  std::string commandLine;   // the program's arguments joined by one blank
  // Asks for the printer; the program shows the print dialog. False: cancelled.
  std::function<bool(QPrinter&)> printDialog;
  // Bytes of run output the output page's pane and the I/O window's keep (0: the default).
  size_t outputCeiling = 0;
};

class TIdeWindow : public QMainWindow,
                  public TEditHost,
                  public TToolsHost,
                  public TOptionsHost,
                  public ICgiHost,
                  public IStateHost {
  Q_OBJECT

 public:
  static constexpr int kPages = 14;
  static constexpr int kStartTimerInterval = 250;

  // SPLASH (may be null) is freed at the first show.
  explicit TIdeWindow(TIdeWindowServices services, TSplashForm* splash = nullptr, QWidget* parent = nullptr);
  ~TIdeWindow() override;

  // ---- Commands, as the user finds them
  QAction* MenuItem(const std::string& name) const;   // main menu item or menu
  QAction* PopupItem(const std::string& name) const;  // EditorPopupMenu item
  QAction* Button(const std::string& name) const;     // SpeedBar button
  QMenu* Menu(const std::string& name) const;         // a menu or sub-menu, EditorPopupMenu too
  // The window's own code names a command by its id (and number, for the numbered items).
  QAction* MenuItem(TCommandId handler, int number = -1) const;
  QAction* PopupItem(TCommandId handler, int number = -1) const;
  QAction* Button(TCommandId handler) const;
  // The menu of PLACE holding the item that runs HANDLER.
  QMenu* MenuHolding(TCommandPlace place, TCommandId handler) const;
  // Whether an item or button may run: Qt disables hidden actions, but the hidden
  // keyboard-only items and buttons keep their own state.
  static bool ItemEnabled(const QAction* action);
  QToolBar* SpeedBar() const { return SpeedBar_; }

  // ---- State and services
  TIdeState& State() override { return *state_; }
  TSettingsFile& SettingsFile() { return settingsFile_; }
  TPrompter& Prompter() override { return *services_.prompter; }
  THelpService& Help() override { return *services_.help; }
  TLauncher& Launcher() override { return *services_.launcher; }
  std::string StatusPanel(int i) const;
  // Messages of start-up and shutdown shown so far (one per problem).
  const std::vector<std::string>& StartMessages() const { return startMessages_; }
  // How the debugger's and the window's dialogs are shown; tests answer them here.
  std::function<int(QDialog&)> onModal;
  int ShowModal(QDialog& dialog) { return onModal ? onModal(dialog) : dialog.exec(); }

  // ---- The editors of the script tabs, and the parts, for tests and the program
  TScriptEditorWidget* ScriptEditor(int i) const { return pages_->ScriptEditor(i); }  // ScriptEditor1 ... ScriptEditor10
  TScriptTabSheet* ScriptSheet(int i) const { return pages_->ScriptSheet(i); }
  TIdePages& IdePages() { return *pages_; }
  TDocumentCommands& Documents() { return *documents_; }
  TProject& Project() { return state_->project; }
  TFormFieldTable& Fields() override { return state_->sections.fields; }
  TRunController& RunController() { return *run_; }
  IRunHost& RunWindow();  // a run's messages, status and raise
  TBreakpointCommands& Breakpoints() { return *breaks_; }
  TEvaluation& Evaluation() { return *eval_; }
  TEditComponents& Editing() { return *editing_; }
  TIdeWindowTools& Tools() { return *tools_; }
  TFormOptions& FormOptions() { return *options_; }
  TIdeWindowCgi& Cgi() { return *cgi_; }
  TCgiWizardForm& CgiWizard() { return *cgiWizard_; }

 signals:
  void InputModeChanged(int mode);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  // The window has no menu of its own bars: its one pop-up menu is the editors'.
  QMenu* createPopupMenu() override { return nullptr; }

 private:
  // ---- Construction, in this order (ide_window.cpp, ide_window_lifecycle.cpp)
  void BuildPages();
  void BuildStatusBar();
  void BuildCommands();
  void FormCreate();
  void BuildParts();
  void ConnectParts();
  void ConnectRequests();  // ide_window_parts.cpp
  void BuildInputPage();  // ide_window_input.cpp

  // ---- Commands (ide_window.cpp, ide_window_dispatch.cpp)
  // Runs the handler of ROW (an item, a button, or a menu that opens).
  void Execute(const TCommandRow& row);
  // The user's command ROW: its handler, then what it could not write of the settings.
  void RunCommand(const TCommandRow& row);
  const TCommandRow* RowOf(const QAction* action) const;
  void SetItemEnabled(TCommandId handler, bool enabled);
  void SetPopupEnabled(TCommandId handler, bool enabled);
  void SetButtonEnabled(TCommandId handler, bool enabled);
  // MENU: only the items of that top menu take the key (none: every menu).
  bool DispatchShortCut(QWidget* target, TShortCut shortCut, const std::string& menu = {});
  bool HasItemShortCut(TShortCut key) const;
  // Gives ITEM the shortcut KEY; any item of another handler loses that key (one command
  // per key). The key routing follows.
  void SetItemShortCut(QAction* item, TShortCut key);
  // Gives the debugger commands the keys of keyboard STYLE (0 to 2).
  void ApplyKeyMapping(int style);

  // ---- The window's own handlers
  void SetCurrentFile(const std::string& path);  // the caption
  void FileMenuClick();
  void EditMenuClick();
  void EditorPopupMenuPopup();
  void EditUndoClick();
  void EditCutClick();
  void EditCopyClick();
  void EditPasteClick();
  // Select All, Save and Save As by page (ide_window_output_pages.cpp).
  void SelectAllClick();
  void FileSaveClick();
  void FileSaveAsClick();
  // Save and Save As on "Output: HTML/Text" and the first mail page: the page's pane saved
  // under a name the user chooses (SAVEAS: the dialog starts in the install folder when no
  // default folder is set). False on any other page.
  bool SaveOutputPane(bool saveAs);
  void FilePrintClick();
  void PrintSelectionClick();
  void FileExitClick();
  void HelpContentsClick();
  void HelpSearchClick();
  void HelpAboutClick();
  void NextTabClick();
  void PrevTabClick();
  void PagesChange();
  void ScriptTabShow(int i);  // the show handler of script tab I
  void ScriptEditorSelectionChange();
  // EDITOR's text changed at START by EXTENT characters (negative: removed).
  void ScriptEditorChange(TScriptEditorWidget* editor, int32_t start, int32_t extent);
  void ScriptEditorKeyUp();
  void FormActivate();
  void FormResize();
  void StartTimerTimer();
  void OpenInEditWindowClick();
  void SpeedButtonExtEditClick();
  void SelectActiveScriptClick();
  void OptionsClick();
  void ButtonWizardClick();
  void ScriptManagerClick();
  // Close query: false when a Cancel keeps the program running.
  bool FormCloseQuery();
  void FormClose();
  void FormShow();

  // ---- The status bar and the window's settings
  void SetStatusPanel(int i, const std::string& text);
  void ShowProblem(const std::string& text);
  // Says that the settings could not be written, with the file and the reason, when a write
  // failed since (AGAIN: also when that was said before).
  void TellSettingsFailure(bool again = false);
  void ApplyWindowSettings();
  bool ClipboardHasText() const;
  // Asks for the printer and prints EDITOR: its selection's rows with SELECTION, else all.
  bool PrintEditor(TCustomVizodiVidu& editor, bool selection = false);
  void SaveTemplatesAndAutoReplace();
  // The font of the plain text panes (input data, output copies): the script editors' face.
  static QFont TextPaneFont(const TFontAttributes& editorFont);

  // ---- Input Values page and the interactive I/O window (ide_window_input.cpp)
  void RadioInputFormClick();
  void RadioInputStdClick();
  void RadioInteractiveClick();
  void ButtonSelectInputFileClick();
  void ButtonClearClick();
  void ShowIOWindowClick();
  // The script waits for a line (WAITS), each tick, or no longer does: the I/O window is
  // shown with the keys, once per wait, when no dialog is open and the user is in the program.
  void ScriptWaitsForInput(bool waits);
  // A key in the I/O window: the Run/Debug menu's keys run its commands from there.
  bool IOWindowKey(QWidget* target, QEvent* event);
  void SetInputMode(int mode);
  // Shows the page and the I/O window as the mode says (after a click or a project load),
  // then tells InputModeChanged.
  void UpdateInputPage();
  // The project's watch expressions are those of the Watch List window: kept equal while the
  // window's list changes, and shown in it whenever a project is loaded.
  void WatchesLoaded();

  // ---- What the document commands tell the window (ide_window_documents.cpp); their other
  // signals go straight to the parts (ConnectDocuments, ide_window_parts.cpp)
  void ClearStatusPanel1();
  // Recent1 ... Recent6 show PATHS (newest first); the rest are hidden.
  void RecentFilesChanged(const std::vector<std::string>& paths);
  void ConnectDocuments();

  // ---- A run's side of the window (ide_window_run.cpp): what the run controller is handed
  // where the parts are made, and the panes its signals reach, connected once.
  TRunOwner RunOwner();
  void ConnectRun();
  int InputMode() override;
  // The perl-not-found window, modal; the `Perl` setting afterwards.
  std::string ShowPerlNotFound();
  // A message box with caption "Quillmate" and OK.
  void ShowMessage(const std::string& text);

  // ---- TEditHost (ide_window_editing.cpp); the documents are the pages' (TEditDocuments)
  int TabBlockIndent() override;
  int AutoIndent() override;
  int FunctionPrompting() override;
  INavigatorStore* NavigatorStore() override { return &settingsFile_; }
  std::string InstallFolder() override;
  void Beep() override;
  QWidget* PanelParent() override { return this; }
  void Cut(TVizodiViduWidget*) override { EditCutClick(); }
  void Copy(TVizodiViduWidget*) override { EditCopyClick(); }
  void Paste(TVizodiViduWidget*) override { EditPasteClick(); }

  // ---- TToolsHost (ide_window_tools.cpp); the pages are TIdePages' (TToolsPages)
  std::string CheckedPerlPath() override;
  std::vector<std::string> CommandShortcuts() override;
  void SetScriptMenu(const std::vector<TEdScriptMenuItem>& items) override;
  void AttachPerlHighlighter(TVizodiViduWidget& editor) override;

  // ---- TOptionsHost (ide_window_options.cpp); the active tab's editor is the pages'
  void ShowExtEditButton(bool shown) override;
  void SetMenuShortCut(const std::string& itemName, TShortCut key) override;
  void ShowHelp(int context) override;

  // ---- ICgiHost (ide_window_cgi_host.cpp); the pages are TIdePages' (ICgiPages)
  bool RunStopped() override;
  bool LeaveBrowserTest(const std::string& script, std::string& error) override;

  // ---- Services and settings
  TIdeWindowServices services_;
  QPointer<TSplashForm> splash_;
  std::unique_ptr<TRegistryStore> registry_;
  TSettingsFile settingsFile_;
  std::unique_ptr<TIdeState> state_;

  // ---- Widgets
  TVizodiViduParser PerlHighlighter;  // Perl: the script tabs
  TVizodiViduParser HtmlHighlighter;  // HTML: the output pane
  QList<QImage> glyphs_;                 // ImageListEdGlyphs, the user glyphs of every script editor
  QTimer* StartTimer = nullptr;
  // The tabs, their editors, the output pages and the error list.
  TIdePages* pages_ = nullptr;
  QPushButton* ButtonClosePane = nullptr;
  // The Input Values page: the mode row, then PanelStdInput; the CGI side's controls
  // between them.
  QWidget* InputPage = nullptr;
  QRadioButton* RadioInputForm = nullptr;    // "HTML Form Simulation (best for CGI)"
  QRadioButton* RadioInputStd = nullptr;     // "Batch Input (STDIN)"
  QRadioButton* RadioInteractive = nullptr;  // "Interactive IO (STDIN/STDOUT)"
  QWidget* PanelStdInput = nullptr;
  QLineEdit* EditInputFile = nullptr;
  QPushButton* ButtonSelectInputFile = nullptr;
  QPushButton* ButtonClear = nullptr;
  TFormIO* FormIO = nullptr;
  bool inputHandedOver_ = false;  // the I/O window had the keys for the script's present wait
  QToolBar* SpeedBar_ = nullptr;
  QMenu* EditorPopupMenu_ = nullptr;
  std::array<QLabel*, 3> panels_{};
  std::map<std::string, QAction*> items_, popupItems_, buttons_;
  std::map<std::string, QMenu*> menus_;

  // ---- Window state
  bool shown_ = false;
  bool closing_ = false;
  bool templatesUnreadable_ = false;    // templates.txt failed to load: never written over
  bool autoReplaceUnreadable_ = false;  // autoreplace.txt likewise
  // What each file would be written with right after it was read: at exit a file whose list
  // is still that is left as it is, so that entries the lists could not hold apart (blank or
  // repeated names) stay in it.
  std::string templatesAsRead_, autoReplaceAsRead_;
  std::vector<std::string> startMessages_;

  // ---- The parts (BuildParts); they go before the widgets they call
  TDocumentSignals* documentSignals_ = nullptr;  // what the document commands tell
  std::unique_ptr<TDocumentCommands> documents_;
  // The form's values; their saved ones are the project record's (inputStore_).
  std::unique_ptr<TProjectInputStore> inputStore_;
  std::unique_ptr<TFormInputs> inputs_;
  std::unique_ptr<TActivationBinder> activation_;
  std::unique_ptr<TRunWindow> runWindow_;
  std::unique_ptr<TRunController> run_;
  std::unique_ptr<TBreakpointCommands> breaks_;
  std::unique_ptr<TEvaluation> eval_;
  std::unique_ptr<TEditComponents> editing_;
  std::unique_ptr<TIdeWindowTools> tools_;
  // Children of the window, deleted first in its destructor.
  TFormOptions* options_ = nullptr;
  TIdeWindowCgi* cgi_ = nullptr;
  TCgiWizardForm* cgiWizard_ = nullptr;
};
