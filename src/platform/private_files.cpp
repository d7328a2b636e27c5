/*
 * Makes folders and files readable only by their owner, and narrows existing ones that this user
 * owns. MakePrivateFolder builds each missing folder level by level; OpenPrivateFile creates with
 * 0600 and narrows on open; MakeEmptyPrivateFile removes the old entry and then creates through
 * OpenPrivateFile; WritePrivateFile passes the 0600 access to WriteFileWhole.
 */
#include "platform/private_files.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/atomic_file.h"

namespace fs = std::filesystem;

bool MakePrivateFolder(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  const fs::path whole = fs::absolute(path, ec);
  if (ec) return false;
  fs::path part;
  for (const fs::path& step : whole) {
    part /= step;
    if (step.empty() || step == "/") continue;
    // Each prefix gets its own mkdir. EEXIST is accepted even for a file of that name, and the
    // stat below then rejects it.
    if (::mkdir(part.c_str(), kPrivateFolderMode) != 0 && errno != EEXIST) return false;
  }
  struct stat st {};
  if (::stat(whole.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  // The umask may have taken more; and an earlier version made its folders 0777.
  if (st.st_uid == ::geteuid() && (st.st_mode & 07777) != kPrivateFolderMode) ::chmod(whole.c_str(), kPrivateFolderMode);
  return true;
}

bool WritePrivateFile(const std::string& path, std::string_view bytes, std::string* error) {
  return WriteFileWhole(path, bytes, error, kPrivateFileAccess);
}

int OpenPrivateFile(const std::string& path, int flags) {
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, kPrivateFileAccess);
  if (fd < 0) return fd;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
    ::fchmod(fd, st.st_mode & 07700);
  return fd;
}

bool MakeEmptyPrivateFile(const std::string& path, std::string* error) {
  // Removing first lets O_EXCL succeed. If the name reappears in between, the open fails instead
  // of reusing that file.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    if (error) *error = std::generic_category().message(errno);
    return false;
  }
  const int fd = OpenPrivateFile(path, O_WRONLY | O_CREAT | O_EXCL);
  if (fd < 0) {
    if (error) *error = std::generic_category().message(errno);
    return false;
  }
  return ::close(fd) == 0;
}
