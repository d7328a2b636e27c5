/*
 * Gathers segment text until a segment ends with CR, then pushes the gathered text as one line.
 */
#include "ide/editing/logical_lines.h"

#include "editor/document/text_store.h"

std::vector<std::string> LogicalLines(const TTextStore& store) {
  std::vector<std::string> lines;
  lines.reserve(static_cast<size_t>(store.NumBreaks()) + 1);
  std::string current;
  for (const TLine* line = store.FirstLine(); line; line = line->Next()) {
    current.append(line->Data(), static_cast<size_t>(line->TextLen()));
    if (line->EndsWithCR()) {
      lines.push_back(std::move(current));
      current.clear();
    }
  }
  // A trailing piece without CR is a line; nothing is pushed after a final CR.
  if (!current.empty()) lines.push_back(std::move(current));
  return lines;
}
