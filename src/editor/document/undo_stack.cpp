/*
 * Holds undo items on a stack that deletes each item it frees as a TUndoItem, and keeps track of
 * whether the saved text can still be reached by undo or redo.
 */
#include "editor/document/undo_stack.h"

#include <cstring>

#include "platform/stream.h"

void TUndoItem::SetText(const std::optional<std::string>& text) {
  if (!text) {
    TextData.reset();
    TextLen = 0;
    return;
  }
  TextLen = static_cast<int32_t>(text->size());
  TextData.reset(new char[text->size() + 1]);
  std::memcpy(TextData.get(), text->data(), text->size());
  TextData[text->size()] = '\0';
}

TUndoStack::TUndoStack() { FreeItem = &TUndoStack::ClearUpProc; }

TUndoStack::~TUndoStack() { Clear(); }

void TUndoStack::Push(void* item, int32_t size) {
  // A saved depth above the current one lay among the undone steps this push discards: saved at 5,
  // undone to 3, then a push marks it lost.
  if (SavedCount > Count()) SavedCount = kSavedLost;
  TStack::Push(item, size);
}

void TUndoStack::ClearUpProc(void* item) { delete static_cast<TUndoItem*>(item); }
