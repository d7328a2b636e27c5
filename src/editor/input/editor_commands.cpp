// The editor's commands (TCommandAction): caret moves, which extend the selection when asked,
// and the editing commands that the key map and the windows run through ExecuteCommand.
#include <algorithm>

#include "base/char_class.h"
#include "editor/control/control_parts.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/lines_adapter.h"
#include "editor/control/messages.h"
#include "editor/control/script_lines.h"
#include "editor/document/undo_stack.h"
#include "editor/settings/command_action.h"

namespace {
// Where a caret index lies. AfterFinalBreak: on the empty row after a final line break,
// which has no segment of its own (Line is then the last segment).
struct TCaretPlace {
  TLine* Line = nullptr;
  int32_t Row = 0;
  int32_t Start = 0;
  bool AfterFinalBreak = false;
};

TCaretPlace PlaceOf(TCustomVizodiVidu& c, int32_t index) {
  const TLineInfo info = c.InfoFromIndex(index);
  TCaretPlace place{info.Line, info.Row, info.Start, false};
  place.AfterFinalBreak = info.Line && info.Line->EndsWithCR() && index >= info.Start + info.Line->Len;
  return place;
}

// The common end of the moves: the anchor follows the caret unless the selection is extended.
void MoveCaret(TCustomVizodiVidu& c, int32_t caret, bool extend) {
  TControlParts::Model(c).AddChangeReasons(smrcSELECTION);
  c.SetSelectionRange({extend ? TControlParts::Selection(c).Start : caret, caret}, false);
  c.CaretInView();
}

// Moves the caret from PLACE to TARGET, the row above or below, keeping its column.
void MoveVertically(TCustomVizodiVidu& c, const TCaretPlace& place, TLine* target, int32_t targetStart, bool extend) {
  TEditModel& edit = TControlParts::Model(c);
  const int32_t caret = TControlParts::Selection(c).End;
  if (c.CanProcessCaretAfterEOL()) {
    // The wanted column is the caret's column; a shorter row puts the caret into virtual space.
    const int32_t endOffset = target->TextLen();
    edit.SetBeyondEOL(edit.CaretColumn() > c.CharOffsetToColumn(endOffset, target));
    const int32_t offset = edit.BeyondEOL() ? endOffset : c.ColumnToCharOffset(edit.CaretColumn(), target);
    MoveCaret(c, targetStart + offset, extend);
    return;
  }
  int32_t column = c.ColumnOfIndex(caret);
  if (!(c.HasOption(smoColumnTrack) && c.Measurer().FixedPitch())) {
    // With a proportional font the caret keeps its pixel x.
    const int32_t x = c.ColumnToXCoord(column, place.Line);
    if (x >= 0) column = c.XCoordToColumn(x, target);
  }
  if (!extend) edit.SetVerticalMove(true);
  MoveCaret(c, targetStart + c.ColumnToCharOffset(column, target), extend);
  edit.SetCaretColumn(c.ColumnOfIndex(TControlParts::Selection(c).End));
}

void CommandLeft(TCustomVizodiVidu& c, bool extend) {
  TEditModel& edit = TControlParts::Model(c);
  int32_t caret = TControlParts::Selection(c).End;
  if (c.CanProcessCaretAfterEOL()) {
    const TCaretPlace place = PlaceOf(c, caret);
    if (edit.BeyondEOL() && place.Line && !place.AfterFinalBreak) {
      const int32_t endColumn = c.CharOffsetToColumn(place.Line->TextLen(), place.Line);
      edit.SetCaretColumn(edit.CaretColumn() - 1);
      if (edit.CaretColumn() <= endColumn) {
        edit.SetBeyondEOL(false);
        edit.SetCaretColumn(endColumn);
      }
      MoveCaret(c, place.Start + place.Line->TextLen(), extend);
      return;
    }
    // At the start of a row the caret stays: there is no wrap to the row above.
    if (!place.Line || place.AfterFinalBreak || caret == place.Start) return;
  }
  caret = c.PrevCharIndex(caret);
  edit.SetBeyondEOL(false);
  edit.SetCaretColumn(c.ColumnOfIndex(caret));
  MoveCaret(c, caret, extend);
}

void CommandRight(TCustomVizodiVidu& c, bool extend) {
  TEditModel& edit = TControlParts::Model(c);
  int32_t caret = TControlParts::Selection(c).End;
  if (c.CanProcessCaretAfterEOL()) {
    const TCaretPlace place = PlaceOf(c, caret);
    if (edit.BeyondEOL()) {
      if (edit.CaretColumn() < kMaxSegmentLen) edit.SetCaretColumn(edit.CaretColumn() + 1);
      MoveCaret(c, caret, extend);
      return;
    }
    if (place.Line && !place.AfterFinalBreak && caret - place.Start == place.Line->TextLen()) {
      // At the line end the caret steps into virtual space; its index stays.
      edit.SetBeyondEOL(true);
      edit.SetCaretColumn(c.CharOffsetToColumn(place.Line->TextLen(), place.Line) + 1);
      MoveCaret(c, caret, extend);
      return;
    }
  }
  caret = c.NextCharIndex(caret);
  edit.SetCaretColumn(c.ColumnOfIndex(caret));
  MoveCaret(c, caret, extend);
}

void CommandLineHome(TCustomVizodiVidu& c, bool extend) {
  TEditModel& edit = TControlParts::Model(c);
  const TCaretPlace place = PlaceOf(c, TControlParts::Selection(c).End);
  if (!place.Line || place.AfterFinalBreak) return;
  edit.SetBeyondEOL(false);
  edit.SetCaretColumn(0);
  MoveCaret(c, place.Start, extend);
}

void CommandLineEnd(TCustomVizodiVidu& c, bool extend) {
  TEditModel& edit = TControlParts::Model(c);
  const TCaretPlace place = PlaceOf(c, TControlParts::Selection(c).End);
  if (!place.Line || place.AfterFinalBreak) return;
  edit.SetBeyondEOL(false);
  // Trailing blanks and tabs are passed over: the caret stops after the last other character.
  int32_t offset = place.Line->TextLen();
  while (offset > 0 && IsBlankOrTab(place.Line->Data()[offset - 1])) --offset;
  edit.SetCaretColumn(c.CharOffsetToColumn(offset, place.Line));
  edit.SetVerticalMove(false);
  MoveCaret(c, place.Start + offset, extend);
}

void CommandUp(TCustomVizodiVidu& c, bool extend) {
  TEditModel& edit = TControlParts::Model(c);
  const TCaretPlace place = PlaceOf(c, TControlParts::Selection(c).End);
  if (!place.Line) return;
  if (place.AfterFinalBreak) {
    edit.SetBeyondEOL(false);
    edit.SetCaretColumn(0);
    MoveCaret(c, place.Start, extend);
    edit.SetTrackColumn(0);
    return;
  }
  TLine* target = place.Line->Prev();
  if (!target) return;
  MoveVertically(c, place, target, place.Start - target->Len, extend);
}

void CommandDown(TCustomVizodiVidu& c, bool extend) {
  TEditModel& edit = TControlParts::Model(c);
  const TCaretPlace place = PlaceOf(c, TControlParts::Selection(c).End);
  if (!place.Line || place.AfterFinalBreak) return;
  TLine* target = place.Line->Next();
  if (target) {
    MoveVertically(c, place, target, place.Start + place.Line->Len, extend);
  } else if (place.Line->EndsWithCR()) {
    // To the empty row after the final line break; the tracked column is kept for the way back.
    edit.SetBeyondEOL(false);
    if (!extend) edit.SetVerticalMove(true);
    MoveCaret(c, TControlParts::Store(c)->NumChars, extend);
    edit.SetCaretColumn(0);
  }
}

// Page up (ROWS < 0) and page down: the caret and the view's top row move by a page.
void CommandPage(TCustomVizodiVidu& c, int32_t rows, bool extend) {
  TEditModel& edit = TControlParts::Model(c);
  const TCaretPlace place = PlaceOf(c, TControlParts::Selection(c).End);
  if (!place.Line) return;
  const int32_t targetRow = place.Row + rows;
  int32_t caret = TControlParts::Store(c)->NumChars;
  if (targetRow < TControlParts::Store(c)->NumLines) TControlParts::Store(c)->LineAtRow(std::max(targetRow, 0), caret);
  c.Perform(SM_TOPROW, smSet, std::max(c.TopRow() + rows, 0));
  edit.SetBeyondEOL(false);
  if (!extend) edit.SetVerticalMove(true);
  MoveCaret(c, caret, extend);
  edit.SetCaretColumn(c.ColumnOfIndex(TControlParts::Selection(c).End));
  TControlParts::View(c).FScreenInvalid = true;
  c.Invalidate();
}

void CommandWord(TCustomVizodiVidu& c, bool left, bool extend) {
  TEditModel& edit = TControlParts::Model(c);
  int32_t caret = left ? c.WordBefore() : c.WordAfter();
  if (caret < 0) caret = left ? 0 : TControlParts::Selection(c).End;
  edit.SetBeyondEOL(false);
  edit.SetCaretColumn(c.ColumnOfIndex(caret));
  MoveCaret(c, caret, extend);
}

void CommandDocEnd(TCustomVizodiVidu& c, bool extend) {
  TEditModel& edit = TControlParts::Model(c);
  const int32_t end = TControlParts::Store(c)->NumChars;
  if (TControlParts::Selection(c).End == end) return;
  edit.SetBeyondEOL(false);
  edit.SetCaretColumn(c.ColumnOfIndex(end));
  MoveCaret(c, end, extend);
}

void CommandDelete(TCustomVizodiVidu& c) {
  TEditModel& edit = TControlParts::Model(c);
  TChRange range = Normalise(TControlParts::Selection(c));
  const bool pad = edit.BeyondEOL() && range.Start == range.End;
  // Nothing to do records nothing: an empty step would make the text look modified.
  if (!pad && range.Start == range.End && range.End >= TControlParts::Store(c)->NumChars) return;
  c.UndoTransBegin(utDelete);
  if (pad) {
    // Deleting in virtual space joins the next line to the caret: the gap is filled first.
    const TCaretPlace place = PlaceOf(c, range.End);
    const int32_t from = place.Line ? c.CharOffsetToColumn(place.Line->TextLen(), place.Line) : 0;
    const std::string padding = c.FormPadding(from, edit.CaretColumn(), true);
    edit.SetBeyondEOL(false);
    c.ReplaceSelMessage(padding, false);
    range = Normalise(TControlParts::Selection(c));
  }
  if (range.Start != range.End || range.End < TControlParts::Store(c)->NumChars) {
    if (range.Start == range.End) c.SetSelectionRange({range.Start, c.NextCharIndex(range.Start)}, false);
    c.ReplaceSelMessage({}, false);
  }
  c.UndoTransEnd(utDelete);
}

void CommandBackspace(TCustomVizodiVidu& c, bool extend) {
  TEditModel& edit = TControlParts::Model(c);
  if (edit.BeyondEOL()) {
    CommandLeft(c, extend);
    return;
  }
  const TChRange range = Normalise(TControlParts::Selection(c));
  if (range.Start == range.End && range.End == 0) return;
  c.UndoTransBegin(utDelete);
  if (range.Start == range.End) c.SetSelectionRange({c.PrevCharIndex(range.End), range.End}, false);
  c.ReplaceSelMessage({}, false);
  edit.SetCaretColumn(c.ColumnOfIndex(TControlParts::Selection(c).End));
  c.UndoTransEnd(utDelete);
}

void CommandDeleteLine(TCustomVizodiVidu& c) {
  TEditModel& edit = TControlParts::Model(c);
  if (TControlParts::Selection(c).Start != TControlParts::Selection(c).End) return;
  const TCaretPlace place = PlaceOf(c, TControlParts::Selection(c).End);
  // The empty row after a final line break has no line of its own to delete.
  if (!place.Line || place.AfterFinalBreak) return;
  edit.SetBeyondEOL(false);
  // The whole line, every row word wrap made of it: a row alone would leave half a statement.
  c.SetSelectionRange(ScriptLineRange(c, place.Start), false);
  c.ReplaceSelMessage({}, false);
  edit.SetCaretColumn(c.ColumnOfIndex(TControlParts::Selection(c).End));
}

// Delete previous word (LEFT) and delete next word: the word move extends, then a delete.
// Read-only refuses only the delete, so there the word is left selected.
void CommandDeleteWord(TCustomVizodiVidu& c, bool left) {
  const int32_t caret = TControlParts::Selection(c).End;
  if ((left ? c.WordBefore() : c.WordAfter()) == caret) return;
  const int32_t tag = left ? utDeletePrevWord : utDeleteNextWord;
  // Read-only, only the move happens: it must not leave an empty step in the undo log.
  const bool edits = !c.GetReadOnly();
  if (edits) c.UndoTransBegin(tag);
  // Backwards the two steps show as one change, inside a Lines update.
  if (left) c.Lines().BeginUpdate();
  c.ExecuteCommand(left ? caWORDLEFT : caWORDRIGHT, 0, true);
  c.ExecuteCommand(caDELETE, 0, false);
  if (left) c.Lines().EndUpdate();
  if (edits) c.UndoTransEnd(tag);
}

void CommandScrollUp(TCustomVizodiVidu& c) {
  if (c.TopRow() <= 0) return;
  c.Perform(SM_TOPROW, smSet, c.TopRow() - 1);
  // The caret does not leave the view at the bottom.
  const int32_t caretY = c.PosFromIndex(TControlParts::Selection(c).End).Y;
  if (caretY + c.Measurer().LineHeight() >= c.Get_ClientHeight()) c.ExecuteCommand(caUP, 0, false);
}

void CommandScrollDown(TCustomVizodiVidu& c) {
  if (c.TopRow() >= TControlParts::Store(c)->NumLines - 1) return;
  // The caret does not leave the view at the top.
  const int32_t caretY = c.PosFromIndex(TControlParts::Selection(c).End).Y;
  if (caretY <= c.Measurer().LineHeight()) c.ExecuteCommand(caDOWN, 0, false);
  c.Perform(SM_TOPROW, smSet, c.TopRow() + 1);
}

bool IsEditingCommand(int32_t code) {
  switch (code) {
    case caCUT: case caPASTE: case caDELETE: case caBACKSPACE: case caBLOCKIND: case caBLOCKUND:
    case caDELETELINE: case caUNDO: case caREDO:
      return true;
    default:
      return false;
  }
}
}  // namespace

void TCustomVizodiVidu::ExecuteCommand(int32_t code, int32_t, bool extend) {
  if (code < 0 || code >= CommandActionCount) return;
  if (GetReadOnly() && IsEditingCommand(code)) return;
  if (code >= caSETBOOKMARK0 && code < caSETBOOKMARK0 + 10) {
    SetBookmark(code - caSETBOOKMARK0, -1, 0);
    return;
  }
  if (code >= caGOTOBOOKMARK0 && code < caGOTOBOOKMARK0 + 10) {
    JumpToBookmark(code - caGOTOBOOKMARK0);
    return;
  }
  switch (code) {
    case caLEFT: CommandLeft(*this, extend); break;
    case caRIGHT: CommandRight(*this, extend); break;
    case caLINEHOME: CommandLineHome(*this, extend); break;
    case caLINEEND: CommandLineEnd(*this, extend); break;
    case caUP: CommandUp(*this, extend); break;
    case caDOWN: CommandDown(*this, extend); break;
    case caPAGEUP: CommandPage(*this, -std::max(FView.VisibleRows(), 1), extend); break;
    case caPAGEDOWN: CommandPage(*this, std::max(FView.VisibleRows(), 1), extend); break;
    case caWORDLEFT: CommandWord(*this, true, extend); break;
    case caWORDRIGHT: CommandWord(*this, false, extend); break;
    case caDOCSTART:
      FModel.SetBeyondEOL(false);
      FModel.SetCaretColumn(0);
      MoveCaret(*this, 0, extend);
      break;
    case caDOCEND: CommandDocEnd(*this, extend); break;
    case caCUT:
      FModel.AddChangeReasons(smrcUSEREDIT | smrcTEXT | smrcSELECTION);
      FModel.SetBeyondEOL(false);
      FModel.SetCaretColumn(ColumnOfIndex(GetSelStart()));
      Perform(WM_CUT, 0, 0);
      break;
    case caCOPY: Perform(WM_COPY, 0, 0); break;
    case caPASTE:
      Perform(WM_PASTE, 0, 0);
      FModel.SetCaretColumn(ColumnOfIndex(FModel.Selection().End));
      break;
    case caDELETE: CommandDelete(*this); break;
    case caBACKSPACE: CommandBackspace(*this, extend); break;
    case caBLOCKIND:
    case caBLOCKUND:
      // One indent step, as "Use tab character" says: in tabs or blanks as the editor's own
      // indents, and out by one step's columns whatever fills them.
      Perform(code == caBLOCKIND ? SM_INDENT : SM_UNDENT, 0, code == caBLOCKIND ? 2 : 1);
      FModel.SetCaretColumn(ColumnOfIndex(GetSelStart()));
      FModel.SetBeyondEOL(false);
      break;
    case caINSTOGGLE:
      FModel.SetInsertMode(!FModel.InsertMode());
      FModel.AddChangeReasons(smrcINSMODE);
      DoChange();
      Invalidate();
      break;
    case caDELETELINE: CommandDeleteLine(*this); break;
    case caUNDO: Perform(EM_UNDO, 0, 0); break;
    case caREDO: Perform(SM_REDO, 0, 0); break;
    case caDELPREVWORD: CommandDeleteWord(*this, true); break;
    case caPRINTSEL:
      if (!FPrintService.Printer() && OnPrintSelectionRequest) OnPrintSelectionRequest(this);
      else PrintSelection();
      break;
    case caDELNEXTWORD: CommandDeleteWord(*this, false); break;
    case caSCROLLUP: CommandScrollUp(*this); break;
    case caSCROLLDOWN: CommandScrollDown(*this); break;
    default: break;
  }
}
