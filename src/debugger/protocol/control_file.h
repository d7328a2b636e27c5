#pragma once
// The control file as the IDE uses it. The IDE and the debugger module in the script's
// process both read and write it, so every change is a read-modify-write under an exclusive
// lock (flock) on the file itself, and neither side writes over a code the other has not
// yet seen: the module never over an IDE command it has not taken, this class never over a
// module code that Read has not returned, nor over a command of ours the module has not
// taken yet. Those writes answer Busy and succeed on a later try (see TControlRetry). The
// window never waits for the lock: a lock held by the module also answers Busy.
#include <cstddef>
#include <string>
#include <string_view>

#include "debugger/protocol/control_codes.h"

enum class TControlWriteMode {
  Create,           // a run command that starts a new run: the file is created afresh
  InPlace,          // the start of the existing file is overwritten, any longer tail stays
  InPlaceOrCreate,  // in place when the file exists, created when it does not
};

enum class TControlOutcome {
  Done,  // written (or there was nothing to write)
  Busy,  // not now: the file could not be opened or locked, or the code there must be
         // seen or taken first; try again later
};

struct TControlRead {
  bool Opened = false;  // false: missing or locked right now; nothing this tick
  std::string Text;     // at most kReadSize bytes from offset 0
  TModuleCode Code = TModuleCode::None;
};

enum class TParkResult {
  NotWaiting,  // the script does not wait at a line (or there is no file): nothing parked
  Parked,      // the first characters are parked and "S" stands in their place
  Failed,      // the control file could not be opened or locked: try again later
};

class TControlFile {
 public:
  static constexpr size_t kReadSize = 5;

  explicit TControlFile(std::string path);

  const std::string& Path() const { return path_; }

  // The poll: at most five bytes from the start, under a shared lock.
  TControlRead Read();

  // Writes CODE in MODE. A new run's write (Create) and the reset code "-1" always go
  // through; any other write answers Busy while the file holds a module code that Read has
  // not returned yet, or still holds the last command written here (the module has not
  // taken it). Writing the very text the file holds changes nothing and answers Done. An
  // in-place write whose file is missing answers Busy.
  TControlOutcome Write(std::string_view code, TControlWriteMode mode);

  // Deactivation of the IDE: when the file begins with "1" (the script waits), its first
  // three characters are parked and "S" is written in MODE.
  TParkResult Park(TControlWriteMode mode);
  // Activation: the parked text is written back in MODE while the file still begins with
  // "S"; when something else has been written meanwhile (a reset, a new run) the parked
  // text is dropped instead. Either way nothing stays parked once this answers Done.
  TControlOutcome RestoreParked(TControlWriteMode mode);
  void DropParked() { parked_.clear(); }
  const std::string& Parked() const { return parked_; }

 private:
  // Replaces the start of the file (or, creating, all of it) with TEXT; CURRENT is what
  // the file held. Remembers what the file holds now.
  bool Put(int fd, std::string_view text, const std::string& current, bool truncate);

  std::string path_;
  std::string known_;           // the file's first bytes as last read or written here
  bool commandPending_ = false;  // known_ is a command of ours the module has not taken
  std::string parked_;
  std::string knownBeforePark_;  // known_ before parking, when the parked code was unread
  bool parkedUnread_ = false;
};
