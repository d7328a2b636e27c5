#pragma once
// The lexer's run-time stack of state sets: each item a private copy of one 256-bit set.
#include <cstdint>

#include "base/set256.h"
#include "base/stack.h"

class TRTStack : public TStack {
 public:
  // Items this stack discards are freed by RTStackClear unless the owner sets another
  // disposal callback.
  TRTStack();
  ~TRTStack() override;
  const char* ClassName() const override { return "TRTStack"; }

  void PushState(const TStateSet& set);
  // Pops the top set into SET; "Stack underflow" when empty.
  void PopState(TStateSet& set);

  // Frees one item's copy.
  static void RTStackClear(void* item);
};
