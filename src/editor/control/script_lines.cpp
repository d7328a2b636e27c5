#include "editor/control/script_lines.h"

#include <algorithm>

#include "editor/control/caret_control.h"
#include "editor/control/custom_vizodi_vidu.h"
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
