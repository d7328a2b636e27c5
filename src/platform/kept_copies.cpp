#include "platform/kept_copies.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kCopyExt = ".old";
constexpr const char* kRecordExt = ".path";

std::string ErrnoText(int err) { return std::generic_category().message(err); }

bool WriteWhole(int fd, const std::string& bytes) {
  for (size_t done = 0; done < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool ReadWhole(int fd, std::string& bytes) {
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    bytes.append(buffer, static_cast<size_t>(n));
  }
}

// The folder of the copies, opened; with CREATE made first (each missing part 0700). None, with
// REASON, when it is missing or may not be used: it must be a folder (not a link) of this
// user's, and no one else may enter it.
TFd OpenFolder(bool create, std::string& reason) {
  const std::string path = KeptCopiesFolder();
  if (create) {
    std::string part;
    for (const fs::path& step : fs::path(path)) {
      part = (fs::path(part) / step).string();
      if (step == "/" || step.empty()) continue;
      if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
        reason = part + ": " + ErrnoText(errno);
        return TFd();
      }
    }
  }
  TFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  if (fd.get() < 0) {
    reason = path + ": " + ErrnoText(errno);
    return TFd();
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) {
    reason = path + ": " + ErrnoText(errno);
    return TFd();
  }
  if (st.st_uid != ::geteuid()) {
    reason = path + ": it belongs to another user";
    return TFd();
  }
  if ((st.st_mode & 077) != 0 && ::fchmod(fd.get(), 0700) != 0) {
    reason = path + ": " + ErrnoText(errno);
    return TFd();
  }
  return fd;
}

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// A lock on the open copy FD that no one else holds; false when its writer is still at work
// (or another program is offering it now), or the copy was removed meanwhile.
bool LockIfLeft(int fd, bool wait) {
  while (::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0)
    if (errno != EINTR) return false;
  struct stat st {};
  return ::fstat(fd, &st) == 0 && st.st_nlink > 0;
}
}  // namespace

std::string KeptCopiesFolder() { return StateFolder() + "saves/"; }

std::string KeptCopyKey(const std::string& path) {
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  if (ec) return path;
  fs::path key = fs::weakly_canonical(absolute, ec);
  return ec ? absolute.string() : key.string();
}

std::unique_ptr<TKeptCopy> TKeptCopy::Make(const std::string& path, const std::string& bytes, std::string& reason) {
  TFd folder = OpenFolder(true, reason);
  if (folder.get() < 0) return nullptr;
  const std::string key = KeptCopyKey(path);
  char stem[64];
  std::snprintf(stem, sizeof stem, "%016zx-%ld-", std::hash<std::string>{}(key), static_cast<long>(::getpid()));
  const auto fail = [&](const std::string& name, int err) {
    reason = KeptCopiesFolder() + name + ": " + ErrnoText(err);
    ::unlinkat(folder.get(), (name + kRecordExt).c_str(), 0);
    ::unlinkat(folder.get(), (name + kCopyExt).c_str(), 0);
    return nullptr;
  };
  for (int n = 0; n < 1000; ++n) {
    const std::string name = stem + std::to_string(n);
    TFd copy(::openat(folder.get(), (name + kCopyExt).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      0600));
    if (copy.get() < 0 && errno == EEXIST) continue;  // a copy of an earlier process stays as it is
    if (copy.get() < 0) return fail(name, errno);
    // Another program looking for left copies may have taken the new file for one and
    // removed it before the lock was ours.
    if (!LockIfLeft(copy.get(), true)) continue;
    if (!WriteWhole(copy.get(), bytes) || ::fdatasync(copy.get()) != 0) return fail(name, errno);
    TFd record(::openat(folder.get(), (name + kRecordExt).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        0600));
    if (record.get() < 0 || !WriteWhole(record.get(), key + '\0') || ::fdatasync(record.get()) != 0 || !record.Close())
      return fail(name, errno);
    if (::fsync(folder.get()) != 0) return fail(name, errno);
    return std::unique_ptr<TKeptCopy>(new TKeptCopy(std::move(folder), std::move(copy), name));
  }
  reason = KeptCopiesFolder() + ": " + ErrnoText(EEXIST);
  return nullptr;
}

void TKeptCopy::Discard() {
  // The record first: a copy without its record is known as one whose write never began.
  ::unlinkat(folder_.get(), (name_ + kRecordExt).c_str(), 0);
  ::unlinkat(folder_.get(), (name_ + kCopyExt).c_str(), 0);
}

std::vector<TLeftCopy> LeftCopies(const std::string& file) {
  std::vector<TLeftCopy> left;
  std::string reason;
  TFd folder = OpenFolder(false, reason);
  if (folder.get() < 0) return left;
  const std::string only = file.empty() ? std::string() : KeptCopyKey(file);
  DIR* dir = ::fdopendir(::dup(folder.get()));
  if (!dir) return left;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir)) names.emplace_back(entry->d_name);
  ::closedir(dir);
  for (const std::string& entry : names) {
    const bool isCopy = EndsWith(entry, kCopyExt);
    const std::string name = entry.substr(0, entry.size() - (isCopy ? std::string(kCopyExt).size() : 0));
    if (!isCopy) {
      // A record whose copy is gone is of no use.
      struct stat st {};
      const size_t stem = entry.size() - std::string(kRecordExt).size();
      if (EndsWith(entry, kRecordExt) &&
          ::fstatat(folder.get(), (entry.substr(0, stem) + kCopyExt).c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 &&
          errno == ENOENT)
        ::unlinkat(folder.get(), entry.c_str(), 0);
      continue;
    }
    auto lock = std::make_shared<TFd>(::openat(folder.get(), entry.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (lock->get() < 0 || ::fstat(lock->get(), &st) != 0 || !S_ISREG(st.st_mode) || !LockIfLeft(lock->get(), false))
      continue;
    std::string key;
    TFd record(::openat(folder.get(), (name + kRecordExt).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (record.get() < 0) {
      if (errno == ENOENT) ::unlinkat(folder.get(), entry.c_str(), 0);
      continue;
    }
    if (!ReadWhole(record.get(), key)) continue;
    // A record is complete with its NUL: one without was cut when its writer ended, before
    // the write it was made for began.
    if (key.size() < 2 || key.back() != '\0') {
      ::unlinkat(folder.get(), (name + kRecordExt).c_str(), 0);
      ::unlinkat(folder.get(), entry.c_str(), 0);
      continue;
    }
    key.pop_back();
    if (!only.empty() && key != only) continue;
    left.push_back({key, KeptCopiesFolder() + entry, std::move(lock),
                    static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec});
  }
  std::stable_sort(left.begin(), left.end(), [](const TLeftCopy& a, const TLeftCopy& b) { return a.age < b.age; });
  return left;
}

void DiscardLeftCopy(const TLeftCopy& copy) {
  const std::string stem = copy.copy.substr(0, copy.copy.size() - std::string(kCopyExt).size());
  ::unlink((stem + kRecordExt).c_str());
  ::unlink(copy.copy.c_str());
}
