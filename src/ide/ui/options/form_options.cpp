/*
 * The Options dialog builds three tab pages of controls in its constructor and wires their
 * buttons. Run fills them from a copy of the owner's settings through FormShow and shows the
 * dialog modally. Ok reads the controls back into a settings copy and lists the keys to write. It
 * applies what acts at once (the external editor button, the debugging switch, the editor's tab
 * mode, menu shortcuts) and hands values and keys to the owner's store. loading_ and
 * shownEditWindow_ carry state from FormShow to the click handlers.
 */
#include "ide/ui/options/form_options.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/ui/vizodi_vidu_widget.h"
#include "ide/state/key_mapping_styles.h"
#include "ide/ui/options/options_host.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/ui/tab_order.h"
#include "platform/ui/text_codec.h"

namespace {
// Help contexts handed to the host; HelpContext picks one by the page on show.
constexpr int kHelpLocations = 1013, kHelpPreferences = 1033, kHelpCgiWizard = 1014;

// A line with an edit and its browse button under a caption.
QLineEdit* PathRow(QVBoxLayout* page, const QString& caption, const QString& button, QPushButton** browse) {
  page->addWidget(new QLabel(caption));
  auto* row = new QHBoxLayout;
  auto* edit = new QLineEdit;
  *browse = new QPushButton(button);
  row->addWidget(edit, 1);
  row->addWidget(*browse);
  page->addLayout(row);
  return edit;
}
}  // namespace

TFormOptions::TFormOptions(TOptionsOwner owner, TPrompter& prompter, TOptionsHost& host,
                           TOptionsPages& pages, QWidget* parent)
    : QDialog(parent), owner_(std::move(owner)), prompter_(prompter), host_(host), pages_(pages) {
  setWindowTitle(QStringLiteral("Options"));
  auto* root = new QVBoxLayout(this);
  // The pages are kept as members because HelpContext and Run compare the current tab against
  // them.
  Pages = new QTabWidget;
  root->addWidget(Pages);

  LocationsPage = new QWidget;
  auto* locations = new QVBoxLayout(LocationsPage);
  EditPerl = PathRow(locations, "Perl Executable (perl) path", "&Browse...", &ButtonPerl);
  EditEditor = PathRow(locations, "HTML Editor Path", "B&rowse...", &ButtonEditor);
  auto* browserLabel = new QLabel("Web Browser:");
  locations->addWidget(browserLabel);
  EditBrowser = new QLineEdit;
  ButtonBrowser = new QPushButton("Browse...");
  locations->addWidget(EditBrowser);
  locations->addWidget(ButtonBrowser);
  // The browser row is built and wired but hidden; FormShow still fills EditBrowser and Ok still
  // stores it.
  for (QWidget* hidden : {static_cast<QWidget*>(browserLabel), static_cast<QWidget*>(EditBrowser),
                          static_cast<QWidget*>(ButtonBrowser)})
    hidden->hide();
  EditDocs = PathRow(locations, "Local Location of Perl Documentation (.html or .chm) ", "Br&owse...", &ButtonDocs);
  EditExtEditor = PathRow(locations, "External Text Editor Path", "Bro&wse...", &ButtonExtEditor);
  CheckBoxAutoLoad = new QCheckBox("Automatically &Load Modifed Files on Activation");
  CheckBoxAutoSave = new QCheckBox("Automatically &Save Modified Files before Deactivating");
  locations->addWidget(CheckBoxAutoLoad);
  locations->addWidget(CheckBoxAutoSave);
  auto* note = new QLabel(
      "If Quillmate does not start your browser properly, launch your browser manually, leave it running and then "
      "try again.");
  note->setWordWrap(true);
  locations->addWidget(note);
  locations->addStretch();
  Pages->addTab(LocationsPage, "Locations");

  PreferencesPage = new QWidget;
  auto* prefs = new QVBoxLayout(PreferencesPage);
  prefs->addWidget(new QLabel("Debugging Functions Keyboard Mapping Style"));
  ComboBoxKeys = new QComboBox;
  PassCtrlTabOn(*ComboBoxKeys);
  // One item per keyboard mapping style, so an item's index is the style number kept in keymap.
  for (int style = 0; style < kKeyMappingStyles; ++style) ComboBoxKeys->addItem(DecodeText(KeyMappingStyleText(style)));
  prefs->addWidget(ComboBoxKeys);
  CheckBoxDebug = new QCheckBox("&Enable Integrated Debugging");
  // Only a starting state; FormShow sets it from the owner each time.
  CheckBoxDebug->setChecked(true);
  prefs->addWidget(CheckBoxDebug);
  prefs->addWidget(new QLabel("Default directory for scripts"));
  EditScriptDir = new QLineEdit;
  prefs->addWidget(EditScriptDir);
  CheckLowPriority = new QCheckBox("Set Perl &Priority to Low");
  prefs->addWidget(CheckLowPriority);
  auto* margin = new QGroupBox("Left Margin Behavior");
  auto* marginRows = new QVBoxLayout(margin);
  MarginToggles = new QRadioButton("&Single click toggles breakpoint");
  MarginSelects = new QRadioButton("Single click selects &line");
  marginRows->addWidget(MarginToggles);
  marginRows->addWidget(MarginSelects);
  prefs->addWidget(margin);
  CheckBoxUnixSave = new QCheckBox("Save files in &UNIX format (\\n only)");
  AutoIndentBrackets = new QCheckBox("&AutoIndent based on brackets: {}");
  CheckBoxMouseBrackets = new QCheckBox("\"&Mouse Over\" bracket matching");
  CheckBlockIndent = new QCheckBox("&Block Indent with Tab Key ");
  CheckPrompting = new QCheckBox("Function Prompting");
  Checkqmpfiles = new QCheckBox("Store .qmp files together ");
  CheckAutoOpen = new QCheckBox("AutoOpen Last Script");
  auto* boxes = new QGridLayout;
  QCheckBox* const grid[] = {CheckBoxUnixSave, AutoIndentBrackets, CheckBoxMouseBrackets, CheckBlockIndent,
                             CheckPrompting,   Checkqmpfiles,      CheckAutoOpen};
  // Seven boxes two to a row: i / 2 gives the row and i % 2 the column, so box 6 (CheckAutoOpen)
  // sits alone at row 3, column 0.
  for (int i = 0; i < 7; ++i) boxes->addWidget(grid[i], i / 2, i % 2);
  prefs->addLayout(boxes);
  ButtonEditorSettings = new QPushButton("E&ditor Settings...");
  // Stretch 0 with left alignment keeps the button at its natural width.
  prefs->addWidget(ButtonEditorSettings, 0, Qt::AlignLeft);
  prefs->addStretch();
  Pages->addTab(PreferencesPage, "Preferences");

  CgiWizardPage = new QWidget;
  auto* cgi = new QVBoxLayout(CgiWizardPage);
  cgi->addWidget(new QLabel("Header Line"));
  EditHeaderLine = new QLineEdit;
  cgi->addWidget(EditHeaderLine);
  cgi->addWidget(new QLabel("Server Mail Program Path ($mailprog)"));
  EditMailProg = new QLineEdit;
  cgi->addWidget(EditMailProg);
  CheckBoxIntvars = new QCheckBox("Use intermediate variables of the form: ");
  cgi->addWidget(CheckBoxIntvars);
  cgi->addWidget(new QLabel("  $myfield = $fields{'myfield'} ;"));
  cgi->addStretch();
  Pages->addTab(CgiWizardPage, "CGI Wizard");

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  ButtonOK = new QPushButton("Ok");
  ButtonCancel = new QPushButton("Cancel");
  ButtonHelp = new QPushButton("Help");
  ButtonOK->setDefault(true);
  for (QPushButton* b : {ButtonOK, ButtonCancel, ButtonHelp}) buttons->addWidget(b);
  root->addLayout(buttons);

  // An exception from Ok is shown as an error and the dialog stays open, since the accept() at the
  // end of ButtonOKClick is not reached.
  connect(ButtonOK, &QPushButton::clicked, this, [this] {
    try {
      ButtonOKClick();
    } catch (const std::exception& e) {
      MessageDlg(prompter_, e.what(), mtError, mbOKOnly);
    }
  });
  // Cancel reads nothing back, so the settings stay as they were.
  connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
  // Help opens the context of whichever page is current at the time of the click.
  connect(ButtonHelp, &QPushButton::clicked, this, [this] { host_.ShowHelp(HelpContext()); });
  connect(ButtonPerl, &QPushButton::clicked, this, [this] { Browse(EditPerl, false); });
  connect(ButtonEditor, &QPushButton::clicked, this, [this] { Browse(EditEditor, false); });
  connect(ButtonBrowser, &QPushButton::clicked, this, [this] { Browse(EditBrowser, false); });
  connect(ButtonExtEditor, &QPushButton::clicked, this, [this] { Browse(EditExtEditor, false); });
  // Only the documentation browse gets the HTML/CHM filter.
  connect(ButtonDocs, &QPushButton::clicked, this, [this] { Browse(EditDocs, true); });
  connect(Checkqmpfiles, &QCheckBox::clicked, this, &TFormOptions::CheckqmpfilesClick);
  connect(ButtonEditorSettings, &QPushButton::clicked, this, [this] {
    try {
      // The settings go to the active script tab's editor; with no such tab the click does
      // nothing.
      if (TVizodiViduWidget* editor = pages_.ActiveTabEditor()) editor->Control().ModifyProperties();
    } catch (const std::exception& e) {
      MessageDlg(prompter_, e.what(), mtError, mbOKOnly);
    }
  });
}

// Locations is the answer for any page other than the two named.
int TFormOptions::HelpContext() const {
  if (Pages->currentWidget() == PreferencesPage) return kHelpPreferences;
  if (Pages->currentWidget() == CgiWizardPage) return kHelpCgiWizard;
  return kHelpLocations;
}

// FormShow runs before exec so the controls hold the current settings when the dialog appears;
// without LOCATIONS the current page is left as it is.
int TFormOptions::Run(bool locations) {
  FormShow();
  if (locations) Pages->setCurrentWidget(LocationsPage);
  return exec();
}

void TFormOptions::FormShow() {
  // A copy: nothing in FormShow changes the owner's settings.
  const TSettings s = owner_.settings();
  EditPerl->setText(DecodePath(s.perl));
  // What is run: the edit window stands in for an editor the setting leaves open.
  shownEditWindow_.clear();
  // When the setting leaves the editor to the edit window, the helper is looked for in the install
  // folder; if it is not found, the bare name is shown.
  if (EditorIsTheEditWindow(s.editor)) {
    const std::string editWindow = FindHelperProgram("quilledit", owner_.installFolder());
    shownEditWindow_ = DecodePath(editWindow.empty() ? std::string("quilledit") : editWindow);
  }
  // The found edit window is shown in that case, otherwise the stored editor path.
  EditEditor->setText(shownEditWindow_.isEmpty() ? DecodePath(s.editor) : shownEditWindow_);
  EditHeaderLine->setText(DecodeText(s.headerLine));
  EditMailProg->setText(DecodeText(s.mailProg));
  EditBrowser->setText(DecodePath(s.browser));
  EditDocs->setText(DecodePath(s.docsdir));
  EditExtEditor->setText(DecodePath(s.exteditor));
  EditScriptDir->setText(DecodePath(s.defdir));
  CheckBoxAutoSave->setChecked(s.autosave != 0);
  CheckBoxAutoLoad->setChecked(s.autoupdate != 0);
  // loading_ brackets the qmp box so CheckqmpfilesClick stays silent while the setting is being
  // loaded.
  loading_ = true;
  Checkqmpfiles->setChecked(s.qmpfiles != 0);
  loading_ = false;
  CheckPrompting->setChecked(s.dofpromt != 0);
  CheckBlockIndent->setChecked(s.tabblki != 0);
  CheckAutoOpen->setChecked(s.autolastscr != 0);
  CheckBoxUnixSave->setChecked(s.unixsave != 0);
  CheckBoxMouseBrackets->setChecked(s.movbracks != 0);
  CheckBoxIntvars->setChecked(s.intvars != 0);
  // Read with every other key at start, so a saved choice counts from the start.
  CheckLowPriority->setChecked(s.lowprio != 0);
  CheckBoxDebug->setChecked(owner_.integratedDebugging());
  // Only the value 2 (what Ok stores for bracket indent) ticks the box; 0 or any other value
  // leaves it clear.
  AutoIndentBrackets->setChecked(s.autoindent == 2);
  (s.marginstyle == 1 ? MarginSelects : MarginToggles)->setChecked(true);
  // An out-of-range keymap shows no item: for a keymap of 5 the index is -1, and an Ok without a
  // choice then stores -1, for which ApplyKeyMapping changes nothing.
  ComboBoxKeys->setCurrentIndex(s.keymap >= 0 && s.keymap < kKeyMappingStyles ? s.keymap : -1);
}

// Starts from the edit's current path; a cancelled file dialog leaves the text as it was.
void TFormOptions::Browse(QLineEdit* edit, bool documentation) {
  TFileDialogRequest request;
  request.FileName = EncodePath(edit->text());
  request.Filter = documentation ? "HTML/CHM Files (*.htm*,*.chm)|*.htm*;*.chm"
                                 : "Program Files (*.exe)|*.exe|All Files (*)|*";
  // Programs here have no extension: the whole folder is offered first.
  request.FilterIndex = documentation ? 1 : 2;
  if (std::optional<std::string> path = prompter_.OpenFile(request)) edit->setText(DecodePath(*path));
}

void TFormOptions::CheckqmpfilesClick() {
  // Silent while FormShow sets the box; the warning is for the user's clicks only.
  if (loading_) return;
  TMessageBoxRequest request;
  request.Caption = "Quillmate";
  request.Text =
      "Warning: If you change this setting, you will need to manually move any existing .qmp files if you want to "
      "retain the settings. See the online help for details. We recommand that most users leave this box CLEARED.";
  // Only a warning: the box keeps the user's choice whatever the answer.
  prompter_.MessageBox(request);
}

void TFormOptions::ApplyKeyMapping(int style, TOptionsHost& host) {
  // Each entry of the style's table goes to the host by menu item name.
  for (const TKeyMappingItem& item : KeyMappingFor(style)) host.SetMenuShortCut(item.ItemName, item.Key);
}

void TFormOptions::UseTabsForBraceIndent(TCustomVizodiVidu& editor) {
  // Sets smoUseTAB and clears smoTabToColumn, keeping every other option bit as it was.
  editor.SetOptionBits((editor.OptionBits() | smoUseTAB) & ~uint32_t{smoTabToColumn}, false);
}

void TFormOptions::ButtonOKClick() {
  // Starts from the current settings so that fields with no control here keep their values.
  TSettings s = owner_.settings();
  // The keys store writes, in the order the groups below add them.
  std::vector<TSetting> keys;
  // 1-3
  s.perl = EncodePath(EditPerl->text());
  // Left as shown, the setting stays as it was: the edit window is found again at each start.
  if (shownEditWindow_.isEmpty() || EditEditor->text() != shownEditWindow_) s.editor = EncodePath(EditEditor->text());
  s.mailProg = EncodeText(EditMailProg->text());
  s.browser = EncodePath(EditBrowser->text());
  s.docsdir = EncodePath(EditDocs->text());
  s.exteditor = EncodePath(EditExtEditor->text());
  // The button shows only while an external editor path is set, and it changes at once.
  host_.ShowExtEditButton(!s.exteditor.empty());
  s.autoupdate = CheckBoxAutoLoad->isChecked();
  s.autosave = CheckBoxAutoSave->isChecked();
  s.movbracks = CheckBoxMouseBrackets->isChecked();
  s.dofpromt = CheckPrompting->isChecked();
  s.tabblki = CheckBlockIndent->isChecked();
  s.qmpfiles = Checkqmpfiles->isChecked();
  s.autolastscr = CheckAutoOpen->isChecked();
  s.lowprio = CheckLowPriority->isChecked();
  // autosave and autoupdate are read above, but their keys join the list in the third group.
  keys.insert(keys.end(), {TSetting::movbracks, TSetting::dofpromt, TSetting::tabblki, TSetting::qmpfiles,
                           TSetting::autolastscr, TSetting::lowprio});
  // 4: leaving or entering debugging ends the run and its run copies.
  if (CheckBoxDebug->isChecked() != owner_.integratedDebugging()) {
    // Emitted before the owner's flag changes, so receivers still see the old mode while they end
    // the run.
    emit DebuggingSwitched();
    owner_.setIntegratedDebugging(CheckBoxDebug->isChecked());
  }
  // 5-6: `header` keeps the header line as it was before this dialog.
  s.header = s.headerLine;
  s.headerLine = EncodeText(EditHeaderLine->text());
  // editor is listed even when it was left untouched above; it is then written with its unchanged
  // stored value.
  keys.insert(keys.end(), {TSetting::perl, TSetting::mailProg, TSetting::header, TSetting::editor, TSetting::exteditor,
                           TSetting::browser, TSetting::docsdir, TSetting::headerLine});
  // 7
  // Ticking the box sets the editor's tab mode for it; an Ok that leaves the box as it was
  // leaves the editor's options (the user's "Use tab character") as they are.
  const bool ticked = AutoIndentBrackets->isChecked() && s.autoindent != 2;
  s.autoindent = AutoIndentBrackets->isChecked() ? 2 : 0;
  // Only the active tab's editor gets the tab mode; other open tabs keep theirs.
  if (ticked)
    if (TVizodiViduWidget* widget = pages_.ActiveTabEditor()) UseTabsForBraceIndent(widget->Control());
  // 8-10
  s.intvars = CheckBoxIntvars->isChecked();
  s.unixsave = CheckBoxUnixSave->isChecked();
  s.defdir = EncodePath(EditScriptDir->text());
  // 1 for "selects line", 0 for the breakpoint toggle, the values FormShow reads.
  s.marginstyle = MarginSelects->isChecked() ? 1 : 0;
  keys.insert(keys.end(), {TSetting::unixsave, TSetting::autosave, TSetting::autoupdate, TSetting::autoindent,
                           TSetting::intvars, TSetting::defdir, TSetting::marginstyle});
  // 11
  if (ComboBoxKeys->currentIndex() != s.keymap) {
    s.keymap = ComboBoxKeys->currentIndex();
    ApplyKeyMapping(s.keymap, host_);
    keys.push_back(TSetting::keymap);
  }
  // The values hold until the program ends even when the file refused them; one message.
  if (const std::string failure = owner_.store(s, keys); !failure.empty()) MessageDlg(prompter_, failure, mtError, mbOKOnly);
  accept();
}
