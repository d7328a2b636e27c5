#pragma once
// Rows and script lines. With word wrap on (and for any line of 2048 characters or more) one
// line of the text spans several rows, while the caret service, the gutter glyphs, the line
// colours and the bookmarks count rows. Every line number a user sees, types, or exchanges
// with perl is a line of the text, the one the gutter numbers on the line's first row: these
// convert between the two (all numbers 1-based).
#include <cstdint>

#include "editor/document/line.h"

class TCustomVizodiVidu;

// The line of ROW; the empty row after a final line end is a line of its own.
int32_t ScriptLineOfRow(TCustomVizodiVidu& c, int32_t row);
// The first row of LINE (the last line for a line beyond the text).
int32_t FirstRowOfScriptLine(TCustomVizodiVidu& c, int32_t line);
// The last row of LINE: its first row when it is not wrapped.
int32_t LastRowOfScriptLine(TCustomVizodiVidu& c, int32_t line);
// The number of lines: 0 for an empty text, one more than the line ends otherwise.
int32_t ScriptLineCount(const TCustomVizodiVidu& c);
// The line the caret stands on.
int32_t CaretScriptLine(TCustomVizodiVidu& c);
// Puts the caret at the start of LINE, as the caret service's rows do for a row.
void PlaceCaretOnScriptLine(TCustomVizodiVidu& c, int32_t line);

// The characters of the line that holds character INDEX, from its first row's start to the end
// of its last row, its line end included: what a command on "the caret's line" works on, the
// same whether word wrap cuts the line into rows or not. The empty row after a final line end
// is a line without characters (INDEX, INDEX).
TChRange ScriptLineRange(const TCustomVizodiVidu& c, int32_t index);
// The column (from 0) of character INDEX in its line: tabs reach their stops counted from the
// line's start, as the line shows with word wrap off. With CHARACTERS a wide character counts
// one column (the status bar's count), else two (display cells).
int32_t ScriptColumnOfIndex(const TCustomVizodiVidu& c, int32_t index, bool characters = false);

// Glyphs and colours of a whole line: every row of it, as re-wrapping gives every row of a
// line the glyphs and colours of its first row.
void AddScriptLineGlyph(TCustomVizodiVidu& c, uint16_t glyph, int32_t line);
void RemoveScriptLineGlyph(TCustomVizodiVidu& c, uint16_t glyph, int32_t line);
bool ScriptLineHasGlyph(TCustomVizodiVidu& c, uint16_t glyph, int32_t line);
void SetScriptLineColor(TCustomVizodiVidu& c, int32_t line, int32_t color);
