#include "cgi/generator/script_sections.h"

namespace {
bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

void DropLineBreaksAtEnd(std::string_view& text, int most) {
  while (most-- > 0 && !text.empty() && IsLineBreak(text.back())) text.remove_suffix(1);
}
}  // namespace

std::string SectionStartLine(std::string_view name) {
  return "\r\n# ***AUTOGEN:" + std::string(name) +
         "*** Do NOT modify this line!! Do NOT enter custom code in this section.\r\n";
}

std::string SectionEndLine(std::string_view name) {
  return "\r\n# ***ENDAUTOGEN:" + std::string(name) +
         "*** Do NOT modify this line!!  You may enter custom code after this line.\r\n\r\n";
}

void SkipPastMarkerLine(std::string_view marker, std::string_view& oldText) {
  size_t at = oldText.find(marker);
  if (at == std::string_view::npos) return;
  size_t lineEnd = oldText.find("\r\n", at + marker.size());
  if (lineEnd == std::string_view::npos) return;
  oldText.remove_prefix(lineEnd + 2);
}

void KeepUserText(std::string_view marker, std::string_view& oldText, std::string& out) {
  size_t at = marker.empty() ? oldText.size() : oldText.find(marker);
  if (at == std::string_view::npos) return;
  std::string_view candidate = oldText.substr(0, at);
  bool keep = true;
  if (!marker.empty()) {
    // The candidate ends where the marker's line ("# **") starts.
    size_t lf = candidate.rfind('\n');
    keep = lf != std::string_view::npos;
    if (keep) {
      candidate = candidate.substr(0, lf);
      DropLineBreaksAtEnd(candidate, 2);
    }
  } else {
    // All of them: the text then ends the same way at every generation.
    DropLineBreaksAtEnd(candidate, static_cast<int>(candidate.size()));
  }
  if (keep) {
    if (candidate.substr(0, 2) == "\r\n") candidate.remove_prefix(2);
    // Line breaks alone are the generator's own blank lines: kept, a stray CR of them would
    // add a line at each generation.
    if (candidate.find_first_not_of("\r\n") != std::string_view::npos) out.append(candidate);
  }
  oldText = marker.empty() ? std::string_view() : oldText.substr(at + 1);
}
