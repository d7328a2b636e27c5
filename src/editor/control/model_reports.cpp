// What the model tells the control of its changes: the view keeps its reference row, the
// edited rows wait for re-highlighting and for word wrap, rows are drawn again, the caret is
// scrolled into view and the events fire.
#include "editor/control/custom_vizodi_vidu.h"

#include "editor/control/messages.h"

void TCustomVizodiVidu::TextChanging(int32_t at) {
  if (at < FView.TopIndex()) FModel.Store()->TopLine = nullptr;
}

void TCustomVizodiVidu::LineDropped(TLine* line) {
  if (FPendingParseLine == line) FPendingParseLine = nullptr;
  if (FModel.Store()->TopLine == line) FModel.Store()->TopLine = nullptr;
}

// Of the lfReparse flags set ahead only one is read where it counts: ParseText starts a run
// only when the pending segment carries lfReparse or lfParseRequested (the run itself goes on
// while codes or contexts differ and reads no flag; word wrap reads lfReparse only to decide
// whether it keeps it). LINE already carries the flag from its new text. The segments after
// it matter when the pending segment is one of them and lost its flag before a run: set from
// outside (SM_PARSELINE), or an earlier edit with no run after it whose row was painted
// since, which clears the flags. Then these flags are what lets the next run start.
void TCustomVizodiVidu::RehighlightFrom(TLine* line, bool ahead) {
  if (!FPendingParseLine) FPendingParseLine = line;
  if (!ahead) return;
  // The re-highlighter looks this far ahead of a change.
  for (int32_t i = 0; line && i < FView.VisibleRows() + 2; ++i, line = line->Next()) line->Flags |= lfReparse;
}

void TCustomVizodiVidu::RowsChanged(TLine* first, TLine* last) {
  if (HasOption(smoWordWrap)) UpdateFormat(first, last);
}

void TCustomVizodiVidu::RowsRemoved(TLine* first, TLine* last, bool rowsGone) {
  FixRefPoint();
  if (HasOption(smoWordWrap)) UpdateFormat(first, last);
  if (rowsGone) MarkVisibleForRepaint();
}

void TCustomVizodiVidu::TextChanged(int32_t at, int32_t count) {
  FixRefPoint();
  if (OnTextChange) OnTextChange(this, at, count);
}

void TCustomVizodiVidu::TextCleared() {
  FPendingParseLine = nullptr;
  FView.SetTopRow(0);
  FView.SetTopIndex(0);
  if (OnTextChange) OnTextChange(this, 0, 0);
}

namespace {
// Marks the segments of RANGE that lie in the view.
void MarkRangeForRepaint(TCustomVizodiVidu& c, TTextStore& store, TChRange range) {
  if (range.Start == range.End && !c.GetShowFocusLine()) return;
  int32_t row, start;
  TLine* line = store.LineAtChar(range.Start, row, start);
  int32_t lastRow = c.TopRow() + c.VisibleRows();
  for (; line && row <= lastRow && start <= range.End; start += line->Len, line = line->Next(), ++row)
    if (row >= c.TopRow()) line->Flags |= lfRepaint;
}
}  // namespace

void TCustomVizodiVidu::SelectionMoving(TChRange from, TChRange to) {
  FixRefPoint();
  MarkRangeForRepaint(*this, *FModel.Store(), from);
  MarkRangeForRepaint(*this, *FModel.Store(), to);
}

void TCustomVizodiVidu::SelectionChanged(TChRange from) {
  if (!FView.Redraw()) return;
  if (Normalise(FModel.Selection()) == from) {
    ParseText();
  } else {
    FModel.AddChangeReasons(smrcSELECTION);
  }
  if (!FModel.BeyondEOL()) CaretInView();
  DoChange();
  Invalidate();
}

void TCustomVizodiVidu::SelectionReplaced() {
  if (!FView.Redraw()) return;
  FModel.AddChangeReasons(smrcTEXT | smrcSELECTION);
  CaretInView();
  DoChange();
  UpdateScrollBars();
  Invalidate();
}

bool TCustomVizodiVidu::HoldDrawing() {
  const bool redraw = FView.Redraw();
  Perform(WM_SETREDRAW, 0, 0);
  return redraw;
}

void TCustomVizodiVidu::ShowHeldEdits(bool drawing) {
  CaretInView();
  if (drawing) Perform(WM_SETREDRAW, 1, 0);
  Invalidate();
}

void TCustomVizodiVidu::Rehighlight() { ParseText(); }

void TCustomVizodiVidu::ForgetRehighlight() { FPendingParseLine = nullptr; }

bool TCustomVizodiVidu::ReplayBegins() {
  const bool held = FView.Redraw() && !FView.UpdateLock();
  if (held) FView.SetUpdateLock(true);
  return held;
}

void TCustomVizodiVidu::ReplayEnded(bool held, bool forward) {
  if (!forward) ParseText();
  CaretInView();
  if (held) {
    FView.SetUpdateLock(false);
    MarkVisibleForRepaint();
  }
  FModel.AddChangeReasons(smrcTEXT | smrcSELECTION);
  DoChange();
  // Unlocking shows the step, whoever asked for it: a menu, a key or a message.
  if (held) Invalidate();
}

void TCustomVizodiVidu::Beep() { MessageBeep(); }
