// What happens when the user switches to another program and back: changed tabs are
// autosaved, and files changed outside are reloaded.
#include "ide/documents/document_commands.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "ide/state/settings_file.h"
#include "platform/atomic_file.h"
#include "platform/exceptions.h"
#include "platform/file_stamp.h"
#include "platform/paths.h"
#include "platform/stream.h"

namespace {
// Copies the file FROM to the backup TO as a save writes: the old backup stays whole until
// the new copy is complete, and the copy has no more access than FROM. A file that cannot be
// read leaves the old backup as it is.
void CopyToBackup(const std::string& from, const std::string& to) {
  const int fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  try {
    ReplaceFileFrom(to, [fd](TStream& out) {
      std::vector<char> buffer(1 << 20);
      for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw EReadError(SReadError);
        if (n == 0) break;
        out.WriteBuffer(buffer.data(), n);
      }
    }, AccessOf(from));
  } catch (const Exception&) {
    // No backup this time; the save goes on, as the old backup is still there.
  }
  ::close(fd);
}
}  // namespace

std::string ReloadFailedMessage(const std::string& failure) {
  return failure +
         "\n\nThe file was not reloaded: its tab keeps the text it had. You are asked again when the file "
         "changes once more.";
}

void TDocumentCommands::Autosave() {
  if (owner_.DocumentSettings().autosave == 0) return;
  for (int i = 0; i < owner_.DocumentCount(); ++i) {
    editor_rec* rec = owner_.Record(i);
    if (rec->path.empty() || !rec->editor->Modified()) continue;
    // A file another program changed since is left to the user: the reload question when the
    // program comes back, and the question of the next Save.
    if (rec->stamp) {
      const TFileStamp now = FileStampOf(rec->path);
      if (now.Exists && now != *rec->stamp) continue;
    }
    const std::string backup = BackupPath(rec->path);
    if (backup != rec->path) CopyToBackup(rec->path, backup);
    if (!WriteTab(i)) break;
  }
}

// A file removed (or renamed) by another program under a tab with unsaved text is said once,
// as a failed reload is: the tab's text is then the only copy, and a save would quietly make
// the file again. Said again only if the file comes back and goes once more.
void TDocumentCommands::TellGone(editor_rec& rec, const TFileStamp& now) {
  if (!rec.stamp || !rec.editor->Modified() || (rec.declined && *rec.declined == now)) return;
  if (owner_.NoModifyCheck()) return;
  struct stat st {};
  if (::stat(rec.path.c_str(), &st) == 0) return;  // back meanwhile
  const std::string why = std::generic_category().message(errno);
  const std::string failure = Format("Cannot open file \"%s\". %s", rec.path, why);
  rec.declined = now;
  ShowError(failure + "\n\nThe file is gone: its tab keeps the text it had, not saved.");
}

void TDocumentCommands::CheckReloads(bool focus) {
  // The questions below run a nested event loop; an activation meanwhile must not ask again.
  if (checkingReloads_) return;
  checkingReloads_ = true;
  for (int i = 0; i < owner_.DocumentCount(); ++i) {
    editor_rec* rec = owner_.Record(i);
    if (rec->path.empty()) continue;
    // The whole stamp, not the write time alone: another program can keep that (or put it
    // back) while the size, the inode or the change time tell of its write.
    const TFileStamp now = FileStampOf(rec->path);
    if (!now.Exists) {
      TellGone(*rec, now);
      continue;
    }
    if (rec->stamp) {
      if (now == *rec->stamp) continue;
    } else {
      TFileTime time;
      if (!FileTime(rec->path, time) || time == rec->lastWrite) continue;
    }
    // Read from the file only for a file that changed: a check runs at every change in the
    // open files' folders.
    if (owner_.NoModifyCheck()) continue;
    // The user kept the tab's text over this very state of the file (or its reload failed):
    // asked again only once the file changes once more.
    if (rec->declined && now == *rec->declined) continue;

    const std::string name = ExtractFileName(rec->path);
    const bool modified = rec->editor->Modified();
    bool reload = false;
    if (modified)
      reload = Ask(Format("%s has been modified by another application. Do you want reload this file from disk? "
                          "YOU WILL LOSE ANY CHANGES YOU HAVE MADE IN QUILLMATE.",
                          name),
                   mbYesNo, mrNo) == mrYes;
    else if (owner_.DocumentSettings().autoupdate != 0)
      reload = true;
    else
      reload = Ask(Format("%s has been modified by another application. Do you want reload this file from disk?", name),
                   mbYesNo) == mrYes;
    if (!reload) {
      rec->declined = now;
      continue;
    }
    // A reload that fails keeps the text and its modified state: nothing of it is lost. It is
    // said once, with the file and the reason; the file as it is now is not offered again.
    TFileStamp read;
    std::string failure;
    if (!Load(rec->editor, rec->path, &read, &failure)) {
      rec->declined = now;
      ShowError(ReloadFailedMessage(failure));
      continue;
    }
    rec->editor->SetModified(false);
    Stamped(rec, rec->path, read);
  }
  checkingReloads_ = false;
  if (focus && owner_.ActiveEditor()) owner_.ActiveEditor()->Focus();
}
