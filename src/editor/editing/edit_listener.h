#pragma once
// What the model tells the control that shows it while it changes the text: the control
// keeps its view on the rows, re-highlights and re-wraps them, and fires its events.
#include <cstdint>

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
  // The model put the selection where it now is: the control shows it and tells it as a move.
  virtual void SelectionChanged() = 0;

 protected:
  ~TEditListener() = default;
};
