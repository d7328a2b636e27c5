/*
 * Undo stack whose freer deletes each entry as a TUndoItem; destruction clears it.
 */
#include "editor/undo_stack.h"

#include "platform/stream.h"

TUndoStack::TUndoStack() { FreeItem = &TUndoStack::ClearUpProc; }

TUndoStack::~TUndoStack() { Clear(); }

void TUndoStack::ClearUpProc(void* item) { delete static_cast<TUndoItem*>(item); }
