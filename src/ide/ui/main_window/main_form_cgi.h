#pragma once
// The CGI side of the main window: the simulation panel and the browser-test controls of the
// "Input Values" page, the output page's bar ("View in Browser", "Options...", its hint and
// the chain controls), the browser poll, the field palette, and the hand-off between a run
// and all of these.
#include <QObject>
#include <QTimer>
#include <memory>
#include <string>

#include "cgi/browser/run_hand_off.h"
#include "platform/ui/browser_session.h"

class QCheckBox;
class QGroupBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class ICgiHost;
class TSimulationPanel;

// The window places InputArea() on its Input Values page and OutputBar() above its output
// pane; everything else goes through ICgiHost.
class TMainFormCgi : public QObject, public IRunHandOffHost {
  Q_OBJECT
 public:
  // INPUTS: the form's values (their saved ones held by the project record). HANDOFF: the
  // steps of a browser submission that are not the window's, bound to their owners.
  TMainFormCgi(ICgiHost& host, TFormInputs& inputs, TRunHandOffParts handOff, QObject* parent);
  ~TMainFormCgi() override;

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
  void Button1Click();  // Help of GroupBox1 and of PanelBrowserTest
  void CheckBoxTestInBrowserClick();
  void Button3Click();
  void Button5Click();
  void TimerBrowserTimer();
  void ButtonViewBrowseClick();
  void Button2Click();
  void ButtonChainClick();
  void EditChainChange();
  void ButtonChainGoClick();
  void FieldPalette1Click();
  // The run has ended (RunFinished of the run controller).
  void RunFinished();

  // "Input Values" (TabSheet2)
  QCheckBox* CheckBoxTestInBrowser = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QPushButton* ButtonReadForm = nullptr;
  QPushButton* Button1 = nullptr;
  QGroupBox* GroupBox2 = nullptr;
  QCheckBox* CheckStopTop = nullptr;
  QCheckBox* CheckRemoteConnection = nullptr;
  QLineEdit* EditRemoteURL = nullptr;
  TSimulationPanel* ScrollBox1 = nullptr;
  QFrame* PanelBrowserTest = nullptr;
  QLineEdit* EditBrowserTestPath = nullptr;
  QPushButton* Button3 = nullptr;
  QPushButton* Button5 = nullptr;
  QPushButton* Button4 = nullptr;
  QLabel* LabelConnect = nullptr;
  // "Output: HTML/Text" (TabSheet3)
  QPushButton* ButtonViewBrowse = nullptr;
  QPushButton* Button2 = nullptr;  // "Options...": the output pane's editor options
  QLabel* Label17 = nullptr;
  QPushButton* ButtonChain = nullptr;
  QPushButton* ButtonChainGo = nullptr;
  QLineEdit* EditChain = nullptr;
  QTimer TimerBrowser;

  // IRunHandOffHost
  void ShowMessage(const std::string& text) override;
  void ShowAsMainScript(int tab) override;
  void OpenInBrowser(const std::string& path) override;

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
  std::string OutputText() const;
  std::string Debug2() const;
  TBrowserSession& Session();

  ICgiHost& host_;
  QWidget* InputArea_ = nullptr;  // what this part puts on the Input Values page
  QWidget* OutputBar_ = nullptr;  // and above the output pane
  TFormInputs& inputs_;
  TRunHandOff handOff_;
  std::unique_ptr<TBrowserSession> browser_;
  int builtForMode_ = -1;
};
