#pragma once
// The old bytes of a file that is written in place, kept on the disk until its new bytes are,
// so that a program that ends in the middle of such a write loses no text: the next start of
// either program, and the next open of the file, offer them back (kept_copy_offer.h).
//
// They live in the user's own state folder, StateFolder() + "saves/" (by default
// ~/.local/state/quillmate/saves/): made with mode 0700, and used only while it is a folder of
// the user's that no one else may enter. Each copy is two files, named after a hash of the
// file's path so that any file name fits: NAME.old holds the bytes (mode 0600) and NAME.path
// the path of the file they belong to (ended by a NUL). The writer holds a lock on NAME.old from its birth to
// its removal; a copy whose lock can be taken belongs to a write that never finished.
#include <memory>
#include <string>
#include <vector>

#include "platform/unique_fd.h"

// The folder of the kept copies, ending in "/".
std::string KeptCopiesFolder();

// A copy kept for one write in place.
class TKeptCopy {
 public:
  // Keeps BYTES, the content of the file at PATH, complete and synced on the disk before it
  // answers. Nothing, with REASON saying why ("FOLDER: it belongs to another user"), when
  // no such copy can be made.
  static std::unique_ptr<TKeptCopy> Make(const std::string& path, const std::string& bytes, std::string& reason);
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
  long long age = 0;  // when it was kept, in nanoseconds
};

// The left copies, oldest first; with FILE given, only those of that file (symbolic links
// followed). A copy whose path record is missing (its writer ended before the write began)
// is removed on the way.
std::vector<TLeftCopy> LeftCopies(const std::string& file = {});
// Removes a left copy.
void DiscardLeftCopy(const TLeftCopy& copy);

// A file's path as its copies record it: absolute, links and dots resolved.
std::string KeptCopyKey(const std::string& path);
