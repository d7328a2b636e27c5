/*
 * Sends a run's newest error lines to several output panes, each line followed by CR. Short lines
 * gather in one string, which goes to every pane in one call. A line longer than 64 KiB first
 * flushes what is gathered, then reaches all panes as a single shared QByteArray.
 */
#include "debugger/ui/error_output.h"

#include <QByteArray>

#include <algorithm>

#include "debugger/ui/output_pane.h"

namespace {
// Lines up to this length are joined with their neighbours.
constexpr size_t kJoinedLine = 64u << 10;
}  // namespace

void AppendErrorOutput(const std::vector<std::string>& lines, size_t added, std::initializer_list<TOutputPane*> panes) {
  std::string joined;
  auto flush = [&] {
    for (TOutputPane* pane : panes) pane->Append(joined);
    joined.clear();
  };
  for (size_t i = lines.size() - std::min(added, lines.size()); i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.size() > kJoinedLine) {
      if (!joined.empty()) flush();
      const QByteArray shared(line.data(), static_cast<qsizetype>(line.size()));
      for (TOutputPane* pane : panes) pane->AppendShared(shared);
    } else {
      joined.append(line);
    }
    // A long line's CR goes into joined, so it leads the next piece.
    joined.push_back('\r');
  }
  if (!joined.empty()) flush();
}
