#pragma once
// The pages of the main window and their owner: the tab widget `Pages` with the ten script
// tabs and their editors, the Input Values page, "Output: HTML/Text" and the two mail pages,
// and the error list with its close button under them. It answers every question about pages,
// tabs and their editors: it is the debugger's host (IDebugHost), the documents of the editing
// components (TEditDocuments) and the pages the tool windows, the Options dialog, the CGI side
// and the CGI wizard ask about (TToolsPages, TOptionsPages, ICgiPages, ICgiWizardHost). Its
// slots take what a run shows (the run controller's signals, connected once where the parts
// are put together), so that a stop is shown in one place (ShowPausedLine). The window asks it and keeps the menus,
// the commands and its own life.
#include <QIcon>
#include <QObject>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "cgi/ui/cgi_wizard_host.h"
#include "debugger/ui/debug_host.h"
#include "ide/state/document_table.h"
#include "ide/tools/kept_output.h"
#include "ide/ui/edit_documents.h"
#include "ide/ui/main_window/pages/cgi_pages.h"
#include "ide/ui/main_window/pages/pages_owner.h"
#include "ide/ui/options/options_host.h"
#include "ide/ui/tools/tools_host.h"
#include "ide/ui/main_window/pages/script_sheet.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTextEdit;
class TBreakpointList;
class TEditComponents;
class TFormIO;
class TOutputPane;

class TIdePages : public QObject,
                  public IDebugHost,
                  public TEditDocuments,
                  public TToolsPages,
                  public TOptionsPages,
                  public ICgiPages,
                  public ICgiWizardHost {
  Q_OBJECT

 public:
  // Builds the pages and the error list into CLIENT (the window's central widget, laid out
  // here). OUTPUTCEILING: bytes the output pane keeps (0: the default); MAILCEILING:
  // characters each mail page keeps; TABICON: the icon of a tab image (SetTabImage).
  TIdePages(QWidget& client, size_t outputCeiling, size_t mailCeiling, std::function<QIcon(int)> tabIcon);
  ~TIdePages() override;

  // What the pages read of the IDE, handed once where the parts are put together: the open
  // tabs and the script generation's flag (TPagesOwner), each tab's breakpoints for the paused
  // marks, the editing components' bracket marks, the window's modal loop and the I/O window
  // (which shows a run's output too).
  struct TBindings {
    TPagesOwner tabs;
    std::function<const TBreakpointList*(int tab)> breakpoints;
    std::function<TEditComponents*()> editing;
    std::function<int(QDialog&)> showModal;
    TFormIO* io = nullptr;
  };
  void Bind(TBindings bindings);

  // ---- The widgets, for the window's layout, its routes and the tests
  QTabWidget* Pages() const { return pages_; }
  TScriptEditorWidget* ScriptEditor(int i) const { return editors_[static_cast<size_t>(i)]; }
  TScriptTabSheet* ScriptSheet(int i) const { return sheets_[static_cast<size_t>(i)]; }
  const std::array<TScriptEditorWidget*, kMaxDocuments>& ScriptEditors() const { return editors_; }
  QWidget* InputValuesPage() const { return inputValuesPage_; }
  QWidget* OutputPage() const { return outputPage_; }
  QWidget* MailPage() const { return mailPage_; }
  QWidget* SecondMailPage() const { return secondMailPage_; }
  QTextEdit* RichEditInputData() const { return inputData_; }
  TVizodiViduWidget* RichEditOutput() const { return outputEditor_; }
  QTextEdit* MailPane() const { return mailPane_; }
  QTextEdit* SecondMailPane() const { return secondMailPane_; }
  TOutputPane& Output() const { return *output_; }
  QListWidget* ListBoxErrors() const { return errors_; }

  // ---- Pages and tabs
  bool IsOutputPage(QWidget* page) const;
  // InputValuesPage to SecondMailPage active.
  bool OutputPageShown() const;
  TPage ActivePage() override;
  // False while an input or output page shows.
  bool ScriptPageActive() override { return !OutputPageShown(); }
  // The page shown; tab TAB's page; the Input Values page; the main script's tab.
  QWidget* CurrentPage() const;
  void ShowPage(int tab);
  void ShowInputPage() override;
  void ShowMainScriptPage() override;
  // The open tabs, in tab order, and the active one.
  int DocumentCount() override;
  int ActiveDocument() override;
  // Makes open tab INDEX the page shown; nothing for a tab not open.
  void ActivateDocument(int index) override;
  // The next (STEP 1) or previous (-1) visible page, round the end.
  void SelectVisiblePage(int step);
  // The tab images (0 main script, 1 input, 2 output, 3 mail; -1 none), kept as the tab's data.
  void SetTabImage(QWidget* page, int image);
  void SetTabImage(int tab, int image);
  // The caption of tab TAB; of the active tab.
  std::string TabCaption(int tab) const;
  std::string DocumentCaption() override;
  // The control of the page shown that has the focus; null while the focus is elsewhere (a
  // script editor of a hidden tab never takes a request of an output page).
  QWidget* FocusedPageControl() const;

  // ---- Editors
  // The active script tab's editor, whichever page shows.
  TScriptEditorWidget* ActiveScriptEditor() const;
  TVizodiViduWidget* ActiveTabEditor() override { return ActiveScriptEditor(); }
  // The editor of the active page: the output pane on "Output: HTML/Text", else the active
  // tab's.
  TVizodiViduWidget* ActiveEditor() override;
  TVizodiViduWidget* DocumentEditor(int index) override { return Editor(index); }
  // The active tab's Highlight All Found mode; null while no tab is open.
  int* HighlightAll() override;
  // The tab whose editor is EDITOR, -1 for none.
  int ScriptIndexOfEditor(const TScriptEditorWidget* editor) const;
  TScriptEditorWidget* MainScriptEditor() const;
  // The main script's whole text, lines joined with CR LF.
  std::string MainScriptText() override;
  // Replaces the main script's text with TEXT as one undo step, caret at the start.
  void ReplaceMainScriptText(const std::string& text) override;

  // ---- Output pages and the error list
  // What the last run wrote to its standard output, as the output pane got it (mail blocks
  // taken out, none of the error lines the pane shows among it); a report shown in the pane
  // instead.
  std::string StandardOutput() override { return standardOutput_.Text(); }
  // The output pane's editor options dialog; the pane is repainted after it.
  void OutputPaneOptions() override;
  // Empties the output pane, gives it TEXT and shows "Output: HTML/Text".
  void ShowReport(const std::string& text) override;

  // ---- IDebugHost
  TVizodiViduWidget* Editor(int tab) override;
  QWidget* MainWindow() override;
  bool ScriptTabShowing() override { return !OutputPageShown(); }
  TBracketMatch MatchBracket(int index) override;
  void SetBracketJump(int target) override;
  int ShowModal(QDialog& dialog) override;
  QWidget* InputWindow() override;

 public slots:
  // ---- What a run shows (pages_run.cpp)
  void ClearOutput();
  void AppendOutput(const std::string& text);
  void AppendMail(int page, const std::string& name, const std::string& text);
  void ListErrors(const std::vector<std::string>& lines, size_t added, size_t dropped);
  void HideErrors();
  // The output page comes forward, unless the I/O window shows the output already.
  void ShowOutputPage();
  // A stop at LINE of tab TAB (paused_line.cpp): the tab comes forward unless an output page
  // shows, the line gets the paused marks and the caret, ten lines kept below it.
  void ShowPausedLine(int tab, int line);
  void ClearPausedLine(int tab, int line);
  // An error list line's target: tab TAB shown, the caret on LINE, the editor focused.
  void ShowErrorLine(int tab, int line);

 signals:
  // The error list's close button: the list is hidden.
  void ErrorListClosed();
  // A row of the error list was double-clicked.
  void ErrorRowChosen(QListWidgetItem* item);

 private:
  TBindings bound_;
  QTabWidget* pages_ = nullptr;
  std::array<TScriptEditorWidget*, kMaxDocuments> editors_{};
  std::array<TScriptTabSheet*, kMaxDocuments> sheets_{};
  QWidget* inputValuesPage_ = nullptr;  // "Input Values"
  QWidget* outputPage_ = nullptr;       // "Output: HTML/Text"
  QWidget* mailPage_ = nullptr;         // mail output
  QWidget* secondMailPage_ = nullptr;
  QTextEdit* inputData_ = nullptr;              // RichEditInputData
  TVizodiViduWidget* outputEditor_ = nullptr;  // RichEditOutput: an editor control on the HTML highlighter
  QTextEdit* mailPane_ = nullptr;               // MailPane
  QTextEdit* secondMailPane_ = nullptr;         // SecondMailPane
  TOutputPane* output_ = nullptr;               // RichEditOutput as runs fill it
  TKeptOutput standardOutput_;                  // the output pane's text without its error lines
  size_t mailCeiling_;
  std::function<QIcon(int)> tabIcon_;
  QListWidget* errors_ = nullptr;          // ListBoxErrors
  QPushButton* closeErrors_ = nullptr;     // ButtonCloseErrors
};
