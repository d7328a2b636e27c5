// The model's undo records and transactions, and the modified state, kept in the document's
// undo log.
#include "editor/editing/edit_model.h"

#include "editor/document/undo_stack.h"

void TEditModel::PushDoUndoOp(int32_t type, int32_t data, int32_t data2, std::optional<std::string> text) {
  TUndoStack* log = FStore->UndoStack;
  if (!log) return;
  auto* item = new TUndoItem;
  item->Type = type;
  item->Data = data;
  if (type == uiMarker)
    item->Extra = data2;
  else
    item->Data2 = data2;
  item->SetText(text);
  log->Push(item);
}

void TEditModel::EmptyUndoLog() {
  TUndoStack* log = FStore->UndoStack;
  if (!log) return;
  log->Clear();
  log->SavedCount = 0;
  // An emptied log has no open bracket: a later end marker would stand without its begin.
  log->TransactionOpen = false;
  log->TransactionTag = 0;
}

void TEditModel::PushTransactionMarks(int32_t operation, int32_t tag) {
  TUndoStack* log = FStore->UndoStack;
  if (!FUndoRecording || !log) return;
  PushDoUndoOp(uiMarker, tag, operation == uoTransBegin ? umTransBegin : umTransEnd);
  PushDoUndoOp(uiRange, FSelection.Start, FSelection.End);
  PushDoUndoOp(uiMarker, tag, operation == uoTransBegin ? umTransBegin : umTransEnd);
}

void TEditModel::UndoTransBegin(int32_t tag) {
  TUndoStack* log = FStore->UndoStack;
  if (!log || log->TransactionOpen || FUndoRunning || FLoading || !FUndoRecording) return;
  log->TransactionOpen = true;
  log->TransactionTag = tag;
  PushTransactionMarks(uoTransBegin, tag);
}

void TEditModel::UndoTransEnd(int32_t tag) {
  TUndoStack* log = FStore->UndoStack;
  if (!log || !log->TransactionOpen || log->TransactionTag != tag) return;
  PushTransactionMarks(uoTransEnd, tag);
  log->TransactionOpen = false;
  log->TransactionTag = 0;
}

bool TEditModel::GetModified() const { return FStore->UndoStack && FStore->UndoStack->GetModified(); }

void TEditModel::SetModified(bool value) {
  if (!value) EmptyUndoLog();
}

void TEditModel::MarkSaved() {
  if (FStore->UndoStack) FStore->UndoStack->MarkSaved();
}

bool TEditModel::CanUndo() const { return FStore->UndoStack && FStore->UndoStack->Count() > 0; }

bool TEditModel::CanRedo() const { return FStore->UndoStack && !FStore->UndoStack->InsAtTop(); }
