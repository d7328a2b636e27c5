// Undo and redo of TCustomVizodiVidu: recording replacements into the document's log and
// replaying them a transaction at a time.
#include <algorithm>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/document/undo_stack.h"
#include "platform/stream.h"

const char* const SBadTransaction = "Bad transaction log entry";
const char* const SBadUndoState = "Bad do/undo stack state";

void TCustomVizodiVidu::DoUndoNotify(int32_t operation, int32_t phase, int32_t count, std::optional<std::string> text,
                                     TStream* stream) {
  if (operation == uoRecordOn) {
    FModel.SetUndoRecording(true);
    return;
  }
  TUndoStack* log = FModel.Store()->UndoStack;
  if (!FModel.UndoRecording() || !log) return;
  auto fault = [&] {
    FModel.UndoRecord().reset();
    EmptyUndoLog();
    MessageBeep();
    throw EVizodiVidu(SBadTransaction);
  };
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
  auto selectedText = [&]() -> std::optional<std::string> {
    TChRange range = Normalise(FModel.Selection());
    if (range.Start == range.End) return std::nullopt;
    return TextRange(range.Start, range.End);
  };

  switch (operation) {
    case uoReplace:
    case uoImport:
      if (phase == 1) {
        if (FModel.UndoRecord()) fault();
        FModel.UndoRecord() = std::make_unique<TEditModel::TUndoRecord>();
        FModel.UndoRecord()->Operation = operation;
        FModel.UndoRecord()->Before = FModel.Selection();
        FModel.UndoRecord()->Removed = selectedText();
        if (operation == uoReplace) {
          FModel.UndoRecord()->Inserted = std::move(text);
        } else if (stream) {
          int64_t pos = stream->Position();
          auto copy = std::make_unique<TMemoryStream>();
          copy->CopyFrom(*stream, stream->Size() - pos);
          stream->SetPosition(pos);
          FModel.UndoRecord()->Stream = std::move(copy);
        }
      } else {
        if (!FModel.UndoRecord() || FModel.UndoRecord()->Operation != operation) fault();
        std::unique_ptr<TEditModel::TUndoRecord> record = std::move(FModel.UndoRecord());
        pushReplacement(operation, record->Before, std::move(record->Removed), std::move(record->Inserted),
                        std::move(record->Stream), FModel.Selection());
      }
      break;
    case uoTransBegin:
    case uoTransEnd:
      FModel.PushTransactionMarks(operation, phase);
      break;
    case uoRecordOff:
      FModel.SetUndoRecording(false);
      break;
    case uoEmpty:
      EmptyUndoLog();
      break;
    case uoRemoved:
      pushReplacement(uoReplace, {phase, phase + count}, TextRange(phase, phase + count), std::nullopt, nullptr,
                      {phase, phase});
      break;
    case uoIndented:
      pushReplacement(uoReplace, {phase, phase}, std::nullopt, text ? text->substr(0, count) : std::string(),
                      nullptr, {phase + count, phase + count});
      break;
    default:
      break;
  }
}

void TCustomVizodiVidu::DoUndo() { UndoStep(false); }

void TCustomVizodiVidu::DoReDo() { UndoStep(true); }

void TCustomVizodiVidu::UndoStep(bool forward) {
  TUndoStack* log = FModel.Store()->UndoStack;
  if (!log || (forward ? !CanRedo() : !CanUndo())) return;
  bool locked = FView.Redraw() && !FView.UpdateLock();
  if (locked) FView.SetUpdateLock(true);
  auto take = [&](int32_t type) {
    auto* item = static_cast<TUndoItem*>(forward ? log->LiftLeave() : log->PopLeave());
    if (item->Type != type) throw EVizodiVidu(SBadUndoState);
    return item;
  };
  auto takePair = [&](const TUndoItem* marker) {
    TUndoItem* pair = take(uiMarker);
    if (pair->Data != marker->Data || pair->Extra != marker->Extra) throw EVizodiVidu(SBadUndoState);
  };
  auto range = [](const TUndoItem* item) { return TChRange{item->Data, item->Data2}; };
  auto text = [](const TUndoItem* item) { return item->Text(); };
  bool transaction = false;
  int32_t tag = 0;
  try {
    do {
      TUndoItem* marker = take(uiMarker);
      if (marker->Extra == umOperation) {
        int32_t op = marker->Data;
        if (op != uoReplace && op != uoImport) throw EVizodiVidu(SBadUndoState);
        int32_t insertedType = op == uoImport ? uiStream : uiText;
        TUndoItem *before, *removed, *inserted, *after;
        if (forward) {
          before = take(uiRange);
          removed = take(uiText);
          inserted = take(insertedType);
          after = take(uiRange);
        } else {
          after = take(uiRange);
          inserted = take(insertedType);
          removed = take(uiText);
          before = take(uiRange);
        }
        takePair(marker);
        FModel.SetUndoRecording(false);
        FModel.SetUndoRunning(true);
        TChRange b = range(before), a = range(after);
        if (!forward) {
          if (op == uoReplace)
            SetSelectionRange({Normalise(b).Start, Normalise(a).End}, true);
          else
            SetSelectionRange({Normalise(b).Start, a.End}, true);
          if (tag == utIndent || tag == utUndent) FPendingParseLine = nullptr;
          ReplaceSelMessage(text(removed), true);
          SetSelectionRange(b, true);
        } else {
          SetSelectionRange(b, true);
          if (op == uoReplace) {
            ReplaceSelMessage(text(inserted), true);
            SetSelectionRange(a, true);
          } else {
            inserted->Stream->SetPosition(0);
            ImportMessage(*inserted->Stream, true);
            SetSelectionRange(a, false);
          }
        }
      } else if (marker->Extra == umTransEnd || marker->Extra == umTransBegin) {
        bool opening = (marker->Extra == umTransEnd) != forward;  // the bracket that starts this step
        TUndoItem* at = take(uiRange);
        takePair(marker);
        if (opening) {
          transaction = true;
          tag = marker->Data;
        } else {
          transaction = false;
          SetSelectionRange(range(at), true);
        }
      } else {
        throw EVizodiVidu(SBadUndoState);
      }
      if (transaction) ParseText();
    } while (transaction);
  } catch (const std::exception&) {
    EmptyUndoLog();
    MessageBeep();
  }
  FModel.SetUndoRunning(false);
  FModel.SetUndoRecording(true);
  if (!forward) ParseText();
  CaretInView();
  if (locked) {
    FView.SetUpdateLock(false);
    MarkVisibleForRepaint();
  }
  FModel.AddChangeReasons(smrcTEXT | smrcSELECTION);
  DoChange();
  // Unlocking shows the step, whoever asked for it: a menu, a key or a message.
  if (locked) Invalidate();
}
