// The model's undo records and transactions, and the modified state, kept in the document's
// undo log.
#include "editor/editing/edit_model.h"

#include "editor/document/undo_stack.h"
#include "platform/exceptions.h"
#include "platform/stream.h"


// A marker keeps its kind (umOperation, umTransBegin or umTransEnd) in Extra, and every other item
// keeps DATA2 in Data2. Without an undo log the call pushes nothing and TEXT is dropped.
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

// A bracket is three items: the marker, the selection as it stands, then the same marker again, so
// it starts and ends with that marker whichever end it is read from.
void TEditModel::PushTransactionMarks(int32_t operation, int32_t tag) {
  TUndoStack* log = FStore->UndoStack;
  if (!FUndoRecording || !log) return;
  PushDoUndoOp(uiMarker, tag, operation == uoTransBegin ? umTransBegin : umTransEnd);
  PushDoUndoOp(uiRange, FSelection.Start, FSelection.End);
  PushDoUndoOp(uiMarker, tag, operation == uoTransBegin ? umTransBegin : umTransEnd);
}

// Only one transaction is open at a time. A begin while one is open is ignored, so inner brackets
// fold into the outer step. A begin during replay, loading or with recording off opens nothing,
// and its matching end then finds nothing open.
void TEditModel::UndoTransBegin(int32_t tag) {
  TUndoStack* log = FStore->UndoStack;
  if (!log || log->TransactionOpen || FUndoRunning || FLoading || !FUndoRecording) return;
  log->TransactionOpen = true;
  log->TransactionTag = tag;
  PushTransactionMarks(uoTransBegin, tag);
}

// An end with another tag is ignored. For example, UndoTransEnd(utUndent) while utIndent is open
// leaves utIndent open.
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

const char* const SBadTransaction = "Bad transaction log entry";

// A replacement or import is recorded in two calls. Phase 1 stores the selection and the text it
// removes in FUndoRecord, and phase 2 pushes the whole step with the selection after the change.
void TEditModel::RecordUndo(int32_t operation, int32_t phase, int32_t count, std::optional<std::string> text,
                            TStream* stream) {
  if (operation == uoRecordOn) {
    FUndoRecording = true;
    return;
  }
  TUndoStack* log = FStore->UndoStack;
  if (!FUndoRecording || !log) return;
  // The open record and the whole log go before the throw, so no half-recorded step stays behind.
  auto fault = [&] {
    FUndoRecord.reset();
    EmptyUndoLog();
    if (FListener) FListener->Beep();
    throw EVizodiVidu(SBadTransaction);
  };
  // A step is seven items between two umOperation markers: the range before, the removed text, the
  // inserted text (for an import, the captured stream) and the range after.
  auto pushReplacement = [&](int32_t op, TChRange before, std::optional<std::string> removed,
                             std::optional<std::string> inserted, std::unique_ptr<TStream> importStream,
                             TChRange after) {
    PushDoUndoOp(uiMarker, op, umOperation);
    PushDoUndoOp(uiRange, before.Start, before.End);
    PushDoUndoOp(uiText, 0, 0, std::move(removed));
    if (op == uoImport) {
      auto* item = new TUndoItem;
      item->Type = uiStream;
      item->Stream.reset(static_cast<TMemoryStream*>(importStream.release()));
      log->Push(item);
    } else {
      PushDoUndoOp(uiText, 0, 0, std::move(inserted));
    }
    PushDoUndoOp(uiRange, after.Start, after.End);
    PushDoUndoOp(uiMarker, op, umOperation);
  };
  // An empty selection gives nullopt, not an empty string, so the removed item carries no text.
  auto selectedText = [&]() -> std::optional<std::string> {
    TChRange range = Normalise(FSelection);
    if (range.Start == range.End) return std::nullopt;
    return TextRange(range.Start, range.End);
  };

  switch (operation) {
    case uoReplace:
    case uoImport:
      if (phase == 1) {
        // A second phase 1 before phase 2 means the calls came out of turn.
        if (FUndoRecord) fault();
        FUndoRecord = std::make_unique<TUndoRecord>();
        FUndoRecord->Operation = operation;
        FUndoRecord->Before = FSelection;
        FUndoRecord->Removed = selectedText();
        if (operation == uoReplace) {
          FUndoRecord->Inserted = std::move(text);
        } else if (stream) {
          // Only the bytes from the current position to the end are copied. The position is then
          // put back so the import that follows still reads them all.
          int64_t pos = stream->Position();
          auto copy = std::make_unique<TMemoryStream>();
          copy->CopyFrom(*stream, stream->Size() - pos);
          stream->SetPosition(pos);
          FUndoRecord->Stream = std::move(copy);
        }
      } else {
        if (!FUndoRecord || FUndoRecord->Operation != operation) fault();
        std::unique_ptr<TUndoRecord> record = std::move(FUndoRecord);
        pushReplacement(operation, record->Before, std::move(record->Removed), std::move(record->Inserted),
                        std::move(record->Stream), FSelection);
      }
      break;
    case uoTransBegin:
    case uoTransEnd:
      PushTransactionMarks(operation, phase);
      break;
    case uoRecordOff:
      FUndoRecording = false;
      break;
    case uoEmpty:
      EmptyUndoLog();
      break;
    // The removed text is read now, so this call must come before the deletion, as UndentLines
    // makes it. For example, phase 10 and count 3 record range 10..13 with that text removed and
    // the range after as 10..10.
    case uoRemoved:
      pushReplacement(uoReplace, {phase, phase + count}, TextRange(phase, phase + count), std::nullopt, nullptr,
                      {phase, phase});
      break;
    // Only the first COUNT bytes of TEXT are kept, and a missing TEXT records an empty string. For
    // example, phase 10 and count 4 give range 10..10 before and 14..14 after.
    case uoIndented:
      pushReplacement(uoReplace, {phase, phase}, std::nullopt, text ? text->substr(0, count) : std::string(),
                      nullptr, {phase + count, phase + count});
      break;
    default:
      break;
  }
}
