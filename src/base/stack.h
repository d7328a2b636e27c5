#pragma once
// The editor's general stack: a doubly linked list of items with a cursor, so that a
// step can be left (undone) and lifted again (redone) without being discarded.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/exceptions.h"

class TStack : public TObject {
 public:
  // Called with each item the stack discards.
  using TFreeItem = std::function<void(void* item)>;

  TStack() = default;
  ~TStack() override;
  TStack(const TStack&) = delete;
  TStack& operator=(const TStack&) = delete;

  const char* ClassName() const override { return "TStack"; }

  // Discards every node above the cursor, then adds ITEM on top as the new cursor.
  virtual void Push(void* item, int32_t size = 0);
  // Removes the top node and answers its item; "Stack underflow" when empty.
  virtual void* Pop();
  // Answers the cursor's item and moves the cursor one older.
  void* PopLeave();
  // Moves the cursor one newer and answers that item.
  void* LiftLeave();
  // True when the cursor is the top (nothing to lift).
  bool InsAtTop() const { return cursor_ == top_; }
  // Makes the top the cursor.
  void Synch();
  // Discards every item.
  void Clear();

  int32_t Count() const { return count_; }
  bool Empty() const { return top_ == nullptr; }
  // The item at the cursor, or null when everything has been left.
  void* CursorItem() const;

  TFreeItem FreeItem;

 private:
  struct TNode {
    void* Item;
    int32_t Size;
    TNode* Older;
    TNode* Newer;
  };
  void Discard(void* item);
  TNode* NewNode(void* item, int32_t size, TNode* older);
  void FreeNode(TNode* node);

  TNode* bottom_ = nullptr;
  TNode* cursor_ = nullptr;
  TNode* top_ = nullptr;
  int32_t count_ = 0;
  // Nodes come from blocks of a few hundred and are recycled: an undo log pushes a dozen
  // per typed character.
  std::vector<std::unique_ptr<TNode[]>> blocks_;
  TNode* spare_ = nullptr;
};
