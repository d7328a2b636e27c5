// Undo and redo: replaying the model's log a transaction at a time.
#include <algorithm>

#include "editor/document/undo_stack.h"
#include "editor/editing/edit_model.h"
#include "platform/exceptions.h"
#include "platform/stream.h"

const char* const SBadUndoState = "Bad do/undo stack state";

// Forward redoes and backward undoes. A single operation is one step; from a transaction's opening
// bracket, steps repeat until its closing bracket.
void TEditModel::ReplayStep(bool forward) {
  TUndoStack* log = FStore->UndoStack;
  if (!log || (forward ? !CanRedo() : !CanUndo())) return;
  const bool held = FListener->ReplayBegins();
  auto take = [&](int32_t type) {
    // Redo lifts items from the log and undo pops them. An item of an unexpected type throws,
    // which the catch below handles.
    auto* item = static_cast<TUndoItem*>(forward ? log->LiftLeave() : log->PopLeave());
    if (item->Type != type) throw EVizodiVidu(SBadUndoState);
    return item;
  };
  // Every group ends with a marker twin whose Data and Extra equal the opening marker's.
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
        // The group is read from its other end when undoing, so the items come in reverse order.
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
        // Recording stays off while the replay edits, so that replaying adds nothing to the log.
        FUndoRecording = false;
        FUndoRunning = true;
        TChRange b = range(before), a = range(after);
        // Undo selects the inserted text, from the earlier start to the later end, puts back the
        // removed text and restores the earlier selection.
        if (!forward) {
          if (op == uoReplace)
            SetSelectionRange({Normalise(b).Start, Normalise(a).End}, true);
          else
            SetSelectionRange({Normalise(b).Start, a.End}, true);
          if (tag == utIndent || tag == utUndent) FListener->ForgetRehighlight();
          DoReplaceSel(text(removed));
          SetSelectionRange(b, true);
        } else {
          SetSelectionRange(b, true);
          if (op == uoReplace) {
            DoReplaceSel(text(inserted));
            SetSelectionRange(a, true);
          } else {
            // Rewinds the recorded stream so that every redo reads it from its start.
            inserted->Stream->SetPosition(0);
            ReplaceSelFromStream(*inserted->Stream);
            SetSelectionRange(a, false);
          }
        }
      } else if (marker->Extra == umTransEnd || marker->Extra == umTransBegin) {
        // Forward replay opens at TransBegin and backward replay opens at TransEnd.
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
      // Each step inside a transaction is rehighlighted before the next one.
      if (transaction) FListener->Rehighlight();
    } while (transaction);
  } catch (const std::exception&) {
    // Any failure empties the whole log and beeps; the flags below are reset either way.
    EmptyUndoLog();
    FListener->Beep();
  }
  FUndoRunning = false;
  FUndoRecording = true;
  FListener->ReplayEnded(held, forward);
}
