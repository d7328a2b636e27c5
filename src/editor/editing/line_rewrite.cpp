// Lines changed in place (commenting, uncommenting): a text that gives the lines of a range
// as many new lines goes in line by line, each line's change the least replacement inside the
// line, so no line end is deleted or typed. Every line keeps its segment, and with it its
// line track, bookmark, glyphs and colours (the breakpoints and marks an owner tags lines
// with); Undo and Redo replay those replacements, so they keep them too.
#include <algorithm>

#include "editor/document/normalise.h"
#include "editor/document/undo_stack.h"
#include "editor/editing/edit_model.h"
#include "platform/text_encoding.h"

namespace {
// The lines of TEXT, split at each CR (the part after the last CR is a line too).
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  for (size_t from = 0;;) {
    const size_t cr = text.find('\r', from);
    lines.push_back(text.substr(from, cr == std::string_view::npos ? std::string_view::npos : cr - from));
    if (cr == std::string_view::npos) return lines;
    from = cr + 1;
  }
}

// Whether the byte at I of TEXT continues a character that begins before it (a cut there
// would split the character).
bool InsideCharacter(std::string_view text, size_t i) {
  return i < text.size() && TextIsUtf8() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80;
}

// What OLD and NEW share at their starts (HEAD) and ends (TAIL), cut between characters, the
// tail not overlapping the head.
void CommonEnds(std::string_view old, std::string_view now, size_t& head, size_t& tail) {
  const size_t shorter = std::min(old.size(), now.size());
  head = 0;
  while (head < shorter && old[head] == now[head]) ++head;
  while (head > 0 && (InsideCharacter(old, head) || InsideCharacter(now, head))) --head;
  tail = 0;
  while (tail < shorter - head && old[old.size() - 1 - tail] == now[now.size() - 1 - tail]) ++tail;
  while (tail > 0 && (InsideCharacter(old, old.size() - tail) || InsideCharacter(now, now.size() - tail))) --tail;
}
}  // namespace

void TEditModel::RewriteLines(TChRange range, std::string_view text) {
  range = Normalise(range);
  range.Start = std::clamp(range.Start, 0, FStore->NumChars);
  range.End = std::clamp(range.End, range.Start, FStore->NumChars);
  const std::string now = NormaliseText(text);
  const std::string was = TextRange(range.Start, range.End);
  const std::vector<std::string_view> oldLines = SplitLines(was), newLines = SplitLines(now);
  if (oldLines.size() != newLines.size()) {
    // Lines come or go: an ordinary replacement.
    SetSelectionRange(range, true);
    ReplaceSel(now, false);
    return;
  }
  const bool redraw = FListener->HoldDrawing();
  UndoTransBegin(utRewriteLines);
  int32_t at = range.Start;  // where the current line starts now
  for (size_t k = 0; k < oldLines.size(); ++k) {
    const std::string_view old = oldLines[k], line = newLines[k];
    size_t head = 0, tail = 0;
    CommonEnds(old, line, head, tail);
    const int32_t from = at + static_cast<int32_t>(head);
    const int32_t removed = static_cast<int32_t>(old.size() - head - tail);
    const std::string_view inserted = line.substr(head, line.size() - head - tail);
    if (removed > 0 || !inserted.empty()) {
      SetSelection({from, from + removed});
      FBeyondEOL = false;
      DoReplaceSel(inserted);
    }
    at += static_cast<int32_t>(line.size()) + 1;
  }
  const int32_t end = range.Start + static_cast<int32_t>(now.size());
  SetSelectionRange({end, end}, true);
  UndoTransEnd(utRewriteLines);
  if (!redraw) return;  // reported, as a replacement is, once drawing is on again
  FListener->ShowHeldEdits(true);
  FListener->SelectionReplaced();
}
