#pragma once
// quilledit's window: one Perl editor on one file, its menus, tool bar and status bar, start-up,
// saving, closing, printing and help. The find, editing, prompt, navigator and POD commands are
// the shared editing components (ide/ui/edit_components.h); this window is their host.
#include <QMainWindow>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "editwin/edit_window_settings.h"
#include "highlighter/vizodi_vidu_parser.h"
#include "ide/state/settings_file.h"
#include "ide/ui/edit_host.h"
#include "platform/file_stamp.h"

class QAction;
class QLabel;
class QMenu;
class QPrinter;
class QToolBar;
class TPrompter;
class THelpService;
class TRegistryStore;
class TVizodiViduWidget;
class TEditComponents;
class TBracketHint;

// The registry key of the Perl styles, shared with quillmate's Perl highlighter.
inline constexpr const char* kEditWindowRegistryKey = "Software\\Harrowgate\\Quillmate";

// What the window needs from outside; the program passes the real ones, tests fakes.
struct TEditWindowServices {
  TPrompter* prompter = nullptr;  // null: message boxes and file dialogs of the window's own
  THelpService* help = nullptr;   // null: a help window over the install folder's help pages
  std::string settingsPath;  // quillmate2.ini
  std::string registryPath;  // registry.reg (read only)
  std::string path;          // the file to edit; empty: none
  // Asks for the printer; the program shows the print dialog. False: cancelled.
  std::function<bool(QPrinter&)> printDialog;
};

class TEditWindow : public QMainWindow, public TEditHost, public TEditDocuments {
  Q_OBJECT

 public:
  explicit TEditWindow(TEditWindowServices services, QWidget* parent = nullptr);
  ~TEditWindow() override;

  TVizodiViduWidget* Editor() const { return TextEditor; }
  TVizodiViduParser& Parser() { return PerlHighlighter; }
  // The file Save writes; empty: Save asks for a name.
  const std::string& FilePath() const { return path_; }
  const TEditWindowSettings& WindowSettings() const { return settings_; }
  // The application title ("QM", "name - QM"). Not Qt's applicationDisplayName, which Qt
  // would add to every caption.
  const std::string& AppTitle() const { return appTitle_; }
  // The text of status panel INDEX (0 caret place, 1 "MODIFIED").
  QString StatusPanel(int index) const;
  // A main-menu or pop-up item by its name ("FileSave", "EditCopy", "PopupPrint", ...).
  QAction* Item(const std::string& name) const;
  // A tool-bar button by its name ("SaveButton", "CutButton", ...).
  QAction* Button(const std::string& name) const;
  QMenu* EditMenu() const { return EditMenu_; }
  QMenu* PopupMenu() const { return EditorPopupMenu_; }

  // ---- Commands
  bool FileSaveClick();  // true when the text was written
  bool FileSaveAsClick();
  void FileCloseClick() { close(); }
  void EditMenuClick();  // enables Copy and Cut exactly with a selection
  void EditUndoClick();
  void EditCutClick();
  void EditCopyClick();
  void EditPasteClick();
  void SelectAllClick();
  void FilePrintClick();
  void PrintSelectionClick();
  void HelpContentsClick();
  void FaqClick();
  void PerlFunctionReferenceClick();
  // The editor's change handler: tool-bar buttons and status panels.
  void TextEditorChange();

  // ---- The shared editing components this window hosts (edit_window_host.cpp)
  TEditComponents& Components() { return *components_; }
  TBracketHint& BracketHint() { return *bracketHint_; }
  // TEditDocuments and TEditHost: one document, no page guards, no Highlight All, no brace
  // indent.
  TVizodiViduWidget* ActiveEditor() override { return TextEditor; }
  std::string DocumentCaption() override;
  int TabBlockIndent() override { return settings_.tabblki; }
  int AutoIndent() override { return 0; }
  int FunctionPrompting() override { return settings_.dofpromt; }
  INavigatorStore* NavigatorStore() override { return &settingsFile_; }
  std::string InstallFolder() override { return installFolder_; }
  bool CentreNavigator() override { return true; }
  TPrompter& Prompter() override { return *services_.prompter; }
  THelpService& Help() override { return *services_.help; }
  void Beep() override;
  QWidget* PanelParent() override { return this; }
  // Shift+Delete, Ctrl+Insert and Shift+Insert go the way of the menu's Cut, Copy and Paste.
  void Cut(TVizodiViduWidget*) override { EditCutClick(); }
  void Copy(TVizodiViduWidget*) override { EditCopyClick(); }
  void Paste(TVizodiViduWidget*) override { EditPasteClick(); }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The window has no menu of its own bars: its one pop-up menu is the editor's.
  QMenu* createPopupMenu() override { return nullptr; }

 private:
  void FormCreate();
  void FormShow();
  void FormActivate();
  void FormCloseQuery(QCloseEvent* event);
  void BuildMenus();
  void BuildToolBar();
  void BuildPopupMenu();
  void BuildStatusBar();
  QAction* AddItem(QMenu* menu, const std::string& name, const char* text, const char* shortcut,
                   std::function<void()> run);
  // PICTURE: which drawn picture the button shows.
  QAction* AddButton(const std::string& name, const char* hint, int picture, std::function<void()> run);
  void SetStatusPanel(int index, const QString& text);
  void ShowModified();
  void ShowFileName();
  void ShowError(const std::string& text);
  // Writes the text to PATH as `unixsave` says; the control's message on failure.
  bool WriteTo(const std::string& path);
  // Whether Save may write over the file: it is still what was loaded or last saved (or is
  // gone), or the user chose to write over another program's change.
  bool MayWriteOver();
  void PrintEditor(bool selection);
  void FocusEditor();
  void HostComponents();

  TEditWindowServices services_;
  TSettingsFile settingsFile_;
  std::unique_ptr<TRegistryStore> registry_;
  TEditWindowSettings settings_;
  std::string installFolder_;
  std::string helpFile_;
  std::string path_;
  // The file as it was loaded or last saved (missing included); nothing while there is no path.
  std::optional<TFileStamp> stamp_;
  std::string appTitle_ = "QM";
  bool shown_ = false;
  std::unique_ptr<TPrompter> ownPrompter_;
  std::unique_ptr<QWidget> ownHelp_;

  TVizodiViduParser PerlHighlighter;
  TVizodiViduWidget* TextEditor = nullptr;
  QToolBar* SpeedBar_ = nullptr;
  QMenu* FileMenu_ = nullptr;
  QMenu* EditMenu_ = nullptr;
  QMenu* HelpMenu_ = nullptr;
  QMenu* EditorPopupMenu_ = nullptr;
  QLabel* panels_[3] = {};
  std::map<std::string, QAction*> items_;
  std::map<std::string, QAction*> buttons_;
  // What the window's own code enables: held, not looked up by name.
  QAction* EditCut_ = nullptr;
  QAction* EditCopy_ = nullptr;
  QAction* CutButton_ = nullptr;
  QAction* CopyButton_ = nullptr;
  QAction* PasteButton_ = nullptr;
  std::unique_ptr<TEditComponents> components_;
  std::unique_ptr<TBracketHint> bracketHint_;
};
