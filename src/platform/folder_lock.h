#pragma once
// A lock on a folder that only a living process can hold: the kernel's lock (flock) on the
// open folder itself, which goes with the descriptor when its process ends, however it ends.
// No lock file is made, so none can be left behind empty, unreadable or of a process long
// gone to stop the next holder.
#include <memory>
#include <string>

#include "platform/unique_fd.h"

class TFolderLock {
 public:
  // The lock on FOLDER when no other holder has it now; nothing when another one has it, or
  // the folder cannot be opened.
  static std::unique_ptr<TFolderLock> TryHold(const std::string& folder);
  TFolderLock(const TFolderLock&) = delete;
  TFolderLock& operator=(const TFolderLock&) = delete;

 private:
  explicit TFolderLock(TFd fd) : fd_(std::move(fd)) {}
  TFd fd_;
};
