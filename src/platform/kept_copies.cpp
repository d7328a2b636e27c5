#include "platform/kept_copies.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <time.h>
#include <unistd.h>

#include "platform/paths.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kCopyExt = ".old";
constexpr const char* kRecordExt = ".path";
constexpr const char* kRetiredExt = ".kept";
constexpr const char* kRetiredRecordExt = ".kept-path";
// The new text is hashed in blocks of a page: a write cut off by the end of its program stops
// at a page, or inside the block being written, so the blocks before the cut are all checked.
constexpr size_t kBlock = 4096;

using THashes = std::vector<size_t>;

size_t BlockHash(std::string_view bytes, size_t block) {
  return std::hash<std::string_view>{}(bytes.substr(block * kBlock, kBlock));
}

// "SIZE H0 H1 ...": the size of BYTES and the hash of each of its blocks.
std::string Signature(std::string_view bytes) {
  std::string out = std::to_string(bytes.size());
  char hex[24];
  for (size_t b = 0; b * kBlock < bytes.size(); ++b) {
    std::snprintf(hex, sizeof hex, " %zx", BlockHash(bytes, b));
    out += hex;
  }
  return out;
}

bool ParseSignature(const std::string& text, size_t& size, THashes& hashes) {
  char* end = nullptr;
  const char* at = text.c_str();
  size = std::strtoull(at, &end, 10);
  if (end == at) return false;
  for (at = end; *at == ' ';) {
    hashes.push_back(std::strtoull(at + 1, &end, 16));
    if (end == at + 1) return false;
    at = end;
  }
  return *at == '\0' && hashes.size() == (size + kBlock - 1) / kBlock;
}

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
// REASON, when it is missing or may not be used: it must be a folder (not a link, which is
// never changed) of this user's, and no one else may enter it.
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
  // Without its final "/", which would have the kernel follow a link in its place.
  const std::string bare = path.substr(0, path.size() - 1);
  struct stat link {};
  if (::lstat(bare.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    reason = path + ": it is a symbolic link";
    return TFd();
  }
  TFd fd(::open(bare.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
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

std::unique_ptr<TKeptCopy> TKeptCopy::Make(const std::string& path, const std::string& bytes,
                                           std::string_view newBytes, std::string& reason) {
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
    if (record.get() < 0 || !WriteWhole(record.get(), key + '\0' + Signature(newBytes) + '\0') ||
        ::fdatasync(record.get()) != 0 || !record.Close())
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
    // A record is complete with its last NUL: one without was cut when its writer ended,
    // before the write it was made for began.
    if (key.size() < 2 || key.back() != '\0') {
      ::unlinkat(folder.get(), (name + kRecordExt).c_str(), 0);
      ::unlinkat(folder.get(), entry.c_str(), 0);
      continue;
    }
    key.pop_back();
    std::string written;
    if (const size_t nul = key.find('\0'); nul != std::string::npos) {
      written = key.substr(nul + 1);
      key.resize(nul);
    }
    if (!only.empty() && key != only) continue;
    left.push_back({key, KeptCopiesFolder() + entry, std::move(lock),
                    static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec, written});
  }
  std::stable_sort(left.begin(), left.end(), [](const TLeftCopy& a, const TLeftCopy& b) { return a.age < b.age; });
  return left;
}

void DiscardLeftCopy(const TLeftCopy& copy) {
  const std::string stem = copy.copy.substr(0, copy.copy.size() - std::string(kCopyExt).size());
  ::unlink((stem + kRecordExt).c_str());
  ::unlink(copy.copy.c_str());
}

std::string RetireLeftCopy(const TLeftCopy& copy) {
  const std::string stem = copy.copy.substr(0, copy.copy.size() - std::string(kCopyExt).size());
  const std::string kept = stem + kRetiredExt;
  // The bytes first: a record left without them is removed as of no use.
  if (::rename(copy.copy.c_str(), kept.c_str()) != 0) return {};
  ::rename((stem + kRecordExt).c_str(), (stem + kRetiredRecordExt).c_str());
  // Its write time is when it was retired: the age after which retired copies go counts from
  // when the user was told of it, not from the save it was made for.
  ::utimensat(AT_FDCWD, kept.c_str(), nullptr, AT_SYMLINK_NOFOLLOW);
  return kept;
}

std::vector<std::string> RetiredCopies() {
  std::vector<std::string> kept;
  std::error_code ec;
  for (auto it = fs::directory_iterator(KeptCopiesFolder(), ec); !ec && it != fs::directory_iterator(); it.increment(ec))
    if (EndsWith(it->path().filename().string(), kRetiredExt)) kept.push_back(it->path().string());
  std::sort(kept.begin(), kept.end());
  return kept;
}

void PruneRetiredCopies(long long maxAgeSeconds, long long maxBytes) {
  std::string reason;
  TFd folder = OpenFolder(false, reason);
  if (folder.get() < 0) return;
  struct TRetired {
    std::string name;  // without its extension
    long long time = 0;  // nanoseconds
    long long size = 0;
  };
  std::vector<TRetired> retired;
  DIR* dir = ::fdopendir(::dup(folder.get()));
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    struct stat st {};
    if (!EndsWith(name, kRetiredExt) || ::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode))
      continue;
    retired.push_back({name.substr(0, name.size() - std::string(kRetiredExt).size()),
                       static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec,
                       static_cast<long long>(st.st_size)});
  }
  ::closedir(dir);
  if (retired.empty()) return;
  std::sort(retired.begin(), retired.end(), [](const TRetired& a, const TRetired& b) {
    return a.time != b.time ? a.time < b.time : a.name < b.name;
  });
  struct timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  const long long oldest = (static_cast<long long>(now.tv_sec) - maxAgeSeconds) * 1000000000LL + now.tv_nsec;
  long long total = 0;
  for (const TRetired& r : retired) total += r.size;
  const auto remove = [&](const TRetired& r) {
    ::unlinkat(folder.get(), (r.name + kRetiredExt).c_str(), 0);
    ::unlinkat(folder.get(), (r.name + kRetiredRecordExt).c_str(), 0);
    total -= r.size;
  };
  // Past the size the newest (last) stays all the same: it may be the only old text of a file
  // the user was just told of.
  for (size_t i = 0; i < retired.size(); ++i)
    if (retired[i].time < oldest || (total > maxBytes && i + 1 < retired.size())) remove(retired[i]);
}

TLeftState StateOfLeftCopy(const TLeftCopy& copy, const std::string& old, const std::string& now) {
  if (now == old) return TLeftState::Untouched;
  size_t size = 0;
  THashes hashes;
  // A record without the new text's signature: the file can only be taken as the write left it.
  if (!ParseSignature(copy.written, size, hashes)) return TLeftState::Cut;
  // The first block of the new text that the file does not hold in full: the cut lies in it.
  size_t block = 0;
  for (; block < hashes.size(); ++block) {
    const size_t from = block * kBlock, to = std::min(from + kBlock, size);
    if (now.size() < to || std::hash<std::string_view>{}(std::string_view(now).substr(from, to - from)) != hashes[block])
      break;
  }
  if (block == hashes.size()) {
    if (now.size() == size) return TLeftState::Finished;
    // All of the new text, then the end of the longer old one: ended before the file was cut
    // to its new length.
    return now.size() == old.size() && now.compare(size, std::string::npos, old, size, std::string::npos) == 0
               ? TLeftState::Cut
               : TLeftState::Changed;
  }
  // Before the cut the new bytes, after it the old ones: the file keeps the old size, or,
  // where the new text is the longer, it ends inside that block, past the old text.
  const size_t blockEnd = (block + 1) * kBlock;
  if (now.size() == old.size()) {
    const size_t from = std::min(blockEnd, old.size());
    return now.compare(from, std::string::npos, old, from, std::string::npos) == 0 ? TLeftState::Cut
                                                                                  : TLeftState::Changed;
  }
  return now.size() > old.size() && now.size() >= block * kBlock && now.size() < std::min(blockEnd, size)
             ? TLeftState::Cut
             : TLeftState::Changed;
}

namespace {
constexpr const char* kTemporaryExt = ".temp";
}  // namespace

std::unique_ptr<TTemporaryRecord> TTemporaryRecord::Make(const std::string& temporary) {
  std::string reason;
  TFd folder = OpenFolder(true, reason);
  if (folder.get() < 0) return nullptr;
  static std::atomic<unsigned> made{0};
  for (int tries = 0; tries < 100; ++tries) {
    char name[64];
    std::snprintf(name, sizeof name, "tmp-%ld-%u%s", static_cast<long>(::getpid()), made++, kTemporaryExt);
    TFd record(::openat(folder.get(), name, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (record.get() < 0 && errno == EEXIST) continue;  // one of a process long gone, of the same number
    if (record.get() < 0) return nullptr;
    // A look for dead records may have taken the new one for one and removed it meanwhile.
    if (!LockIfLeft(record.get(), true)) continue;
    if (!WriteWhole(record.get(), temporary + '\0')) {
      ::unlinkat(folder.get(), name, 0);
      return nullptr;
    }
    return std::unique_ptr<TTemporaryRecord>(new TTemporaryRecord(std::move(folder), std::move(record), name));
  }
  return nullptr;
}

TTemporaryRecord::~TTemporaryRecord() { ::unlinkat(folder_.get(), name_.c_str(), 0); }

void RemoveDeadTemporaries() {
  std::string reason;
  TFd folder = OpenFolder(false, reason);
  if (folder.get() < 0) return;
  DIR* dir = ::fdopendir(::dup(folder.get()));
  if (!dir) return;
  std::vector<std::string> names;
  while (const dirent* entry = ::readdir(dir))
    if (EndsWith(entry->d_name, kTemporaryExt)) names.emplace_back(entry->d_name);
  ::closedir(dir);
  struct TDead {
    std::string name, temporary;
    TFd lock;
  };
  std::vector<TDead> dead;
  std::vector<std::string> living;  // temporaries that saves under way write
  for (const std::string& name : names) {
    TFd record(::openat(folder.get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    std::string temporary;
    if (record.get() < 0 || !ReadWhole(record.get(), temporary)) continue;
    const bool complete = !temporary.empty() && temporary.back() == '\0';
    if (complete) temporary.pop_back();
    if (!LockIfLeft(record.get(), false)) {
      if (complete) living.push_back(temporary);
      continue;
    }
    dead.push_back({name, complete ? temporary : std::string(), std::move(record)});
  }
  for (const TDead& d : dead) {
    const std::string file = fs::path(d.temporary).filename().string();
    struct stat st {};
    if (!d.temporary.empty() && std::find(living.begin(), living.end(), d.temporary) == living.end() &&
        file.size() > 5 && file[0] == '.' && EndsWith(file, ".tmp") && ::lstat(d.temporary.c_str(), &st) == 0 &&
        S_ISREG(st.st_mode) && st.st_uid == ::geteuid())
      ::unlink(d.temporary.c_str());
    ::unlinkat(folder.get(), d.name.c_str(), 0);
  }
}
