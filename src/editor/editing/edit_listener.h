#pragma once
// What the model tells the control that shows it while it changes the text: the control
// keeps its view on the rows, re-highlights and re-wraps them, draws, scrolls and fires its
// events.
#include <cstdint>

#include "editor/document/line.h"

class TLine;

class TEditListener {
 public:
  // The text is about to change at AT: a view reference before it no longer holds.
  virtual void TextChanging(int32_t at) = 0;
  // LINE is about to be freed: nothing may keep pointing at it.
  virtual void LineDropped(TLine* line) = 0;
  // An edit made or changed LINE: re-highlighting starts there (AHEAD: the rows the
  // re-highlighter looks at after it are flagged as well).
  virtual void RehighlightFrom(TLine* line, bool ahead) = 0;
  // Rows FIRST .. LAST hold inserted text: word wrap cuts them again.
  virtual void RowsChanged(TLine* first, TLine* last) = 0;
  // Rows FIRST .. LAST (null: none) hold the text around a deletion: the view takes its
  // reference again, word wrap cuts them again, and with ROWSGONE every row in view is drawn
  // again.
  virtual void RowsRemoved(TLine* first, TLine* last, bool rowsGone) = 0;
  // The text changed at AT: COUNT characters came (COUNT > 0) or went (COUNT < 0).
  virtual void TextChanged(int32_t at, int32_t count) = 0;
  // The whole text went: the view goes back to the start.
  virtual void TextCleared() = 0;
  // The selection moves from FROM to TO (both in order): their rows in view are drawn again.
  virtual void SelectionMoving(TChRange from, TChRange to) = 0;
  // The selection moved from FROM (in order) to where it now is: the control shows it, brings
  // the caret into view and reports the move.
  virtual void SelectionChanged(TChRange from) = 0;
  // The selection was replaced: the control brings the caret into view and reports and shows
  // the change.
  virtual void SelectionReplaced() = 0;
  // A run of edits begins: drawing stops; answers whether it was on. When the run is done the
  // caret is brought into view, drawing comes back (when DRAWING: it was on) and the view is
  // drawn again.
  virtual bool HoldDrawing() = 0;
  virtual void ShowHeldEdits(bool drawing) = 0;
  // Re-highlighting runs now from the line it waits at; or forgets that line, so that the
  // next edit sets it.
  virtual void Rehighlight() = 0;
  virtual void ForgetRehighlight() = 0;
  // An undo or redo step begins (answers whether the control held its updates for it) and
  // ends: the control shows the step and reports it.
  virtual bool ReplayBegins() = 0;
  virtual void ReplayEnded(bool held, bool forward) = 0;
  // Something asked was refused (a log out of order).
  virtual void Beep() = 0;

 protected:
  ~TEditListener() = default;
};
