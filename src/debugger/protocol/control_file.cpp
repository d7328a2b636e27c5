/*
 * Reads and writes the control file under a non-blocking flock and tracks what the file last held
 * from this side. known_ and commandPending_ let Write answer Busy instead of overwriting a module
 * code that Read has not returned or our own untaken command. Park swaps a waiting "1..." code for
 * "S" while the IDE is in the background. RestoreParked puts it back only if "S" is still there.
 */
#include "debugger/protocol/control_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "debugger/protocol/protocol_files.h"
#include "platform/private_files.h"

namespace {
// An open, locked control file; closing releases the lock.
class TLockedFile {
 public:
  // A lock failure closes the descriptor at once, so Ok is the only state callers need to check.
  // errno is kept so that Missing can tell a missing file from a held lock.
  TLockedFile(const std::string& path, int flags, int lock) {
    fd_ = OpenPrivateFile(path, flags);
    if (fd_ < 0) {
      error_ = errno;
      return;
    }
    int r;
    // LOCK_NB makes a lock held by the module fail at once instead of blocking the window. Only
    // EINTR is retried.
    do r = ::flock(fd_, lock | LOCK_NB);
    while (r < 0 && errno == EINTR);
    if (r < 0) {
      error_ = errno;
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~TLockedFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  TLockedFile(const TLockedFile&) = delete;
  TLockedFile& operator=(const TLockedFile&) = delete;
  bool Ok() const { return fd_ >= 0; }
  bool Missing() const { return error_ == ENOENT; }
  int Fd() const { return fd_; }

  // The first bytes of the file.
  std::string Head() const {
    char buf[TControlFile::kReadSize];
    ssize_t n;
    // pread at offset 0 reads the head whatever the descriptor's position is. An error or an empty
    // file gives "".
    do n = ::pread(fd_, buf, sizeof buf, 0);
    while (n < 0 && errno == EINTR);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
  }

 private:
  int fd_ = -1;
  int error_ = 0;
};

int OpenFlags(TControlWriteMode mode) {
  // InPlace cannot create the file, so a missing file fails the open and the write answers Busy.
  return mode == TControlWriteMode::InPlace ? O_RDWR : O_RDWR | O_CREAT;
}
}  // namespace

TControlFile::TControlFile(std::string path) : path_(std::move(path)) {}

TControlRead TControlFile::Read() {
  TControlRead out;
  TLockedFile file(path_, O_RDONLY, LOCK_SH);
  if (!file.Ok()) return out;
  out.Opened = true;
  out.Text = file.Head();
  out.Code = ModuleCodeOf(out.Text);
  // Any change from what we last saw means the module has written, and so has taken our command.
  if (out.Text != known_) commandPending_ = false;  // the module has written since
  known_ = out.Text;
  return out;
}

bool TControlFile::Put(int fd, std::string_view text, const std::string& current, bool truncate) {
  if (truncate && ::ftruncate(fd, 0) != 0) return false;
  if (!WriteFileHead(fd, text)) return false;
  std::string now(text.substr(0, kReadSize));
  // Without truncation the old tail stays: writing "3" over "-1" leaves "31", which becomes
  // known_.
  if (!truncate && current.size() > now.size()) now += current.substr(now.size());
  known_ = now;
  // Park's "S" and a restored "1..." are not module commands, so they leave nothing pending.
  commandPending_ = IsModuleCommand(text);
  return true;
}

TControlOutcome TControlFile::Write(std::string_view code, TControlWriteMode mode) {
  if (mode == TControlWriteMode::Create) {
    TLockedFile file(path_, O_WRONLY | O_CREAT, LOCK_EX);
    return file.Ok() && Put(file.Fd(), code, "", true) ? TControlOutcome::Done : TControlOutcome::Busy;
  }
  TLockedFile file(path_, OpenFlags(mode), LOCK_EX);
  if (!file.Ok()) return TControlOutcome::Busy;
  std::string current = file.Head();
  // Only codes that fit in the read window can be compared; a longer code is always rewritten.
  if (current == code.substr(0, kReadSize) && code.size() <= kReadSize) {
    known_ = current;
    return TControlOutcome::Done;
  }
  if (code != kCodeReset) {
    bool unseenModuleCode = current != known_ && ModuleCodeOf(current) != TModuleCode::None;
    bool ourCommandUntaken = current == known_ && commandPending_;
    if (unseenModuleCode || ourCommandUntaken) return TControlOutcome::Busy;
  }
  return Put(file.Fd(), code, current, false) ? TControlOutcome::Done : TControlOutcome::Busy;
}

TParkResult TControlFile::Park(TControlWriteMode mode) {
  TLockedFile file(path_, O_RDWR, LOCK_EX);
  if (!file.Ok()) return file.Missing() ? TParkResult::NotWaiting : TParkResult::Failed;
  std::string current = file.Head();
  if (current.empty() || current[0] != '1') return TParkResult::NotWaiting;
  // Remembers whether the poll had not yet returned the waiting code, so that the restore can make
  // it look new again.
  parkedUnread_ = current != known_;
  knownBeforePark_ = known_;
  if (!Put(file.Fd(), kCodeInactive, current, mode == TControlWriteMode::Create))
    return TParkResult::Failed;
  parked_ = current.substr(0, 3);
  return TParkResult::Parked;
}

TControlOutcome TControlFile::RestoreParked(TControlWriteMode mode) {
  if (parked_.empty()) return TControlOutcome::Done;
  TLockedFile file(path_, O_RDWR, LOCK_EX);
  if (!file.Ok()) {
    if (!file.Missing()) return TControlOutcome::Busy;
    parked_.clear();  // the file is gone: nothing waits for the parked code
    return TControlOutcome::Done;
  }
  std::string current = file.Head();
  if (current.empty() || current[0] != kCodeInactive[0]) {
    parked_.clear();
    return TControlOutcome::Done;
  }
  if (!Put(file.Fd(), parked_, current, mode == TControlWriteMode::Create)) return TControlOutcome::Busy;
  // Setting known_ back makes the next Read see the restored text as a change and report it.
  if (parkedUnread_) known_ = knownBeforePark_;  // the poll has still to see the code
  parked_.clear();
  return TControlOutcome::Done;
}
