#pragma once
// The main window of quillmate: ten script tabs and four output pages in PageControl1, the
// main menu, the editors' pop-up menu and the tool bar built from the command table, the
// error list, the status bar, start-up, the editing routes and shutdown.
//
// Commands run by handler name. Other parts of the IDE bind their handlers with Bind(); an
// item or button whose handler is not bound stays disabled. What the window calls into
// those parts outside the menus goes through IMainWindowHooks.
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

#include "debugger/protocol/control_file.h"
#include "debugger/protocol/control_retry.h"
#include "debugger/ui/debug_host.h"
#include "debugger/ui/run_host.h"
#include "highlighter/vizodi_vidu_parser.h"
#include "ide/state/ide_state.h"
#include "ide/main_window_commands.h"
#include "ide/main_window_hooks.h"
#include "ide/state/settings_file.h"
#include "ide/ui/main_window/script_sheet.h"

class QAction;
class QLabel;
class QListWidget;
class QMenu;
class QPrinter;
class QPushButton;
class QTextEdit;
class QToolBar;
class TPrompter;
class TLauncher;
class THelpService;
class TForm5;
class TBreakpointCommands;
class TEvaluation;
class TFormIO;
class QLineEdit;
class QRadioButton;
class TForm1;
class TRunController;
class TRegistryStore;
class TMainFormDocuments;
class TEditComponents;
struct TMainFormEditing;
struct TMainFormTools;
class TFormOptions;
class TMainFormOptions;
class TMainFormCgi;

// What the window needs from outside; the program passes the real ones, tests fakes.
struct TMainFormServices {
  TPrompter* prompter = nullptr;
  TLauncher* launcher = nullptr;
  THelpService* help = nullptr;
  std::string settingsPath;  // quillmate2.ini
  std::string registryPath;  // registry.reg
  std::string commandLine;   // the program's arguments joined by one blank
  // Asks for the printer; the program shows the print dialog. False: cancelled.
  std::function<bool(QPrinter&)> printDialog;
};

class TMainForm : public QMainWindow, public IRunHost, public IDebugHost {
  Q_OBJECT

 public:
  static constexpr int kPages = 14;
  static constexpr int kTimer1Interval = 250;

  // SPLASH (may be null) is freed at the first show.
  explicit TMainForm(TMainFormServices services, TForm5* splash = nullptr, QWidget* parent = nullptr);
  ~TMainForm() override;

  // ---- Commands
  // Binds HANDLER; every item and button that runs it becomes enabled (subject to the
  // enabling handlers). A handler bound again replaces the earlier one.
  void Bind(const std::string& handler, std::function<void()> fn);
  bool IsBound(const std::string& handler) const { return handlers_.count(handler) != 0; }
  // Runs HANDLER when it is bound; false when it is not.
  bool Run(const std::string& handler);
  QAction* MenuItem(const std::string& name) const;   // main menu item or menu
  QAction* PopupItem(const std::string& name) const;  // PopupMenu1 item
  QAction* Button(const std::string& name) const;     // SpeedBar button
  QMenu* Menu(const std::string& name) const;         // a menu or sub-menu, PopupMenu1 too
  // Whether an item or button may run: Qt disables hidden actions, but the hidden
  // keyboard-only items and buttons keep their own state.
  static bool ItemEnabled(const QAction* action);
  QToolBar* SpeedBar() const { return SpeedBar_; }
  // Without HOOKS the window's own run and debugger hooks act.
  void SetHooks(IMainWindowHooks* hooks) { hooks_ = hooks ? hooks : debugHooks_ ? debugHooks_.get() : &noHooks_; }
  IMainWindowHooks& Hooks() { return *hooks_; }
  // The script tabs' commands and the project (main_form_documents.cpp).
  TMainFormDocuments& Documents() { return *documents_; }

  // ---- State and controls
  TIdeState& State() override { return *state_; }
  TSettingsFile& SettingsFile() { return settingsFile_; }
  TPrompter& Prompter() { return *services_.prompter; }
  TLauncher& Launcher() { return *services_.launcher; }
  THelpService& Help() { return *services_.help; }
  QTabWidget* PageControl1 = nullptr;
  TScriptTabSheet* ScriptSheet(int i) const { return sheets_[i]; }
  TScriptEditorWidget* RichEdit(int i) const { return editors_[i]; }  // RichEdit0, RichEdit2 ... RichEdit10
  TScriptEditorWidget* ActiveEditorWidget() const;
  QWidget* TabSheet2 = nullptr;  // "Input Values"
  QWidget* TabSheet3 = nullptr;  // "Output: HTML/Text"
  QWidget* TabSheet4 = nullptr;  // mail output
  QWidget* TabSheet5 = nullptr;
  QTextEdit* RichEditInputData = nullptr;
  TVizodiViduWidget* RichEditOutput = nullptr;
  QTextEdit* RichEditOut2 = nullptr;
  QTextEdit* RichEditOut3 = nullptr;
  QListWidget* ListBoxErrors = nullptr;
  QPushButton* ButtonCloseErrors = nullptr;
  QPushButton* ButtonClosePane = nullptr;
  TVizodiViduParser VizodiViduParser1;  // Perl: the script tabs
  TVizodiViduParser VizodiViduParser2;  // HTML: the output pane
  QTimer Timer1;
  std::string StatusPanel(int i) const;
  void SetStatusPanel(int i, const std::string& text);
  // The error list under the tabs.
  void ShowErrorList(bool show);
  // The control file of the debug folder; the only one the window writes.
  TControlFile& ControlFile() { return *controlFile_; }
  // Writes CODE into the control file, retrying from a timer while it is busy.
  void RetryControlWrite(const std::string& code, TControlWriteMode mode);
  bool ControlRetryPending() const { return controlRetry_.has_value(); }
  // Output page? (TabSheet2 to TabSheet5 active)
  bool OutputPageActive() const;
  bool IsOutputPage(QWidget* page) const;
  // The tab images (0 main script, 1 input, 2 output, 3 mail; -1 none).
  void SetTabImage(QWidget* page, int image);
  int TabImage(QWidget* page) const;
  // The user glyphs every script editor gets (ImageListEdGlyphs).
  const QList<QImage>& ImageListEdGlyphs() const { return glyphs_; }

  // ---- Handlers of this window
  void SetCurrentFile(const std::string& path);
  void FileMenuClick();
  void EditMenuClick();
  void PopupMenu1Popup();
  void EditUndoClick();
  void EditCutClick();
  void EditCopyClick();
  void EditPasteClick();
  void FilePrintClick();
  void FileExitClick();
  void HelpContentsClick();
  void HelpSearchClick();
  void HelpAboutClick();
  void NextTab1Click();
  void PrevTab1Click();
  void PageControl1Change();
  void ScriptTabShow(int i);  // TabSheet1Show, source2Show ... source10Show
  void RichEdit0SelectionChange();
  // EDITOR's text changed at START by EXTENT characters (negative: removed).
  void RichEdit0Change(TScriptEditorWidget* editor, int32_t start, int32_t extent);
  // Marks following edited lines: the glyphs of the rows a change touched, from the marks.
  void RepaintMarkGlyphs(TVizodiVidu& c, editor_rec& rec, int tab, int from, int to);
  void RichEdit0KeyUp();
  void FormActivate();
  void FormResize();
  void Timer1Timer();
  void OpeninNewEditWindow1Click();
  void SpeedButtonExtEditClick();
  // Close query: false when a Cancel keeps the program running.
  bool FormCloseQuery();
  void FormClose();

  // The shared editing components (main_form_editing.cpp) and the tool windows
  // (main_form_tools.cpp) the window hosts.
  TEditComponents& Editing();
  TMainFormTools& Tools();
  // ---- Runs and the debugger (main_form_run.cpp, main_form_debug.cpp)
  TRunController& RunController() { return *run_; }
  TBreakpointCommands& Breakpoints() { return *breaks_; }
  TEvaluation& Evaluation() { return *eval_; }
  // IRunHost
  std::string TabText(int tab) override;
  std::string TabCaption(int tab) override;
  TRunQuery SimulatedQuery(int tab) override;
  int CaretRow() override;
  bool IntegratedDebugging() override { return integratedDebugging_; }
  int InputMode() override;
  std::string BatchInput() override;
  std::vector<TTimerMark> TimerMarks() override;
  void ClearOutput() override;
  void AppendOutput(std::string_view text) override;
  void AppendMail(int page, const std::string& name, std::string_view text) override;
  bool OutputHasText() override;
  void SetErrors(const std::vector<std::string>& lines, const std::vector<std::string>& newLines) override;
  bool ErrorsVisible() override;
  void HideErrors() override { ShowErrorList(false); }
  void SetStatus(const std::string& text) override { SetStatusPanel(2, text); }
  bool OutputPageActive() override { return std::as_const(*this).OutputPageActive(); }
  void ShowOutputPage() override;
  bool IOWindowVisible() override;
  void ShowPausedLine(int tab, int line) override;
  void ClearPausedLine(int tab, int line) override;
  void GoToLine(int tab, int line) override;
  void BringToFront() override;
  void ShowPerlNotFound() override;
  void ShowMessage(const std::string& text) override;
  bool RefreshWatches() override;
  void SetInputMode(int mode);
  void SetIntegratedDebugging(bool on) { integratedDebugging_ = on; }
  // IDebugHost
  TVizodiViduWidget* Editor(int tab) override;
  QWidget* MainWindow() override { return this; }
  bool ScriptTabShowing() override;
  int MarginStyle() override;
  TBracketMatch MatchBracket(int index) override;
  void SetBracketJump(int target) override;
  // How the debugger's dialogs are shown; tests answer them here.
  std::function<int(QDialog&)> onModal;
  int ShowModal(QDialog& dialog) override { return onModal ? onModal(dialog) : dialog.exec(); }

  // ---- Input Values page and the interactive I/O window (main_form_input.cpp)
  // The mode row, then PanelStdInput; the form simulation's controls follow in the page's
  // layout. The mode is the project's `itype`.
  QRadioButton* RadioInputForm = nullptr;    // "HTML Form Simulation (best for CGI)"
  QRadioButton* RadioInputStd = nullptr;     // "Batch Input (STDIN)"
  QRadioButton* RadioInteractive = nullptr;  // "Interactive IO (STDIN/STDOUT)"
  QWidget* InputPage = nullptr;  // the page's controls (TabSheet2 scrolls it)
  QWidget* PanelStdInput = nullptr;
  QLineEdit* EditInputFile = nullptr;
  QPushButton* ButtonSelectInputFile = nullptr;
  QPushButton* ButtonClear = nullptr;
  TFormIO* FormIO = nullptr;
  void RadioInputFormClick();
  void RadioInputStdClick();
  void RadioInteractiveClick();
  void ButtonSelectInputFileClick();
  void ButtonClearClick();
  void ShowInteractiveIOWindow1Click();
  // Shows the page and the I/O window as the mode says (after a click or a project load),
  // then tells InputModeChanged.
  void UpdateInputPage();
 signals:
  void InputModeChanged(int mode);

 public:
  // Messages of start-up and shutdown shown so far (one per problem).
  const std::vector<std::string>& StartMessages() const { return startMessages_; }

  // ---- Options dialog (main_form_options.cpp)
  void Options1Click();
  // Shows the Options dialog modally, on its Locations page when LOCATIONS.
  int ShowOptions(bool locations);
  TFormOptions& FormOptions();
  // Gives the debugger commands the keys of keyboard STYLE (0 to 2).
  void ApplyKeyMapping(int style);
  // Gives ITEM the shortcut KEY; any item of another handler loses that key (one command
  // per key). The key routing follows.
  void SetItemShortCut(QAction* item, TShortCut key);

  // ---- CGI wizard (main_form_cgi_wizard.cpp)
  TForm1& CgiWizard() { return *cgiWizard_; }
  // The wizard, modal, on the main script; only a beep while an input or output page shows.
  void ButtonWizardClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void BuildPages();
  void BuildCommands();
  void BuildStatusBar();
  void BindOwnHandlers();
  void FormCreate();
  void FormShow();
  void BindDocuments();
  void ApplyWindowSettings();
  void ShowProblem(const std::string& text);
  void SetItemEnabled(const std::string& name, bool enabled);
  void SetPopupEnabled(const std::string& name, bool enabled);
  void SetButtonEnabled(const std::string& name, bool enabled);
  bool ClipboardHasText() const;
  void SelectVisiblePage(int step);
  bool DispatchShortCut(QWidget* target, TShortCut shortCut);
  int ScriptIndexOf(QWidget* page) const;
  int ScriptIndexOfEditor(const TScriptEditorWidget* editor) const;
  QWidget* FocusedOutputControl() const;
  bool PrintEditor(TCustomVizodiVidu& editor);
  void SaveTemplatesAndAutoReplace();
  void BindEditing();
  // Replace All (false) or a Tab block indent (true) of the editing components is changing text.
  bool EditingChangesText(bool tabIndent) const;
  void BindTools();
  void ToolsFirstShow();
  bool ScriptManagerModified() const;
  void ShowScriptManager();
  void BuildRunCommands();    // main_form_run.cpp
  void BuildDebugCommands();  // main_form_debug.cpp
  void BuildInputPage();      // main_form_input.cpp
  // The font of the plain text panes (input data, output copies): the script editors' face.
  static QFont TextPaneFont(const TFontAttributes& editorFont);
  // Options dialog (main_form_options.cpp)
  void BindOptions();
  bool HasItemShortCut(TShortCut key) const;

  TMainFormServices services_;
  QPointer<TForm5> splash_;
  IMainWindowHooks noHooks_;
  IMainWindowHooks* hooks_ = &noHooks_;
  std::array<TScriptEditorWidget*, kMaxDocuments> editors_{};
  std::array<TScriptTabSheet*, kMaxDocuments> sheets_{};
  std::unique_ptr<TIdeState> state_;
  TSettingsFile settingsFile_;
  std::unique_ptr<TRegistryStore> registry_;
  QToolBar* SpeedBar_ = nullptr;
  QMenu* PopupMenu1_ = nullptr;
  std::array<QLabel*, 3> panels_{};
  std::map<std::string, QAction*> items_, popupItems_, buttons_;
  std::map<std::string, QMenu*> menus_;
  std::map<std::string, std::function<void()>> handlers_;
  std::map<const TScriptEditorWidget*, int> lineCounts_;  // each editor's count at its last change
  QList<QImage> glyphs_;
  std::unique_ptr<TControlFile> controlFile_;
  std::optional<TControlRetry> controlRetry_;
  QTimer controlRetryTimer_;
  bool shown_ = false;
  bool closing_ = false;
  bool templatesUnreadable_ = false;    // templates.txt failed to load: never written over
  bool autoReplaceUnreadable_ = false;  // autoreplace.txt likewise
  std::vector<std::string> startMessages_;
  std::unique_ptr<TMainFormDocuments> documents_;
  std::unique_ptr<TMainFormEditing> editing_;
  std::unique_ptr<TMainFormTools> tools_;
  std::unique_ptr<TRunController> run_;
  std::unique_ptr<TBreakpointCommands> breaks_;
  std::unique_ptr<TEvaluation> eval_;
  std::unique_ptr<IMainWindowHooks> debugHooks_;
  bool integratedDebugging_ = true;
  int32_t bracketHoverMark_ = 0;  // the bracket hint's mark on the brace under the mouse
  TScriptEditorWidget* bracketMarkEditor_ = nullptr;  // the editor that carries the hint's marks
  // Options dialog (main_form_options.cpp)
  std::unique_ptr<TMainFormOptions> options_;

  // ---- Form simulation, browser test, chaining, field palette (main_form_cgi.cpp)
 public:
  TMainFormCgi& Cgi();
  // The project's values into the page's controls; the simulation panel rebuilt.
  void CgiProjectLoaded();
  void BuildFormSimulationPanel();

 private:
  void BuildCgi();
  TMainFormCgi* cgi_ = nullptr;  // a child of the window
  std::unique_ptr<IMainWindowHooks> cgiHooks_;

  // ---- CGI wizard (main_form_cgi_wizard.cpp)
  void BindCgiWizard();
  TForm1* cgiWizard_ = nullptr;  // a child of the window, made at its construction
};
