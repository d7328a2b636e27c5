/*
 * Undo stack on a recycled node pool. Nodes above the cursor are left items that LiftLeave can
 * redo and Push discards. count_ counts the nodes up to the cursor. FreeItem sees only items
 * dropped by Push or Clear, not those Pop returns.
 */
#include "base/stack.h"

#include "platform/string_table.h"

namespace {
[[noreturn]] void Underflow() { throw Exception(LoadStr(SStackUnderflow)); }
}  // namespace

TStack::~TStack() { Clear(); }

void TStack::Discard(void* item) {
  if (FreeItem) FreeItem(item);
}

TStack::TNode* TStack::NewNode(void* item, int32_t size, TNode* older) {
  if (!spare_) {
    constexpr int kBlock = 256;
    blocks_.push_back(std::make_unique<TNode[]>(kBlock));
    for (int i = 0; i < kBlock; ++i) {
      // Each node of a new block is threaded onto the free list through Older.
      blocks_.back()[i].Older = spare_;
      spare_ = &blocks_.back()[i];
    }
  }
  TNode* node = spare_;
  spare_ = node->Older;
  *node = TNode{item, size, older, nullptr};
  return node;
}

void TStack::FreeNode(TNode* node) {
  node->Older = spare_;
  spare_ = node;
}

void TStack::Push(void* item, int32_t size) {
  while (top_ != cursor_) Discard(Pop());
  TNode* node = NewNode(item, size, top_);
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
  // Only popping the cursor's own node lowers the count; nodes above the cursor were never
  // counted.
  if (cursor_ == node) {
    cursor_ = node->Older;
    if (count_ > 0) --count_;
  }
  top_ = node->Older;
  if (top_)
    top_->Newer = nullptr;
  else
    bottom_ = nullptr;
  FreeNode(node);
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
  if (cursor_ == top_) Underflow();
  // A null cursor means everything has been left, so the next newer node is the bottom.
  cursor_ = cursor_ ? cursor_->Newer : bottom_;
  ++count_;
  return cursor_->Item;
}

void TStack::Synch() {
  while (cursor_ != top_) LiftLeave();
}

void TStack::Clear() {
  Synch();
  while (top_) Discard(Pop());
  count_ = 0;
  blocks_.clear();  // an emptied log gives its memory back
  spare_ = nullptr;
}

void* TStack::CursorItem() const { return cursor_ ? cursor_->Item : nullptr; }
