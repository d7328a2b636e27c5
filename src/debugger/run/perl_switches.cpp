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

// Where a -I starts in CLUSTER, npos when none: letters that take the rest of the cluster
// as their argument (-M, -e, -i, ..., and -d:Module) end the look.
size_t IncludeIn(std::string_view cluster) {
  for (size_t i = 1; i < cluster.size(); ++i) {
    if (cluster[i] == 'I') return i;
    if (std::string_view("CDeEFimMxV:=").find(cluster[i]) != std::string_view::npos) break;
  }
  return std::string_view::npos;
}

struct TSwitchScan {
  std::vector<std::string> safe;
  std::vector<std::string> folders;                   // of the -I switches, in the line's order
  std::vector<std::pair<size_t, size_t>> includes;    // where each -I stands: start, length
};

// The "#!" line's switches as perl reads them: clusters after the word naming perl, up to
// the first word that is no switch. A -I takes the rest of its cluster, or the next word,
// and the words after it up to the next switch (perl keeps "-Ia b" whole, as "a b").
TSwitchScan Scan(std::string_view text) {
  TSwitchScan scan;
  if (text.substr(0, 2) != "#!") return scan;
  const std::string_view line = text.substr(0, text.find_first_of("\r\n"));
  size_t at = line.find("perl");
  if (at == std::string_view::npos) return scan;
  at = line.find_first_of(" \t", at);
  while (at != std::string_view::npos && at < line.size()) {
    const size_t start = line.find_first_not_of(" \t", at);
    if (start == std::string_view::npos) break;
    size_t end = line.find_first_of(" \t", start);
    if (end == std::string_view::npos) end = line.size();
    const std::string_view word = line.substr(start, end - start);
    if (word == "--" || word[0] != '-') break;
    const size_t letterI = IncludeIn(word);
    if (letterI == std::string_view::npos) {
      if (SafeCluster(word)) scan.safe.emplace_back(word);
      at = end;
      continue;
    }
    if (SafeCluster(word.substr(0, letterI))) scan.safe.emplace_back(word.substr(0, letterI));
    size_t from = start + letterI + 1;
    if (from == end) from = line.find_first_not_of(" \t", end);
    if (from == std::string_view::npos || line[from] == '-') break;  // no folder: perl says so
    size_t to = from;
    for (size_t next = from; next < line.size() && line[next] != '-';) {
      to = line.find_first_of(" \t", next);
      if (to == std::string_view::npos) to = line.size();
      next = line.find_first_not_of(" \t", to);
      if (next == std::string_view::npos) break;
    }
    scan.folders.emplace_back(line.substr(from, to - from));
    const size_t cut = letterI == 1 ? start : start + letterI;
    scan.includes.emplace_back(cut, to - cut);
    at = to;
  }
  return scan;
}

}  // namespace

std::vector<std::string> ShebangSwitches(std::string_view text) {
  TSwitchScan scan = Scan(text);
  std::vector<std::string> out = std::move(scan.safe);
  for (auto it = scan.folders.rbegin(); it != scan.folders.rend(); ++it) out.push_back("-I" + *it);
  return out;
}

std::string WithoutShebangIncludes(std::string_view text) {
  const TSwitchScan scan = Scan(text);
  std::string out(text);
  for (auto it = scan.includes.rbegin(); it != scan.includes.rend(); ++it) out.erase(it->first, it->second);
  return out;
}
