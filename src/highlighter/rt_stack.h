#pragma once
// The lexer's run-time stack of state sets: each item a private copy of one 256-bit set.
#include <array>
#include <cstdint>

#include "editor/stack.h"

// 256 lexer states, bit n of byte n / 8 (least significant bit first) for state n.
using TStateSet = std::array<uint8_t, 32>;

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
