/*
 * Builds each part's owner as a set of lambdas over the IDE's state, so that a part reaches only
 * the fields its owner hands out. The lambdas capture the state, and the settings file where one
 * is given, by reference: each call reads or writes the values current at that moment, and an
 * owner must not outlive the state it was built from. The install folder is set once, when the
 * owner is built, except in the options owner, which reads it on each call.
 */
#include "ide/ui/main_window/part_owners.h"

#include "cgi/form/form_reread.h"
#include "cgi/mail/email_rec.h"
#include "ide/state/ide_state.h"
#include "ide/state/execution_folder.h"
#include "ide/state/settings_file.h"

TBreakpointOwner BreakpointOwnerOf(TIdeState& state) {
  TBreakpointOwner owner;
  owner.activeTab = [&state] { return state.documents.activeDocument; };
  owner.tabCount = [&state] { return state.documents.DocumentCount(); };
  owner.breakpoints = [&state](int tab) -> TBreakpointList* {
    editor_rec* rec = state.documents.Record(tab);
    // A tab that is not open has no record, so it has no breakpoint list either.
    return rec ? &rec->breakpoints : nullptr;
  };
  owner.timerMarks = [&state]() -> TTimerMarks& { return state.timerMarks; };
  owner.marginStyle = [&state] { return state.settings.marginstyle; };
  return owner;
}

TEvaluationOwner EvaluationOwnerOf(TIdeState& state) {
  TEvaluationOwner owner;
  owner.activeTab = [&state] { return state.documents.activeDocument; };
  // movbracks is a number; any nonzero value turns the bracket hints on.
  owner.bracketHints = [&state] { return state.settings.movbracks != 0; };
  owner.watches = [&state]() -> TWatchList& { return state.sections.watches; };
  return owner;
}

TCgiWizardOwner CgiWizardOwnerOf(TIdeState& state, const TSettingsFile& settingsFile) {
  TCgiWizardOwner owner;
  owner.installFolder = state.installFolder;
  // The wizard's settings are rebuilt on each call. The email command line flag comes from the
  // settings file as it stands, not from the state. The editor is passed empty when
  // EditorIsTheEditWindow holds for it.
  owner.settings = [&state, &settingsFile] {
    const TSettings& s = state.settings;
    return TCgiWizardSettings{s.headerLine, s.mailProg, s.intvars != 0, s.defdir,
                              EditorIsTheEditWindow(s.editor) ? std::string() : s.editor,
                              settingsFile.ReadInt(TSetting::emailCommandline) != 0};
  };
  owner.intvarsOn = [&state] { state.settings.intvars = 1; };
  owner.mainScriptPath = [&state] { return state.project.mainScriptPath; };
  owner.wizard = [&state]() -> TWizardSettings& { return state.project.wizard; };
  // The two tables are bound here once, so the lambdas below work on the state's own tables.
  TFormFieldTable& fields = state.sections.fields;
  TMailTable& mails = state.sections.mails;
  owner.fields = [&fields]() -> const TFormFieldTable& { return fields; };
  owner.mails = [&mails]() -> const TMailTable& { return mails; };
  owner.takeFormFields = [&fields](TFormFieldTable&& fresh) { TakeFormFields(fields, fresh); };
  owner.field = [&fields](const std::string& perlName) -> validate_rec* {
    const int i = fields.FindFormField(perlName);
    // FindFormField gives a negative index for an unknown name, and that becomes null here.
    return i >= 0 ? &fields.At(i) : nullptr;
  };
  owner.openMessage = [&mails](int n) -> email_rec& { return mails.OpenMessage(n); };
  owner.currentMessage = [&mails]() -> email_rec& { return mails.At(mails.currentIndex); };
  owner.stopMessage = [&mails](int n) {
    // N counts from one, so message N sits at index N-1. With 2 mails, stopMessage(2) disables
    // At(1), and stopMessage(3) changes nothing.
    if (mails.Count() >= n) mails.At(n - 1).enabled = 0;
  };
  return owner;
}

TDownloadOwner DownloadOwnerOf(TIdeState& state, TSettingsFile& settingsFile) {
  TDownloadOwner owner;
  owner.perl = [&state] { return state.settings.perl; };
  owner.storePerl = [&state, &settingsFile](const std::string& perl) {
    // The value is kept in the state and written to the settings file, so it holds for this
    // session and for the next.
    state.settings.perl = perl;
    settingsFile.WriteText(TSetting::perl, perl);
  };
  owner.installFolder = state.installFolder;
  return owner;
}

TCgiOwner CgiOwnerOf(TIdeState& state, TSettingsFile& settingsFile) {
  TCgiOwner owner;
  owner.installFolder = state.installFolder;
  owner.settings = [&state] {
    const TSettings& s = state.settings;
    return TCgiSettings{s.browser, s.stopAtFirst != 0, s.useRemoteUrl != 0, s.remoteUrl, s.defdir};
  };
  // Only the three browser test fields are written back; browser and defdir keep their values.
  owner.setSettings = [&state](const TCgiSettings& values) {
    TSettings& s = state.settings;
    s.stopAtFirst = values.stopAtFirst;
    s.useRemoteUrl = values.useRemoteUrl;
    s.remoteUrl = values.remoteUrl;
  };
  owner.project = [&state] {
    const TProject& p = state.project;
    return TCgiProjectValues{p.brwstest != 0, p.brwtstPath, p.chainTo};
  };
  owner.setProject = [&state](const TCgiProjectValues& values) {
    TProject& p = state.project;
    p.brwstest = values.testInBrowser ? 1 : 0;
    p.brwtstPath = values.browserTestPath;
    p.chainTo = values.chainTo;
  };
  owner.mainScriptPath = [&state] { return state.project.mainScriptPath; };
  owner.mainTab = [&state] { return state.documents.mainScriptDocument; };
  owner.openTab = [&state](const std::string& path) { return state.documents.FindOpenTab(path); };
  // Each (perl name, comment) pair becomes one palette entry, and WriteFields' result is returned
  // unchanged.
  owner.writeFields = [&settingsFile](const std::vector<std::pair<std::string, std::string>>& records) {
    std::vector<TFieldPaletteEntry> entries;
    for (const auto& [perlName, comment] : records) entries.push_back({perlName, comment});
    return settingsFile.WriteFields(entries);
  };
  return owner;
}

TOptionsOwner OptionsOwnerOf(TIdeState& state, TSettingsFile& settingsFile) {
  TOptionsOwner owner;
  owner.installFolder = [&state] { return state.installFolder; };
  owner.settings = [&state] { return state.settings; };
  owner.store = [&state, &settingsFile](TSettings values, const std::vector<TSetting>& keys) {
    state.settings = std::move(values);
    bool written = true;
    // The write comes before the &&, so every key is written even after an earlier one fails.
    for (TSetting id : keys) written = settingsFile.Write(id, state.settings) && written;
    // A failure text from the settings file takes the place of the general message. An empty
    // result means every key was written.
    if (std::string failure = settingsFile.TakeWriteFailure(true); !failure.empty()) return failure;
    return written ? std::string() : "The settings could not be written to " + settingsFile.Path() + ".";
  };
  owner.integratedDebugging = [&state] { return state.runChoices.integratedDebugging; };
  owner.setIntegratedDebugging = [&state](bool on) { state.runChoices.integratedDebugging = on; };
  return owner;
}

TToolsOwner ToolsOwnerOf(TIdeState& state) {
  TToolsOwner owner;
  owner.installFolder = state.installFolder;
  owner.docsdir = [&state] { return state.settings.docsdir; };
  owner.ownRunner = [&state] { return state.settings.flag1 != 0; };
  owner.activeScriptPath = [&state] {
    const editor_rec* rec = state.documents.ActiveRecord();
    return rec ? rec->path : std::string();
  };
  owner.holdEditorEvents = [&state](bool held) { state.editorEventsSuppressed = held; };
  owner.setDebugEnabled = [&state](const std::string& path, bool on) {
    // FindOpenTab's result goes straight to Record, so a path with no open tab gives no record and
    // false.
    editor_rec* rec = state.documents.Record(state.documents.FindOpenTab(path));
    if (!rec) return false;
    rec->debugEnabled = on ? 1 : 0;
    return true;
  };
  owner.runArguments = [&state] { return TRunArguments{state.project.scriptArguments, state.project.pathInfo}; };
  owner.setRunArguments = [&state](const TRunArguments& values) {
    state.project.scriptArguments = values.arguments;
    state.project.pathInfo = values.pathInfo;
  };
  owner.executionFolder = [&state] {
    TProject& p = state.project;
    // Each call works the folder out again from the stored one, the main script's path and the
    // install folder. It stores the result in the project before returning it.
    p.executionFolder = DefaultExecutionFolder(p.executionFolder, p.mainScriptPath, state.installFolder);
    return p.executionFolder;
  };
  owner.setExecutionFolder = [&state](const std::string& folder) { state.project.executionFolder = folder; };
  return owner;
}

TPagesOwner PagesOwnerOf(TIdeState& state) {
  TPagesOwner owner;
  owner.documentCount = [&state] { return state.documents.DocumentCount(); };
  owner.activeDocument = [&state] { return state.documents.activeDocument; };
  owner.mainScriptDocument = [&state] { return state.documents.mainScriptDocument; };
  owner.record = [&state](int tab) { return state.documents.Record(tab); };
  owner.activeEditor = [&state] { return state.documents.ActiveEditor; };
  owner.generatingScript = [&state](bool running) { state.scriptGenerationRunning = running; };
  return owner;
}
