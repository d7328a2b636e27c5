/*
 * Matches file names against a wildcard pattern with a greedy scan that backtracks to the last
 * star, and deletes the matching non-folder entries of one folder.
 */
#include "ide/state/delete_matching_files.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace fs = std::filesystem;

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*") return true;  // every file, as the pattern has always meant
  size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

int DeleteMatchingFiles(std::string_view folder, std::string_view pattern) {
  std::error_code ec;
  int deleted = 0;
  fs::directory_iterator it(fs::path(std::string(folder)), ec), end;
  // An error opening or advancing the iterator ends the loop, and the count so far is returned.
  for (; !ec && it != end; it.increment(ec)) {
    const fs::file_status st = it->symlink_status(ec);
    if (ec) {
      ec.clear();
      continue;
    }
    if (fs::is_directory(st)) continue;
    const std::string name = it->path().filename().string();
    if (!MatchesWildcard(name, pattern)) continue;
    std::error_code rm;
    // A failed remove is skipped silently and not counted.
    if (fs::remove(it->path(), rm)) ++deleted;
  }
  return deleted;
}
