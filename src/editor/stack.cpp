/*
 * A doubly linked stack of untyped items with a cursor. Push and Pop work at the top. PopLeave and
 * LiftLeave move the cursor down and up without freeing nodes. count_ counts the nodes from the
 * bottom up to the cursor. Discarded items go to FreeItem when one is set.
 */
#include "editor/stack.h"

#include "platform/string_table.h"

namespace {
[[noreturn]] void Underflow() { throw Exception(LoadStr(SStackUnderflow)); }
}  // namespace

TStack::~TStack() { Clear(); }

void TStack::Discard(void* item) {
  if (FreeItem) FreeItem(item);
}

// Items left above the cursor by PopLeave are discarded first. With three items and one PopLeave,
// a Push drops the old top and ends with three items again.
void TStack::Push(void* item, int32_t size) {
  while (top_ != cursor_) Discard(Pop());
  auto* node = new TNode{item, size, top_, nullptr};
  if (top_)
    top_->Newer = node;
  else
    bottom_ = node;
  top_ = cursor_ = node;
  ++count_;
}

void* TStack::Pop() {
  if (!top_) Underflow();
  TNode* node = top_;
  void* item = node->Item;
  // count_ drops only when the popped node was the cursor's, since nodes above the cursor were
  // never counted.
  if (cursor_ == node) {
    cursor_ = node->Older;
    if (count_ > 0) --count_;
  }
  top_ = node->Older;
  if (top_)
    top_->Newer = nullptr;
  else
    bottom_ = nullptr;
  delete node;
  return item;
}

void* TStack::PopLeave() {
  if (!cursor_) Underflow();
  void* item = cursor_->Item;
  cursor_ = cursor_->Older;
  if (count_ > 0) --count_;
  return item;
}

void* TStack::LiftLeave() {
  // A null cursor stands below the bottom, so lifting from it goes to bottom_.
  if (cursor_ == top_) Underflow();
  cursor_ = cursor_ ? cursor_->Newer : bottom_;
  ++count_;
  return cursor_->Item;
}

void TStack::Synch() {
  while (cursor_ != top_) LiftLeave();
}

void TStack::Clear() {
  // Synch first lifts the cursor to the top, so every Pop runs through the cursor and each item
  // reaches FreeItem.
  Synch();
  while (top_) Discard(Pop());
  count_ = 0;
}

void* TStack::CursorItem() const { return cursor_ ? cursor_->Item : nullptr; }
