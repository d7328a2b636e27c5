// The CGI side of the main window: form simulation, the browser test, chaining, the field
// palette, and the hand-off between a run and these.
#include "ide/ui/main_window/main_form_cgi.h"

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
#include "cgi/browser/chain_input.h"
#include "cgi/form/field_palette.h"
#include "cgi/browser/form_rewrite.h"
#include "cgi/browser/output_page.h"
#include "cgi/form/html_form_parser.h"
#include "cgi/simulation/too_many_fields.h"
#include "cgi/ui/simulation_panel.h"
#include "debugger/run/run_start.h"
#include "ide/state/ide_state.h"
#include "ide/state/settings_file.h"
#include "ide/ui/main_window/cgi_host.h"
#include "platform/atomic_file.h"
#include "platform/exceptions.h"
#include "platform/help_service.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/stream.h"
#include "platform/ui/text_codec.h"

namespace {
// Help contexts for Button1Click: the first when the simulation panel shows, the second when the
// project tests in the browser. Button4 uses the same handler, so both help buttons open the page
// that fits the current mode.
constexpr int kHelpSimulation = 1009;
constexpr int kHelpBrowserTest = 1063;
// TimerBrowser's period. Button5Click starts the timer once a form page has been opened, so
// TimerBrowserTimer runs twice a second from then on.
constexpr int kBrowserPollMs = 500;
// LabelConnect's two texts. SetConnected chooses one and colours the label's filled background to
// match it.
constexpr const char* kNoConnection = " No Connection to Browser ";
constexpr const char* kConnected = " Communicating with Browser ";
// Open-dialog filters written as caption|patterns pairs joined by bars. The script filter has two
// pairs, and its second pair matches any file.
constexpr const char* kHtmlFilter = "HTML Files (*.htm;*.html)|*.htm;*.html";
constexpr const char* kScriptFilter = "Perl Files (*.pl;*.cgi;*.pm)|*.pl;*.cgi;*.pm|All Files (*.*)|*";

// The instruction texts are long. Word wrap lets them break to the panel's width instead of
// widening the panel. PARENT owns the label.
QLabel* WrappedLabel(const char* text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setWordWrap(true);
  return label;
}
}  // namespace

// handOff_ is built from *this and calls back through the IRunHandOffHost methods at the end of
// the file. browserOptions is read only when Session() first creates the browser session. The
// controls are filled from the settings before their handlers are connected, and the blockers in
// ShowBrowserTestSettings also keep that filling from writing back.
TMainFormCgi::TMainFormCgi(ICgiHost& host, TFormInputs& inputs, TRunHandOffParts handOff, QObject* parent)
    : QObject(parent), host_(host), inputs_(inputs), handOff_(*this, std::move(handOff), inputs) {
  const TSettings& s = host_.State().settings;
  browserOptions.browserCommand = s.browser;
  browserOptions.profileFolder = Debug2() + "browser-profile";
  BuildInputPage();
  BuildOutputBar();
  ShowBrowserTestSettings();
  // The settings are the truth: the controls show them, and what the user changes there is
  // the setting at once (the browser test reads the settings, never the controls).
  connect(CheckStopTop, &QCheckBox::toggled, this, [this](bool on) { host_.State().settings.stopAtFirst = on; });
  connect(CheckRemoteConnection, &QCheckBox::toggled, this,
          [this](bool on) { host_.State().settings.useRemoteUrl = on; });
  connect(EditRemoteURL, &QLineEdit::textChanged, this,
          [this](const QString& t) { host_.State().settings.remoteUrl = EncodeText(t); });
  // Here the timer only gets its interval. Button5Click starts it.
  TimerBrowser.setObjectName("TimerBrowser");
  TimerBrowser.setInterval(kBrowserPollMs);
  connect(&TimerBrowser, &QTimer::timeout, this, &TMainFormCgi::TimerBrowserTimer);
}

// The page's controls go with the pages that hold them.
TMainFormCgi::~TMainFormCgi() = default;

// ---- Pages ---------------------------------------------------------------------------------

void TMainFormCgi::BuildInputPage() {
  // InputArea_ has no parent, and the page it is later placed in owns it. Its layout is a
  // fixed-width left column (the browser check box over GroupBox1 or GroupBox2) beside a stack.
  // The stack shows either the simulation panel or the browser-test instructions.
  QWidget* area = InputArea_ = new QWidget;
  area->setObjectName("CgiInputArea");
  auto* row = new QHBoxLayout(area);
  row->setContentsMargins(6, 6, 6, 6);

  auto* left = new QVBoxLayout;
  CheckBoxTestInBrowser = new QCheckBox("Test Directly in Browser", area);
  CheckBoxTestInBrowser->setObjectName("CheckBoxTestInBrowser");
  left->addWidget(CheckBoxTestInBrowser);

  GroupBox1 = new QGroupBox(area);
  GroupBox1->setObjectName("GroupBox1");
  auto* g1 = new QVBoxLayout(GroupBox1);
  ButtonReadForm = new QPushButton("Select HTML Form", GroupBox1);
  ButtonReadForm->setObjectName("ButtonReadForm");
  Button1 = new QPushButton("Help", GroupBox1);
  Button1->setObjectName("Button1");
  g1->addWidget(ButtonReadForm);
  g1->addWidget(Button1);
  left->addWidget(GroupBox1);

  // GroupBox2 starts hidden. CheckBoxTestInBrowserClick shows one group box and hides the other.
  GroupBox2 = new QGroupBox("Browser-based Testing Options", area);
  GroupBox2->setObjectName("GroupBox2");
  auto* g2 = new QVBoxLayout(GroupBox2);
  CheckStopTop = new QCheckBox("Stop at first breakable line", GroupBox2);
  CheckStopTop->setObjectName("CheckStopTop");
  CheckRemoteConnection = new QCheckBox("Use internet/intranet URL:", GroupBox2);
  CheckRemoteConnection->setObjectName("CheckRemoteConnection");
  EditRemoteURL = new QLineEdit(GroupBox2);
  EditRemoteURL->setObjectName("EditRemoteURL");
  g2->addWidget(CheckStopTop);
  g2->addWidget(CheckRemoteConnection);
  g2->addWidget(EditRemoteURL);
  GroupBox2->hide();
  left->addWidget(GroupBox2);
  left->addStretch(1);
  auto* leftBox = new QWidget(area);
  leftBox->setLayout(left);
  // One width for both group boxes, so that the column keeps its place when they swap.
  leftBox->setFixedWidth(std::max({240, CheckBoxTestInBrowser->sizeHint().width(), GroupBox1->sizeHint().width(),
                                   GroupBox2->sizeHint().width()}));
  left->setContentsMargins(0, 0, 0, 0);
  row->addWidget(leftBox);

  // CheckBoxTestInBrowserClick reaches this stack as PanelBrowserTest's parent widget. Both panels
  // must therefore stay direct pages of it.
  auto* stack = new QStackedWidget(area);
  stack->setObjectName("InputStack");
  ScrollBox1 = new TSimulationPanel(stack);
  ScrollBox1->setObjectName("ScrollBox1");
  stack->addWidget(ScrollBox1);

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
  // The field starts with a wildcard pattern. Button5Click sends whatever it holds, and when
  // PrepareBrowserForm rejects it the field gets the focus.
  EditBrowserTestPath = new QLineEdit("*.htm*", PanelBrowserTest);
  EditBrowserTestPath->setObjectName("EditBrowserTestPath");
  Button3 = new QPushButton("Browse...", PanelBrowserTest);
  Button3->setObjectName("Button3");
  pathRow->addWidget(EditBrowserTestPath, 1);
  pathRow->addWidget(Button3);
  p->addLayout(pathRow);
  auto* buttons = new QHBoxLayout;
  Button5 = new QPushButton("Display", PanelBrowserTest);
  Button5->setObjectName("Button5");
  Button4 = new QPushButton("Help", PanelBrowserTest);
  Button4->setObjectName("Button4");
  LabelConnect = new QLabel(kNoConnection, PanelBrowserTest);
  LabelConnect->setObjectName("LabelConnect");
  LabelConnect->setAutoFillBackground(true);
  buttons->addWidget(Button5);
  buttons->addWidget(Button4);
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
  stack->setCurrentWidget(ScrollBox1);
  row->addWidget(stack, 1);

  connect(ButtonReadForm, &QPushButton::clicked, this, &TMainFormCgi::ButtonReadFormClick);
  connect(Button1, &QPushButton::clicked, this, &TMainFormCgi::Button1Click);
  connect(Button4, &QPushButton::clicked, this, &TMainFormCgi::Button1Click);
  // The handler uses clicked, not toggled, so it runs only on the user's clicks. Code that sets
  // the box, such as ProjectLoaded and ButtonChainGoClick, calls CheckBoxTestInBrowserClick
  // itself.
  connect(CheckBoxTestInBrowser, &QCheckBox::clicked, this, &TMainFormCgi::CheckBoxTestInBrowserClick);
  connect(Button3, &QPushButton::clicked, this, &TMainFormCgi::Button3Click);
  connect(Button5, &QPushButton::clicked, this, &TMainFormCgi::Button5Click);
  // Each change to the path goes straight into the project, including the setText calls from
  // Button3Click and ProjectLoaded.
  connect(EditBrowserTestPath, &QLineEdit::textChanged, this,
          [this](const QString& t) { host_.Project().brwtstPath = EncodePath(t); });
}

void TMainFormCgi::BuildOutputBar() {
  // OutputBar_ also has no parent and goes with the page that holds it. Its top row has View in
  // Browser, Options and a note. The second row is the chain target with its Go button.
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
  Button2 = new QPushButton("Options...", bar);
  Button2->setObjectName("Button2");
  Label17 = WrappedLabel("To view your output without having to switch to this tab, choose Show Interactive I/O "
                         "Window from the Run/Debug Menu.",
                         bar);
  Label17->setObjectName("Label17");
  top->addWidget(ButtonViewBrowse, 0, Qt::AlignTop);
  top->addWidget(Button2, 0, Qt::AlignTop);
  top->addSpacing(12);
  top->addWidget(Label17, 1);
  ButtonChain = new QPushButton("Use as input for...", bar);
  ButtonChain->setObjectName("ButtonChain");
  // The chain field starts with kChainNotSpecified, and Go stays disabled until EditChainChange
  // sees other text.
  EditChain = new QLineEdit(kChainNotSpecified, bar);
  EditChain->setObjectName("EditChain");
  EditChain->setReadOnly(true);
  ButtonChainGo = new QPushButton("Go", bar);
  ButtonChainGo->setObjectName("ButtonChainGo");
  ButtonChainGo->setEnabled(false);
  row->addWidget(ButtonChain);
  row->addWidget(EditChain, 1);
  row->addWidget(ButtonChainGo);
  connect(ButtonViewBrowse, &QPushButton::clicked, this, &TMainFormCgi::ButtonViewBrowseClick);
  connect(Button2, &QPushButton::clicked, this, &TMainFormCgi::Button2Click);
  connect(ButtonChain, &QPushButton::clicked, this, &TMainFormCgi::ButtonChainClick);
  // textChanged also fires on setText from ButtonChainClick and ProjectLoaded. A setText that
  // leaves the text the same emits nothing, so ProjectLoaded also calls EditChainChange directly.
  connect(EditChain, &QLineEdit::textChanged, this, &TMainFormCgi::EditChainChange);
  connect(ButtonChainGo, &QPushButton::clicked, this, &TMainFormCgi::ButtonChainGoClick);
}

// ---- State ---------------------------------------------------------------------------------

std::string TMainFormCgi::Debug2() const { return Debug2Folder(host_.State().installFolder); }

// The project's choice; its check box shows it and sets it.
bool TMainFormCgi::TestInBrowser() const { return host_.Project().brwstest != 0; }

// The blockers keep setChecked and setText from firing the handlers connected in the constructor.
// Showing the settings therefore never writes them back through EncodeText.
void TMainFormCgi::ShowBrowserTestSettings() {
  const TSettings& s = host_.State().settings;
  const QSignalBlocker b1(CheckStopTop), b2(CheckRemoteConnection), b3(EditRemoteURL);
  CheckStopTop->setChecked(s.stopAtFirst != 0);
  CheckRemoteConnection->setChecked(s.useRemoteUrl != 0);
  EditRemoteURL->setText(DecodeText(s.remoteUrl));
}

// The options are rebuilt on every call: the browser-test flag comes from the project and the rest
// from the settings. The timer, a finished run and the Display button therefore all see the user's
// latest changes.
TBrowserTestOptions TMainFormCgi::Options() const {
  const TSettings& s = host_.State().settings;
  TBrowserTestOptions o;
  o.testInBrowser = TestInBrowser();
  o.stopAtFirst = s.stopAtFirst != 0;
  o.useRemoteUrl = s.useRemoteUrl != 0;
  o.remoteUrl = s.remoteUrl;
  o.debug2Folder = Debug2();
  return o;
}

// The host's output in LF line ends. Chaining, the browser view and the run hand-off all read it
// this way.
std::string TMainFormCgi::OutputText() const { return WithLfLineEnds(host_.OutputText()); }

// The blocker is active while the check box is set. CheckBoxTestInBrowserClick is then called
// directly: it swaps the group boxes and the stack page and writes the same flag back to the
// project. If the flag is off and the panel is empty, it also builds the simulation panel.
void TMainFormCgi::ProjectLoaded() {
  TProject& p = host_.Project();
  const QSignalBlocker b1(CheckBoxTestInBrowser);
  CheckBoxTestInBrowser->setChecked(p.brwstest != 0);
  CheckBoxTestInBrowserClick();
  EditBrowserTestPath->setText(DecodePath(p.brwtstPath));
  EditChain->setText(DecodePath(p.chainTo));
  EditChainChange();
}

// ---- Form simulation -----------------------------------------------------------------------

void TMainFormCgi::InputPageShown() {
  // builtForMode_ is the input mode of the last build. Showing the page rebuilds the panel only
  // when the mode has changed since then.
  if (host_.InputMode() != builtForMode_) BuildFormSimulationPanel();
}

// A panel is built only in form-simulation mode with no browser test. Any other mode, or a browser
// test, gets an empty panel. builtForMode_ is recorded in both cases. The wait cursor covers
// building the entries from the host's fields.
void TMainFormCgi::BuildFormSimulationPanel() {
  builtForMode_ = host_.InputMode();
  const bool formSimulation = builtForMode_ == imFormSimulation;
  if (!formSimulation || TestInBrowser()) {
    ScrollBox1->Rebuild({});
    return;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  ScrollBox1->Rebuild(inputs_.PanelEntries(host_.Fields(), formSimulation, TestInBrowser()));
  QApplication::restoreOverrideCursor();
}

// The wizard's form chooser runs first, then the panel is rebuilt, even after a Cancel.
void TMainFormCgi::ButtonReadFormClick() {
  // The wizard's form chooser (open dialog, parse); the panel is rebuilt even after a Cancel.
  host_.ChooseHtmlForm();
  BuildFormSimulationPanel();
}

void TMainFormCgi::Button1Click() { host_.Help().ShowContext(TestInBrowser() ? kHelpBrowserTest : kHelpSimulation); }

// ---- Browser test --------------------------------------------------------------------------

void TMainFormCgi::CheckBoxTestInBrowserClick() {
  const bool on = CheckBoxTestInBrowser->isChecked();
  host_.Project().brwstest = on ? 1 : 0;
  GroupBox1->setVisible(!on);
  GroupBox2->setVisible(on);
  // The static_cast relies on the stack that BuildInputPage made being PanelBrowserTest's parent.
  auto* stack = static_cast<QStackedWidget*>(PanelBrowserTest->parentWidget());
  stack->setCurrentWidget(on ? static_cast<QWidget*>(PanelBrowserTest) : ScrollBox1);
  // Back to the simulation: an empty panel gets the form's fields.
  if (!on && ScrollBox1->Count() == 0) BuildFormSimulationPanel();
}

// A cancelled dialog leaves the field unchanged. A chosen path reaches the project through the
// field's textChanged handler.
void TMainFormCgi::Button3Click() {
  TFileDialogRequest request;
  request.Filter = kHtmlFilter;
  std::optional<std::string> path = host_.Prompter().OpenFile(request);
  if (path) EditBrowserTestPath->setText(DecodePath(*path));
}

// The request carries the field's path and the remote-URL choice and folder from Options(). If the
// form is not prepared, nothing else happens. If it is, the host's run is stopped and reset, the
// page is opened through the browser session, and polling starts.
void TMainFormCgi::Button5Click() {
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
  host_.StopReset();
  OpenInBrowser(r.path);
  TimerBrowser.start();
}

// The session is created on first use with browserOptions as they are at that moment. Polled
// addresses go to the hand-off, connection changes go to the label, and failures appear as message
// boxes.
TBrowserSession& TMainFormCgi::Session() {
  if (!browser_) {
    browser_ = std::make_unique<TBrowserSession>(browserOptions);
    connect(browser_.get(), &TBrowserSession::addressPolled, this,
            [this](const QString& url) { handOff_.AddressPolled(EncodeText(url)); });
    connect(browser_.get(), &TBrowserSession::connectionChanged, this, &TMainFormCgi::SetConnected);
    connect(browser_.get(), &TBrowserSession::failed, this, [this](const QString& m) { ShowMessage(EncodeText(m)); });
    // Without a window manager no window has the keys once the browser's window is gone: the
    // IDE's takes them back, unless one of its windows has them already.
    connect(browser_.get(), &TBrowserSession::browserClosed, this, [this] {
      // The IDE takes the keys back only when no application window is active and the window
      // holding LabelConnect is visible.
      if (!QApplication::activeWindow() && LabelConnect->window()->isVisible()) LabelConnect->window()->activateWindow();
    });
  }
  return *browser_;
}

// With no connection the label is white on red, and with a connection it is black on green. The
// Window colour shows because BuildInputPage turned on autoFillBackground.
void TMainFormCgi::SetConnected(bool connected) {
  LabelConnect->setText(connected ? kConnected : kNoConnection);
  QPalette pal = LabelConnect->palette();
  pal.setColor(QPalette::Window, connected ? Qt::green : Qt::red);
  pal.setColor(QPalette::WindowText, connected ? Qt::black : Qt::white);
  LabelConnect->setPalette(pal);
}

// During a browser run, a tick only checks whether the host's run has stopped. Otherwise it
// refreshes the label (no session yet counts as not connected) and lets the hand-off poll with
// fresh options.
void TMainFormCgi::TimerBrowserTimer() {
  // A run that never got going (no perl, a copy that could not be written) ends the
  // browser run as a reset does.
  if (handOff_.BrowserRunActive()) {
    if (host_.RunStopped()) handOff_.StopReset();
    return;
  }
  SetConnected(browser_ && browser_->Connected());
  handOff_.Tick(Options());
}

// The hand-off gets the LF output, whether the error list shows, and the current options.
void TMainFormCgi::RunFinished() {
  handOff_.RunEnded(OutputText(), host_.ErrorsVisible(), Options());
}

// The output is wrapped for the browser and written over htmlout.htm in the install folder. If the
// write throws, the message is shown and nothing is opened. This page opens through the host, not
// through the browser session.
void TMainFormCgi::ButtonViewBrowseClick() {
  const std::string path = host_.State().installFolder + "htmlout.htm";
  const std::string text = OutputPageForBrowser(OutputText());
  try {
    ReplaceFileFrom(path, [&](TStream& s) { s.WriteBuffer(text); });
  } catch (const Exception& e) {
    ShowMessage(e.Message());
    return;
  }
  host_.OpenInBrowser(path);
}

// ---- Chaining ------------------------------------------------------------------------------

void TMainFormCgi::ButtonChainClick() {
  const TIdeState& st = host_.State();
  TFileDialogRequest request;
  request.Filter = kScriptFilter;
  request.FileName = st.project.mainScriptPath;
  // With a main script, its path is the offered file name. Without one, the dialog starts in
  // defdir, or in the install folder when defdir is empty.
  if (st.project.mainScriptPath.empty()) request.InitialDir = st.settings.defdir.empty() ? st.installFolder : st.settings.defdir;
  std::optional<std::string> path = host_.Prompter().OpenFile(request);
  if (path) EditChain->setText(DecodePath(*path));
}

void TMainFormCgi::Button2Click() { host_.OutputPaneOptions(); }

// The field's text goes into the project's chainTo. Any text other than the placeholder enables
// Go, and that includes empty text. ButtonChainGoClick checks for both the placeholder and empty
// text again.
void TMainFormCgi::EditChainChange() {
  const std::string text = EncodePath(EditChain->text());
  // The field is read-only: it shows the start of what it holds, even when narrow.
  EditChain->setCursorPosition(0);
  host_.Project().chainTo = text;
  if (text != kChainNotSpecified) ButtonChainGo->setEnabled(true);
}

// The chain proceeds in order: write the chain input from this output, leave the browser test,
// open the target, make it the main script, turn its browser test off, fill the panel from the
// chained form, and show the input page. A failure in any of the first four steps shows its
// message and ends the chain.
void TMainFormCgi::ButtonChainGoClick() {
  const std::string target = EncodePath(EditChain->text());
  if (target == kChainNotSpecified || target.empty()) return;
  TChainResult chain = WriteChainInput(target, OutputText());
  if (!chain.error.empty()) {
    ShowMessage(chain.error);
    return;
  }
  // The host fills ERROR when it refuses. The chain then stops before opening the target.
  if (std::string error; !host_.LeaveBrowserTest(target, error)) {
    ShowMessage(error);
    return;
  }
  host_.OpenScript(target);
  // The target's own tab (another open script of its name is not it); not opened (the
  // message was shown): the chain stops here.
  const int tab = host_.State().documents.FindOpenTab(target);
  if (tab < 0) return;
  if (tab != MainTab()) BecomeMainScript(tab);
  // A script chained to itself (its record left the browser test, its check box shows it
  // still) and one made the main script with the old one's browser test leave it here.
  if (TestInBrowser() || CheckBoxTestInBrowser->isChecked()) {
    CheckBoxTestInBrowser->setChecked(false);
    CheckBoxTestInBrowserClick();
  }
  // The chained form fills the panel; the target's own fields and rules stay as they are.
  TFormFieldTable chained;
  // A parse error is shown but does not stop the chain. The panel is still built from whatever
  // went into CHAINED, even if that is nothing.
  try {
    TFormParseResult r = ParseHtmlForm(chain.chainInputPath, chained);
    const std::string cap = TooManyFieldsMessage(r, chained);
    if (!cap.empty()) ShowMessage(cap);
  } catch (const Exception& e) {
    ShowMessage(e.Message());
  }
  // Recording the mode here means InputPageShown does not rebuild over the chained fields when the
  // input page shows. That holds only while the mode stays the same.
  builtForMode_ = host_.InputMode();
  ScrollBox1->Rebuild(ChainedPanelEntries(chained, builtForMode_ == imFormSimulation, TestInBrowser()));
  host_.ShowInputPage();
}

// ---- Field palette -------------------------------------------------------------------------

void TMainFormCgi::FieldPalette1Click() {
  // The palette program "qmfields" is looked up relative to the install folder. The lambda turns
  // its (perl name, comment) records into entries and returns the result of the settings file's
  // WriteFields. A non-empty message from the palette run is shown.
  TSettingsFile& settings = host_.SettingsFile();
  auto write = [&settings](const std::vector<std::pair<std::string, std::string>>& records) {
    std::vector<TFieldPaletteEntry> entries;
    for (const auto& [perlName, comment] : records) entries.push_back({perlName, comment});
    return settings.WriteFields(entries);
  };
  std::string message = RunFieldPalette(host_.Fields(), write, host_.Launcher(),
                                        FindHelperProgram("qmfields", host_.State().installFolder));
  if (!message.empty()) ShowMessage(message);
}

// ---- IRunHandOffHost -----------------------------------------------------------------------

void TMainFormCgi::ShowMessage(const std::string& text) {
  // Every message from this part of the window goes through the prompter with the caption
  // "Quillmate".
  TMessageBoxRequest request;
  request.Caption = "Quillmate";
  request.Text = text;
  host_.Prompter().MessageBox(request);
}

// The main script's tab is the index of the main script document in the IDE state.
int TMainFormCgi::MainTab() const { return host_.State().documents.mainScriptDocument; }

// The browser-test choice is read before SelectMainScript. Afterwards it is put back on the check
// box and, through the click handler, into the project and the page. This way the choice carries
// over to the new main script.
void TMainFormCgi::BecomeMainScript(int tab) {
  const bool testInBrowser = TestInBrowser();
  host_.SelectMainScript(tab);
  CheckBoxTestInBrowser->setChecked(testInBrowser);
  CheckBoxTestInBrowserClick();
}

// MainTab is checked again after the switch, so the main-script page is shown only if TAB really
// became the main script.
void TMainFormCgi::ShowAsMainScript(int tab) {
  if (tab != MainTab()) BecomeMainScript(tab);
  if (tab == MainTab()) host_.ShowMainScriptPage();
}

// The local path becomes a file URL and opens through the session, which Session() creates on the
// first call.
void TMainFormCgi::OpenInBrowser(const std::string& path) {
  Session().Open(QUrl::fromLocalFile(DecodePath(path)).toString());
}
