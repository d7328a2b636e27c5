// The editor control's typing: a character typed at the caret (overwrite mode, auto-indent),
// tab to column, and a character of several bytes pressed whole.
#include <algorithm>
#include <cstdint>

#include "base/char_class.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "editor/control/script_lines.h"
#include "editor/document/undo_stack.h"

namespace {

// The number of blanks and tabs LINE starts with.
int32_t LeadingBlanks(const TLine* line) {
  const int32_t end = line->TextLen();
  int32_t n = 0;
  while (n < end && IsBlankOrTab(line->Data()[n])) ++n;
  return n;
}

// The number of blanks and tabs the line whose first row is FIRST starts with, over as many
// of its rows as they fill.
int32_t LineLeadingBlanks(const TLine* first) {
  int32_t n = 0;
  for (const TLine* l = first; l; l = l->Next()) {
    const int32_t k = LeadingBlanks(l);
    n += k;
    if (k < l->TextLen() || !l->Next() || !l->Next()->IsContinuation()) break;
  }
  return n;
}

// The indent column of the line whose first row is FIRST: the column after its leading blanks
// and tabs, at most LIMIT of them.
int32_t LineIndent(const TCustomVizodiVidu& c, const TLine* first, int32_t limit) {
  const int32_t start = c.Document().LineStart(first);
  return ScriptColumnOfIndex(c, start + std::min(LineLeadingBlanks(first), limit));
}

// The indent column of the nearest line from FROM upwards that holds something other than
// blanks and tabs; 0 when there is none. A wrapped line's indent is that of its first row.
int32_t NonBlankIndent(const TCustomVizodiVidu& c, const TLine* from) {
  for (const TLine* l = from; l; l = l->Prev()) {
    if (LeadingBlanks(l) == l->TextLen()) continue;
    while (l->IsContinuation() && l->Prev()) l = l->Prev();
    return LineIndent(c, l, INT32_MAX);
  }
  return 0;
}

// The column where the word after column COLUMN of LINE begins: the rest of the word at the
// column and the blanks after it are passed over; at the line's end, its end column.
int32_t NextWordColumn(const TCustomVizodiVidu& c, const TLine* line, int32_t column) {
  const int32_t end = line->TextLen();
  TCellWalk walk(line->Data(), end, c.Settings().GetTabStops(), c.GetTabDefault());
  while (!walk.AtEnd() && column >= walk.NextColumn()) walk.Step();  // to the character that covers the column
  int32_t i = walk.Offset();
  while (i < end && !IsBlankOrTab(line->Data()[i])) ++i;
  while (i < end && IsBlankOrTab(line->Data()[i])) ++i;
  return c.CharOffsetToColumn(i, line);
}
}  // namespace

void TCustomVizodiVidu::KeyPressCharacter(std::string_view character) {
  if (character.empty()) return;
  char key = character[0];
  if (character.size() == 1)
    KeyPress(key);
  else
    PressCharacter(key, character);
}

void TCustomVizodiVidu::TypeChar(char c, bool held) { TypeCharacter(std::string_view(&c, 1), held); }

void TCustomVizodiVidu::TypeCharacter(std::string_view character, bool held) {
  if (GetReadOnly() || character.empty()) return;
  UndoTransBegin(utTyping);
  FModel.AddChangeReasons(smrcSELECTION | smrcUSEREDIT | smrcTEXT);
  const bool enter = character == "\r";
  // Auto-indent: the new line starts with the blanks and tabs that begin this one (not
  // more than lie before the caret), or, after an empty line, with the indent of the
  // nearest line above that holds something.
  bool indent = false;
  int32_t indentColumn = 0;
  const int32_t at = Normalise(FModel.Selection()).Start;
  if (enter && HasOption(smoAutoIndent)) {
    const TLineInfo info = InfoFromIndex(at);
    if (!info.Line) {
      indent = true;  // an empty text: nothing to take over
    } else if (info.Line->EndsWithCR() && at >= info.Start + info.Line->Len) {
      indent = true;  // the empty row after a final line break: the last segment lies above it
      indentColumn = NonBlankIndent(*this, info.Line);
    } else if (info.Line->TextLen() == 0) {
      indent = true;
      indentColumn = NonBlankIndent(*this, info.Line->Prev());
    } else {
      // The caret's line, not its row: a later row of a wrapped line starts with no blanks.
      const TLine* first = info.Line;
      while (first->IsContinuation() && first->Prev()) first = first->Prev();
      const int32_t lineStart = FModel.Store()->LineStart(first);
      if (std::min(LineLeadingBlanks(first), at - lineStart) > 0) {
        indent = true;
        indentColumn = LineIndent(*this, first, at - lineStart);
      }
    }
  }
  if (!FModel.InsertMode() && !enter && FModel.Selection().Start == FModel.Selection().End && !FModel.BeyondEOL()) {
    // Overwrite: the character at the caret is replaced, but a line end never.
    const int32_t caret = FModel.Selection().End;
    if (caret < FModel.Store()->NumChars && CharAt(caret) != '\r') SetSelectionRange({caret, NextCharIndex(caret)}, true);
  }
  const bool hold = enter && indent && !HasOption(smoWordWrap);
  ReplaceSelMessage(character, hold || held);
  // Reported once the caret has its place: a listener of the text change may have reported
  // (and so used up) the reasons above while the text was still being replaced.
  FModel.AddChangeReasons(smrcSELECTION | smrcUSEREDIT | smrcTEXT);
  if (indent) {
    if (indentColumn > 0)
      FormPadding(0, indentColumn, false);
    else if (hold && !held)
      SetSelectionRange(FModel.Selection(), false);  // the notification held back
  }
  UndoTransEnd(utTyping);
}

void TCustomVizodiVidu::TabToColumn() {
  if (GetReadOnly()) return;
  const int32_t caret = FModel.Selection().End;
  const TLineInfo info = InfoFromIndex(caret);
  int32_t column = FModel.BeyondEOL() ? FModel.CaretColumn() : ColumnOfIndex(caret);
  const TLine* above = nullptr;
  if (info.Line && info.Line->EndsWithCR() && caret >= info.Start + info.Line->Len) {
    above = info.Line;  // the empty row after a final line break
    column = 0;
  } else if (info.Line) {
    above = info.Line->Prev();
  }
  int32_t target = NextTabStop(column);
  if (above && HasOption(smoTabToColumn)) {
    // Under the next word of the nearest line above that reaches past the column.
    for (const TLine* l = above; l; l = l->Prev()) {
      if (CharOffsetToColumn(l->TextLen(), l) <= column) continue;
      target = NextWordColumn(*this, l, column);
      break;
    }
  }
  UndoTransBegin(utTyping);
  FormPadding(column, target, false);
  UndoTransEnd(utTyping);
}
