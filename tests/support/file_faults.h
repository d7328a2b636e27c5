#pragma once
// What a hostile but ordinary machine does to a save: another local user, a folder that may
// not be written, a disk that is full, a program killed in the middle of a save.
// Header-only, for core and widget tests alike.
#include <csignal>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/exceptions.h"
#include "platform/stream.h"
#include "support/child_process.h"
#include "support/scoped_env.h"
#include "support/temp_dir.h"

inline bool RunningAsRoot() { return ::geteuid() == 0; }

// The message of what F raises, empty when it raises nothing.
template <class F>
std::string FailureOf(F&& f) {
  try {
    f();
  } catch (const Exception& e) {
    return e.Message();
  }
  return {};
}

constexpr uid_t kNobody = 65534;

// Runs BODY in a child process and hands back the text it returns ("child died" when it did
// not finish). With AS_NOBODY and the tests running as root, the child is the user nobody
// first, so that permissions hold for it.
inline std::string InChild(const std::function<std::string()>& body, bool asNobody = true) {
  int fds[2];
  if (::pipe(fds) != 0) return "no pipe";
  const pid_t pid = StartChild([&] {
    ::close(fds[0]);
    if (asNobody && RunningAsRoot() && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
      return 2;
    const std::string text = body();
    return ::write(fds[1], text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : 3;
  });
  ::close(fds[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
  ::close(fds[0]);
  return WaitChild(pid) == 0 ? text : "child died";
}

// A folder on a disk that holds at most about SIZE bytes: a small tmpfs of its own where the
// tests may mount one (as root). Elsewhere the folder is an ordinary one, and while Fill
// holds, no file of this process may grow beyond SIZE bytes (RLIMIT_FSIZE), which fails a
// write just as a full disk does, with its own reason.
class TSmallDisk {
 public:
  explicit TSmallDisk(size_t size) : size_(size) {
    ::chmod(dir_.path().c_str(), 0755);
    const std::string options = "size=" + std::to_string(size);
    mounted_ = RunningAsRoot() && ::mount("tmpfs", dir_.path().c_str(), "tmpfs", 0, options.c_str()) == 0;
  }
  ~TSmallDisk() {
    if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
  }
  TSmallDisk(const TSmallDisk&) = delete;
  TSmallDisk& operator=(const TSmallDisk&) = delete;

  std::string file(const std::string& name) const { return dir_.file(name); }
  std::string write(const std::string& name, const std::string& bytes) const { return dir_.write(name, bytes); }
  std::string read(const std::string& name) const { return dir_.read(name); }
  // Why a write that does not fit fails.
  std::string Reason() const { return std::strerror(mounted_ ? ENOSPC : EFBIG); }

  // Runs BODY with the disk full beyond its size.
  template <class F>
  void Fill(F&& body) const {
    if (mounted_) return body();
    struct rlimit before {};
    ::getrlimit(RLIMIT_FSIZE, &before);
    const auto signal = ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = before;
    limit.rlim_cur = size_;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    struct TRestore {
      rlimit before;
      decltype(::signal(0, nullptr)) signal;
      ~TRestore() {
        ::setrlimit(RLIMIT_FSIZE, &before);
        ::signal(SIGXFSZ, signal);
      }
    } restore{before, signal};
    body();
  }

 private:
  TempDir dir_;
  size_t size_;
  bool mounted_ = false;
};

// A state folder of one test's own (XDG_STATE_HOME), where the copies of files written in
// place are kept; owned by OWNER (the user nobody for a child that runs as nobody).
class TStateHome {
 public:
  explicit TStateHome(uid_t owner = ::geteuid()) {
    ::chmod(dir_.path().c_str(), 0755);
    if (owner != ::geteuid() && ::chown(dir_.path().c_str(), owner, owner) != 0) ::chmod(dir_.path().c_str(), 0777);
    env_.Set("XDG_STATE_HOME", dir_.path().string());
  }
  std::string Root() const { return dir_.path().string(); }
  // The folder of the kept copies.
  std::string Saves() const { return dir_.file("quillmate/saves"); }
  // The number of files in it (0 when it is missing).
  size_t Count() const {
    std::error_code ec;
    size_t n = 0;
    for (auto it = std::filesystem::directory_iterator(Saves(), ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
      ++n;
    return n;
  }

 private:
  TempDir dir_;
  ScopedEnv env_;
};

// Makes FOLDER one whose entries may not change, while the files in it may still be written:
// mode 0555 for a user; for root, whom no mode stops, the immutable attribute (which a file
// system without it refuses: Held() is then false).
class TReadOnlyFolder {
 public:
  explicit TReadOnlyFolder(std::string folder) : folder_(std::move(folder)) {
    if (!RunningAsRoot()) {
      held_ = ::chmod(folder_.c_str(), 0555) == 0;
      return;
    }
    held_ = SetImmutable(true);
  }
  ~TReadOnlyFolder() {
    if (RunningAsRoot()) SetImmutable(false);
    else ::chmod(folder_.c_str(), 0755);
  }
  TReadOnlyFolder(const TReadOnlyFolder&) = delete;
  TReadOnlyFolder& operator=(const TReadOnlyFolder&) = delete;
  bool Held() const { return held_; }

 private:
  bool SetImmutable(bool on) const {
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
    int flags = 0;
    bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    if (fd >= 0) ::close(fd);
    return ok;
  }
  std::string folder_;
  bool held_ = false;
};

// Saves NEWTEXT over PATH in a child process and kills it (SIGKILL) at a point of the save:
// once the first half of the new text has been handed to a file written in place (a program
// that ends in the middle of a save), or, with WRITTEN, once all of it is on the disk and
// before its kept copy goes. False when the save never got that far.
inline bool KillDuringASave(const std::string& path, const std::string& newText, bool written) {
  TempDir signal;
  const std::string reached = signal.file("reached");
  const auto stop = [&] {
    WriteFileBytes(reached, "");
    for (;;) ::pause();
  };
  return KillChildWhen(
      [&] {
        if (written) {
          SetInPlaceWrittenProbe([&](const std::string&) { stop(); });
        } else {
          SetInPlaceProgressProbe([&](const std::string&, size_t done) -> size_t {
            if (done > 0) stop();
            return newText.size() / 2;
          });
        }
        try {
          ReplaceFileFrom(path, [&](TStream& s) { s.WriteBuffer(newText); });
        } catch (...) {
        }
      },
      [&] { return std::filesystem::exists(reached); });
}

inline bool KillInTheMiddleOfASave(const std::string& path, const std::string& newText) {
  return KillDuringASave(path, newText, false);
}
