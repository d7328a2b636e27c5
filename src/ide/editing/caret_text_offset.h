#pragma once
// The caret's offset in an editor's text as a text with two-character line ends, which is
// how the find, bracket and breakpoint commands count: the selection start (line ends
// count one) plus one for every line end before the caret's logical line.
#include <cstdint>

class TCustomVizodiVidu;

// LINE := the caret's logical line, 0-based; the result is never below 0.
int32_t GetCaretTextOffset(TCustomVizodiVidu& editor, int32_t& line);
