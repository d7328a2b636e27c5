/*
 * Each pushed state set is a heap copy; PopState copies the top one out and frees it, and the
 * destructor's Clear frees what remains.
 */
#include "highlighter/rt_stack.h"

TRTStack::TRTStack() { FreeItem = &TRTStack::RTStackClear; }

TRTStack::~TRTStack() { Clear(); }

void TRTStack::RTStackClear(void* item) { delete static_cast<TStateSet*>(item); }

void TRTStack::PushState(const TStateSet& set) { Push(new TStateSet(set), static_cast<int32_t>(sizeof(TStateSet))); }

void TRTStack::PopState(TStateSet& set) {
  auto* item = static_cast<TStateSet*>(Pop());
  // The set is copied out before the delete below frees the item's memory.
  set = *item;
  delete item;
}
