// Saving script tabs and the recent files.
#include "ide/documents/document_commands.h"

#include "ide/state/settings_file.h"
#include "platform/atomic_file.h"
#include "platform/exceptions.h"
#include "platform/file_stamp.h"
#include "platform/paths.h"
#include "platform/stream.h"

bool TDocumentCommands::WriteTabTo(int index, const std::string& path) {
  editor_rec* rec = owner_.Record(index);
  // The file as the tab last left it: a write from there that fails is still this window's.
  const bool fromOwn = rec->stamp && rec->path == path && FileStampOf(path) == *rec->stamp;
  try {
    if (owner_.DocumentSettings().unixsave != 0) {
      const std::string text = rec->editor->UnixFileText();
      ReplaceFileFrom(path, [&](TStream& s) { s.WriteBuffer(text); });
      rec->editor->TextSaved(text);
    } else {
      rec->editor->SaveToFile(path);
    }
  } catch (const Exception& e) {
    // A write that failed moved the file's times all the same (one in place also put the old
    // bytes back): that is no other program's change, to be asked about on return or at the
    // next save. Taken before the message, whose wait lets the check on open files run.
    if (fromOwn) Stamped(rec, path, FileStampOf(path));
    ShowError(e.Message());
    return false;
  }
  Settled(rec->editor, true);
  Stamped(rec, path, FileStampOf(path));
  return true;
}

bool TDocumentCommands::MayWriteOver(int index) {
  const editor_rec* rec = owner_.Record(index);
  if (!rec->stamp) return true;
  const TFileStamp now = FileStampOf(rec->path);
  if (!now.Exists || now == *rec->stamp) return true;
  return Ask(ChangedOutsideQuestion(ExtractFileName(rec->path)), mbYesNo, mrNo) == mrYes;
}

bool TDocumentCommands::WriteTab(int index) { return WriteTabTo(index, owner_.Record(index)->path); }

bool TDocumentCommands::MainScriptSaved() {
  owner_.SetProjectFilePath(ProjectPathFor(owner_.MainScriptPath()));
  const bool saved = SaveProject();
  owner_.KeepMainScript();
  return saved;
}

TSaveResult TDocumentCommands::FileSave() {
  const int index = owner_.ActiveDocument();
  editor_rec* rec = owner_.Record(index);
  if (rec->path.empty()) return FileSaveAs();
  if (!MayWriteOver(index)) {
    FocusUnlessOutput();
    return TSaveResult::Cancelled;
  }
  if (!WriteTab(index)) return TSaveResult::Failed;
  if (index == owner_.MainScriptDocument() && !MainScriptSaved()) return TSaveResult::Failed;
  return TSaveResult::Saved;
}

TSaveResult TDocumentCommands::FileSaveAs() {
  const int index = owner_.ActiveDocument();
  editor_rec* rec = owner_.Record(index);
  TFileDialogRequest request;
  request.FileName = rec->path;
  if (rec->path.empty()) request.InitialDir = DefaultFolder();
  request.Filter = "Perl Files (*.pl;*.cgi;*.pm)|*.pl;*.cgi;*.pm|All Files (*.*)|*";
  request.Options = ofHideReadOnly | ofOverwritePrompt | ofPathMustExist;
  std::optional<std::string> chosen = prompter_.SaveFile(request);
  if (!chosen || chosen->empty()) {
    FocusUnlessOutput();
    return TSaveResult::Cancelled;
  }
  const std::string path = SaveAsName(*chosen);
  // One file, one tab: a second tab on the file would write over this one's text at its next
  // save (and this one over the other's). The save is left as a cancelled one.
  if (const int other = FindOpenTab(path); other >= 0 && other != index) {
    ShowError(Format("%s is open in another tab. Save this script under another name, or close that tab first.",
                     path));
    FocusUnlessOutput();
    return TSaveResult::Cancelled;
  }
  // Nothing changes unless the file was written.
  if (!WriteTabTo(index, path)) return TSaveResult::Failed;
  rec->path = path;
  if (index == owner_.MainScriptDocument()) {
    owner_.SetMainScriptPath(path);
    const bool projectSaved = MainScriptSaved();
    AddRecentFile(path);
    rec->tab->SetCaption(ExtractFileName(*chosen));
    SetCurrentFile(path);
    FocusUnlessOutput();
    return projectSaved ? TSaveResult::Saved : TSaveResult::Failed;
  }
  rec->tab->SetCaption(ExtractFileName(path));
  KeepProjectApart();
  FocusUnlessOutput();
  return TSaveResult::Saved;
}

void TDocumentCommands::SaveAll() {
  const int active = owner_.ActiveDocument();
  const int n = owner_.DocumentCount();
  for (int k = 1; k <= n; ++k) {
    const int i = k % n;  // tabs 1 to n-1, then tab 0
    owner_.SetActiveDocument(i);
    owner_.SetActiveEditor(owner_.Record(i)->editor);
    if (FileSave() == TSaveResult::Failed) break;
  }
  owner_.SetActiveDocument(active);
  owner_.SetActiveEditor(owner_.Record(active)->editor);
}

void TDocumentCommands::LoadRecentFiles() {
  recent_.clear();
  for (const std::string& path : owner_.ReadRecentFiles())
    if (FileExists(path)) recent_.push_back(path);
  hooks_.RecentFilesChanged(recent_);
}

void TDocumentCommands::AddRecentFile(const std::string& path) {
  PushRecentFile(recent_, path);
  owner_.WriteRecentFiles(recent_);
  hooks_.RecentFilesChanged(recent_);
}

void TDocumentCommands::RecentClick(int n) {
  if (n < 0 || n >= static_cast<int>(recent_.size())) return;
  const std::string& path = recent_[static_cast<size_t>(n)];
  if (!path.empty()) FileOpen(path);
}
