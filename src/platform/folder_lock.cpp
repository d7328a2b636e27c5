/*
 * Takes the kernel's flock on the folder's own descriptor without waiting.
 */
#include "platform/folder_lock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

std::unique_ptr<TFolderLock> TFolderLock::TryHold(const std::string& folder) {
  TFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (fd.get() < 0) return nullptr;
  // LOCK_NB fails at once on a held lock; only EINTR is retried.
  while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0)
    if (errno != EINTR) return nullptr;
  return std::unique_ptr<TFolderLock>(new TFolderLock(std::move(fd)));
}
