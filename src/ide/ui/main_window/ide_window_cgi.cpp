// The CGI side of the main window: form simulation, the browser test, chaining, the field
// palette, and the hand-off between a run and these.
#include "ide/ui/main_window/ide_window_cgi.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFile>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>

#include <algorithm>

#include "base/with_lf_line_ends.h"
#include "cgi/browser/browser_load_rule.h"
#include "cgi/browser/chain_input.h"
#include "cgi/form/field_palette.h"
#include "cgi/browser/form_rewrite.h"
#include "cgi/browser/output_page.h"
#include "cgi/form/html_form_parser.h"
#include "cgi/simulation/too_many_fields.h"
#include "cgi/ui/simulation_panel.h"
#include "debugger/run/run_start.h"
#include "ide/state/project.h"
#include "ide/ui/main_window/pages/cgi_pages.h"
#include "platform/atomic_file.h"
#include "platform/exceptions.h"
#include "platform/folder_trust.h"
#include "platform/help_service.h"
#include "platform/paths.h"
#include "platform/private_files.h"
#include "platform/prompter.h"
#include "platform/stream.h"
#include "platform/ui/keyboard_handback.h"
#include "platform/ui/text_codec.h"

namespace {
// Help contexts for ButtonFormHelpClick: the first while the project simulates the form, the
// second while it tests in the browser; both help buttons use the same choice.
constexpr int kHelpSimulation = 1009;
constexpr int kHelpBrowserTest = 1063;
// Interval of TimerBrowser, in milliseconds. Each tick refreshes the connection label and lets the
// hand-off poll (TimerBrowserTimer).
constexpr int kBrowserPollMs = 500;
// Texts of LabelConnect. The blanks at both ends pad the coloured background that SetConnected
// gives the label.
constexpr const char* kNoConnection = " No Connection to Browser ";
constexpr const char* kConnected = " Communicating with Browser ";
// Dialog filters, written as description and pattern pairs joined by '|'. The script filter ends
// with a catch-all pair.
constexpr const char* kHtmlFilter = "HTML Files (*.htm;*.html)|*.htm;*.html";
constexpr const char* kScriptFilter = "Perl Files (*.pl;*.cgi;*.pm)|*.pl;*.cgi;*.pm|All Files (*.*)|*";

// Long instruction texts fold to the width of their panel instead of widening the fixed-width
// column or the stack.
QLabel* WrappedLabel(const char* text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}
}  // namespace

// The order matters. browserOptions is filled before any Session() call, because Session copies it
// into the TBrowserSession on first use. Both builders run before ShowBrowserTestSettings, which
// writes into their controls. stopRun_ keeps the hand-off's stop call so that StopReset can end a
// run.
TIdeWindowCgi::TIdeWindowCgi(TCgiOwner owner, ICgiHost& host, ICgiPages& pages, TFormInputs& inputs,
                             TRunHandOffParts handOff, QObject* parent)
    : QObject(parent), owner_(std::move(owner)), host_(host), pages_(pages), inputs_(inputs), stopRun_(handOff.stopRun), handOff_(*this, std::move(handOff), inputs) {
  // These are read only when the first session is made, so a later change to the browser setting
  // does not reach a session that already exists.
  browserOptions.browserCommand = owner_.settings().browser;
  browserOptions.profileFolder = Debug2() + "browser-profile";
  BuildInputPage();
  BuildOutputBar();
  // Fills the controls before the lambdas below are connected, and with their signals blocked, so
  // showing the settings never writes them back.
  ShowBrowserTestSettings();
  // The settings are the truth: the controls show them, and what the user changes there is
  // the setting at once (the browser test reads the settings, never the controls).
  auto set = [this](auto change) {
    // Each change re-reads the whole settings record and stores it again. Changing one control
    // keeps every other field as it is stored now, not as it was at construction.
    TCgiSettings s = owner_.settings();
    change(s);
    owner_.setSettings(s);
  };
  connect(CheckStopTop, &QCheckBox::toggled, this, [set](bool on) { set([on](TCgiSettings& s) { s.stopAtFirst = on; }); });
  connect(CheckRemoteConnection, &QCheckBox::toggled, this,
          [set](bool on) { set([on](TCgiSettings& s) { s.useRemoteUrl = on; }); });
  // Every keystroke becomes the setting at once, encoded by EncodeText. Session's callbacks read
  // it again on each request.
  connect(EditRemoteURL, &QLineEdit::textChanged, this,
          [set](const QString& t) { set([url = EncodeText(t)](TCgiSettings& s) { s.remoteUrl = url; }); });
  // Only configured here. ButtonDisplayClick starts the timer.
  TimerBrowser.setObjectName("TimerBrowser");
  TimerBrowser.setInterval(kBrowserPollMs);
  connect(&TimerBrowser, &QTimer::timeout, this, &TIdeWindowCgi::TimerBrowserTimer);
}

// The page's controls go with the pages that hold them.
TIdeWindowCgi::~TIdeWindowCgi() = default;

// ---- Pages ---------------------------------------------------------------------------------

void TIdeWindowCgi::BuildInputPage() {
  // Made without a parent; InputArea_ keeps it so that the page holding it can take it over.
  QWidget* area = InputArea_ = new QWidget;
  area->setObjectName("CgiInputArea");
  auto* row = new QHBoxLayout(area);
  row->setContentsMargins(6, 6, 6, 6);

  auto* left = new QVBoxLayout;
  CheckBoxTestInBrowser = new QCheckBox("Test Directly in Browser", area);
  CheckBoxTestInBrowser->setObjectName("CheckBoxTestInBrowser");
  left->addWidget(CheckBoxTestInBrowser);

  // Shown while the browser test is off. SetTestInBrowser swaps its visibility with
  // GroupBoxBrowserTest.
  GroupBoxForm = new QGroupBox(area);
  GroupBoxForm->setObjectName("GroupBoxForm");
  auto* g1 = new QVBoxLayout(GroupBoxForm);
  ButtonReadForm = new QPushButton("Select HTML Form", GroupBoxForm);
  ButtonReadForm->setObjectName("ButtonReadForm");
  ButtonFormHelp = new QPushButton("Help", GroupBoxForm);
  ButtonFormHelp->setObjectName("ButtonFormHelp");
  g1->addWidget(ButtonReadForm);
  g1->addWidget(ButtonFormHelp);
  left->addWidget(GroupBoxForm);

  GroupBoxBrowserTest = new QGroupBox("Browser-based Testing Options", area);
  GroupBoxBrowserTest->setObjectName("GroupBoxBrowserTest");
  auto* g2 = new QVBoxLayout(GroupBoxBrowserTest);
  CheckStopTop = new QCheckBox("Stop at first breakable line", GroupBoxBrowserTest);
  CheckStopTop->setObjectName("CheckStopTop");
  CheckRemoteConnection = new QCheckBox("Use internet/intranet URL:", GroupBoxBrowserTest);
  CheckRemoteConnection->setObjectName("CheckRemoteConnection");
  EditRemoteURL = new QLineEdit(GroupBoxBrowserTest);
  EditRemoteURL->setObjectName("EditRemoteURL");
  g2->addWidget(CheckStopTop);
  g2->addWidget(CheckRemoteConnection);
  g2->addWidget(EditRemoteURL);
  // Hidden at start; SetTestInBrowser shows it when the project tests in the browser.
  GroupBoxBrowserTest->hide();
  left->addWidget(GroupBoxBrowserTest);
  left->addStretch(1);
  auto* leftBox = new QWidget(area);
  leftBox->setLayout(left);
  // One width for both group boxes, so that the column keeps its place when they swap.
  leftBox->setFixedWidth(std::max({240, CheckBoxTestInBrowser->sizeHint().width(), GroupBoxForm->sizeHint().width(),
                                   GroupBoxBrowserTest->sizeHint().width()}));
  left->setContentsMargins(0, 0, 0, 0);
  row->addWidget(leftBox);

  // SetTestInBrowser finds this stack as PanelBrowserTest's parent widget, so PanelBrowserTest
  // must stay a direct page of it.
  auto* stack = new QStackedWidget(area);
  stack->setObjectName("InputStack");
  SimulationPanel = new TSimulationPanel(stack);
  SimulationPanel->setObjectName("SimulationPanel");
  stack->addWidget(SimulationPanel);

  PanelBrowserTest = new QFrame(stack);
  PanelBrowserTest->setObjectName("PanelBrowserTest");
  PanelBrowserTest->setFrameShape(QFrame::StyledPanel);
  auto* p = new QVBoxLayout(PanelBrowserTest);
  p->addWidget(WrappedLabel("1. Make sure the script you want to test is open in the Quillmate IDE.", PanelBrowserTest));
  p->addWidget(WrappedLabel("2. Click the buttons below to select and display an HTML page containing a form that "
                            "calls your script.",
                            PanelBrowserTest));
  p->addWidget(WrappedLabel("3. When the HTML page appears in your browser, fill in the form and click the Submit "
                            "button.",
                            PanelBrowserTest));
  auto* pathRow = new QHBoxLayout;
  // The pattern stays until the user browses or a project is loaded; ProjectLoaded sets the
  // project's stored path.
  EditBrowserTestPath = new QLineEdit("*.htm*", PanelBrowserTest);
  EditBrowserTestPath->setObjectName("EditBrowserTestPath");
  ButtonBrowse = new QPushButton("Browse...", PanelBrowserTest);
  ButtonBrowse->setObjectName("ButtonBrowse");
  pathRow->addWidget(EditBrowserTestPath, 1);
  pathRow->addWidget(ButtonBrowse);
  p->addLayout(pathRow);
  auto* buttons = new QHBoxLayout;
  ButtonDisplay = new QPushButton("Display", PanelBrowserTest);
  ButtonDisplay->setObjectName("ButtonDisplay");
  ButtonBrowserTestHelp = new QPushButton("Help", PanelBrowserTest);
  ButtonBrowserTestHelp->setObjectName("ButtonBrowserTestHelp");
  // Starts in the disconnected text. Its colours come only from SetConnected, on the first timer
  // tick.
  LabelConnect = new QLabel(kNoConnection, PanelBrowserTest);
  LabelConnect->setObjectName("LabelConnect");
  LabelConnect->setAutoFillBackground(true);
  buttons->addWidget(ButtonDisplay);
  buttons->addWidget(ButtonBrowserTestHelp);
  buttons->addWidget(LabelConnect);
  buttons->addStretch(1);
  p->addLayout(buttons);
  p->addWidget(WrappedLabel("If your browser does not connect after clicking the Display button, shut down both your "
                            "browser and Quillmate. Then restart Quillmate and try again. ",
                            PanelBrowserTest));
  p->addWidget(WrappedLabel("Once you have a connection, do NOT shut down the browser. Instead, minimize it to the "
                            "taskbar. ",
                            PanelBrowserTest));
  p->addStretch(1);
  stack->addWidget(PanelBrowserTest);
  stack->setCurrentWidget(SimulationPanel);
  row->addWidget(stack, 1);

  connect(ButtonReadForm, &QPushButton::clicked, this, &TIdeWindowCgi::ButtonReadFormClick);
  connect(ButtonFormHelp, &QPushButton::clicked, this, &TIdeWindowCgi::ButtonFormHelpClick);
  // Both help buttons share one handler, which picks the context by TestInBrowser rather than by
  // which button was pressed.
  connect(ButtonBrowserTestHelp, &QPushButton::clicked, this, &TIdeWindowCgi::ButtonFormHelpClick);
  // clicked, unlike toggled, fires only on user action. So setChecked in SetTestInBrowser cannot
  // call back into this handler.
  connect(CheckBoxTestInBrowser, &QCheckBox::clicked, this, &TIdeWindowCgi::CheckBoxTestInBrowserClick);
  connect(ButtonBrowse, &QPushButton::clicked, this, &TIdeWindowCgi::ButtonBrowseClick);
  connect(ButtonDisplay, &QPushButton::clicked, this, &TIdeWindowCgi::ButtonDisplayClick);
  // Each edit of the path is stored in the project values at once, encoded by EncodePath.
  // Programmatic setText from ButtonBrowseClick or ProjectLoaded is stored the same way.
  connect(EditBrowserTestPath, &QLineEdit::textChanged, this,
          [this](const QString& t) {
            TCgiProjectValues values = owner_.project();
            values.browserTestPath = EncodePath(t);
            owner_.setProject(values);
          });
}

void TIdeWindowCgi::BuildOutputBar() {
  // Made without a parent like the input area; OutputBar_ keeps it for the page that holds it.
  QWidget* bar = OutputBar_ = new QWidget;
  bar->setObjectName("OutputBar");
  auto* rows = new QVBoxLayout(bar);
  rows->setContentsMargins(4, 2, 4, 2);
  auto* top = new QHBoxLayout;
  auto* row = new QHBoxLayout;
  rows->addLayout(top);
  rows->addLayout(row);
  ButtonViewBrowse = new QPushButton("View in Browser", bar);
  ButtonViewBrowse->setObjectName("ButtonViewBrowse");
  ButtonOutputOptions = new QPushButton("Options...", bar);
  ButtonOutputOptions->setObjectName("ButtonOutputOptions");
  LabelShowIOHint = WrappedLabel("To view your output without having to switch to this tab, choose Show Interactive I/O "
                         "Window from the Run/Debug Menu.",
                         bar);
  LabelShowIOHint->setObjectName("LabelShowIOHint");
  top->addWidget(ButtonViewBrowse, 0, Qt::AlignTop);
  top->addWidget(ButtonOutputOptions, 0, Qt::AlignTop);
  top->addSpacing(12);
  top->addWidget(LabelShowIOHint, 1);
  ButtonChain = new QPushButton("Use as input for...", bar);
  ButtonChain->setObjectName("ButtonChain");
  // Starts with kChainNotSpecified, with Go disabled. EditChainChange enables Go once another text
  // arrives.
  EditChain = new QLineEdit(kChainNotSpecified, bar);
  EditChain->setObjectName("EditChain");
  EditChain->setReadOnly(true);
  ButtonChainGo = new QPushButton("Go", bar);
  ButtonChainGo->setObjectName("ButtonChainGo");
  ButtonChainGo->setEnabled(false);
  row->addWidget(ButtonChain);
  row->addWidget(EditChain, 1);
  row->addWidget(ButtonChainGo);
  connect(ButtonViewBrowse, &QPushButton::clicked, this, &TIdeWindowCgi::ButtonViewBrowseClick);
  connect(ButtonOutputOptions, &QPushButton::clicked, this, &TIdeWindowCgi::ButtonOutputOptionsClick);
  connect(ButtonChain, &QPushButton::clicked, this, &TIdeWindowCgi::ButtonChainClick);
  // Any text change, from ButtonChainClick or ProjectLoaded, passes through EditChainChange and so
  // is stored as the project's chainTo.
  connect(EditChain, &QLineEdit::textChanged, this, &TIdeWindowCgi::EditChainChange);
  connect(ButtonChainGo, &QPushButton::clicked, this, &TIdeWindowCgi::ButtonChainGoClick);
}

// ---- State ---------------------------------------------------------------------------------

std::string TIdeWindowCgi::Debug2() const { return Debug2Folder(owner_.installFolder); }

// The project's choice; its check box shows it and sets it.
bool TIdeWindowCgi::TestInBrowser() const { return owner_.project().testInBrowser; }

// The blockers keep the constructor's lambdas from firing while the controls take the stored
// values, so nothing is written back.
void TIdeWindowCgi::ShowBrowserTestSettings() {
  const TCgiSettings s = owner_.settings();
  const QSignalBlocker b1(CheckStopTop), b2(CheckRemoteConnection), b3(EditRemoteURL);
  CheckStopTop->setChecked(s.stopAtFirst);
  CheckRemoteConnection->setChecked(s.useRemoteUrl);
  EditRemoteURL->setText(DecodeText(s.remoteUrl));
}

// Built fresh at each call from the project's choice and the current settings. The hand-off's Tick
// and the session's callbacks therefore always see the latest values.
TBrowserTestOptions TIdeWindowCgi::Options() const {
  const TCgiSettings s = owner_.settings();
  TBrowserTestOptions o;
  o.testInBrowser = TestInBrowser();
  o.stopAtFirst = s.stopAtFirst;
  o.useRemoteUrl = s.useRemoteUrl;
  o.remoteUrl = s.remoteUrl;
  o.debug2Folder = Debug2();
  return o;
}

// The pages' standard output, passed through WithLfLineEnds before it goes to the output page, the
// hand-off or a chain.
std::string TIdeWindowCgi::StandardOutput() const { return WithLfLineEnds(pages_.StandardOutput()); }

// Each setText below also fires its textChanged handler and stores the same value back in the
// project. EditChainChange is called directly as well, because setText with an unchanged text
// emits nothing, and the cursor and Go button must still follow.
void TIdeWindowCgi::ProjectLoaded() {
  const TCgiProjectValues p = owner_.project();
  SetTestInBrowser(p.testInBrowser);
  EditBrowserTestPath->setText(DecodePath(p.browserTestPath));
  EditChain->setText(DecodePath(p.chainTo));
  EditChainChange();
}

// ---- Form simulation -----------------------------------------------------------------------

void TIdeWindowCgi::InputPageShown() {
  // Rebuilds only when the input mode differs from the one the panel was last built for; otherwise
  // the panel keeps its entries.
  if (host_.InputMode() != builtForMode_) BuildFormSimulationPanel();
}

// builtForMode_ is set before any early return, so an emptied panel also counts as built for this
// mode.
void TIdeWindowCgi::BuildFormSimulationPanel() {
  builtForMode_ = host_.InputMode();
  const bool formSimulation = builtForMode_ == imFormSimulation;
  // Outside form simulation, or while testing in the browser, the panel is emptied instead of
  // filled.
  if (!formSimulation || TestInBrowser()) {
    SimulationPanel->Rebuild({});
    return;
  }
  // Building the entries can take a while with many fields, so the wait cursor covers it.
  QApplication::setOverrideCursor(Qt::WaitCursor);
  SimulationPanel->Rebuild(inputs_.PanelEntries(host_.Fields(), formSimulation, TestInBrowser()));
  QApplication::restoreOverrideCursor();
}

void TIdeWindowCgi::ButtonReadFormClick() {
  // The wizard's form chooser (open dialog, parse); the panel is rebuilt even after a Cancel.
  emit HtmlFormWanted();
  BuildFormSimulationPanel();
}

// With the browser test on, this opens the browser test's help; otherwise the simulation's.
void TIdeWindowCgi::ButtonFormHelpClick() { host_.Help().ShowContext(TestInBrowser() ? kHelpBrowserTest : kHelpSimulation); }

// ---- Browser test --------------------------------------------------------------------------

void TIdeWindowCgi::CheckBoxTestInBrowserClick() { SetTestInBrowser(CheckBoxTestInBrowser->isChecked()); }

// The project value is stored first, then the controls follow it. The blocker keeps the check
// box's signals quiet while it takes the value.
void TIdeWindowCgi::SetTestInBrowser(bool on) {
  TCgiProjectValues values = owner_.project();
  values.testInBrowser = on;
  owner_.setProject(values);
  const QSignalBlocker blocker(CheckBoxTestInBrowser);
  CheckBoxTestInBrowser->setChecked(on);
  GroupBoxForm->setVisible(!on);
  GroupBoxBrowserTest->setVisible(on);
  // The static_cast relies on BuildInputPage having put PanelBrowserTest straight into the stack.
  auto* stack = static_cast<QStackedWidget*>(PanelBrowserTest->parentWidget());
  stack->setCurrentWidget(on ? static_cast<QWidget*>(PanelBrowserTest) : SimulationPanel);
  // Back to the simulation: an empty panel gets the form's fields.
  if (!on && SimulationPanel->Count() == 0) BuildFormSimulationPanel();
}

// A Cancel leaves the path field as it was.
void TIdeWindowCgi::ButtonBrowseClick() {
  TFileDialogRequest request;
  request.Filter = kHtmlFilter;
  std::optional<std::string> path = host_.Prompter().OpenFile(request);
  if (path) EditBrowserTestPath->setText(DecodePath(*path));
}

// The form request takes its URL choice and folder from Options, so the settings rather than the
// controls decide. When the hand-off reports not done, the path field gets focus only if the
// result flags that field.
void TIdeWindowCgi::ButtonDisplayClick() {
  TBrowserFormRequest request;
  request.mode = 0;
  request.formPath = EncodePath(EditBrowserTestPath->text());
  TBrowserTestOptions o = Options();
  request.useRemoteUrl = o.useRemoteUrl;
  request.remoteUrl = o.remoteUrl;
  request.debug2Folder = o.debug2Folder;
  TBrowserFormResult r = handOff_.PrepareBrowserForm(request, false);
  if (!r.done) {
    if (r.focusFormPath) EditBrowserTestPath->setFocus();
    return;
  }
  // Stops any run and resets the hand-off before the new page opens, then starts polling.
  StopReset();
  OpenInBrowser(r.path, {}, {});
  TimerBrowser.start();
}

// The session is made on first use. A mayLoad or ownHost already present in browserOptions is
// kept; otherwise the lambdas read Options at each call, so later setting changes apply to the
// live session.
TBrowserSession& TIdeWindowCgi::Session() {
  if (!browser_) {
    // Nothing but the IDE's pages, local files and the user's own web server.
    if (!browserOptions.mayLoad)
      browserOptions.mayLoad = [this](const QString& url) {
        const TBrowserTestOptions o = Options();
        // With the remote URL off, an empty string is passed as the remote address, so only the
        // pages and local files the rule allows can load.
        return BrowserTestMayLoad(EncodeText(url), o.useRemoteUrl ? CompletedRemoteUrl(o.remoteUrl) : std::string());
      };
    if (!browserOptions.ownHost)
      browserOptions.ownHost = [this] {
        const TBrowserTestOptions o = Options();
        return o.useRemoteUrl ? BrowserTestHost(CompletedRemoteUrl(o.remoteUrl)) : std::string();
      };
    browser_ = std::make_unique<TBrowserSession>(browserOptions);
    // Connected once, when the session is made, so repeated Session() calls add no duplicate
    // connections.
    connect(browser_.get(), &TBrowserSession::addressPolled, this,
            [this](const QString& url, const QString& tab, const QString& opener) {
              handOff_.AddressPolled(EncodeText(url), tab.toStdString(), opener.toStdString());
            });
    connect(browser_.get(), &TBrowserSession::connectionChanged, this, &TIdeWindowCgi::SetConnected);
    connect(browser_.get(), &TBrowserSession::failed, this, [this](const QString& m) { ShowMessage(EncodeText(m)); });
    // Without a window manager no window has the keys once the browser's window is gone: the
    // IDE's takes them back, unless one of its windows has them already.
    connect(browser_.get(), &TBrowserSession::browserClosed, this, [this] { TakeKeyboardBack(*LabelConnect->window()); });
  }
  return *browser_;
}

// Connected shows green with black text; disconnected shows red with white text.
void TIdeWindowCgi::SetConnected(bool connected) {
  LabelConnect->setText(connected ? kConnected : kNoConnection);
  QPalette pal = LabelConnect->palette();
  pal.setColor(QPalette::Window, connected ? Qt::green : Qt::red);
  pal.setColor(QPalette::WindowText, connected ? Qt::black : Qt::white);
  LabelConnect->setPalette(pal);
}

// The stale-run check comes before Tick, so Tick already sees the hand-off reset. With no session
// yet, the label shows disconnected and no session is created.
void TIdeWindowCgi::TimerBrowserTimer() {
  // A run that never got going (no perl, a copy that could not be written) ends the
  // browser run as a reset does.
  if (handOff_.BrowserRunActive() && host_.RunStopped()) handOff_.StopReset();
  SetConnected(browser_ && browser_->Connected());
  handOff_.Tick(Options());
}

// The run is stopped before the hand-off is reset, so the reset sees no live run.
void TIdeWindowCgi::StopReset() {
  stopRun_();
  handOff_.StopReset();
}

// The run's output and the current options go to the hand-off once the run ends.
void TIdeWindowCgi::RunFinished() {
  handOff_.RunEnded(StandardOutput(), Options());
}

// The folder check comes before any write. When the check fails, or the write throws, a message is
// shown and BrowserPageWanted is not emitted.
void TIdeWindowCgi::ButtonViewBrowseClick() {
  const std::string& folder = owner_.installFolder;
  // The browser loads the page from there: no one else may read it or put another in its place.
  if (std::string refused = FolderTrustProblem(folder); !refused.empty()) {
    ShowMessage(refused);
    return;
  }
  const std::string path = folder + "htmlout.htm";
  const std::string text = OutputPageForBrowser(StandardOutput());
  try {
    // The file is replaced as a whole, with private file access.
    ReplaceFileFrom(path, [&](TStream& s) { s.WriteBuffer(text); }, kPrivateFileAccess, TReplaceWay::Whole);
  } catch (const Exception& e) {
    ShowMessage(e.Message());
    return;
  }
  emit BrowserPageWanted(path);
}

// ---- Chaining ------------------------------------------------------------------------------

void TIdeWindowCgi::ButtonChainClick() {
  // The dialog starts at the main script. With no main script, it starts in the default folder, or
  // the install folder when that setting is empty.
  TFileDialogRequest request;
  request.Filter = kScriptFilter;
  request.FileName = owner_.mainScriptPath();
  if (request.FileName.empty()) {
    const std::string defdir = owner_.settings().defdir;
    request.InitialDir = defdir.empty() ? owner_.installFolder : defdir;
  }
  std::optional<std::string> path = host_.Prompter().OpenFile(request);
  if (path) EditChain->setText(DecodePath(*path));
}

void TIdeWindowCgi::ButtonOutputOptionsClick() { pages_.OutputPaneOptions(); }

// Stores whatever the field holds, kChainNotSpecified included. Go is enabled only for other
// texts.
void TIdeWindowCgi::EditChainChange() {
  const std::string text = EncodePath(EditChain->text());
  // The field is read-only: it shows the start of what it holds, even when narrow.
  EditChain->setCursorPosition(0);
  TCgiProjectValues values = owner_.project();
  values.chainTo = text;
  owner_.setProject(values);
  if (text != kChainNotSpecified) ButtonChainGo->setEnabled(true);
}

// The steps run in order: write the chain input, leave the browser test, open the target, make it
// the main script, then fill the panel. The first two stop with a message on failure.
void TIdeWindowCgi::ButtonChainGoClick() {
  const std::string target = EncodePath(EditChain->text());
  if (target == kChainNotSpecified || target.empty()) return;
  TChainResult chain = WriteChainInput(target, StandardOutput());
  if (!chain.error.empty()) {
    ShowMessage(chain.error);
    return;
  }
  if (std::string error; !host_.LeaveBrowserTest(target, error)) {
    ShowMessage(error);
    return;
  }
  emit ScriptOpenWanted(target);
  // The target's own tab (another open script of its name is not it); not opened (the
  // message was shown): the chain stops here.
  const int tab = owner_.openTab(target);
  if (tab < 0) return;
  if (tab != MainTab()) BecomeMainScript(tab);
  // The chained script runs in the simulation: a script chained to itself (whose record has
  // just left the browser test) and one made the main script with the old one's browser test
  // show it so.
  SetTestInBrowser(false);
  // The chained form fills the panel; the target's own fields and rules stay as they are.
  TFormFieldTable chained;
  try {
    // If parsing throws, the message is shown and the panel is still rebuilt from whatever chained
    // holds.
    TFormParseResult r = ParseHtmlForm(chain.chainInputPath, chained);
    const std::string cap = TooManyFieldsMessage(r, chained);
    if (!cap.empty()) ShowMessage(cap);
  } catch (const Exception& e) {
    ShowMessage(e.Message());
  }
  // Recording the mode here keeps InputPageShown from rebuilding over the chained entries while
  // the mode stays the same.
  builtForMode_ = host_.InputMode();
  SimulationPanel->Rebuild(ChainedPanelEntries(chained, builtForMode_ == imFormSimulation, TestInBrowser()));
  pages_.ShowInputPage();
}

// ---- Field palette -------------------------------------------------------------------------

void TIdeWindowCgi::FieldPaletteClick() {
  // The palette edits the host's field table, writing through owner_.writeFields. A non-empty
  // result is shown to the user.
  std::string message = RunFieldPalette(host_.Fields(), owner_.writeFields, host_.Launcher(),
                                        FindHelperProgram("qmfields", owner_.installFolder));
  if (!message.empty()) ShowMessage(message);
}

// ---- IRunHandOffHost -----------------------------------------------------------------------

void TIdeWindowCgi::ShowMessage(const std::string& text) {
  // The same caption for every CGI message; the prompter shows the box.
  TMessageBoxRequest request;
  request.Caption = "Quillmate";
  request.Text = text;
  host_.Prompter().MessageBox(request);
}

// The owner's main tab, compared with openTab's result to decide whether the main script must
// change.
int TIdeWindowCgi::MainTab() const { return owner_.mainTab(); }

// The browser test choice is read before MainScriptWanted and set again afterwards. Whatever the
// signal's handlers do to the project values, this setting and its controls keep the value from
// before.
void TIdeWindowCgi::BecomeMainScript(int tab) {
  const bool testInBrowser = TestInBrowser();
  emit MainScriptWanted(tab);
  SetTestInBrowser(testInBrowser);
}

// Checked again after BecomeMainScript: the page is shown only if the tab really became the main
// one.
void TIdeWindowCgi::ShowAsMainScript(int tab) {
  if (tab != MainTab()) BecomeMainScript(tab);
  if (tab == MainTab()) pages_.ShowMainScriptPage();
}

// A local path becomes a file URL for the session. The tab and replacing values go to the session
// unchanged.
void TIdeWindowCgi::OpenInBrowser(const std::string& path, const std::string& tab, const std::string& replacing) {
  Session().Open(QUrl::fromLocalFile(DecodePath(path)).toString(), QString::fromStdString(tab), DecodeText(replacing));
}
