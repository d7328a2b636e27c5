#include "platform/atomic_file.h"

#include "platform/kept_copies.h"
#include "platform/stream.h"
#include "platform/unique_fd.h"

#include <cerrno>
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
std::string ErrnoText(int err) { return std::generic_category().message(err); }

// Whether the kernel's rule for protected symbolic links lets this user follow LINK (whose
// status is ST): another user's link in a sticky folder that everyone may write is followed
// only when the folder is the link owner's. The rule is kept here whatever the system's own
// setting, because a save resolves its path itself, every part of it.
bool MayFollow(const std::string& link, const struct stat& st) {
  if (st.st_uid == ::geteuid()) return true;
  const std::string parent = fs::path(link).parent_path().string();
  struct stat dir {};
  if (::stat(parent.empty() ? "." : parent.c_str(), &dir) != 0) return true;
  const bool shared = (dir.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH);
  return !shared || dir.st_uid == st.st_uid;
}

// The file that PATH names, absolute, with every symbolic link on the way resolved (of the
// folders too, and chains of them), so that replacing the file keeps its links. Each link is
// held to the rule above: one that may not be followed stops the walk and sets REFUSED.
std::string Target(const std::string& path, bool* refused = nullptr) {
  std::error_code ec;
  const fs::path whole = fs::absolute(path, ec);
  if (ec) return path;
  std::vector<std::string> rest;  // the parts still to walk, the next one last
  for (const fs::path& part : whole.relative_path()) rest.push_back(part.string());
  std::reverse(rest.begin(), rest.end());
  std::string at;  // the parts walked, resolved ("" for the root)
  for (int hops = 0; !rest.empty();) {
    const std::string part = std::move(rest.back());
    rest.pop_back();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      at = at.substr(0, at.rfind('/') == std::string::npos ? 0 : at.rfind('/'));
      continue;
    }
    const std::string next = at + "/" + part;
    struct stat st {};
    if (::lstat(next.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || ++hops > 40) {
      at = next;  // a missing part, and what follows it, stands as it is
      continue;
    }
    if (!MayFollow(next, st)) {
      if (refused) *refused = true;
      return next;
    }
    const fs::path to = fs::read_symlink(next, ec);
    if (ec) return next;
    if (to.is_absolute()) at.clear();
    std::vector<std::string> parts;
    for (const fs::path& p : to.relative_path()) parts.push_back(p.string());
    rest.insert(rest.end(), parts.rbegin(), parts.rend());
  }
  return at.empty() ? "/" : at;
}

constexpr const char* kLinkRefused = "It is another user's symbolic link in a folder that everyone may write";

// Writes COUNT bytes of BUFFER, going on after interrupted calls; answers how many were
// written (fewer on an error, with errno telling why).
size_t WriteSome(int fd, const char* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(fd, buffer + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

// Writes to a file from its start and asks the system to start putting each block on the
// disk at once, so that the disk works while the writer produces the rest and the final flush
// waits less. A failed write is remembered with its reason.
class TWritebackStream : public TStream {
 public:
  explicit TWritebackStream(int fd) : fd_(fd) {}
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void* buffer, int64_t count) override {
    const auto done = static_cast<int64_t>(WriteSome(fd_, static_cast<const char*>(buffer), static_cast<size_t>(count)));
    if (done < count && error_ == 0) error_ = errno;
    if (done >= kWriteback) ::sync_file_range(fd_, pos_, done, SYNC_FILE_RANGE_WRITE);
    pos_ += done;
    return done;
  }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    if (origin == TSeekOrigin::soCurrent && offset == 0) return pos_;
    throw EStreamError("Cannot seek in a file being written");
  }
  int64_t Size() override { return pos_; }
  int Error() const { return error_; }

 private:
  static constexpr int64_t kWriteback = 256 << 10;
  int fd_;
  int64_t pos_ = 0;
  int error_ = 0;
};

// A folder of the user's own for NAME (mode 0700): under the runtime folder, else under the
// temporary one, else under /tmp; the first of them that can be made and is surely private.
// Empty when there is none: TMPDIR may name a folder that is missing, or that goes away
// while the program runs.
std::string PrivateFolder(const std::string& name) {
  std::vector<fs::path> candidates;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) candidates.push_back(fs::path(runtime) / name);
  const std::string own = name + "-" + std::to_string(::getuid());
  std::error_code ec;
  if (const fs::path temp = fs::temp_directory_path(ec); !ec && !temp.empty()) candidates.push_back(temp / own);
  candidates.push_back(fs::path("/tmp") / own);
  for (const fs::path& dir : candidates) {
    fs::create_directories(dir, ec);
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()) continue;
    if ((st.st_mode & 077) != 0 && ::chmod(dir.c_str(), 0700) != 0) continue;
    return dir.string() + "/";
  }
  return {};
}

// A name for TARGET in a private folder, the same in every process.
std::string PrivateName(const std::string& target) {
  std::error_code ec;
  std::string key = fs::weakly_canonical(fs::absolute(target, ec), ec).string();
  char name[32];
  std::snprintf(name, sizeof name, "%016zx", std::hash<std::string>{}(key));
  return name;
}

// The lock file of TARGET: one per file in a private folder of the user's, so that no lock
// files are left beside the user's scripts and project files. Every process computes the
// same name from the file's canonical path; should that folder be unusable, a hidden
// companion file beside TARGET serves.
std::string LockPath(const std::string& target) {
  const std::string dir = PrivateFolder("quillmate-locks");
  if (dir.empty()) return CompanionPath(target, ".lock");
  return dir + PrivateName(target) + ".lock";
}

// Takes the lock LOCKPATH names, creating the file as needed. A lock file is removed by its
// holder when done, so a lock taken on one that is no longer the file of that name is let go
// and the next one taken. None, with WHY, when the file cannot be made or locked.
TFd HoldLock(const std::string& lockPath, std::string& why) {
  for (;;) {
    TFd lock(::open(lockPath.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (lock.get() < 0) {
      why = ErrnoText(errno);
      return TFd();
    }
    int taken;
    while ((taken = ::flock(lock.get(), LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (taken != 0) {
      why = ErrnoText(errno);
      return TFd();
    }
    struct stat held {}, named {};
    if (::fstat(lock.get(), &held) == 0 && ::stat(lockPath.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino)
      return lock;
  }
}

std::function<void(const std::string&)>& TemporaryCreatedProbe() {
  static std::function<void(const std::string&)> probe;
  return probe;
}

std::function<void(const std::string&)>& InPlaceWriteProbe() {
  static std::function<void(const std::string&)> probe;
  return probe;
}

std::function<size_t(const std::string&, size_t)>& InPlaceProgressProbe() {
  static std::function<size_t(const std::string&, size_t)> probe;
  return probe;
}

std::function<void(const std::string&)>& InPlaceWrittenProbe() {
  static std::function<void(const std::string&)> probe;
  return probe;
}

using TWriter = std::function<void(TStream& stream)>;

constexpr const char* kCannotCreate = "Cannot create file";
constexpr const char* kCannotWrite = "Cannot write file";

// A failed save: its message names the file; the reason alone is kept for callers that
// name the file their own way.
class ESaveFailure : public EFCreateError {
 public:
  ESaveFailure(const std::string& message, std::string reason) : EFCreateError(message), reason_(std::move(reason)) {}
  const char* ClassName() const override { return "EFCreateError"; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string reason_;
};

[[noreturn]] void Fail(const char* what, const std::string& name, const std::string& reason) {
  throw ESaveFailure(Format("%s \"%s\". %s", what, name, reason), reason);
}
[[noreturn]] void Fail(const char* what, const std::string& name, int err) { Fail(what, name, ErrnoText(err)); }

// MODE with no permission bit that ACCESS does not allow.
mode_t Limited(mode_t mode, unsigned access) { return mode & ~(0777 & ~static_cast<mode_t>(access)); }

// Runs WRITE into STREAM; a write the system refused fails naming SHOWN and its reason,
// whatever WRITE made of it.
void WriteThrough(TWritebackStream& stream, const TWriter& write, const std::string& shown) {
  try {
    write(stream);
  } catch (const std::exception&) {
    if (stream.Error() != 0) Fail(kCannotWrite, shown, stream.Error());
    throw;
  }
  if (stream.Error() != 0) Fail(kCannotWrite, shown, stream.Error());
}

// Removes a file on the way out unless told it is wanted.
struct TRemoveUnlessKept {
  const std::string& name;
  bool armed = true;
  ~TRemoveUnlessKept() {
    if (armed) ::unlink(name.c_str());
  }
};

// Writes the new bytes as a temporary beside TARGET and renames it over TARGET (OLD: what
// TARGET is, null when it does not exist). False, with nothing changed, when the temporary
// cannot be what TARGET is (its folder may not be written, or its owner or group cannot be
// given to it): then TARGET is written in place. WHOLE: never false; the temporary is renamed
// as the writer's where the owner cannot be given, and a folder that may not be written fails.
bool ReplaceByRename(const std::string& shown, const std::string& target, const struct stat* old, unsigned access,
                     const TWriter& write, bool whole) {
  const std::string tmp = CompanionPath(target, ".tmp");
  // A user's file: should the program end before the rename, the next start removes the
  // temporary it leaves.
  const std::unique_ptr<TTemporaryRecord> record = whole ? nullptr : TTemporaryRecord::Make(tmp);
  const auto sameFileStays = [&](int err) { return !whole && old && (err == EACCES || err == EPERM); };
  if (::unlink(tmp.c_str()) != 0 && errno != ENOENT && errno != EISDIR) {  // a leftover of a killed writer
    if (sameFileStays(errno)) return false;
    Fail(kCannotCreate, shown, errno);
  }
  const mode_t mode = old ? Limited(old->st_mode & 07777, access) : Limited(0666, access);
  TRemoveUnlessKept remove{tmp};
  // Born with no more access than the file will have: an existing file's mode for its owner
  // alone until the temporary has its owner and group; a new file's mode (less the umask).
  TFd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, old ? mode & 0700 : mode));
  if (fd.get() < 0) {
    const int err = errno;
    remove.armed = err != EEXIST;  // never remove what someone else put there
    if (sameFileStays(err)) return false;
    Fail(kCannotCreate, shown, err);
  }
  if (const auto& probe = TemporaryCreatedProbe()) probe(tmp);
  if (old) {
    struct stat now {};
    if (::fstat(fd.get(), &now) != 0) Fail(kCannotCreate, shown, errno);
    if ((now.st_uid != old->st_uid || now.st_gid != old->st_gid) && ::fchown(fd.get(), old->st_uid, old->st_gid) != 0 &&
        !whole)
      return false;
    if (::fchmod(fd.get(), mode) != 0) Fail(kCannotCreate, shown, errno);  // after the owner: set-id bits stay
  }
  TWritebackStream stream(fd.get());
  WriteThrough(stream, write, shown);
  if (::fdatasync(fd.get()) != 0 || !fd.Close()) Fail(kCannotWrite, shown, errno);
  if (::rename(tmp.c_str(), target.c_str()) != 0) Fail(kCannotCreate, shown, errno);
  remove.armed = false;
  return true;
}

// Reads all of FD from its start into BYTES.
bool ReadAllAt(int fd, std::string& bytes) {
  char buffer[1 << 16];
  for (off_t at = 0;;) {
    ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    bytes.append(buffer, static_cast<size_t>(n));
    at += n;
  }
}

// Puts BYTES back as all of FD; false when they could not all be written.
bool PutBack(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fdatasync(fd) == 0;
}

// Writes the new bytes over TARGET itself, which so keeps its owner, group, mode and links.
// The new bytes are made first, in memory, so that the kept copy records what is about to be
// written. Nothing is written before the old bytes are complete and synced in a kept copy of
// the user's own (kept_copies.h): without one, the save is refused. A write that fails puts
// the old bytes back; the copy goes once the file is whole, new or old.
void WriteInPlace(const std::string& shown, const std::string& target, const struct stat& old, unsigned access,
                  const TWriter& write) {
  TMemoryStream made;
  write(made);
  const std::string& after = made.Bytes();
  TFd fd(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) Fail(kCannotCreate, shown, errno);
  std::string before;
  if (!ReadAllAt(fd.get(), before)) Fail(kCannotCreate, shown, errno);
  std::string reason;
  const std::unique_ptr<TKeptCopy> kept = TKeptCopy::Make(target, before, after, reason);
  if (!kept) Fail(kCannotWrite, shown, "Its old text could not be kept safe first (" + reason + ")");
  if (const auto& probe = InPlaceWriteProbe()) probe(target);
  const mode_t mode = Limited(old.st_mode & 07777, access);
  try {
    if (mode != (old.st_mode & 07777) && ::fchmod(fd.get(), mode) != 0) Fail(kCannotCreate, shown, errno);
    TWritebackStream stream(fd.get());
    for (size_t done = 0; done < after.size();) {
      size_t piece = after.size() - done;
      if (const auto& probe = InPlaceProgressProbe())
        if (const size_t most = probe(target, done); most > 0 && most < piece) piece = most;
      if (stream.Write(after.data() + done, static_cast<int64_t>(piece)) < static_cast<int64_t>(piece))
        Fail(kCannotWrite, shown, stream.Error());
      done += piece;
    }
    if (::ftruncate(fd.get(), stream.Size()) != 0 || ::fdatasync(fd.get()) != 0) Fail(kCannotWrite, shown, errno);
  } catch (...) {
    if (PutBack(fd.get(), before)) kept->Discard();
    throw;
  }
  if (const auto& probe = InPlaceWrittenProbe()) probe(target);
  kept->Discard();
  if (!fd.Close()) Fail(kCannotWrite, shown, errno);
}
}  // namespace

std::string CompanionPath(const std::string& path, const char* suffix) {
  fs::path p(Target(path));
  std::string name = p.filename().string();
  const std::string end = suffix;
  // A name that would not fit the file system's limit keeps as much of its start as does,
  // whole characters, and a hash of all of it, so that it stays the file's own.
  if (1 + name.size() + end.size() > NAME_MAX) {
    char hash[24];
    std::snprintf(hash, sizeof hash, "~%016zx", std::hash<std::string>{}(name));
    size_t keep = NAME_MAX - 1 - std::strlen(hash) - end.size();
    while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
    name = name.substr(0, keep) + hash;
  }
  return (p.parent_path() / ("." + name + end)).string();
}

unsigned AccessOf(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : kAnyAccess;
}

void SetTemporaryCreatedProbe(std::function<void(const std::string& path)> probe) {
  TemporaryCreatedProbe() = std::move(probe);
}

void SetInPlaceWriteProbe(std::function<void(const std::string& path)> probe) { InPlaceWriteProbe() = std::move(probe); }

void SetInPlaceProgressProbe(std::function<size_t(const std::string& path, size_t done)> probe) {
  InPlaceProgressProbe() = std::move(probe);
}

void SetInPlaceWrittenProbe(std::function<void(const std::string& path)> probe) {
  InPlaceWrittenProbe() = std::move(probe);
}

void ReplaceFileFrom(const std::string& path, const TWriter& write, unsigned access, TReplaceWay way) {
  bool refused = false;
  const std::string target = Target(path, &refused);
  if (refused) Fail(kCannotCreate, path, kLinkRefused);
  const bool whole = way == TReplaceWay::Whole;
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && !whole && ::access(target.c_str(), W_OK) != 0) Fail(kCannotCreate, path, errno);
  // A folder, device or pipe is never replaced by a file.
  if (exists && !S_ISREG(st.st_mode))
    Fail(kCannotCreate, path, S_ISDIR(st.st_mode) ? ErrnoText(EISDIR) : "It is not a regular file");
  // A second link would keep the old bytes: only a write in place reaches every name.
  if (exists && st.st_nlink > 1 && !whole) return WriteInPlace(path, target, st, access, write);
  if (!ReplaceByRename(path, target, exists ? &st : nullptr, access, write, whole))
    WriteInPlace(path, target, st, access, write);
}

namespace {
// Writes BYTES as TARGET; false, with ERROR saying why, when they could not be written.
bool ReplaceFile(const std::string& target, std::string_view bytes, unsigned access, TReplaceWay way,
                 std::string* error) {
  try {
    ReplaceFileFrom(target, [&](TStream& stream) { stream.WriteBuffer(bytes); }, access, way);
  } catch (const ESaveFailure& e) {
    if (error) *error = e.Reason();
    return false;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  return true;
}
}  // namespace

bool WriteFileWhole(const std::string& path, std::string_view bytes, std::string* error, unsigned access) {
  return ReplaceFile(path, bytes, access, TReplaceWay::Whole, error);
}

namespace {
// Room for SIZE bytes in BYTES, not yet touched. A large file's room is offered to the kernel
// for huge pages: filling it then takes a page fault per 2 MB instead of one per 4 KB, which
// is most of the time a long file takes to read.
void ReserveLarge(std::string& bytes, size_t size) {
  bytes.reserve(size);
#ifdef MADV_HUGEPAGE
  constexpr uintptr_t kHuge = 2 * 1024 * 1024;
  if (size < 2 * kHuge) return;
  const auto begin = reinterpret_cast<uintptr_t>(bytes.data());
  const uintptr_t from = (begin + kHuge - 1) & ~(kHuge - 1), to = (begin + size) & ~(kHuge - 1);
  if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}
}  // namespace

TFileContents ReadFileNow(const std::string& path) {
  TFileContents out;
  TFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT) return out;
    out.State = TFileState::Unreadable;
    out.Error = ErrnoText(errno);
    return out;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    out.State = TFileState::Unreadable;
    out.Error = S_ISDIR(st.st_mode) ? "it is a folder" : "it is not a regular file";
    return out;
  }
  // Read straight into the result; one byte more than the size shows a file that grew.
  size_t used = 0;
  ReserveLarge(out.Bytes, static_cast<size_t>(st.st_size) + 1);
  out.Bytes.resize(static_cast<size_t>(st.st_size) + 1);
  for (;;) {
    if (used == out.Bytes.size()) out.Bytes.resize(out.Bytes.size() * 2);
    ssize_t n = ::read(fd.get(), out.Bytes.data() + used, out.Bytes.size() - used);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      out.State = TFileState::Unreadable;
      out.Error = ErrnoText(errno);
      out.Bytes.clear();
      return out;
    }
    used += static_cast<size_t>(n);
  }
  out.Bytes.resize(used);
  out.State = TFileState::Read;
  return out;
}

bool RewriteFileLocked(const std::string& path, const TFileEditor& edit, unsigned access, std::string* error) {
  const auto failed = [error](std::string why) {
    if (error) *error = std::move(why);
    return false;
  };
  bool refused = false;
  std::string target = Target(path, &refused);
  if (refused) return failed(kLinkRefused);
  // An edit that leaves a missing file missing creates nothing, not even the folder.
  if (TFileContents none = ReadFileNow(target); none.State == TFileState::Missing) {
    std::string unused;
    if (edit(none, unused) == TFileEdit::Unchanged) return true;
  }
  fs::path parent = fs::path(target).parent_path();
  std::error_code ec;
  if (!parent.empty()) fs::create_directories(parent, ec);  // a failure shows when the lock is made

  const std::string lockPath = LockPath(target);
  std::string why;
  const TFd lock = HoldLock(lockPath, why);
  if (lock.get() < 0) return failed(why);
  // The lock file goes before the lock does: none is left behind, and one who waited on it
  // meanwhile sees it gone and takes the next.
  const struct TUnlinkFirst {
    const std::string& path;
    ~TUnlinkFirst() { ::unlink(path.c_str()); }
  } unlinkFirst{lockPath};

  TFileContents current = ReadFileNow(target);
  if (current.State == TFileState::Unreadable) return failed(current.Error);
  std::string replacement;
  switch (edit(current, replacement)) {
    case TFileEdit::Unchanged: return true;
    case TFileEdit::Fail: return failed({});
    case TFileEdit::Replace: break;
  }
  return ReplaceFile(target, replacement, access, TReplaceWay::KeepFile, error);  // the lock goes with the descriptor
}
