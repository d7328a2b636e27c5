#include "platform/run_ending.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

constexpr int kSlots = 16;
constexpr size_t kMarkRoom = 64;

// The runs remembered, readable from a signal handler: a slot is in use while its group is
// not 0; the mark is written before the group is published.
struct TSlot {
  std::atomic<pid_t> group{0};
  char mark[kMarkRoom] = {};
};
TSlot slots[kSlots];

const int kEndingSignals[] = {SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction previous[NSIG];

// Appends the NUL-terminated FROM to TO, which ends at END (room for the NUL included).
void Append(char* to, const char* end, const char* from) {
  char* at = to + std::strlen(to);
  while (*from && at + 1 < end) *at++ = *from++;
  *at = '\0';
}

bool IsDigits(const char* s) {
  if (!*s) return false;
  for (; *s; ++s)
    if (*s < '0' || *s > '9') return false;
  return true;
}

// Whether process PID (a /proc entry name) holds a descriptor whose link reads MARK. Fixed
// buffers, no allocation.
bool HoldsMark(const char* pid, const char* mark, size_t markLen) {
  char folder[64] = "/proc/";
  Append(folder, folder + sizeof folder, pid);
  Append(folder, folder + sizeof folder, "/fd/");
  const size_t folderLen = std::strlen(folder);
  int fd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  alignas(8) static char entries[4096];
  bool found = false;
  while (!found) {
    long n = ::syscall(SYS_getdents64, fd, entries, sizeof entries);
    if (n <= 0) break;
    for (long at = 0; at < n && !found;) {
      auto* d = reinterpret_cast<struct dirent64*>(entries + at);
      at += d->d_reclen;
      if (!IsDigits(d->d_name)) continue;
      char link[96];
      std::memcpy(link, folder, folderLen + 1);
      Append(link, link + sizeof link, d->d_name);
      char target[64];
      ssize_t len = ::readlink(link, target, sizeof target);
      found = len == static_cast<ssize_t>(markLen) && std::memcmp(target, mark, markLen) == 0;
    }
  }
  ::close(fd);
  return found;
}

// One look through /proc: kills each marked process; answers how many it found.
int KillMarked(const char* mark, size_t markLen) {
  int fd = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return 0;
  const pid_t self = ::getpid();
  int found = 0;
  alignas(8) static char entries[8192];
  for (;;) {
    long n = ::syscall(SYS_getdents64, fd, entries, sizeof entries);
    if (n <= 0) break;
    for (long at = 0; at < n;) {
      auto* d = reinterpret_cast<struct dirent64*>(entries + at);
      at += d->d_reclen;
      if (!IsDigits(d->d_name)) continue;
      pid_t pid = 0;
      for (const char* c = d->d_name; *c; ++c) pid = pid * 10 + (*c - '0');
      if (pid == self || pid < 2) continue;
      if (!HoldsMark(d->d_name, mark, markLen)) continue;
      ::kill(pid, SIGKILL);
      ++found;
    }
  }
  ::close(fd);
  return found;
}

void EndRemembered() {
  for (TSlot& slot : slots) {
    pid_t group = slot.group.load();
    if (group) EndRun(group, slot.mark);
  }
}

void OnEndingSignal(int sig) {
  const int saved = errno;
  EndRemembered();
  // Then as before: the handler that was there (a sanitizer's, say), or the default.
  ::sigaction(sig, &previous[sig], nullptr);
  errno = saved;
  ::raise(sig);
}

void InstallHandlers() {
  for (int sig : kEndingSignals) {
    struct sigaction now {};
    ::sigaction(sig, nullptr, &now);
    // A signal the program was told to ignore (nohup) stays ignored.
    if (now.sa_handler == SIG_IGN) continue;
    previous[sig] = now;
    struct sigaction mine {};
    mine.sa_handler = OnEndingSignal;
    sigemptyset(&mine.sa_mask);
    mine.sa_flags = SA_RESETHAND | SA_NODEFER;
    ::sigaction(sig, &mine, nullptr);
  }
}

}  // namespace

TRunMark::TRunMark() {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) return;
  read_ = ends[0];
  write_ = ends[1];
  struct stat st {};
  if (::fstat(write_, &st) == 0) text_ = "pipe:[" + std::to_string(st.st_ino) + "]";
}

TRunMark::~TRunMark() { CloseOwnEnds(); }

void TRunMark::CloseOwnEnds() {
  if (read_ >= 0) ::close(read_);
  if (write_ >= 0) ::close(write_);
  read_ = write_ = -1;
}

void TRunMark::Started(pid_t pid) {
  CloseOwnEnds();
  RememberRun(pid, text_);
}

void ChildStartsRun(int fd, pid_t parent) {
  if (fd >= 0) ::fcntl(fd, F_SETFD, 0);
  ::prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (::getppid() != parent) ::_exit(127);
  ::setpgid(0, 0);
}

void RememberRun(pid_t group, const std::string& mark) {
  static std::once_flag installed;
  std::call_once(installed, InstallHandlers);
  if (group < 2) return;
  for (TSlot& slot : slots) {
    pid_t expected = 0;
    if (slot.group.load() != 0) continue;
    std::strncpy(slot.mark, mark.c_str(), kMarkRoom - 1);
    if (slot.group.compare_exchange_strong(expected, group)) return;
  }
}

void ForgetRun(pid_t group) {
  for (TSlot& slot : slots)
    if (slot.group.load() == group) slot.group.store(0);
}

void EndRun(pid_t group, const char* mark) {
  if (group >= 2) ::kill(-group, SIGKILL);
  if (!mark || !*mark) return;
  // A marked process may fork while it is looked for: look again until a look finds none
  // (a killed process can show for a moment more; a few looks suffice).
  const size_t markLen = std::strlen(mark);
  for (int look = 0; look < 5 && KillMarked(mark, markLen) > 0; ++look) {
  }
}
