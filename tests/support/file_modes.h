#pragma once
// The modes of what a test finds on the disk, under a umask the test sets.
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// Sets the umask for one test and puts the old one back after it.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(old_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t old_;
};

// The permission bits of PATH (its set-id and sticky bits too); -1 when it is missing.
inline int ModeOf(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

// "MODE PATH" (the mode in octal, the path below ROOT, a folder's with a "/") for ROOT and
// everything below it, but what lies below a folder of SKIP (relative paths).
inline std::vector<std::string> ModesBelow(const std::filesystem::path& root, const std::vector<std::string>& skip = {}) {
  namespace fs = std::filesystem;
  std::vector<std::string> lines;
  const auto line = [&](const fs::path& p) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(ModeOf(p.string())));
    std::string rel = p == root ? std::string(".") : p.lexically_relative(root).string();
    if (fs::is_directory(fs::symlink_status(p))) rel += "/";
    lines.push_back(std::string(mode) + " " + rel);
  };
  line(root);
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    line(it->path());
    for (const std::string& s : skip)
      if (it->path().lexically_relative(root) == s) it.disable_recursion_pending();
  }
  return lines;
}
