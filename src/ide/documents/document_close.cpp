// Closing tabs and choosing the main script.
#include "ide/documents/document_commands.h"

#include "platform/exceptions.h"
#include "platform/paths.h"

bool TDocumentCommands::SaveChangesBeforeClose(const std::string& question) {
  TModalResult answer = Ask(question, mbYesNoCancel);
  // Closing discards the text: unless it was written (or No was chosen), the close is
  // cancelled. A Save As left without a name counts as not written.
  return answer != mrCancel && (answer != mrYes || FileSave() == TSaveResult::Saved);
}

bool TDocumentCommands::Close() {
  hooks_.ClearReturnHistory();
  hooks_.ClearTimers();

  if (docs_.activeDocument == 0 && docs_.DocumentCount() == 1) {
    if (!ResetFirstTab()) return false;
    editor_rec* first = docs_.Record(0);
    first->editor = first->tab->Editor();
    first->editor->SetModified(false);
    docs_.ActiveEditor = first->editor;
    hooks_.ShowEditorStatus();
    return true;
  }

  const int t = docs_.activeDocument;
  editor_rec* closing = docs_.Record(t);
  if (docs_.ActiveEditor->Modified() && !SaveChangesBeforeClose(Format("Save changes to %s?", closing->tab->Caption())))
    return false;
  // The project is written while the tab is still whole, so that a failed write leaves
  // everything as it was.
  const bool closingMain = t == docs_.mainScriptDocument;
  if (closingMain && !SaveProject()) return false;

  st_.editorEventsSuppressed = true;
  hooks_.StopReset();
  closing->editor->ClearAll();
  hooks_.SetTabImage(docs_.mainScriptDocument, -1);
  if (!closing->path.empty()) hooks_.OpenListRemove(closing->path);

  docs_.RemoveRecord(t);
  Activate(docs_.activeDocument);

  if (docs_.mainScriptDocument == -1) {
    docs_.mainScriptDocument = docs_.FirstScriptDocument();
    st_.project.mainScriptPath = docs_.Record(docs_.mainScriptDocument)->path;
    st_.project.filePath = ProjectPathFor(st_.project.mainScriptPath);
    hooks_.ClearWatches();
    LoadProject();
    SetCurrentFile(st_.project.mainScriptPath);
    hooks_.RebuildFormSimulation();
  }
  hooks_.SetTabImage(docs_.mainScriptDocument, 0);
  st_.editorEventsSuppressed = false;
  // The tab now shown changed nothing while the events were held back: its panels come now.
  hooks_.ShowEditorStatus();
  return true;
}

bool TDocumentCommands::CloseAll() {
  const int n = docs_.DocumentCount();
  if (n > 1) {
    Activate(n - 1);
    for (int i = 0; i < n - 1; ++i) {
      docs_.ActiveEditor = docs_.ActiveRecord()->editor;
      if (!Close()) return false;
    }
  }
  Activate(0);
  docs_.ActiveEditor = docs_.Record(0)->editor;
  return Close();
}

std::vector<std::string> TDocumentCommands::ScriptCaptions(int* selected) const {
  std::vector<std::string> captions;
  int sel = 0;
  for (int i = 0; i < docs_.DocumentCount(); ++i) {
    const editor_rec* rec = docs_.Record(i);
    if (rec->isScript != 1) continue;
    if (i == docs_.mainScriptDocument) sel = static_cast<int>(captions.size());
    captions.push_back(rec->tab->Caption());
  }
  if (selected) *selected = captions.empty() ? -1 : sel;
  return captions;
}

void TDocumentCommands::SelectActiveScript(const std::optional<std::string>& caption) {
  if (!caption) return;
  // Among the tabs the dialog lists: a module of the same name is never the main script.
  for (int i = 0; i < docs_.DocumentCount(); ++i)
    if (docs_.Record(i)->isScript == 1 && docs_.Record(i)->tab->Caption() == *caption) return SelectMainScript(i);
}

void TDocumentCommands::SelectMainScript(int chosen) {
  const editor_rec* rec = docs_.Record(chosen);
  if (!rec || rec->isScript != 1 || chosen == docs_.mainScriptDocument) return;

  hooks_.StopReset();
  if (!SaveProject()) return;
  SetMainScriptDocument(chosen);
  Activate(chosen);
  st_.project.mainScriptPath = docs_.Record(chosen)->path;
  // The same project file as Open and Save derive, so that the two never differ.
  st_.project.filePath = ProjectPathFor(st_.project.mainScriptPath);
  hooks_.ClearWatches();
  LoadProject();
  SetCurrentFile(st_.project.mainScriptPath);
  hooks_.RebuildFormSimulation();
}
