/*
 * Names the protocol files and provides the low-level reads and writes on them. WriteFileHead
 * overwrites only the start of a file so that another process's bytes beyond it stay.
 * ReadProtocolFile reads a whole regular file or its first bytes. ResetProtocolFiles puts "-1"
 * into the request, position and result files.
 */
#include "debugger/protocol/protocol_files.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/private_files.h"

const char* const kControlFileName = "qmcntr.qmt";
const char* const kPositionFileName = "qmpos.qmt";
const char* const kBreakpointFileName = "qmbrks.qmt";
const char* const kRequestFileName = "qmevali.qmt";
const char* const kResultFileName = "qmevalo.qmt";
const char* const kOutputFileName = "qm_out.qmt";
const char* const kErrorFileName = "qm_err.qmt";
const char* const kModuleFileName = "QM2DB.pm";
const char* const kTabsFileName = "qmtabs.qmt";

namespace {
// "-1" over the start of PATH, which is created when missing (the user's alone).
bool WriteResetInPlace(const std::string& path) {
  // There is no O_TRUNC, so "-1" replaces only the first two bytes of an existing request file.
  int fd = OpenPrivateFile(path, O_WRONLY | O_CREAT);
  if (fd < 0) return false;
  bool ok = WriteFileHead(fd, "-1");
  return ::close(fd) == 0 && ok;
}
}  // namespace

TProtocolFiles::TProtocolFiles(std::string folder) : folder_(std::move(folder)) {
  // The trailing "/" lets file names be appended directly. An empty folder stays empty, so names
  // are then relative.
  if (!folder_.empty() && folder_.back() != '/') folder_ += '/';
}

bool WriteFileHead(int fd, std::string_view text) {
  size_t done = 0;
  while (done < text.size()) {
    // Each pwrite goes to the offset already written, so short writes continue in place. EINTR is
    // retried, and an error or zero-byte write fails the whole call.
    ssize_t n = ::pwrite(fd, text.data() + done, text.size() - done, static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool WriteProtocolFile(const std::string& path, const std::string& text) { return WritePrivateFile(path, text); }

std::optional<std::string> ReadProtocolFile(const std::string& path, size_t maxBytes) {
  // O_NONBLOCK keeps the open from hanging on a FIFO, which the regular-file check then rejects.
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string text;
  char buf[65536];
  for (;;) {
    size_t want = sizeof buf;
    // maxBytes 0 means no limit. Otherwise the last read asks only for what is left.
    if (maxBytes != 0) {
      if (text.size() >= maxBytes) break;
      want = std::min(want, maxBytes - text.size());
    }
    ssize_t n = ::read(fd, buf, want);
    if (n < 0 && errno == EINTR) continue;
    // A read error after some data ends the loop and returns the part read.
    if (n <= 0) break;
    text.append(buf, static_cast<size_t>(n));
  }
  ::close(fd);
  return text;
}

bool WriteRequestFile(const TProtocolFiles& files, const std::string& text) {
  return WriteProtocolFile(files.Request(), text + kRequestEnd);
}

bool ResetProtocolFiles(const TProtocolFiles& files) {
  // All three files are written even after a failure. The result is true only if every write
  // succeeded.
  bool ok = WriteResetInPlace(files.Request());
  ok = WriteProtocolFile(files.Position(), "-1") && ok;
  ok = WriteProtocolFile(files.Result(), "-1") && ok;
  return ok;
}
