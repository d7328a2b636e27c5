// Undo and redo of TCustomVizodiVidu: replaying the model's log a transaction at a time.
#include <algorithm>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/document/undo_stack.h"
#include "platform/stream.h"

const char* const SBadUndoState = "Bad do/undo stack state";

void TCustomVizodiVidu::DoUndoNotify(int32_t operation, int32_t phase, int32_t count, std::optional<std::string> text,
                                     TStream* stream) {
  try {
    FModel.RecordUndo(operation, phase, count, std::move(text), stream);
  } catch (const EVizodiVidu&) {
    MessageBeep();  // a record out of turn: the log is emptied
    throw;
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
