#include "debugger/run/followed_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "debugger/run/run_output.h"

namespace {
constexpr long long kReleaseStep = 1 << 20;
// How far past the cut a line start is looked for.
constexpr size_t kLineStartLook = 64u << 10;
}  // namespace

void TFollowedFile::Follow(std::string path) {
  path_ = std::move(path);
  seen_ = 0;
  released_ = 0;
  looked_ = 0;
  following_ = true;
  refusal_.clear();
}

void TFollowedFile::LookForRefusal() {
  if (!following_ || !refusal_.empty()) return;
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) return;
  struct rlimit limit {};
  if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
      static_cast<unsigned long long>(st.st_size) >= limit.rlim_cur) {
    refusal_ = std::strerror(EFBIG);
    return;
  }
  struct statvfs disk {};
  if (::statvfs(path_.c_str(), &disk) != 0) return;
  // Less room than a block: an append no longer fits. Root may write the blocks kept back
  // for it, and so may the writer, which is of the same user.
  const unsigned long long blocks = ::geteuid() == 0 ? disk.f_bfree : disk.f_bavail;
  if (blocks * disk.f_frsize < disk.f_bsize) refusal_ = std::strerror(ENOSPC);
}

std::string TFollowedFile::TakeRefusal() { return std::exchange(refusal_, {}); }

std::string TFollowedFile::Read(size_t maxBytes) { return ReadAddedBytes(path_, seen_, maxBytes); }

size_t TFollowedFile::ReadInto(std::string& out, size_t maxBytes) { return AppendAddedBytes(path_, seen_, maxBytes, out); }

bool TFollowedFile::Grew() const { return Unread() > 0; }

long long TFollowedFile::Unread() const { return std::max(FileSizeOf(path_) - seen_, 0ll); }

long long TFollowedFile::PassOverOldest(long long skipAt, long long keep) {
  const long long size = FileSizeOf(path_);
  if (size - seen_ <= skipAt) return 0;
  long long cut = size - keep;
  long long look = cut;
  const std::string near = ReadAddedBytes(path_, look, kLineStartLook);
  const size_t lf = near.find('\n');
  if (lf != std::string::npos) cut += static_cast<long long>(lf) + 1;
  const long long passed = cut - seen_;
  seen_ = cut;
  return passed;
}

void TFollowedFile::ReleaseRead() {
  // Before any disk is given back, which would hide a disk the writer found full.
  if (seen_ > looked_) {
    looked_ = seen_;
    LookForRefusal();
  }
  if (seen_ - released_ < kReleaseStep) return;
  const int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return;
  struct stat st{};
  const long long block = fstat(fd, &st) == 0 && st.st_blksize > 0 ? st.st_blksize : 4096;
  // Whole blocks only: a block partly unread keeps its bytes.
  const long long upTo = seen_ / block * block;
  if (upTo > released_ &&
      ::fallocate(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, released_, upTo - released_) == 0)
    released_ = upTo;
  ::close(fd);
}

void TFollowedFile::ReleaseAll() {
  following_ = false;
  if (!path_.empty() && ::truncate(path_.c_str(), 0) == 0) released_ = seen_;
}
