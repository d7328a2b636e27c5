#pragma once
// The old bytes of a file that is written in place, kept on the disk until its new bytes are,
// so that a program that ends in the middle of such a write loses no text: the next start of
// either program, and the next open of the file, offer them back (kept_copy_offer.h).
//
// They live in the user's own state folder, StateFolder() + "saves/" (by default
// ~/.local/state/quillmate/saves/): made with mode 0700, and used only while it is a folder of
// the user's that no one else may enter. Each copy is two files, named after a hash of the
// file's path so that any file name fits: NAME.old holds the bytes (mode 0600) and NAME.path
// the path of the file they belong to (ended by a NUL), then the size and block hashes of the
// new text being written (ended by a NUL), so that a later look tells a file the write left
// cut from one it finished or one that changed since. The writer holds a lock on NAME.old
// from its birth to its removal; a copy whose lock can be taken belongs to a write that never
// finished. A copy that is no longer the file's text (a later save, another program's change,
// or one the user declined) is retired: renamed NAME.kept (with NAME.kept-path), kept for the
// user, never offered, until it is older than kRetiredCopyDays or the retired copies together
// hold more than kRetiredCopyBytes (the oldest go first; the newest stays whatever its size).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/unique_fd.h"

// The folder of the kept copies, ending in "/".
std::string KeptCopiesFolder();

// A copy kept for one write in place.
class TKeptCopy {
 public:
  // Keeps BYTES, the content of the file at PATH, complete and synced on the disk before it
  // answers, with the signature of NEWBYTES, what is about to be written over it. Nothing,
  // with REASON saying why ("FOLDER: it belongs to another user"), when no such copy can be
  // made.
  static std::unique_ptr<TKeptCopy> Make(const std::string& path, const std::string& bytes,
                                         std::string_view newBytes, std::string& reason);
  // Lets go of the lock: a copy that was not discarded stays for the next start.
  ~TKeptCopy() = default;
  TKeptCopy(const TKeptCopy&) = delete;
  TKeptCopy& operator=(const TKeptCopy&) = delete;
  // The write is complete, or undone: the copy goes.
  void Discard();

 private:
  TKeptCopy(TFd folder, TFd copy, std::string name)
      : folder_(std::move(folder)), copy_(std::move(copy)), name_(std::move(name)) {}
  TFd folder_, copy_;
  std::string name_;
};

// A copy left by a write that never finished. Its lock is held while the object lives, so
// that no other program offers it meanwhile.
struct TLeftCopy {
  std::string file;  // the file it belongs to
  std::string copy;  // the copy's path (the old bytes)
  std::shared_ptr<TFd> lock;
  long long age = 0;     // when it was kept, in nanoseconds
  std::string written;   // the signature of the new text (empty in a record without one)
};

// What the file is now, to a left copy.
enum class TLeftState {
  Untouched,  // still the old text: nothing was written
  Finished,   // the new text in full: the write ended after its last byte
  Cut,        // new text up to a point, old text after it: what the cut write left
  Changed,    // anything else: saved again or changed by another program since
};
// Compares NOW, the file's bytes, with what COPY recorded (OLD, its old bytes).
TLeftState StateOfLeftCopy(const TLeftCopy& copy, const std::string& old, const std::string& now);

// The left copies, oldest first; with FILE given, only those of that file (symbolic links
// followed). A copy whose path record is missing (its writer ended before the write began)
// is removed on the way.
std::vector<TLeftCopy> LeftCopies(const std::string& file = {});
// Removes a left copy.
void DiscardLeftCopy(const TLeftCopy& copy);
// Keeps a left copy for the user in the copies' folder, where it is offered no more; its age
// as a retired copy starts now. Answers the path of its bytes there (empty when it could not
// be kept).
std::string RetireLeftCopy(const TLeftCopy& copy);
// The retired copies, as paths of their bytes.
std::vector<std::string> RetiredCopies();

// How long a retired copy is kept, and how much all of them may hold together.
inline constexpr long long kRetiredCopyDays = 30;
inline constexpr long long kRetiredCopyBytes = 256LL << 20;
// Removes the retired copies retired longer than MAXAGESECONDS ago, then the oldest while
// together they hold more than MAXBYTES; the size never removes the newest.
void PruneRetiredCopies(long long maxAgeSeconds = kRetiredCopyDays * 24 * 60 * 60,
                        long long maxBytes = kRetiredCopyBytes);

// A record of the temporary a save writes beside a user's file before renaming it into place,
// kept in the copies' folder as NAME.temp (the temporary's path, ended by a NUL) and locked
// by its writer while it lives. A record whose lock can be taken belongs to a save whose
// program ended: its temporary is left over.
class TTemporaryRecord {
 public:
  // The record of TEMPORARY; nothing when none can be made (the save goes on without).
  static std::unique_ptr<TTemporaryRecord> Make(const std::string& temporary);
  // The temporary is renamed or removed: the record goes.
  ~TTemporaryRecord();
  TTemporaryRecord(const TTemporaryRecord&) = delete;
  TTemporaryRecord& operator=(const TTemporaryRecord&) = delete;

 private:
  TTemporaryRecord(TFd folder, TFd record, std::string name)
      : folder_(std::move(folder)), record_(std::move(record)), name_(std::move(name)) {}
  TFd folder_, record_;
  std::string name_;
};

// Removes the temporaries that saves of programs that ended left beside the user's files (a
// hidden ".NAME.tmp" of the user's, which no living save is writing), and their records.
void RemoveDeadTemporaries();

// A file's path as its copies record it: absolute, links and dots resolved.
std::string KeptCopyKey(const std::string& path);
