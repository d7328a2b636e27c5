/*
 * Runs a tool's perl script over a text by way of the install folder's temporary files, and puts
 * perl's output back into an editor; the folder check, both writes, the waiting run and the
 * cleanup come in that order, and any failure answers nothing.
 */
#include "ide/ui/tools/tool_script_run.h"

#include <utility>

#include <QLabel>

#include "editor/control/vizodi_vidu.h"
#include "ide/tools/regex_tester.h"
#include "ide/ui/tools/perl_run.h"
#include "ide/ui/tools/tool_files.h"
#include "platform/folder_trust.h"
#include "platform/paths.h"

std::optional<std::string> RunToolScript(QWidget* owner, const TToolsContext& ctx, QLabel* runLabel,
                                         const std::string& perl, const std::string& script,
                                         const std::string& text) {
  const std::string& install = ctx.owner.installFolder;
  // The script is written there and then run: no one else may swap it meanwhile.
  if (std::string refused = FolderTrustProblem(install); !refused.empty()) {
    QuillmateMessage(ctx.prompter, refused);
    return std::nullopt;
  }
  std::string scriptPath = TempScriptPath(install);
  // Both files are removed when either write fails, so no half-written pair stays.
  if (!WriteToolFile(ctx.prompter, scriptPath, script) || !WriteToolFile(ctx.prompter, TempTextPath(install), text)) {
    DeleteTempFiles(install);
    return std::nullopt;
  }
  runLabel->show();
  ctx.owner.holdEditorEvents(true);
  TPerlRunResult run = RunPerlWaiting(owner, PerlRunProgram(ctx.owner.ownRunner(), install, perl), scriptPath,
                                      ExtractFilePath(perl));
  runLabel->hide();
  // The files go before the status is looked at, so a cancelled or unstarted run leaves none
  // behind.
  DeleteTempFiles(install);
  ctx.owner.holdEditorEvents(false);
  if (run.status == TPerlRunResult::Cancelled) return std::nullopt;
  if (run.status == TPerlRunResult::NotStarted) {
    QuillmateMessage(ctx.prompter, run.problem);
    return std::nullopt;
  }
  return std::move(run.output);
}

int ReplaceSelectionWithOutput(TVizodiVidu& control, std::string_view output) {
  std::string text = OutputWithCrLf(output);
  control.SetSelText(text);
  return EditorLength(text);
}
