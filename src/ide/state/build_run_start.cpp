/*
 * Gathers everything a run needs into one TRunStart value, and wraps the same gathering in the
 * callbacks of a TRunOwner. BuildRunStart reads the document table, project, settings, choices and
 * timer marks through the pointers of TRunStartSources. It calls the query and batch-input
 * functions once each. MakeRunOwner captures those sources, so each later callback reads them as
 * they stand at that moment. Every pointer except settingsFile is dereferenced without a check, so
 * each must be set and must outlive the owner.
 */
#include "ide/state/build_run_start.h"

#include <algorithm>

#include "ide/state/document_table.h"
#include "ide/state/project.h"
#include "ide/state/settings_file.h"

int RunInputMode(const TProject& project) {
  const int mode = project.itype;
  // Any itype other than the batch or interactive mode falls back to form simulation, so a run
  // never gets an unlisted mode.
  return mode == imBatch || mode == imInteractive ? mode : imFormSimulation;
}

TRunPlace RunPlace(const TDocumentTable& documents) {
  const IScriptEditor* editor = documents.ActiveEditor;
  return {documents.activeDocument, editor ? editor->CaretLine() : 1};
}

std::vector<TTimerMark> RunTimerMarks(const TTimerMarks& marks) {
  std::vector<TTimerMark> result;
  // Only the first count entries of mark are copied, each as its tab and line.
  for (int i = 0; i < marks.count; ++i)
    result.push_back({marks.mark[static_cast<size_t>(i)].tab, marks.mark[static_cast<size_t>(i)].line});
  return result;
}

TRunStart BuildRunStart(const TRunStartSources& from) {
  TRunStart in;
  const TDocumentTable& documents = *from.documents;
  for (int t = 0; t < documents.DocumentCount(); ++t) {
    const editor_rec& rec = *documents.Record(t);
    const ITabSheet* sheet = documents.Sheet(t);
    // A record without an editor gets empty text and a missing sheet gives an empty caption, so
    // tabs still holds one entry per open document, in tab order.
    in.tabs.push_back({rec.editor ? rec.editor->HeldText() : std::string(), sheet ? sheet->Caption() : std::string(),
                       rec.path, rec.debugEnabled != 0, rec.breakpoints});
  }
  // RemoveRecord leaves mainScriptDocument at -1 when the main tab closes, and the clamp turns
  // that into 0; with 3 tabs, a stored 5 becomes 2.
  in.mainTab = std::clamp(documents.mainScriptDocument, 0, std::max(0, documents.DocumentCount() - 1));
  in.place = RunPlace(documents);
  // A missing query or batch-input function gives a default query or empty input instead of a call
  // through an empty function.
  in.query = from.query ? from.query() : TRunQuery{};
  in.inputMode = RunInputMode(*from.project);
  in.batchInput = from.batchInput ? from.batchInput() : std::string();
  in.integratedDebugging = from.choices->integratedDebugging;
  in.timerMarks = RunTimerMarks(*from.timerMarks);
  in.perl = from.settings->perl;
  in.lowPriority = from.settings->lowprio != 0;
  in.arguments = from.project->scriptArguments;
  in.pathInfo = from.project->pathInfo;
  in.executionFolder = from.project->executionFolder;
  in.installFolder = from.installFolder;
  return in;
}

TRunOwner MakeRunOwner(TRunStartSources from) {
  TRunOwner owner;
  owner.installFolder = from.installFolder;
  const TDocumentTable* documents = from.documents;
  const TTimerMarks* marks = from.timerMarks;
  TSettingsFile* settings = from.settingsFile;
  // documents, marks and settings were copied out above because from is moved into this closure
  // here.
  owner.runStart = [from = std::move(from)] { return BuildRunStart(from); };
  owner.place = [documents] { return RunPlace(*documents); };
  owner.breakpoints = [documents] {
    std::vector<TBreakpointList> lists;
    for (int t = 0; t < documents->DocumentCount(); ++t) lists.push_back(documents->Record(t)->breakpoints);
    return lists;
  };
  owner.timerMarks = [marks] { return RunTimerMarks(*marks); };
  // Without a settings file the owner gets no block-time callbacks at all.
  if (settings) SetBlockTimeSettings(owner, *settings);
  return owner;
}

void SetBlockTimeSettings(TRunOwner& owner, TSettingsFile& settingsFile) {
  // The closures hold a reference, so settingsFile must outlive the owner.
  owner.resetBlockTime = [&settingsFile] {
    settingsFile.WriteText(TSetting::lsttick, "0");
    settingsFile.WriteInt(TSetting::telapse, 0);
  };
  owner.blockTime = [&settingsFile] { return settingsFile.ReadInt(TSetting::telapse); };
}
