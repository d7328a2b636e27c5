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

  if (owner_.ActiveDocument() == 0 && owner_.DocumentCount() == 1) {
    if (!ResetFirstTab()) return false;
    editor_rec* first = owner_.Record(0);
    first->editor = first->tab->Editor();
    first->editor->SetModified(false);
    owner_.SetActiveEditor(first->editor);
    hooks_.ShowEditorStatus();
    return true;
  }

  const int t = owner_.ActiveDocument();
  editor_rec* closing = owner_.Record(t);
  if (owner_.ActiveEditor()->Modified() && !SaveChangesBeforeClose(Format("Save changes to %s?", closing->tab->Caption())))
    return false;
  // The project is written while the tab is still whole, so that a failed write leaves
  // everything as it was.
  const bool closingMain = t == owner_.MainScriptDocument();
  if (closingMain && !SaveProject()) return false;

  owner_.HoldEditorEvents(true);
  hooks_.StopReset();
  closing->editor->ClearAll();
  hooks_.SetTabImage(owner_.MainScriptDocument(), -1);
  if (!closing->path.empty()) hooks_.OpenListRemove(closing->path);

  owner_.RemoveRecord(t);
  Activate(owner_.ActiveDocument());

  if (owner_.MainScriptDocument() == -1) {
    owner_.SetMainScriptDocument(owner_.FirstScriptDocument());
    owner_.SetMainScriptPath(owner_.Record(owner_.MainScriptDocument())->path);
    owner_.SetProjectFilePath(ProjectPathFor(owner_.MainScriptPath()));
    hooks_.ClearWatches();
    LoadProject();
    SetCurrentFile(owner_.MainScriptPath());
    hooks_.RebuildFormSimulation();
  }
  hooks_.SetTabImage(owner_.MainScriptDocument(), 0);
  owner_.HoldEditorEvents(false);
  // The tab now shown changed nothing while the events were held back: its panels come now.
  hooks_.ShowEditorStatus();
  return true;
}

bool TDocumentCommands::CloseAll() {
  const int n = owner_.DocumentCount();
  if (n > 1) {
    Activate(n - 1);
    for (int i = 0; i < n - 1; ++i) {
      owner_.SetActiveEditor(owner_.ActiveRecord()->editor);
      if (!Close()) return false;
    }
  }
  Activate(0);
  owner_.SetActiveEditor(owner_.Record(0)->editor);
  return Close();
}

std::vector<std::string> TDocumentCommands::ScriptCaptions(int* selected) const {
  std::vector<std::string> captions;
  int sel = 0;
  for (int i = 0; i < owner_.DocumentCount(); ++i) {
    const editor_rec* rec = owner_.Record(i);
    if (rec->isScript != 1) continue;
    if (i == owner_.MainScriptDocument()) sel = static_cast<int>(captions.size());
    captions.push_back(rec->tab->Caption());
  }
  if (selected) *selected = captions.empty() ? -1 : sel;
  return captions;
}

void TDocumentCommands::SelectActiveScript(const std::optional<std::string>& caption) {
  if (!caption) return;
  // Among the tabs the dialog lists: a module of the same name is never the main script.
  for (int i = 0; i < owner_.DocumentCount(); ++i)
    if (owner_.Record(i)->isScript == 1 && owner_.Record(i)->tab->Caption() == *caption) return SelectMainScript(i);
}

void TDocumentCommands::SelectMainScript(int chosen) {
  const editor_rec* rec = owner_.Record(chosen);
  if (!rec || rec->isScript != 1 || chosen == owner_.MainScriptDocument()) return;

  hooks_.StopReset();
  if (!SaveProject()) return;
  SetMainScriptDocument(chosen);
  Activate(chosen);
  owner_.SetMainScriptPath(owner_.Record(chosen)->path);
  // The same project file as Open and Save derive, so that the two never differ.
  owner_.SetProjectFilePath(ProjectPathFor(owner_.MainScriptPath()));
  hooks_.ClearWatches();
  LoadProject();
  SetCurrentFile(owner_.MainScriptPath());
  hooks_.RebuildFormSimulation();
}
