// The document commands' shared helpers, opening files and the start timer.
#include "ide/documents/document_commands.h"

#include <filesystem>
#include <new>
#include <system_error>

#include "cgi/form/form_field_table.h"
#include "cgi/mail/email_rec.h"
#include "editor/transfer/binary_check.h"
#include "platform/exceptions.h"
#include "platform/folder_trust.h"
#include "platform/kept_copy_offer.h"
#include "ide/state/document_table.h"
#include "platform/paths.h"

// The leading "&" makes the digit the item's access key, and each "&" of the path is doubled so it
// is not read as one: N 2 with "/a&b.pl" gives "&2 /a&&b.pl".
std::string RecentItemCaption(int n, const std::string& path) {
  std::string caption = "&" + std::to_string(n) + " ";
  for (char c : path) {
    if (c == '&') caption += '&';
    caption += c;
  }
  return caption;
}

// Any "." counts, wherever it stands: "report" becomes "report.pl", while "report.txt" and
// ".profile" stay as they are.
std::string SaveAsName(const std::string& name) {
  return name.find('.') == std::string::npos ? name + ".pl" : name;
}

// Returning PATH itself is how Autosave knows to make no copy, since it copies only when the
// result differs from the path. "/s/run.pl" gives "/s/run.bak", and "/s/run" gives "/s/run".
std::string BackupPath(const std::string& path) {
  if (LastDotInFileName(path) == std::string::npos) return path;
  return ChangeFileExt(path, ".bak");
}

// A substring test over the whole path, not a look at its extension: a folder such as
// "/x.pl/notes" also turns it on.
bool DebugEnabledFor(const std::string& path) {
  for (const char* ext : {".pl", ".cgi", ".pm", ".plx"})
    if (ContainsText(path, ext)) return true;
  return false;
}

// Every double quote is dropped, not only the surrounding pair. A path that starts with "/" is
// kept as it is, and one that cannot be made absolute stays relative: "\"my file.pl\"" becomes "my
// file.pl" joined to the current folder.
std::string CommandLinePath(const std::string& commandLine) {
  std::string path;
  for (char c : commandLine)
    if (c != '"') path += c;
  if (path.empty() || path.front() == '/') return path;
  std::error_code ec;
  std::filesystem::path absolute = std::filesystem::absolute(path, ec);
  return ec ? path : absolute.string();
}

TDocumentCommands::TDocumentCommands(TDocumentsOwner owner, TPrompter& prompter, IDocumentHooks& hooks)
    : owner_(owner), prompter_(prompter), hooks_(hooks) {}

// ---- Helpers -------------------------------------------------------------------------------

TModalResult TDocumentCommands::Ask(const std::string& text, TMsgDlgButtons buttons, TModalResult defaultResult) {
  // Every question has the program's title as caption and is a confirmation. DEFAULTRESULT is
  // mrNone unless a caller picks one, as the reload question for a modified tab picks No.
  TMessageBoxRequest r;
  r.Caption = kAppTitle;
  r.Text = text;
  r.Buttons = buttons;
  r.Type = mtConfirmation;
  r.DefaultResult = defaultResult;
  return prompter_.MessageBox(r);
}

void TDocumentCommands::ShowMessage(const std::string& text, TMsgDlgType type) {
  // Always OK only; the prompter's answer is not used.
  TMessageBoxRequest r;
  r.Caption = kAppTitle;
  r.Text = text;
  r.Buttons = mbOKOnly;
  r.Type = type;
  prompter_.MessageBox(r);
}

void TDocumentCommands::ShowError(const std::string& text) { ShowMessage(text, mtError); }

void TDocumentCommands::TenFilesOpen() { ShowMessage(STenFilesOpen, mtWarning); }

// Both branches leave the editor unmodified. MarkSaved is used for a save, so its undo log is
// kept; SetModified(false) is used after a load.
void TDocumentCommands::Settled(IScriptEditor* editor, bool saved) {
  if (saved)
    editor->MarkSaved();
  else
    editor->SetModified(false);
  hooks_.ClearStatusPanel1();
  owner_.ModifiedNotShown();
}

bool TDocumentCommands::Load(IScriptEditor* editor, const std::string& path, TFileStamp* read,
                             std::string* failure) {
  OfferKeptCopies(prompter_, kAppTitle, path);
  // Taken before the read: a change made while it reads makes the stamp differ, never match.
  if (read) *read = FileStampOf(path);
  // Both failures are caught between BeginBusy and EndBusy, so the busy state ends after either of
  // them.
  hooks_.BeginBusy();
  bool ok = true;
  std::string why;
  try {
    editor->LoadFromFile(path);
  } catch (const Exception& e) {
    ok = false;
    why = e.Message();
  } catch (const std::bad_alloc&) {
    ok = false;
    why = Format("Cannot open file \"%s\". Not enough memory", path);
  }
  hooks_.EndBusy();
  // With FAILURE given, the detailed reason goes there, or the plain message when the exception
  // had none. Without it, only the plain SCannotOpenFile is shown and the reason is dropped.
  if (!ok && failure) *failure = why.empty() ? SCannotOpenFile : why;
  else if (!ok) ShowMessage(SCannotOpenFile, mtError);
  // A file that is no text is shown and kept all the same; the user hears of it once.
  if (ok && FileLooksBinary(path)) ShowMessage(SMayBeBinary, mtWarning);
  return ok;
}

// The write time is read apart from STAMP; if it cannot be read, lastWrite keeps its old value.
// Clearing declined means that the next outside change is asked about again.
void TDocumentCommands::Stamped(editor_rec* rec, const std::string& path, const TFileStamp& stamp) {
  FileTime(path, rec->lastWrite);
  rec->stamp = stamp;
  rec->declined.reset();
  hooks_.OpenFilesChanged();
}

bool TDocumentCommands::FileTime(const std::string& path, TFileTime& time) {
  std::error_code ec;
  TFileTime t = std::filesystem::last_write_time(path, ec);
  if (ec) return false;
  time = t;
  return true;
}

void TDocumentCommands::SetCurrentFile(const std::string& path) {
  // An untitled main script is named so in the caption.
  owner_.SetCurrentFileName(path.empty() ? "Untitled" : path);
  hooks_.SetCurrentFile(owner_.CurrentFileName());
}

// Image -1 takes the main-script mark off the old tab, and 0 puts it on INDEX. With INDEX -1 no
// tab stays marked.
void TDocumentCommands::SetMainScriptDocument(int index) {
  if (owner_.MainScriptDocument() >= 0 && owner_.MainScriptDocument() != index)
    hooks_.SetTabImage(owner_.MainScriptDocument(), -1);
  owner_.SetMainScriptDocument(index);
  if (index >= 0) hooks_.SetTabImage(index, 0);
}

void TDocumentCommands::Activate(int index) {
  hooks_.ShowPage(index);
  TabShown(index);
}

// Record can answer null for an index with no tab, and then nothing changes. The shown flag is set
// for later tabs only, never for tab 0.
void TDocumentCommands::TabShown(int index) {
  editor_rec* rec = owner_.Record(index);
  if (!rec) return;
  owner_.SetActiveDocument(index);
  owner_.SetActiveEditor(rec->editor);
  if (index > 0) rec->shown = 1;
  rec->editor->Focus();
}

void TDocumentCommands::FocusUnlessOutput() {
  if (!hooks_.OutputPageActive() && owner_.ActiveEditor()) owner_.ActiveEditor()->Focus();
}

int TDocumentCommands::FindOpenTab(const std::string& path) const { return owner_.FindOpenTab(path); }

// An empty `defdir` falls back to the install folder.
std::string TDocumentCommands::DefaultFolder() const {
  const TDocumentSettings s = owner_.DocumentSettings();
  return s.defdir.empty() ? s.installFolder : s.defdir;
}

// A given PATH skips the dialog. An empty string, given or answered, counts as a cancel.
std::optional<std::string> TDocumentCommands::TakeOpenPath(const TFileDialogRequest& request,
                                                           std::optional<std::string> path) {
  if (!path) path = prompter_.OpenFile(request);
  if (path && path->empty()) path.reset();
  return path;
}

// Keeping an empty image for a missing file makes the next SaveProject see a change and write it.
// A load problem is shown only when the project is kept; otherwise the not-kept warning stands in
// its place.
void TDocumentCommands::LoadProject() {
  std::string problem = owner_.LoadProject();
  // A project file that exists holds what was read; a missing one is written at the first save.
  projectImage_ = FileExists(owner_.ProjectFilePath()) ? owner_.ProjectImage() : std::string();
  hooks_.ProjectLoaded();
  if (ProjectNotKept()) return;
  if (!problem.empty()) ShowError(problem);
}

// Both checks answer true whether or not the user is told. insert(...).second is true only for the
// first time a path is seen, so each project file is warned about once.
bool TDocumentCommands::ProjectNotKept(bool tell) {
  const std::string& path = owner_.ProjectFilePath();
  if (path.empty()) return false;
  std::string message;
  if (ProjectNameTooLong(path)) {
    message = ProjectNotKeptMessage(owner_.MainScriptPath(), path);
  } else if (const std::string owner = ForeignOwner(path); !owner.empty()) {
    // Another user's file is neither read nor written: what it holds would run as this user,
    // and what this user sets would be saved as the other user's.
    message = ForeignProjectMessage(path, owner);
  } else {
    return false;
  }
  // Said once for each script in a session, not at every open and save of it.
  if (tell && projectNotKeptTold_.insert(path).second) ShowMessage(message, mtWarning);
  return true;
}

// Untitled tabs have no path and are left out.
std::vector<std::string> TDocumentCommands::OpenPaths() const {
  std::vector<std::string> paths;
  for (int i = 0; i < owner_.DocumentCount(); ++i)
    if (!owner_.Record(i)->path.empty()) paths.push_back(owner_.Record(i)->path);
  return paths;
}

// The open files are passed along so that the derived project path can avoid every one of them.
std::string TDocumentCommands::ProjectPathFor(const std::string& script) const {
  const TDocumentSettings s = owner_.DocumentSettings();
  return ProjectFilePathFor(script, s.qmpfiles != 0, s.installFolder, OpenPaths());
}

void TDocumentCommands::KeepProjectApart() {
  const std::vector<std::string> open = OpenPaths();
  if (ProjectClashes(owner_.ProjectFilePath(), open)) owner_.SetProjectFilePath(ProjectPathApart(owner_.ProjectFilePath(), open));
}

// The project file is written only when what it holds changed since it was read or last
// written (or tried: a write that failed is told once, not at every later save).
bool TDocumentCommands::SaveProject(bool quietly) {
  KeepProjectApart();
  // Nothing can be written, and the user was told so: the script's own save stands.
  if (ProjectNotKept(!quietly)) return true;
  std::string image = owner_.ProjectImage();
  if (image == projectImage_) return true;
  std::string error;
  const bool saved = owner_.SaveProject(&error);
  if (saved || !quietly) projectImage_ = std::move(image);
  if (!saved && !quietly) ShowError(error);
  return saved;
}

// For the current project, the record leaves its test and is saved quietly; SaveProject also
// answers true when nothing changed or the file is not kept. For any other script, its file is
// read into a fresh record, and the same sections are handed back to Save, so the file is written
// whole with only `brwstest` set to 0.
bool TDocumentCommands::LeaveBrowserTest(const std::string& script, std::string& error) {
  const std::string path = ProjectPathFor(script);
  if (!owner_.ProjectFilePath().empty() && SameFileName(path, owner_.ProjectFilePath())) {
    owner_.EndBrowserTest();
    if (SaveProject(true)) return true;
    error = "Cannot write " + owner_.ProjectFilePath() + ".";
    return false;
  }
  // Another script's project: its own record, read and written whole, beside the main one's.
  TProject other;
  other.mainScriptPath = script;
  other.filePath = path;
  TProjectSections sections;
  other.Load(sections);
  other.brwstest = 0;
  if (other.Save(sections)) return true;
  error = "Cannot write " + path + ".";
  return false;
}

// ---- New -----------------------------------------------------------------------------------

editor_rec* TDocumentCommands::PlaceTab(int isScript) {
  // The code after this relies on the placed record being the active document: FinishPlace and
  // OpenInNewTab take its index from ActiveDocument.
  if (owner_.DocumentCount() >= kMaxDocuments) {
    TenFilesOpen();
    return nullptr;
  }
  hooks_.StopReset();
  editor_rec* rec = owner_.PlaceNewRecord();
  rec->isScript = isScript;
  return rec;
}

void TDocumentCommands::FinishPlace(editor_rec* rec, const std::string& caption) {
  rec->tab->SetCaption(caption);
  Activate(owner_.ActiveDocument());
  Settled(rec->editor);
}

// PREVIOUS is taken before the tab is placed, so a failed read can go back to it. KeepProjectApart
// runs once the path is set, so the project path moves off this file. The caption is set before
// the read, and an empty file name gives "Untitled".
editor_rec* TDocumentCommands::OpenInNewTab(const std::string& path, int isScript) {
  const int previous = owner_.ActiveDocument();
  editor_rec* rec = PlaceTab(isScript);
  rec->path = path;
  KeepProjectApart();
  std::string caption = ExtractFileName(path);
  rec->tab->SetCaption(caption.empty() ? "Untitled" : caption);
  Activate(owner_.ActiveDocument());
  // A tab whose file could not be read would write its empty text over the file at the next
  // Save: it is closed again.
  TFileStamp read;
  if (!Load(rec->editor, path, &read)) {
    DiscardNewTab(owner_.ActiveDocument(), previous);
    return nullptr;
  }
  rec->debugEnabled = DebugEnabledFor(path) ? 1 : 0;
  Settled(rec->editor);
  Stamped(rec, path, read);
  return rec;
}

// An untitled, unmodified first tab is reset in place; any other first tab leaves it alone and
// opens a new tab. A cancelled reset changes nothing.
void TDocumentCommands::FileNew() {
  hooks_.ClearTimers();
  editor_rec* first = owner_.Record(0);
  if (!first->path.empty() || first->editor->Modified()) {
    NewTab();
    return;
  }
  ResetFirstTab();
}

// The project is saved and the question is asked before anything is cleared, so a cancel or a
// failed write leaves the tab, its file and the project as they were.
bool TDocumentCommands::ResetFirstTab() {
  editor_rec* first = owner_.Record(0);
  owner_.SetActiveEditor(first->editor);
  owner_.SetActiveDocument(0);
  hooks_.ShowPage(0);
  if (!owner_.ProjectFilePath().empty() && !SaveProject()) return false;
  if (first->editor->Modified() && !SaveChangesBeforeClose("Save changes to script?")) return false;
  hooks_.StopReset();
  first->tab->SetCaption(kMainScriptCaption);
  SetMainScriptDocument(0);
  SetCurrentFile("");
  first->editor->ClearAll();
  Settled(first->editor);
  hooks_.DebuggerReady();
  first->path.clear();
  first->lastWrite = {};
  first->stamp.reset();
  first->declined.reset();
  owner_.SetProjectFilePath({});
  owner_.SetMainScriptPath({});
  LoadProject();
  // Cleared again after LoadProject, so the first tab ends with no main script path whatever the
  // load set.
  owner_.SetMainScriptPath({});
  hooks_.ClearWatches();
  first->isScript = 1;
  hooks_.RebuildFormSimulation();
  first->editor->Focus();
  return true;
}

void TDocumentCommands::NewTab() {
  editor_rec* rec = PlaceTab(1);
  if (!rec) return;
  FinishPlace(rec, owner_.UntitledCaption(owner_.ActiveDocument()));
}

// Room is checked here before the timers are cleared, so a full window leaves them running. Kind 0
// makes a module tab, which never becomes the main script.
void TDocumentCommands::NewModuleLibrary() {
  if (owner_.DocumentCount() >= kMaxDocuments) {
    TenFilesOpen();
    return;
  }
  hooks_.ClearTimers();
  editor_rec* rec = PlaceTab(0);
  FinishPlace(rec, owner_.UntitledCaption(owner_.ActiveDocument()));
}

// ---- Open ----------------------------------------------------------------------------------

void TDocumentCommands::FileOpen(std::optional<std::string> requested) {
  // Only an untitled, unmodified first tab takes the file; otherwise it opens in a new tab.
  editor_rec* first = owner_.Record(0);
  if (!first->path.empty() || first->editor->Modified()) {
    hooks_.ClearTimers();
    OpenIntoNewTab(std::move(requested));
    return;
  }
  owner_.SetActiveDocument(0);
  hooks_.ClearTimers();
  hooks_.ShowPage(0);
  first->editor = first->tab->Editor();
  owner_.SetActiveEditor(first->editor);

  TFileDialogRequest request;
  request.FileName = owner_.MainScriptPath();
  if (owner_.MainScriptPath().empty()) request.InitialDir = DefaultFolder();
  std::optional<std::string> path = TakeOpenPath(request, std::move(requested));
  if (!path) {
    FocusUnlessOutput();
    return;
  }
  // The main script moves to the first tab: the project of the one it leaves is kept first
  // (nothing changes when that cannot be written).
  if (owner_.MainScriptDocument() != 0 && !SaveProject()) return;
  // A failed read returns here, before the path, caption, main script or project change.
  TFileStamp read;
  if (!Load(first->editor, *path, &read)) return;

  // first->path is set before ProjectPathFor, so OpenPaths already holds the new file and the
  // project path avoids it.
  owner_.SetMainScriptPath(*path);
  SetCurrentFile(*path);
  first->path = *path;
  owner_.SetProjectFilePath(ProjectPathFor(*path));
  AddRecentFile(*path);
  Settled(first->editor);
  first->tab->SetCaption(ExtractFileName(*path));
  Stamped(first, *path, read);
  SetMainScriptDocument(0);
  hooks_.ClearWatches();
  LoadProject();
  first->breakpoints.Clear();
  hooks_.StopReset();
  hooks_.RebuildFormSimulation();
  first->isScript = 1;
  FocusUnlessOutput();
}

// The text is cleared before the record is removed, and then tab PREVIOUS is shown again.
void TDocumentCommands::DiscardNewTab(int index, int previous) {
  owner_.Record(index)->editor->ClearAll();
  owner_.RemoveRecord(index);
  Activate(previous);
}

void TDocumentCommands::OpenIntoNewTab(std::optional<std::string> requested) {
  if (owner_.DocumentCount() >= kMaxDocuments) {
    TenFilesOpen();
    return;
  }
  TFileDialogRequest request;
  // MainScriptDocument can be -1, and then Record gives null and the dialog starts in the default
  // folder.
  if (editor_rec* main = owner_.Record(owner_.MainScriptDocument())) request.FileName = main->path;
  if (request.FileName.empty()) request.InitialDir = DefaultFolder();
  std::optional<std::string> path = TakeOpenPath(request, std::move(requested));
  if (!path) {
    FocusUnlessOutput();
    return;
  }
  // A file already open is only brought to the front; no second tab is opened for it.
  if (int open = FindOpenTab(*path); open >= 0) {
    Activate(open);
    return;
  }
  // The file goes into the recent list before it is read, so one that fails to load is listed too.
  AddRecentFile(*path);
  if (!OpenInNewTab(*path, 1)) return;
  FocusUnlessOutput();
}

void TDocumentCommands::OpenModuleLibrary(std::optional<std::string> moduleListPath) {
  if (owner_.DocumentCount() >= kMaxDocuments) {
    TenFilesOpen();
    return;
  }
  hooks_.ClearTimers();
  std::optional<std::string> path = std::move(moduleListPath);
  if (!path) {
    TFileDialogRequest request;
    request.Title = "Open Module/Library";
    // The dialog's last answer is kept and offered again, even when it is then found to be open
    // already.
    request.FileName = moduleDialogFile_;
    if (moduleDialogFile_.empty()) request.InitialDir = DefaultFolder();
    request.Filter = "Perl Modules (*.pm)|*.pm|Perl Files (*.pl;*.cgi;*.pm)|*.pl;*.cgi;*.pm|All Files (*.*)|*";
    path = prompter_.OpenFile(request);
    if (path) moduleDialogFile_ = *path;
  }
  if (!path || path->empty()) {
    FocusUnlessOutput();
    return;
  }
  if (int open = FindOpenTab(*path); open >= 0) {
    Activate(open);
    return;
  }
  editor_rec* rec = OpenInNewTab(*path, 0);
  if (!rec) return;
  bool listed = false;
  // SameFileName keeps a file that is already in the module list from being added twice.
  for (const std::string& m : owner_.Modules()) listed = listed || SameFileName(m, *path);
  if (!listed) owner_.AddModule(*path);
  hooks_.OpenListAdd(*path, rec->debugEnabled == 1);
  FocusUnlessOutput();
}

void TDocumentCommands::FilesDropped(const std::vector<std::string>& paths) {
  if (paths.empty()) return;
  FileOpen(paths.front());
}

// ---- Start ---------------------------------------------------------------------------------

bool TDocumentCommands::StartTimerWanted() const {
  return owner_.HasCommandLine() || owner_.DocumentSettings().autolastscr != 0;
}

// The command line is taken once, so a later start does not open it again.
void TDocumentCommands::StartTimer() {
  if (owner_.HasCommandLine()) {
    std::string path = CommandLinePath(owner_.TakeCommandLine());
    // A project is known by its extension; a folder named x.qmp.d does not make one.
    if (SameText(path.substr(std::min(path.size(), LastDotInFileName(path))), kProjectExt)) {
      owner_.SetProjectFilePath(path);
      LoadProject();
    } else {
      owner_.SetMainScriptPath(path);
    }
    if (!owner_.MainScriptPath().empty()) {
      FileOpen(owner_.MainScriptPath());
      // A file that could not be opened does not stay the main script.
      if (owner_.Record(0)->path.empty() && owner_.MainScriptDocument() == 0) owner_.SetMainScriptPath({});
    }
    return;
  }
  // Item 0 of recent_ is the file at the top of the list.
  if (owner_.DocumentSettings().autolastscr != 0 && !recent_.empty()) RecentClick(0);
}
