#pragma once
// Another program's writes that leave the write time as it was: the same number of bytes
// written in place with both times put back (`touch -r`), more bytes with the old write time,
// a new file renamed over the old one with the old write time. Only the inode's change time,
// which no program can set, still tells of them. Header-only.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/temp_dir.h"

struct THiddenChange {
  const char* what;
  // The new text, from the file's text OLD.
  std::string (*text)(const std::string& old);
  bool inPlace;  // written into the same inode, else a new file renamed over it
};

inline std::vector<THiddenChange> HiddenChanges() {
  return {
      {"the same size in place, both times put back",
       [](const std::string& old) {
         std::string text = old;
         text[0] = text[0] == '#' ? '%' : '#';
         return text;
       },
       true},
      {"more bytes in place, the write time put back",
       [](const std::string& old) { return old + "print \"theirs\";\n"; }, true},
      {"a new inode of the same size, the write time put back",
       [](const std::string& old) {
         std::string text = old;
         text[0] = text[0] == '#' ? '%' : '#';
         return text;
       },
       false},
  };
}

namespace hidden_change_detail {
inline struct timespec ChangeTimeOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) throw std::runtime_error("cannot stat " + path);
  return st.st_ctim;
}
}  // namespace hidden_change_detail

// Makes CHANGE to the file PATH; answers the text it now holds. It first waits until the
// clock the kernel stamps inodes with has moved past the file's change time, so that the
// change can be told on any machine (that clock moves in ticks of a few milliseconds).
inline std::string MakeHiddenChange(const std::string& path, const THiddenChange& change) {
  namespace fs = std::filesystem;
  const struct timespec before = hidden_change_detail::ChangeTimeOf(path);
  const std::string probe = path + ".clock";
  for (;;) {
    WriteFileBytes(probe, "");
    const struct timespec now = hidden_change_detail::ChangeTimeOf(probe);
    if (now.tv_sec > before.tv_sec || (now.tv_sec == before.tv_sec && now.tv_nsec > before.tv_nsec)) break;
  }
  fs::remove(probe);
  struct stat old {};
  ::stat(path.c_str(), &old);
  const std::string text = change.text(ReadFileBytes(path));
  std::string target = path;
  if (!change.inPlace) target = path + ".new";
  {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      if (fd >= 0) ::close(fd);
      throw std::runtime_error("cannot write " + target);
    }
    ::close(fd);
  }
  const struct timespec times[2] = {old.st_atim, old.st_mtim};
  if (::utimensat(AT_FDCWD, target.c_str(), times, 0) != 0) throw std::runtime_error("cannot set times");
  if (!change.inPlace) fs::rename(target, path);
  return text;
}
