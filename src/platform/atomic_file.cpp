#include "platform/atomic_file.h"

#include "platform/stream.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
std::string ErrnoText(int err) { return std::generic_category().message(err); }

// Owns a file descriptor.
class TFd {
 public:
  explicit TFd(int fd) : fd_(fd) {}
  ~TFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  TFd(const TFd&) = delete;
  TFd& operator=(const TFd&) = delete;
  int get() const { return fd_; }
  // Closes now and tells whether the close succeeded (a late write error shows here).
  bool Close() {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

// The file that PATH names: the target of a symbolic link, so that replacing the file keeps the link.
std::string Target(const std::string& path) {
  std::error_code ec;
  if (fs::is_symlink(path, ec)) {
    fs::path t = fs::weakly_canonical(path, ec);
    if (!ec) return t.string();
  }
  return path;
}

// Writes COUNT bytes of BUFFER, going on after interrupted calls; answers how many were
// written (fewer on an error).
size_t WriteSome(int fd, const char* buffer, size_t count) {
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(fd, buffer + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  return done;
}

bool WriteAll(int fd, const std::string& bytes) { return WriteSome(fd, bytes.data(), bytes.size()) == bytes.size(); }

// Writes to a new file and asks the system to start putting each block on the disk at once,
// so that the disk works while the writer produces the rest and the final flush waits less.
class TWritebackStream : public TStream {
 public:
  explicit TWritebackStream(int fd) : fd_(fd) {}
  int64_t Read(void*, int64_t) override { return 0; }
  int64_t Write(const void* buffer, int64_t count) override {
    const auto done = static_cast<int64_t>(WriteSome(fd_, static_cast<const char*>(buffer), static_cast<size_t>(count)));
    if (done >= kWriteback) ::sync_file_range(fd_, pos_, done, SYNC_FILE_RANGE_WRITE);
    pos_ += done;
    return done;
  }
  int64_t Seek(int64_t offset, TSeekOrigin origin) override {
    if (origin == TSeekOrigin::soCurrent && offset == 0) return pos_;
    throw EStreamError("Cannot seek in a file being written");
  }
  int64_t Size() override { return pos_; }

 private:
  static constexpr int64_t kWriteback = 256 << 10;
  int fd_;
  int64_t pos_ = 0;
};

// The lock file of TARGET: one per file in a private folder of the user's, so that no lock
// files are left beside the user's scripts and project files. Every process computes the
// same name from the file's canonical path; should that folder be unusable, a hidden
// companion file beside TARGET serves.
std::string LockPath(const std::string& target) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  fs::path dir = (runtime && *runtime) ? fs::path(runtime) / "quillmate-locks"
                                       : fs::temp_directory_path() / ("quillmate-locks-" + std::to_string(::getuid()));
  std::error_code ec;
  fs::create_directories(dir, ec);
  struct stat st {};
  if (::lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
    return CompanionPath(target, ".lock");
  if ((st.st_mode & 077) != 0) ::chmod(dir.c_str(), 0700);
  std::string key = fs::weakly_canonical(fs::absolute(target, ec), ec).string();
  char name[32];
  std::snprintf(name, sizeof name, "%016zx.lock", std::hash<std::string>{}(key));
  return (dir / name).string();
}

// Writes BYTES to the temporary file and renames it over TARGET, keeping TARGET's permissions.
bool ReplaceFile(const std::string& target, const std::string& bytes) {
  std::string tmp = CompanionPath(target, ".tmp");
  ::unlink(tmp.c_str());  // a leftover of a writer that was killed half-way
  TFd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (fd.get() < 0) return false;
  struct stat st {};
  if (::stat(target.c_str(), &st) == 0) ::fchmod(fd.get(), st.st_mode & 07777);
  bool ok = WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
  ok = fd.Close() && ok;
  if (ok) ok = ::rename(tmp.c_str(), target.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}
}  // namespace

std::string CompanionPath(const std::string& path, const char* suffix) {
  fs::path p(Target(path));
  return (p.parent_path() / ("." + p.filename().string() + suffix)).string();
}

void ReplaceFileFrom(const std::string& path, const std::function<void(TStream& stream)>& write) {
  const std::string target = Target(path);
  auto fail = [](const std::string& name, int err) {
    throw EFCreateError(Format("Cannot create file \"%s\". %s", name, ErrnoText(err)));
  };
  struct stat st {};
  const bool exists = ::stat(target.c_str(), &st) == 0;
  if (exists && ::access(target.c_str(), W_OK) != 0) fail(path, errno);
  const std::string tmp = CompanionPath(target, ".tmp");
  if (::unlink(tmp.c_str()) != 0 && errno != ENOENT && errno != EISDIR) fail(tmp, errno);  // a leftover of a killed writer
  struct TRemove {
    const std::string& name;
    bool armed = true;
    ~TRemove() {
      if (armed) ::unlink(name.c_str());
    }
  } remove{tmp};
  TFd fd(::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
  if (fd.get() < 0) {
    remove.armed = errno != EEXIST;  // never remove what someone else put there
    fail(tmp, errno);
  }
  if (exists) ::fchmod(fd.get(), st.st_mode & 07777);
  TWritebackStream stream(fd.get());
  write(stream);
  if (::fdatasync(fd.get()) != 0 || !fd.Close()) fail(tmp, errno);
  if (::rename(tmp.c_str(), target.c_str()) != 0) fail(path, errno);
  remove.armed = false;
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

bool RewriteFileLocked(const std::string& path, const TFileEditor& edit) {
  std::string target = Target(path);
  // An edit that leaves a missing file missing creates nothing, not even the folder.
  if (TFileContents none = ReadFileNow(target); none.State == TFileState::Missing) {
    std::string unused;
    if (edit(none, unused) == TFileEdit::Unchanged) return true;
  }
  fs::path parent = fs::path(target).parent_path();
  std::error_code ec;
  if (!parent.empty()) fs::create_directories(parent, ec);  // a failure shows when the lock is made

  TFd lock(::open(LockPath(target).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0600));
  if (lock.get() < 0) return false;
  while (::flock(lock.get(), LOCK_EX) != 0)
    if (errno != EINTR) return false;

  TFileContents current = ReadFileNow(target);
  if (current.State == TFileState::Unreadable) return false;
  std::string replacement;
  switch (edit(current, replacement)) {
    case TFileEdit::Unchanged: return true;
    case TFileEdit::Fail: return false;
    case TFileEdit::Replace: break;
  }
  return ReplaceFile(target, replacement);  // the lock goes with the descriptor
}
