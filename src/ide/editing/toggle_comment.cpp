/*
 * Splits the text at line feeds and rebuilds it, toggling a leading "#" on each line.
 */
#include "ide/editing/toggle_comment.h"

std::string ToggleCommentLines(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (size_t from = 0;;) {
    const size_t lf = text.find('\n', from);
    const std::string_view line = text.substr(from, lf == std::string_view::npos ? std::string_view::npos : lf - from);
    // Only the first character counts: "  #x" gets another "#".
    if (!line.empty() && line.front() == '#')
      out += line.substr(1);
    else
      (out += '#') += line;
    if (lf == std::string_view::npos) break;
    // A trailing line feed leaves an empty last line, which becomes "#".
    out += '\n';
    from = lf + 1;
  }
  return out;
}
