#include "editor/control/script_lines.h"

#include <algorithm>

#include "editor/control/caret_control.h"
#include "editor/control/control_parts.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/document/text_chars.h"
#include "editor/document/text_store.h"

namespace {

// The text ends with a line end, so one empty row lies after the last segment.
bool EndsWithLineEnd(const TTextStore& store) { return store.LastLine() && store.LastLine()->EndsWithCR(); }

}  // namespace

int32_t ScriptLineOfRow(TCustomVizodiVidu& c, int32_t row) {
  const TTextStore& store = c.Document();
  if (row > store.NumLines && EndsWithLineEnd(store)) return store.NumBreaks() + 1;
  return c.CurrentViewToUnwrapped({std::max(row, 1), 1}).X;
}

int32_t FirstRowOfScriptLine(TCustomVizodiVidu& c, int32_t line) {
  const TTextStore& store = c.Document();
  if (line > store.NumBreaks() && EndsWithLineEnd(store)) return store.NumLines + 1;
  return c.UnwrappedToCurrentView({std::max(line, 1), 1}).X;
}

int32_t LastRowOfScriptLine(TCustomVizodiVidu& c, int32_t line) {
  const int32_t first = FirstRowOfScriptLine(c, line);
  const TTextStore& store = c.Document();
  if (first > store.NumLines) return first;
  if (line >= ScriptLineCount(c)) return store.NumLines;
  return FirstRowOfScriptLine(c, line + 1) - 1;
}

int32_t ScriptLineCount(const TCustomVizodiVidu& c) {
  const TTextStore& store = c.Document();
  return store.NumChars == 0 ? 0 : store.NumBreaks() + 1;
}

int32_t CaretScriptLine(TCustomVizodiVidu& c) { return ScriptLineOfRow(c, c.Caret().GetVisibleRow()); }

void PlaceCaretOnScriptLine(TCustomVizodiVidu& c, int32_t line) {
  c.Caret().SetVisibleRow(FirstRowOfScriptLine(c, line));
  c.Caret().SetVisibleColumn(1);
}

TChRange ScriptLineRange(const TCustomVizodiVidu& c, int32_t index) {
  return TControlParts::Model(c).LineRangeAt(index);
}

int32_t ScriptColumnOfIndex(const TCustomVizodiVidu& c, int32_t index, bool characters) {
  const TTextStore& store = c.Document();
  int32_t row = 0, start = 0;
  const TLine* line = store.LineAtChar(index, row, start);
  if (!line || (index >= start + line->Len && line->EndsWithCR())) return 0;
  const TLine* first = line;
  while (first->IsContinuation() && first->Prev()) first = first->Prev();
  // Row by row from the line's start: a row without tabs and wide characters only adds its
  // length, so a long wrapped line costs its rows, not its characters.
  const bool utf8 = TextIsUtf8();
  int32_t column = 0, wide = 0;
  for (const TLine* l = first;; l = l->Next()) {
    const int32_t n = l == line ? std::min(index - start, l->TextLen()) : l->Len;
    if (!(l->Flags & lfHasTab) && !(utf8 && (l->Flags & lfHasHighByte))) {
      column += n;
    } else {
      const char* data = l->Data();
      for (int32_t i = 0; i < n;) {
        if (data[i] == '\t') {
          column = c.NextTabStop(column);
          ++i;
          continue;
        }
        const int32_t len = CharLenAt(data + i, n - i), cells = CharCells(data + i, len);
        column += cells;
        if (characters && cells == 2) ++wide;
        i += len;
      }
    }
    if (l == line) break;
  }
  return column - wide;
}

namespace {

// Calls F with every row of LINE that has a segment (the empty row after a final line end
// has none, and a glyph given to it would land on the row above).
template <class F>
void ForEachRowOf(TCustomVizodiVidu& c, int32_t line, F f) {
  const int32_t last = std::min(LastRowOfScriptLine(c, line), c.Document().NumLines);
  for (int32_t row = FirstRowOfScriptLine(c, line); row <= last; ++row) f(row);
}

}  // namespace

void AddScriptLineGlyph(TCustomVizodiVidu& c, uint16_t glyph, int32_t line) {
  ForEachRowOf(c, line, [&](int32_t row) { c.AddLineGlyph(glyph, row); });
}

void RemoveScriptLineGlyph(TCustomVizodiVidu& c, uint16_t glyph, int32_t line) {
  ForEachRowOf(c, line, [&](int32_t row) { c.RemoveLineGlyph(glyph, row); });
}

bool ScriptLineHasGlyph(TCustomVizodiVidu& c, uint16_t glyph, int32_t line) {
  return c.LineHasGlyph(glyph, FirstRowOfScriptLine(c, line));
}

void SetScriptLineColor(TCustomVizodiVidu& c, int32_t line, int32_t color) {
  ForEachRowOf(c, line, [&](int32_t row) { c.SetLineColor(row, color); });
}
