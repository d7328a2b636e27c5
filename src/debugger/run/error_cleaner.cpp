#include "debugger/run/error_cleaner.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "debugger/run/run_copy.h"

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// The first CR or LF at or after FROM, or the text's size. Each is searched at full speed
// (find_first_of would test the text a character at a time), in spans that double, so that a
// break costs about its distance also where the text has only one of the two.
size_t FindLineBreak(std::string_view text, size_t from) {
  for (size_t span = 64; from < text.size(); from += span, span *= 2) {
    const char* const p = text.data() + from;
    const size_t n = std::min(span, text.size() - from);
    const auto* lf = static_cast<const char*>(std::memchr(p, '\n', n));
    const size_t lfAt = lf ? static_cast<size_t>(lf - p) : n;
    if (const auto* cr = static_cast<const char*>(std::memchr(p, '\r', lfAt))) return from + static_cast<size_t>(cr - p);
    if (lf) return from + lfAt;
  }
  return text.size();
}

// "line" or "near", with or without one blank, directly before a line break: joined with
// the next line (perl breaks its messages there). Joining only takes line breaks out, so the
// text is joined where it stands: a long message costs no copy.
void JoinBrokenLines(std::string& text) {
  size_t to = 0;
  for (size_t i = 0; i < text.size();) {
    const size_t brk = FindLineBreak(text, i);
    if (to != i) std::memmove(text.data() + to, text.data() + i, brk - i);
    to += brk - i;
    if (brk == text.size()) break;
    const char c = text[brk];
    i = brk + 1;
    std::string_view before = std::string_view(text).substr(0, to);
    before.remove_prefix(before.size() < 5 ? 0 : before.size() - 5);
    bool join = false;
    for (std::string_view key : {"line", "near", "line ", "near "})
      if (before.size() >= key.size() && before.substr(before.size() - key.size()) == key) join = true;
    if (join) {
      if (c == '\r' && i < text.size() && text[i] == '\n') ++i;
      continue;
    }
    text[to++] = c;
  }
  text.resize(to);
}

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
}

// Lowers each "line N" by DROP (only when the result stays above 0), keeping the width.
void LowerLineNumbers(std::string& line, int drop) {
  for (size_t at = 0; (at = line.find("line ", at)) != std::string::npos; ++at) {
    size_t d = at + 5, e = d;
    while (e < line.size() && IsDigit(line[e])) ++e;
    if (e == d || e - d > 9) continue;
    int n = std::stoi(line.substr(d, e - d));
    if (n - drop <= 0) continue;
    std::string num = std::to_string(n - drop);
    while (num.size() < e - d) num += ' ';
    line.replace(d, e - d, num);
  }
}

}  // namespace

std::vector<std::string> CleanRunErrors(std::string joined, const TErrorCleaning& how) {
  JoinBrokenLines(joined);
  const size_t size = joined.size();
  std::vector<std::string> out;
  for (size_t start = 0; start < size;) {
    const size_t end = FindLineBreak(joined, start);
    const bool crlf = end + 1 < size && joined[end] == '\r' && joined[end + 1] == '\n';
    const size_t next = std::min(end + 1 + (crlf ? 1 : 0), size);
    // A text of one line is the line itself (a message of megabytes is not copied).
    std::string line;
    if (start == 0 && next == size) {
      line = std::move(joined);
      line.resize(end);
    } else {
      line = joined.substr(start, end - start);
    }
    start = next;
    // Which copy the message names decides the prologue lines to take off.
    int drop = 0;
    bool mainCopy = line.find(how.debugFolder + how.mainCopyName) != std::string::npos ||
                    line.find("sqmdtest.cgi") != std::string::npos ||
                    line.find("SQMDTEST.CGI") != std::string::npos;
    if (mainCopy)
      drop = kMainPrologueLines;
    else if (!how.debugFolder.empty() && line.find(how.debugFolder) != std::string::npos)
      drop = kOtherPrologueLines;
    // The main copy's name, path and all, becomes "script".
    for (std::string_view name : {std::string_view("sqmdtest.cgi"), std::string_view("SQMDTEST.CGI")}) {
      for (size_t at = 0; (at = line.find(name, at)) != std::string::npos;) {
        size_t blank = line.rfind(' ', at);
        if (blank == std::string::npos) {
          at += name.size();
          continue;
        }
        line.replace(blank + 1, at + name.size() - blank - 1, "script");
        at = blank + 7;
      }
    }
    // A quoted step call in a syntax error.
    size_t near = line.find("near \"$hgqm");
    if (near == std::string::npos) near = line.find("near \"$::hgqm");
    if (near != std::string::npos) {
      size_t lastQuote = line.rfind('"');
      if (lastQuote > near + 5) line.erase(near, lastQuote - near + 1);
    }
    // The debug folder's own path in front of a copy's name.
    if (!how.debugFolder.empty()) ReplaceAll(line, how.debugFolder, "");
    size_t subO = line.find("near \"sub o_");
    if (subO != std::string::npos) line = line.substr(0, subO + 5) + "end of script";
    if (drop) LowerLineNumbers(line, drop);
    out.push_back(std::move(line));
  }
  return out;
}

bool ErrorLineTarget(std::string_view item, int& line) {
  size_t at = item.find(" line ");
  size_t d = at == std::string_view::npos ? std::string_view::npos : at + 6;
  if (d == std::string_view::npos) {
    at = item.find("line ");
    if (at == std::string_view::npos) return false;
    d = at + 5;
  }
  size_t e = d;
  while (e < item.size() && IsDigit(item[e]) && e - d < 9) ++e;
  if (e == d) return false;
  line = std::stoi(std::string(item.substr(d, e - d)));
  return true;
}
