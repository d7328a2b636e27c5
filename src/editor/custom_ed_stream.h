#pragma once
// The lexer protocol over an editor's text: the current character and position, moving
// one character either way, and the end test. Positions are 0-based character indexes
// into the whole text, every line end counting one character.
#include <cstdint>

#include "platform/stream.h"

class TCustomEdStream : public TStream {
 public:
  // The character at the position; 0 past the end of the text.
  virtual char GetYYchar() = 0;
  virtual int32_t GetYYpos() = 0;
  virtual void SetYYpos(int32_t position) = 0;
  virtual bool yyeof() = 0;
  virtual void yyadvance() = 0;
  virtual void yyretard() = 0;
  // Offset of the current character within its line segment (the position for a stream
  // that has a single segment).
  virtual int32_t GetSegOffset() { return GetYYpos(); }

  const char* ClassName() const override { return "TCustomEdStream"; }
};
