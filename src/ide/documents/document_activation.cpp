// What happens when the user switches to another program and back: a waiting script's
// control code is parked, changed tabs are autosaved, and files changed outside are reloaded.
#include "ide/documents/document_commands.h"

#include <filesystem>
#include <system_error>

#include "debugger/protocol/control_file.h"
#include "debugger/protocol/control_retry.h"
#include "ide/state/settings_file.h"
#include "platform/exceptions.h"
#include "platform/paths.h"

namespace {
TControlWriteMode ParkMode(bool linePaused) {
  return linePaused ? TControlWriteMode::InPlace : TControlWriteMode::Create;
}
}  // namespace

void TDocumentCommands::Deactivate(TControlFile& control, bool linePaused) {
  // A control file that cannot be opened means no script waits: nothing is parked, and the
  // autosave runs all the same.
  if (!control.Parked().empty())
    st_.SetParkedControlCode(control.Parked());  // its restore was not done yet: still parked
  else if (control.Park(ParkMode(linePaused)) == TParkResult::Parked)
    st_.SetParkedControlCode(control.Parked());

  if (st_.settings.autosave == 0) return;
  for (int i = 0; i < docs_.DocumentCount(); ++i) {
    editor_rec* rec = docs_.Record(i);
    if (rec->path.empty() || !rec->editor->Modified()) continue;
    const std::string backup = BackupPath(rec->path);
    if (backup != rec->path) {
      std::error_code ec;
      std::filesystem::copy_file(rec->path, backup, std::filesystem::copy_options::overwrite_existing, ec);
    }
    if (!WriteTab(i)) break;
  }
}

std::optional<TControlRetry> TDocumentCommands::RestoreParked(TControlFile& control, bool linePaused) {
  if (st_.parkedControlCode.empty()) return std::nullopt;
  st_.parkedControlCode.clear();
  TControlRetry retry = RetryRestore(control, ParkMode(linePaused));
  if (retry.Attempt() != TControlRetry::TStep::Again) return std::nullopt;
  return retry;
}

void TDocumentCommands::CheckReloads() {
  // The questions below run a nested event loop; an activation meanwhile must not ask again.
  if (checkingReloads_) return;
  checkingReloads_ = true;
  for (int i = 0; i < docs_.DocumentCount(); ++i) {
    editor_rec* rec = docs_.Record(i);
    if (rec->path.empty()) continue;
    TFileTime time;
    if (!FileTime(rec->path, time)) continue;
    if (settingsFile_.ReadInt(TSetting::noModifyCheck) != 0) continue;
    if (time == rec->lastWrite) continue;

    const std::string name = ExtractFileName(rec->path);
    const bool modified = rec->editor->Modified();
    bool reload = false;
    if (modified)
      reload = Ask(Format("%s has been modified by another application. Do you want reload this file from disk? "
                          "YOU WILL LOSE ANY CHANGES YOU HAVE MADE IN QUILLMATE.",
                          name),
                   mbYesNo, mrNo) == mrYes;
    else if (st_.settings.autoupdate != 0)
      reload = true;
    else
      reload = Ask(Format("%s has been modified by another application. Do you want reload this file from disk?", name),
                   mbYesNo) == mrYes;
    if (!reload) continue;
    // A reload that fails keeps the text and its modified state: nothing of it is lost.
    if (!Load(rec->editor, rec->path)) continue;
    rec->editor->SetModified(false);
    rec->lastWrite = time;
  }
  checkingReloads_ = false;
  if (docs_.ActiveEditor) docs_.ActiveEditor->Focus();
}
