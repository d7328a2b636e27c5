#pragma once
// Files that several processes read and write at once (the settings file, project files,
// the registry store). A read sees the file as it is now. A write is a read-modify-write
// under an exclusive lock whose result replaces the file in one rename, so a reader never
// sees half a file, two writers lose nothing, and a writer killed half-way leaves the old
// file whole. Where a rename would not keep the file (its links, its owner, a folder that
// may not be written), the file is written in place with its old bytes kept aside.
#include <functional>
#include <string>
#include <string_view>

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

// The permission bits a written file may have at most: ANY_ACCESS lets a file keep whatever
// it has (a new one gets 0666 less the umask); a narrower mask (say a private script's 0600
// for its project file) takes away what it does not allow, from an existing file too.
constexpr unsigned kAnyAccess = 0777;
// The permission bits of the file PATH names, kAnyAccess when there is none.
unsigned AccessOf(const std::string& path);

// Takes the file's lock (flock on a lock file of its own in a private folder of the user's,
// else on the hidden ".NAME.lock" beside it, created as needed and removed by the holder
// before the lock goes, so none is left behind), reads the file and hands it
// to EDIT. When EDIT answers Replace, REPLACEMENT replaces the file as ReplaceFileFrom writes
// it. A symbolic link is followed as ReplaceFileFrom follows it, so the link stays. The
// folder is created when missing. False, with the file untouched, when it cannot be read,
// locked or written, or when EDIT answers Fail; then ERROR, when given, says why
// ("Permission denied"; empty for EDIT's Fail).
// When the file is missing, EDIT is first asked without the lock, and when it leaves the
// file missing nothing at all is created.
bool RewriteFileLocked(const std::string& path, const TFileEditor& edit, unsigned access = kAnyAccess,
                       std::string* error = nullptr);

class TStream;

// How new bytes take a file's place.
enum class TReplaceWay {
  // The file stays what it is (its links, owner and group): renamed into place where a rename
  // keeps that, else written in place with its old bytes kept aside. For the user's files.
  KeepFile,
  // Only ever renamed into place, so that a process that polls the file reads the old bytes
  // or the new ones, never a part: a second link is cut, and the file becomes the writer's
  // where its owner or group cannot be given. For the files the programs talk through.
  Whole,
};

// Writes a new PATH (following a symbolic link, so the link stays; but not another user's
// link in a sticky folder that everyone may write, unless the folder is that user's, which
// the kernel's protected_symlinks rule would not follow either). WRITE fills the hidden
// ".NAME.tmp" beside it, born with no more access than PATH will have and given PATH's
// owner, group and mode before a byte goes in; it is flushed to the disk and renamed over
// PATH. Where that rename would not keep what PATH is (PATH has more than one hard link, its
// folder may not be written, or its owner or group cannot be given to the temporary), PATH
// is written in place instead, and only once its old bytes are complete and synced in a copy
// of the user's own (kept_copies.h), which stays should the program end meanwhile and goes
// when PATH is whole again; a write that fails puts them back. ACCESS limits the permission
// bits as above. WAY Whole never writes in place (TReplaceWay); nor does it refuse a file that
// may not be written, as long as its folder may be.
// EFCreateError, naming PATH and the reason ("Cannot create file "PATH". Permission denied",
// "Cannot write file "PATH". No space left on device", "Cannot write file "PATH". Its old
// text could not be kept safe first (FOLDER: REASON)"), when PATH exists but may not be
// written, or the new bytes cannot be made, written or put in place; whatever else WRITE
// raises passes on. On any failure PATH is left as it was and the temporary removed.
void ReplaceFileFrom(const std::string& path, const std::function<void(TStream& stream)>& write,
                     unsigned access = kAnyAccess, TReplaceWay way = TReplaceWay::KeepFile);

// Writes BYTES as the whole new PATH as ReplaceFileFrom writes it the Whole way (ACCESS limits
// its mode as there). False, with ERROR (when given) saying why ("Permission denied"), and PATH
// untouched, where that fails.
bool WriteFileWhole(const std::string& path, std::string_view bytes, std::string* error = nullptr,
                    unsigned access = kAnyAccess);

// The hidden companion files of PATH ("dir/.NAME" + SUFFIX), after following a link.
std::string CompanionPath(const std::string& path, const char* suffix);

// For tests: called with each temporary's path as soon as it has been created, before
// anything else is done with it (nullptr: none).
void SetTemporaryCreatedProbe(std::function<void(const std::string& path)> probe);
// For tests: called with the file's path when a write in place is about to change it, its
// copy kept (nullptr: none).
void SetInPlaceWriteProbe(std::function<void(const std::string& path)> probe);
// For tests: called with the file's path and the bytes written so far before each piece of a
// write in place; it answers the most bytes the next piece may hold (0: no limit).
void SetInPlaceProgressProbe(std::function<size_t(const std::string& path, size_t done)> probe);
// For tests: called with the file's path when a write in place has put all of the new text
// on the disk, before its copy goes (nullptr: none).
void SetInPlaceWrittenProbe(std::function<void(const std::string& path)> probe);
