#pragma once
// The CGI side of the main window: the simulation panel and the browser-test controls of the
// "Input Values" page, the output page's bar ("View in Browser", "Options...", its hint and
// the chain controls), the browser poll, the field palette, and the hand-off between a run
// and all of these.
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "cgi/browser/run_hand_off.h"
#include "ide/ui/main_window/cgi_host.h"
#include "platform/ui/browser_session.h"

class QCheckBox;
class QGroupBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class ICgiPages;
class TSimulationPanel;

// The window places InputArea() on its Input Values page and OutputBar() above its output
// pane; what this part asks is ICgiHost's and ICgiPages', what it wants of the other parts its signals,
// connected once where the parts are put together.
class TIdeWindowCgi : public QObject, public IRunHandOffHost {
  Q_OBJECT
 public:
  // OWNER: what the CGI side reads of the IDE's state. INPUTS: the form's values (their saved
  // ones held by the project record). HANDOFF: the steps of a browser submission that are not
  // the window's, bound to their owners.
  TIdeWindowCgi(TCgiOwner owner, ICgiHost& host, ICgiPages& pages, TFormInputs& inputs, TRunHandOffParts handOff, QObject* parent);
  ~TIdeWindowCgi() override;

  QWidget* InputArea() const { return InputArea_; }
  QWidget* OutputBar() const { return OutputBar_; }

  TRunHandOff& HandOff() { return handOff_; }
  // The browser of the browser test, made at its first use with BROWSEROPTIONS (tests make it
  // headless); null until then.
  TBrowserSession* Browser() const { return browser_.get(); }
  TBrowserSession::TOptions browserOptions;
  // The browser test's options: the settings, the project's "Test Directly in Browser".
  TBrowserTestOptions Options() const;
  bool TestInBrowser() const;

  // Handlers with the window's names.
  void BuildFormSimulationPanel();
  // The input page shows: a panel built for another input format is built again.
  void InputPageShown();
  void ProjectLoaded();
  void ButtonReadFormClick();
  void ButtonFormHelpClick();  // Help of GroupBoxForm and of PanelBrowserTest
  void CheckBoxTestInBrowserClick();
  // "Test Directly in Browser" is the project's `brwstest`: sets it, and the box and the
  // pages show it.
  void SetTestInBrowser(bool on);
  void ButtonBrowseClick();
  void ButtonDisplayClick();
  void TimerBrowserTimer();
  void ButtonViewBrowseClick();
  void ButtonOutputOptionsClick();
  void ButtonChainClick();
  void EditChainChange();
  void ButtonChainGoClick();
  void FieldPaletteClick();
  // The run has ended (RunFinished of the run controller).
  void RunFinished();
  // Stop/Reset of the run commands: the run controller's, then the browser test's hand-off.
  void StopReset();

  // "Input Values" (InputValuesPage)
  QCheckBox* CheckBoxTestInBrowser = nullptr;
  QGroupBox* GroupBoxForm = nullptr;
  QPushButton* ButtonReadForm = nullptr;
  QPushButton* ButtonFormHelp = nullptr;
  QGroupBox* GroupBoxBrowserTest = nullptr;
  QCheckBox* CheckStopTop = nullptr;
  QCheckBox* CheckRemoteConnection = nullptr;
  QLineEdit* EditRemoteURL = nullptr;
  TSimulationPanel* SimulationPanel = nullptr;
  QFrame* PanelBrowserTest = nullptr;
  QLineEdit* EditBrowserTestPath = nullptr;
  QPushButton* ButtonBrowse = nullptr;
  QPushButton* ButtonDisplay = nullptr;
  QPushButton* ButtonBrowserTestHelp = nullptr;
  QLabel* LabelConnect = nullptr;
  // "Output: HTML/Text" (OutputPage)
  QPushButton* ButtonViewBrowse = nullptr;
  QPushButton* ButtonOutputOptions = nullptr;  // "Options...": the output pane's editor options
  QLabel* LabelShowIOHint = nullptr;
  QPushButton* ButtonChain = nullptr;
  QPushButton* ButtonChainGo = nullptr;
  QLineEdit* EditChain = nullptr;
  QTimer TimerBrowser;

  // IRunHandOffHost
  void ShowMessage(const std::string& text) override;
  void ShowAsMainScript(int tab) override;
  void OpenInBrowser(const std::string& path, const std::string& tab, const std::string& replacing) override;

 signals:
  // The wizard's form chooser: an HTML file read into the field table ("Read Form").
  void HtmlFormWanted();
  // PATH opened as Open does, without its dialog (a chain's target).
  void ScriptOpenWanted(const std::string& path);
  // Tab TAB made the main script, as Select Active Script does.
  void MainScriptWanted(int tab);
  // TARGET (an address or a file) shown in the browser; a browser that fails is reported.
  void BrowserPageWanted(const std::string& target);

 private:
  void BuildInputPage();
  void BuildOutputBar();
  // The browser-test settings into their controls (no change signal: nothing is set back).
  void ShowBrowserTestSettings();
  void SetConnected(bool connected);
  // TAB becomes the main script (Select Active Script's way) with "Test Directly in Browser"
  // as it was.
  void BecomeMainScript(int tab);
  int MainTab() const;
  // The last run's standard output with LF line ends: what a page is made of.
  std::string StandardOutput() const;
  std::string Debug2() const;
  TBrowserSession& Session();

  TCgiOwner owner_;
  ICgiHost& host_;
  ICgiPages& pages_;
  QWidget* InputArea_ = nullptr;  // what this part puts on the Input Values page
  QWidget* OutputBar_ = nullptr;  // and above the output pane
  TFormInputs& inputs_;
  std::function<void()> stopRun_;  // the run controller's Stop/Reset, as the hand-off has it
  TRunHandOff handOff_;
  std::unique_ptr<TBrowserSession> browser_;
  int builtForMode_ = -1;
};
