// The document commands' owner over the IDE's state and its settings file.
#include "ide/state/documents_owner.h"

#include "ide/state/ide_state.h"
#include "ide/state/settings_file.h"

// Each tab call passes straight to the IDE state's document table, so the table's rules hold
// unchanged here: the ten-tab limit, the refusal to close the last tab, and the main script set to
// -1 when its tab closes.
int TDocumentsOwner::DocumentCount() const { return state_.documents.DocumentCount(); }
editor_rec* TDocumentsOwner::Record(int index) const { return state_.documents.Record(index); }
editor_rec* TDocumentsOwner::ActiveRecord() const { return state_.documents.ActiveRecord(); }
// No refusal text is asked for, so with ten tabs open the caller sees only a nullptr.
editor_rec* TDocumentsOwner::PlaceNewRecord() { return state_.documents.PlaceNewRecord(); }
bool TDocumentsOwner::RemoveRecord(int t) { return state_.documents.RemoveRecord(t); }
int TDocumentsOwner::FindOpenTab(const std::string& path) const { return state_.documents.FindOpenTab(path); }
int TDocumentsOwner::FirstScriptDocument() const { return state_.documents.FirstScriptDocument(); }
std::string TDocumentsOwner::UntitledCaption(int forIndex) const { return state_.documents.UntitledCaption(forIndex); }
int TDocumentsOwner::ActiveDocument() const { return state_.documents.activeDocument; }
// These setters write the table's fields directly with no range check, and setting the active
// document does not move ActiveEditor to match.
void TDocumentsOwner::SetActiveDocument(int index) { state_.documents.activeDocument = index; }
int TDocumentsOwner::MainScriptDocument() const { return state_.documents.mainScriptDocument; }
void TDocumentsOwner::SetMainScriptDocument(int index) { state_.documents.mainScriptDocument = index; }
IScriptEditor* TDocumentsOwner::ActiveEditor() const { return state_.documents.ActiveEditor; }
void TDocumentsOwner::SetActiveEditor(IScriptEditor* editor) { state_.documents.ActiveEditor = editor; }

// Paths and the module list live in the project, and AddModule appends without checking for a
// duplicate.
const std::string& TDocumentsOwner::MainScriptPath() const { return state_.project.mainScriptPath; }
void TDocumentsOwner::SetMainScriptPath(const std::string& path) { state_.project.mainScriptPath = path; }
const std::string& TDocumentsOwner::ProjectFilePath() const { return state_.project.filePath; }
void TDocumentsOwner::SetProjectFilePath(const std::string& path) { state_.project.filePath = path; }
const std::vector<std::string>& TDocumentsOwner::Modules() const { return state_.project.modules; }
void TDocumentsOwner::AddModule(const std::string& path) { state_.project.modules.push_back(path); }
void TDocumentsOwner::EndBrowserTest() { state_.project.brwstest = 0; }
// Load, Save and Image all pass the state's shared sections, so the project file carries them
// along with its own fields.
std::string TDocumentsOwner::LoadProject() { return state_.project.Load(state_.sections); }
bool TDocumentsOwner::SaveProject(std::string* error) { return state_.project.Save(state_.sections, error); }
std::string TDocumentsOwner::ProjectImage() const { return state_.project.Image(state_.sections); }

TDocumentSettings TDocumentsOwner::DocumentSettings() const {
  const TSettings& s = state_.settings;
  // A copy of the in-memory settings at the moment of the call, so later changes to
  // state_.settings do not reach it.
  return {s.defdir, state_.installFolder, s.autosave, s.autoupdate, s.unixsave, s.qmpfiles, s.autolastscr};
}

// Unlike DocumentSettings, this reads the settings file itself on every call, so a value written
// to the file since start is seen.
bool TDocumentsOwner::NoModifyCheck() const { return settingsFile_.ReadInt(TSetting::noModifyCheck) != 0; }

bool TDocumentsOwner::HasCommandLine() const { return !state_.commandLine.empty(); }
std::string TDocumentsOwner::TakeCommandLine() {
  // Clearing after the move makes the string surely empty, since a moved-from string's contents
  // are unspecified, and HasCommandLine then answers false.
  std::string line = std::move(state_.commandLine);
  state_.commandLine.clear();
  return line;
}
void TDocumentsOwner::SetCurrentFileName(const std::string& name) { state_.CurrentFileName = name; }
const std::string& TDocumentsOwner::CurrentFileName() const { return state_.CurrentFileName; }
// Both of these only set flags in the IDE state; nothing else happens here.
void TDocumentsOwner::ModifiedNotShown() { state_.modifiedShown = false; }
void TDocumentsOwner::HoldEditorEvents(bool held) { state_.editorEventsSuppressed = held; }
std::vector<std::string> TDocumentsOwner::ReadRecentFiles() const { return settingsFile_.ReadRecentFiles(); }
void TDocumentsOwner::WriteRecentFiles(const std::vector<std::string>& paths) { settingsFile_.WriteRecentFiles(paths); }
// Writes the project's current paths as they stand, empty ones included.
void TDocumentsOwner::KeepMainScript() {
  settingsFile_.WriteText(TSetting::project, state_.project.filePath);
  settingsFile_.WriteText(TSetting::source, state_.project.mainScriptPath);
}
