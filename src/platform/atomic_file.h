#pragma once
// Files that several processes read and write at once (the settings file, project files,
// the registry store). A read sees the file as it is now. A write is a read-modify-write
// under an exclusive lock whose result replaces the file in one rename, so a reader never
// sees half a file, two writers lose nothing, and a writer killed half-way leaves the old
// file whole.
#include <functional>
#include <string>

enum class TFileState { Missing, Read, Unreadable };

struct TFileContents {
  TFileState State = TFileState::Missing;
  std::string Bytes;
  std::string Error;  // why the file cannot be read (Unreadable), e.g. "Permission denied"
};

// The file as it is now. Never blocks: a FIFO or device is reported unreadable.
TFileContents ReadFileNow(const std::string& path);

enum class TFileEdit { Unchanged, Replace, Fail };
using TFileEditor = std::function<TFileEdit(const TFileContents& current, std::string& replacement)>;

// Takes the lock (flock on the hidden file ".NAME.lock" beside the file, created as needed),
// reads the file and hands it to EDIT. When EDIT answers Replace, REPLACEMENT is written to
// the hidden ".NAME.tmp" beside the file, which is then renamed over it. A symbolic link is
// followed, so the link stays. The folder is created when missing. False, with the file
// untouched, when it cannot be read, locked or written, or when EDIT answers Fail.
// When the file is missing, EDIT is first asked without the lock, and when it leaves the
// file missing nothing at all is created.
bool RewriteFileLocked(const std::string& path, const TFileEditor& edit);

class TStream;

// Writes a new PATH: WRITE fills the hidden ".NAME.tmp" beside it (following a symbolic link,
// so the link stays), which is flushed to the disk and renamed over PATH with PATH's
// permissions. EFCreateError (naming PATH, with the reason) when PATH exists but may not be
// written, or the temporary cannot be made or renamed; whatever WRITE raises passes on. On any
// failure PATH is left as it was and the temporary removed.
void ReplaceFileFrom(const std::string& path, const std::function<void(TStream& stream)>& write);

// The hidden companion files of PATH ("dir/.NAME" + SUFFIX), after following a link.
std::string CompanionPath(const std::string& path, const char* suffix);
