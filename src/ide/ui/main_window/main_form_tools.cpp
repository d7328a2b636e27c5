// The tool windows in the main window: the host they call back through, the windows
// themselves and the Tools, Run, Editor-scripts and Help commands they answer.
#include "ide/ui/main_window/main_form_tools.h"

#include <QAction>
#include <QCheckBox>
#include <QKeySequence>
#include <QStandardPaths>
#include <filesystem>

#include "editor/control/lines_adapter.h"
#include "ide/main_window_commands.h"
#include "ide/help/open_in_browser.h"
#include "ide/ui/edit_components.h"
#include "ide/ui/main_window/download_form.h"
#include "ide/ui/main_window/main_form.h"
#include "platform/ui/text_codec.h"

// ---- Host ---------------------------------------------------------------------------

TVizodiViduWidget* TMainFormToolsHost::ActiveEditorWidget() {
  // The output page has its own editor; on every other page the window's active editor widget is
  // returned.
  if (form_.PageControl1->currentWidget() == form_.TabSheet3) return form_.RichEditOutput;
  return form_.ActiveEditorWidget();
}

bool TMainFormToolsHost::ScriptPageActive() { return !form_.OutputPageActive(); }

namespace {
// The perl the settings name, or the one on PATH when they name none; empty when there is
// no such program.
std::string PerlPath(const std::string& setting) {
  // An empty setting means a search of PATH; findExecutable gives an empty string when nothing is
  // found, so the result stays empty. A non-empty setting must name an existing regular file. An
  // error from that check is taken into ec and counts as not found.
  if (setting.empty()) return EncodePath(QStandardPaths::findExecutable("perl"));
  std::error_code ec;
  return std::filesystem::is_regular_file(setting, ec) ? setting : std::string();
}
}  // namespace

// Returns a usable perl path at once when there is one. Otherwise it shows the download dialog
// modally and checks the settings again. The result is empty if the dialog left no valid path.
std::string TMainFormToolsHost::CheckedPerlPath() {
  TIdeState& s = form_.State();
  if (std::string perl = PerlPath(s.settings.perl); !perl.empty()) return perl;
  TFormDownload download(s, form_.SettingsFile(), form_.Prompter(), form_.Help(), &form_);
  download.SetOpenInBrowser(
      [this](const std::string& target) { OpenInBrowser(form_.Launcher(), form_.State().installFolder, target); });
  download.exec();
  return PerlPath(s.settings.perl);
}

void TMainFormToolsHost::FindNext(const std::string& text, bool matchCase) {
  TEditComponents& c = form_.Editing();
  TFindDialog& find = c.FindDialog();
  // The match-case box is forced on only for this search and then put back to its earlier state,
  // so the user's own choice survives. A matchCase of false does not clear it: a box already
  // checked stays in force for the search.
  const bool wasMatchCase = find.MatchCase();
  find.SetFindText(text);
  if (matchCase) find.MatchCaseBox().setChecked(true);
  c.FindDialogFind();
  find.MatchCaseBox().setChecked(wasMatchCase);
}

void TMainFormToolsHost::ShowReport(const std::string& text) {
  // The report replaces the output editor's whole text, and the output page is brought to the
  // front.
  form_.RichEditOutput->Control().Lines().SetTextStr(text);
  form_.PageControl1->setCurrentWidget(form_.TabSheet3);
}

void TMainFormToolsHost::StopReset() { form_.Hooks().StopReset(); }

void TMainFormToolsHost::ShowOptionsOnLocations() { form_.ShowOptions(true); }

// An empty path runs the command as a plain menu click, with its dialog. Otherwise the path is
// left in the shared state and openWithoutDialog is set only while the command runs. The flag is
// reset afterwards so that later clicks show the dialog again; openRequestPath keeps its value.
void TMainFormToolsHost::OpenModule(const std::string& path) {
  TIdeState& s = form_.State();
  if (path.empty()) {
    form_.Run("OpenModuleLibrary1Click");
    return;
  }
  s.openRequestPath = path;
  s.openWithoutDialog = true;
  form_.Run("OpenModuleLibrary1Click");
  s.openWithoutDialog = false;
}

// Only Item rows count. Each is looked up in the main menu or in the pop-up menu, according to its
// place, and rows with no action or no key are skipped. Keys are in portable text, whereas
// KeyboardMapRows uses native text.
std::vector<std::string> TMainFormToolsHost::CommandShortcuts() {
  std::vector<std::string> texts;
  for (const TCommandRow& row : MainWindowCommands()) {
    if (row.kind != TCommandKind::Item) continue;
    QAction* a = row.place == TCommandPlace::MainMenu ? form_.MenuItem(row.name) : form_.PopupItem(row.name);
    if (a && !a->shortcut().isEmpty()) texts.push_back(EncodeText(a->shortcut().toString(QKeySequence::PortableText)));
  }
  return texts;
}

std::array<QAction*, kScriptMenuActions> TMainFormToolsHost::ScriptActions() {
  std::array<QAction*, kScriptMenuActions> actions{};
  // Slot i holds the main-menu item named "s" followed by i+1, so slot 0 is s1; an item not found
  // leaves nullptr.
  for (int i = 0; i < kScriptMenuActions; ++i) actions[i] = form_.MenuItem("s" + std::to_string(i + 1));
  return actions;
}

void TMainFormToolsHost::AttachPerlHighlighter(TVizodiViduWidget& editor) {
  editor.Control().InstallNewParser(1, &form_.VizodiViduParser1);
}

// ---- Windows --------------------------------------------------------------------------

TMainFormTools::TMainFormTools(TMainForm& form)
    : host(form), context{form.State(), form.SettingsFile(), form.Prompter(), form.Help(), form.Launcher(), host} {
  // Every window gets the main window as its Qt parent and shares the one context, which refers to
  // host. host must be built before context, which the member order ensures.
  regex = new TFormRegEx(context, &form);
  scripting = new TFormScripting(context, &form);
  modList = new TFormModList(context, &form);
  args = new TFormArgs(context, &form);
  execDir = new TFormExecDir(context, &form);
  helpCommands = new THelpCommands(context, &form);
}

// The windows are deleted here, in reverse order of creation, before host and context are
// destroyed; otherwise they would live on as children of the main window. data() is null for a
// window already deleted, and deleting null does nothing.
TMainFormTools::~TMainFormTools() {
  delete helpCommands.data();
  delete execDir.data();
  delete args.data();
  delete modList.data();
  delete scripting.data();
  delete regex.data();
}

TMainFormTools& TMainForm::Tools() { return *tools_; }

void TMainForm::BindTools() {
  tools_ = std::make_unique<TMainFormTools>(*this);
  TMainFormTools& t = *tools_;
  // The lambdas hold a reference to *tools_ and use its members when the command fires. They rely
  // on tools_ keeping the same object after BindTools.
  Bind("FindReplaceRegularExpression1Click", [&t] { t.regex->FindReplaceRegularExpression1Click(); });
  Bind("EditorScript1Click", [&t] { t.scripting->EditorScript1Click(); });
  // The manager runs the menu scripts from the items' own signals; the binding only
  // enables s1 to s15.
  Bind("s1Click", [] {});
  Bind("ViewModuleList1Click", [&t] { t.modList->ViewModuleList1Click(); });
  Bind("SetArguments1Click", [&t] { t.args->open(); });
  Bind("SetExecutionDirectory1Click", [&t] { t.execDir->open(); });
  // The help commands are captured as the raw pointer they have now, not through the QPointer.
  THelpCommands* h = t.helpCommands;
  Bind("GettingStartedManual1Click", [h] { h->GettingStartedManual1Click(); });
  Bind("FrequentlyAskedQuestions1Click", [h] { h->FrequentlyAskedQuestions1Click(); });
  Bind("KeyboadMap1Click", [h] { h->KeyboadMap1Click(); });
  Bind("Tutorial1Click", [h] { h->Tutorial1Click(); });
  Bind("PerlBuiltinFunctionReference1Click", [h] { h->PerlBuiltinFunctionReference1Click(); });
  Bind("PerlDocumentation1Click", [h] { h->PerlDocumentation1Click(); });
  Bind("PerlDocumentationOnline1Click", [h] { h->PerlDocumentationOnline1Click(); });
  Bind("PerlFAQsResourcesInformationOnline1Click", [h] { h->PerlFAQsResourcesInformationOnline1Click(); });
  Bind("CheckforUpdatesOnline1Click", [h] { h->CheckforUpdatesOnline1Click(); });
}

// Expects BindTools to have run: tools_ and scripting are used without a check.
void TMainForm::ToolsFirstShow() { tools_->scripting->BuildScriptMenu(); }

// Gives false before BindTools has made the tools, so it can be asked at any time.
bool TMainForm::ScriptManagerModified() const { return tools_ && tools_->scripting->EditCodeModified(); }

void TMainForm::ShowScriptManager() { tools_->scripting->EditorScript1Click(); }

// The keyboard map of the help window: every command that has a key, as the menus show it now.
std::vector<std::pair<std::string, std::string>> KeyboardMapRows(const TMainForm& form) {
  // Walks the same Item rows as CommandShortcuts. Each row is paired as its caption with the &
  // marks removed and the key in native text, so "&Run" bound to F9 gives ("Run", "F9").
  std::vector<std::pair<std::string, std::string>> rows;
  for (const TCommandRow& row : MainWindowCommands()) {
    if (row.kind != TCommandKind::Item) continue;
    QAction* a = row.place == TCommandPlace::MainMenu ? form.MenuItem(row.name) : form.PopupItem(row.name);
    if (!a || a->shortcut().isEmpty()) continue;
    std::string caption = row.caption;
    std::erase(caption, '&');
    rows.emplace_back(caption, EncodeText(a->shortcut().toString(QKeySequence::NativeText)));
  }
  return rows;
}
