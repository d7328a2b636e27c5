#pragma once
// The model of an editor control: the document it shows, anchor and caret with the caret's
// column, and the editing done on them: the mutation core, replacing the selection, block
// indent and undent, lines rewritten in place, undo recording and replay, and the columns a
// row's tabs make. It also keeps the change reasons DoChange reports, the modified state and
// the scratch buffers of the mutation core, word wrap and search. The control owns one and
// hears of its changes through TEditListener; its state is kept in the private base declared
// beside it (edit_state.h) and read and changed only through these methods.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/document/line_info.h"
#include "editor/document/text_store.h"
#include "editor/editing/edit_listener.h"
#include "editor/editing/edit_state.h"
#include "editor/settings/editor_settings.h"
#include "editor/view/point.h"

class TLine;
class TStream;

class TEditModel : private TEditState {
 public:
  using TUndoRecord = TEditState::TUndoRecord;

  // ---- The document shown
  TTextStore* Store() const { return FStore; }
  void SetStore(TTextStore* store) { FStore = store; }

  // Who is told of the changes (the control; not owned).
  void SetListener(TEditListener* listener) { FListener = listener; }

  // ---- The settings edits follow (positions.cpp): the option bits, the tab stops and the
  // indent step. The model is handed where the control keeps the settings in use, once: the
  // control takes up another language's settings with its highlighter, and a language's
  // settings are shared by its editors and changed in place.
  void SetSettings(TSM_Settings* const* inUse) { FSettings = inUse; }
  // Whether OPTION (an smo* bit) is on.
  bool HasOption(uint32_t option) const { return ((*FSettings)->Options & option) != 0; }
  // The block shift's step (1 to 19).
  int32_t IndentStep() const;

  // ---- Columns: a row's characters as its tabs and wide characters lay them out
  // (positions.cpp)
  // The column after COLUMN at which a tab ends.
  int32_t NextTabStop(int32_t column) const;
  // The column of offset OFFSET into LINE, and the offset of COLUMN (the character whose cell
  // holds it, never after the row's CR).
  int32_t CharOffsetToColumn(int32_t offset, const TLine* line) const;
  int32_t ColumnToCharOffset(int32_t column, const TLine* line) const;
  // The column of character INDEX on its row.
  int32_t ColumnOfIndex(int32_t index) const;
  // 1-based (row, column) of the view to 1-based (logical line, character position), and
  // back; a column of ROW (1-based) to the offset into it, and back.
  TPoint CurrentViewToUnwrapped(TPoint rowColumn) const;
  TPoint UnwrappedToCurrentView(TPoint linePosition) const;
  int32_t CurrentViewColumnToCharOffset(int32_t column, int32_t row) const;
  int32_t CharOffsetToCurrentViewColumn(int32_t offset, int32_t row) const;

  // ---- The mutation core (mutation.cpp): every change of the text ends here.
  // Inserts TEXT at the caret (appends while loading), normalised and in chunks, the caret
  // after each; answers the characters inserted.
  int32_t InsertText(std::string_view text);
  // Inserts CHUNK (normalised) at POSITION (the end while loading); answers its length.
  int32_t InsertChunk(int32_t position, std::string_view chunk);
  // Removes characters START .. END.
  void DeleteRange(int32_t start, int32_t end);
  // Replaces the selection with TEXT (appends while loading): in virtual space the gap to
  // the caret is filled first; one undo transaction.
  void DoReplaceSel(std::string_view text);
  // The same, and unless QUIET the listener shows and reports it.
  void ReplaceSel(std::string_view text, bool quiet);
  // The rest of STREAM replaces the selection; the caret after it.
  void ReplaceSelFromStream(TStream& stream);
  // Blanks (and tabs with smoUseTAB and smoSmartFill) filling columns FROM .. TO; with KEEP
  // false they replace the selection at once, as a user's edit.
  std::string FormPadding(int32_t fromColumn, int32_t toColumn, bool keep);

  // ---- Block indent and undent (block_indent.cpp)
  // Shifts the logical lines of the selection right by COUNT (0: IndentStep) blanks, or
  // tabs when bit 0 of FLAGS asks for them and smoUseTAB is on, or (bit 1) by COUNT columns
  // filled as FormPadding fills them; one undo step.
  void IndentLines(int32_t count, int32_t flags);
  // Shifts them left by up to COUNT (0: IndentStep) leading blanks or tabs, or with bit 0 of
  // FLAGS by those that end within COUNT columns; one undo step.
  void UndentLines(int32_t count, int32_t flags);
  // Replaces RANGE with TEXT as one undo step; when TEXT has as many lines as RANGE, line by
  // line, each the least replacement inside the line (line_rewrite.cpp).
  void RewriteLines(TChRange range, std::string_view text);

  // ---- Selection and caret
  // Anchor (Start) and caret (End).
  const TChRange& Selection() const { return FSelection; }
  // The one way the selection changes: RANGE, kept inside the text and on character
  // boundaries (each end as CharStartAt puts it).
  void SetSelection(TChRange range) { FSelection = {CharStartAt(range.Start), CharStartAt(range.End)}; }
  // Selects RANGE (a Start of -1: everything) as the selection messages do (selection.cpp):
  // without smoCaretAfterEOL a vertical move keeps to the tracked column and any other move
  // tracks the column it ends at. The listener hears of the rows to draw again and, unless
  // QUIET, of the move.
  void SetSelectionRange(TChRange range, bool quiet);
  // The anchor moves to the caret.
  void CollapseToCaret() { FSelection.Start = FSelection.End; }
  // The selection's lower end, and its length with line ends as SelLineStyle says.
  int32_t SelStart() const { return std::min(FSelection.Start, FSelection.End); }
  int32_t SelLength() const;
  // The caret stands in virtual space beyond the end of its row.
  bool BeyondEOL() const { return FBeyondEOL; }
  void SetBeyondEOL(bool beyond) { FBeyondEOL = beyond; }
  // The caret's column, the one a vertical move keeps to.
  int32_t CaretColumn() const { return FCaretColumn; }
  void SetCaretColumn(int32_t column) { FCaretColumn = column; }
  // The column tracked for the caret (smoColumnTrack).
  int32_t TrackColumn() const { return FTrackColumn; }
  void SetTrackColumn(int32_t column) { FTrackColumn = column; }
  // The next selection change is a vertical move.
  bool VerticalMove() const { return FVerticalMove; }
  void SetVerticalMove(bool vertical) { FVerticalMove = vertical; }
  // Insert (true) or overwrite.
  bool InsertMode() const { return FInsertMode; }
  void SetInsertMode(bool insert) { FInsertMode = insert; }

  // ---- The text (model_text.cpp)
  // INDEX kept within the text (0 .. NumChars) and moved back to the start of the character
  // that holds it: the bytes of one UTF-8 sequence are one character.
  int32_t CharStartAt(int32_t index) const;
  // The character at INDEX, or zero at or past the end.
  char CharAt(int32_t index) const;
  // The index after the character at INDEX (a character of several bytes is passed whole),
  // at most NumChars; and the index of the character before INDEX, at least 0.
  int32_t NextCharIndex(int32_t index) const;
  int32_t PrevCharIndex(int32_t index) const;
  // Characters START .. END as stored (bare CR line ends).
  std::string TextRange(int32_t start, int32_t end) const;
  // Characters START .. END with line ends as SelLineStyle says (CR LF or CR).
  std::string ExportRange(int32_t start, int32_t end) const;
  // The text's length with line ends as SelLineStyle says.
  int32_t TextLength() const;
  // The text of ROW without its CR; empty for a row without segment.
  std::string RowText(int32_t row) const;
  // Where character INDEX lies: its segment, row and the segment's start; the index just
  // after a final CR lies on a row of its own.
  TLineInfo InfoAt(int32_t index) const {
    TLineInfo info;
    info.Line = FStore->LineAtChar(index, info.Row, info.Start);
    if (info.Line && index >= info.Start + info.Line->Len && info.Line->EndsWithCR()) ++info.Row;
    return info;
  }
  // INDEX's offset into its row (0 on the row after a final CR, the row's length past a
  // row without line end).
  int32_t OffsetInRow(int32_t index) const;
  // The segment of ROW (the last one beyond it), its start index and the row reached.
  TLine* RowLine(int32_t row, int32_t& start, int32_t& reached) const;
  // The characters of the logical line that holds character INDEX, from its first row's start
  // to the end of its last row, its line end included; the empty row after a final line end
  // is a line without characters (INDEX, INDEX).
  TChRange LineRangeAt(int32_t index) const;

  // ---- Change reasons: the smrc* bits the next DoChange reports
  uint32_t ChangeReasons() const { return FChangeReasons; }
  void AddChangeReasons(uint32_t reasons) { FChangeReasons |= reasons; }
  void ClearChangeReasons() { FChangeReasons = 0; }

  // ---- The control's life and loading
  bool Destroying() const { return FDestroying; }
  void SetDestroying(bool destroying) { FDestroying = destroying; }
  // Every insertion is appended and nothing is recorded for undo.
  bool Loading() const { return FLoading; }
  void SetLoading(bool loading) { FLoading = loading; }

  // ---- Undo records, transactions and the modified state (edit_model.cpp)
  // Recording into the document's undo log is on; an undo step is being replayed.
  bool UndoRecording() const { return FUndoRecording; }
  void SetUndoRecording(bool recording) { FUndoRecording = recording; }
  bool UndoRunning() const { return FUndoRunning; }
  void SetUndoRunning(bool running) { FUndoRunning = running; }
  // The open replacement record (null: none).
  std::unique_ptr<TUndoRecord>& UndoRecord() { return FUndoRecord; }
  // Pushes one item onto the document's undo log (none: nothing).
  void PushDoUndoOp(int32_t type, int32_t data, int32_t data2, std::optional<std::string> text = std::nullopt);
  // Records OPERATION as the undo log knows it: 1 replacement and 4 stream import (PHASE 1
  // before the change, with the TEXT or STREAM to insert; 2 after it), 2 and 3 transaction
  // begin and end (PHASE: the tag), 6 and 7 recording on and off, 8 empty the log, 9 COUNT
  // characters about to be removed at PHASE, 10 TEXT inserted at PHASE. A record out of turn
  // empties the log, beeps and raises EVizodiVidu.
  void RecordUndo(int32_t operation, int32_t phase = 0, int32_t count = 0,
                  std::optional<std::string> text = std::nullopt, TStream* stream = nullptr);
  // Empties the undo log and closes its transaction.
  void EmptyUndoLog();
  // Pushes the begin or end marks (OPERATION uoTransBegin or uoTransEnd) of transaction TAG
  // with the selection, while recording.
  void PushTransactionMarks(int32_t operation, int32_t tag);
  // Opens transaction TAG unless one is open, an undo step runs, the text is loading or
  // recording is off; closes it when TAG is the open one's.
  void UndoTransBegin(int32_t tag);
  void UndoTransEnd(int32_t tag);
  bool GetModified() const;
  // False empties the undo log (a fresh start, as after a load); true does nothing.
  void SetModified(bool value);
  // The text as it stands is the file's now; the undo log is kept.
  void MarkSaved();
  bool CanUndo() const;
  bool CanRedo() const;
  // Replays the last step of the log backwards (undo) or the next one forwards (redo), a
  // transaction at a time (undo.cpp). A log out of order is emptied, with a beep.
  void Undo() { ReplayStep(false); }
  void Redo() { ReplayStep(true); }

  // ---- Scratch buffers, kept between calls so that they only grow
  // The mutation core: normalised chunks, a segment's text being rebuilt, the segments cut
  // from it before they are linked.
  std::unique_ptr<char[]>& InsertBuffer() { return FInsertBuffer; }
  std::string& BuildBuffer() { return FBuildBuffer; }
  std::vector<TLine*>& NewPieces() { return FNewPieces; }
  // Word wrap: a logical line being re-formatted, its highlight bytes, its new row ends and
  // its old rows.
  std::string& WrapBuffer() { return FWrapBuffer; }
  std::basic_string<uint8_t>& WrapFormats() { return FWrapFormats; }
  std::vector<int32_t>& WrapEnds() { return FWrapEnds; }
  std::vector<TLine*>& WrapRows() { return FWrapRows; }
  // The line tracks' IDs.
  TLineTrackManager& TrackManager() { return FTrackManager; }
  const TLineTrackManager& TrackManager() const { return FTrackManager; }
  // Search: the stream made by the first search, and the last search's skip tables.
  std::unique_ptr<TEdStream>& SearchStream() { return FSearchStream; }
  TSkipTable& SkipTable() { return FSkipTable; }

 private:
  void DeleteEverything();
  void ReplayStep(bool forward);
  const TSM_Settings& Settings() const { return **FSettings; }

  TEditListener* FListener = nullptr;
  TSM_Settings* const* FSettings = nullptr;
};
