#include "debugger/run/perl_switches.h"

#include <cctype>

namespace {

bool SafeCluster(std::string_view s) {
  // Letters that only tune warnings, taint, line ends, autosplit-free loops and switch
  // parsing; digits belong to -0 and -l.
  static const std::string_view kSafe = "alnpstTUwWX0";
  if (s.size() < 2 || s[0] != '-') return false;
  for (size_t i = 1; i < s.size(); ++i) {
    char c = s[i];
    if (std::isdigit(static_cast<unsigned char>(c))) {
      if (i == 1 && c != '0') return false;
      continue;
    }
    if (kSafe.find(c) == std::string_view::npos) return false;
  }
  return true;
}

}  // namespace

std::vector<std::string> ShebangSwitches(std::string_view text) {
  std::vector<std::string> out;
  if (text.substr(0, 2) != "#!") return out;
  std::string_view line = text.substr(0, text.find_first_of("\r\n"));
  size_t at = line.find("perl");
  if (at == std::string_view::npos) return out;
  at = line.find_first_of(" \t", at);
  while (at != std::string_view::npos && at < line.size()) {
    size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    size_t end = line.find_first_of(" \t", start);
    std::string_view word = line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    if (word == "--" || word.empty() || word[0] != '-') break;
    if (SafeCluster(word)) out.emplace_back(word);
    at = end;
  }
  return out;
}
