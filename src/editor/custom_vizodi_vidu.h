#pragma once
// The editor control's core: its document, caret and selection, the mutation core,
// undo and redo, line tracks, and the message dispatch through which every state change
// travels. The widget hosts it and supplies measuring, painting and scrolling by
// overriding the seams at the end of the class.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core_settings.h"
#include "editor/ed_stream.h"
#include "editor/line.h"
#include "editor/line_tracks.h"
#include "editor/text_measurer.h"
#include "editor/text_search.h"
#include "editor/text_store.h"

class TStream;
class TSM_BreakpointData;
class TSM_CaretControl;

// TChangeReason bits of FChangeReasons.
enum : uint32_t {
  smrcSELECTION = 0x01,
  smrcTEXT = 0x02,
  smrcUPDATE = 0x04,
  smrcEFFECT = 0x08,
  smrcSCROLL = 0x10,
  smrcINSMODE = 0x20,
  smrcOPTIONS = 0x40,
  smrcUSEREDIT = 0x80,
};

struct TPoint {
  int32_t X = 0;
  int32_t Y = 0;
  bool operator==(const TPoint&) const = default;
};

// Where a character index lies: its segment (null for an empty document), the row and
// the segment's start index.
struct TLineInfo {
  TLine* Line = nullptr;
  int32_t Row = 0;
  int32_t Start = 0;
};

class TCustomVizodiVidu : public TObject {
 public:
  using TNotifyEvent = std::function<void(TObject* sender)>;
  using TTextEvent = std::function<void(TObject* sender, int32_t start, int32_t extent)>;
  using TLineTrackEvent = std::function<void(TObject* sender, int32_t trackID)>;
  using TSM_BreakpointEvent = std::function<void(TObject* sender, TSM_BreakpointData* data)>;
  using TCharTest = std::function<bool(char c)>;

  TCustomVizodiVidu();
  ~TCustomVizodiVidu() override;
  TCustomVizodiVidu(const TCustomVizodiVidu&) = delete;
  TCustomVizodiVidu& operator=(const TCustomVizodiVidu&) = delete;
  const char* ClassName() const override { return "TCustomVizodiVidu"; }

  // ---- Message interface (custom_vizodi_vidu.cpp)
  intptr_t Perform(uint32_t msg, uintptr_t wParam, intptr_t lParam);
  virtual intptr_t Int_Perform(uint32_t msg, uintptr_t wParam, intptr_t lParam) { return Perform(msg, wParam, lParam); }

  // ---- Positions (positions.cpp)
  TLineInfo InfoFromIndex(int32_t index);
  TLine* LineFromIndex(int32_t index, int32_t& start);
  // The segment of ROW (the last one beyond it), its start index and the row reached.
  TLine* LineFromLineIndex(int32_t row, int32_t& start, int32_t& reached);
  int32_t OffsetIntoLine(int32_t index);
  void FixRefPoint();
  int32_t CharOffsetToColumn(int32_t offset, const TLine* line) const;
  int32_t ColumnToCharOffset(int32_t column, const TLine* line) const;
  int32_t NextTabStop(int32_t column) const;
  std::string GetTabColumns() const;
  void SetTabColumns(std::string_view text);
  int32_t GetTabDefault() const { return FSettings->TabDefault; }
  void SetTabDefault(int32_t value);
  int32_t LeftRefPoint() const;
  int32_t GetRightMargin() const { return FSettings->RightMargin; }
  void SetRightMargin(int32_t value);
  int32_t XCoordToColumn(int32_t x, const TLine* line) const;
  int32_t ColumnToXCoord(int32_t column, const TLine* line) const;
  int32_t IndexFromPos(TPoint point);
  TPoint PosFromIndex(int32_t index);
  // 1-based (row, column) of the view to 1-based (logical line, character position).
  TPoint CurrentViewToUnwrapped(TPoint rowColumn);
  TPoint UnwrappedToCurrentView(TPoint linePosition);
  int32_t CurrentViewColumnToCharOffset(int32_t column, int32_t row);
  int32_t CharOffsetToCurrentViewColumn(int32_t offset, int32_t row);
  // The column of character INDEX on its row.
  int32_t ColumnOfIndex(int32_t index);
  bool CanProcessCaretAfterEOL() const;

  // ---- Selection and text access (selection.cpp)
  virtual int32_t GetSelStart();
  virtual void SetSelStart(int32_t index);
  virtual int32_t GetSelLength();
  virtual void SetSelLength(int32_t length);
  std::string GetSelText();
  void SetSelText(std::string_view text);
  // Copies at most SIZE - 1 characters of the selection (line ends as SelLineStyle says)
  // and a terminating zero into BUFFER; answers the characters written.
  int32_t GetSelTextBuf(char* buffer, int32_t size);
  void SetSelTextBuf(std::string_view text);
  void SelectAll();
  int32_t GetTextLen() const;
  virtual void Clear();
  // Characters START .. END as stored (bare CR line ends).
  std::string TextRange(int32_t start, int32_t end) const;
  // The whole text as stored.
  std::string Text() const { return TextRange(0, FStore->NumChars); }
  // Characters START .. END with line ends as SelLineStyle says (CR LF or CR).
  std::string ExportRange(int32_t start, int32_t end) const;
  // The text of ROW without its CR; empty for a row without segment.
  std::string GetLineText(int32_t row);
  // The character at INDEX, or zero at or past the end.
  char CharAt(int32_t index) const;
  bool IsWordStart(char c) const;
  bool IsWordChar(char c) const;
  int32_t WordBefore();
  int32_t WordAfter();
  virtual void DoChange();
  TSM_CaretControl& Caret() { return *FCaret; }

  // ---- Text search (text_search.cpp)
  // The find message: the index of the first hit of TEXT at or after the selection's
  // start, or -1. FLAGS: smfSearchText, smfMatchCase, smfWholeWord. Selection, caret and
  // display stay as they are.
  int32_t DoFindText(uintptr_t flags, const char* text);

  // ---- Mutation core (mutation.cpp)
  // Replaces the selection with TEXT (appends while loading); one undo transaction.
  void DoReplaceSel(std::string_view text);
  // Inserts TEXT at the caret; answers the characters inserted after normalisation.
  int32_t InsertSel(std::string_view text);
  // Loading mode: every insertion is appended after the last segment and nothing is
  // recorded in the undo log.
  void BeginLoading() { FLoading = true; }
  void EndLoading() { FLoading = false; }
  bool Loading() const { return FLoading; }
  // Blanks (and tabs with smoUseTAB and smoSmartFill) filling columns FROM .. TO; with
  // KEEP false they are inserted at the selection at once.
  std::string FormPadding(int32_t fromColumn, int32_t toColumn, bool keep);

  // ---- Undo and redo (undo.cpp)
  void PushDoUndoOp(int32_t type, int32_t data, int32_t data2, std::optional<std::string> text = std::nullopt);
  // OPERATION as the undo log knows it: 1 replacement and 4 stream import (PHASE 1
  // before the change, with the TEXT or STREAM to insert; 2 after it), 2 and 3 transaction
  // begin and end (PHASE: the tag), 6 and 7 recording on and off, 8 empty the log, 9 COUNT
  // characters about to be removed at PHASE, 10 TEXT inserted at PHASE.
  void DoUndoNotify(int32_t operation, int32_t phase = 0, int32_t count = 0,
                    std::optional<std::string> text = std::nullopt, TStream* stream = nullptr);
  void UndoTransBegin(int32_t tag);
  void UndoTransEnd(int32_t tag);
  void DoUndo();
  void DoReDo();
  bool GetModified() const;
  void SetModified(bool value);
  bool CanUndo() const;
  bool CanRedo() const;

  // ---- Line tracks (line_track_api.cpp); rows 1-based
  int32_t AddLineTrack(int32_t row, int32_t value);
  void DoTrackAdd(TObject* sender, int32_t id);
  void DoTrackRemove(TObject* sender, int32_t id);
  void RemoveLineTrack(int32_t id);
  bool IsLineTrackIDValid(int32_t id) const;
  int32_t GetLineTrackData(int32_t id) const;
  void SetLineTrackData(int32_t id, int32_t value);
  int32_t GetFirstLineTrackID() const;
  int32_t NextLineTrackID(int32_t id) const;
  int32_t GetFirstTrackIDOnLine(int32_t row);
  // The 1-based row of the ID's segment, counted from the top.
  int32_t LineTrackIDToLineNo(int32_t id) const;
  void ClearLineTracks();
  // The track objects that hold live IDs.
  std::vector<TLineTrack*> LiveTracks() const;

  // ---- Breakpoint marks
  virtual void DoBreakpointFree(TObject* sender, TSM_BreakpointData* data);
  virtual void DoBreakpointStateChange(TObject* sender, TSM_BreakpointData* data);

  // ---- Seams for the parts that plug in later. Each does the least its part would.
  // Re-formats the logical lines from FIRST to LAST for word wrap (null: from the start /
  // to the end). The core already keeps every segment within the segment limit, so
  // without word wrap there is nothing to do.
  virtual void UpdateFormat(TLine* first, TLine* last);
  // Re-highlights from FPendingParseLine. No highlighter is attached yet: nothing to do.
  virtual void ParseText() {}
  // Named bookmarks follow the text (the document's named-bookmark list).
  virtual void BookmarksAdding(int32_t count, int32_t position);
  virtual void BookmarksRemoving(int32_t count, int32_t position);
  virtual void BookmarksClearAll() {}
  // Custom marks follow the text (the document's mark list).
  virtual void MarksAdding(int32_t count, int32_t position);
  virtual void MarksRemoving(int32_t count, int32_t position);
  // Scrolls the caret into view.
  virtual void CaretInView() {}
  // Repaints the window; updates the scroll bars.
  virtual void Invalidate() {}
  virtual void UpdateScrollBars() {}
  virtual void MessageBeep() { ++FBeeps; }
  // Replaces the selection with the text of STREAM from its position.
  virtual void DoImport(TStream& stream);

  // ---- State (names as the rest of the control uses them)
  TTextStore* FStore;
  TCoreSettings FOwnSettings;
  TCoreSettings* FSettings = &FOwnSettings;
  TTextMeasurer* FMeasurer;  // never null
  TChRange FSelection;
  TLine* FPendingParseLine = nullptr;
  bool FBeyondEOL = false;
  bool FShowFocusLine = false;
  bool FRedraw = true;
  bool FInsertMode = true;
  bool FReadOnly = false;
  bool FUpdateLock = false;
  bool FVerticalMove = false;
  bool FScreenInvalid = true;
  bool FDestroying = false;
  int32_t FCaretColumn = 0;
  int32_t FTrackColumn = 0;
  int32_t FClientWidth = 0;
  int32_t FClientHeight = 0;
  int32_t FTopIndex = 0;
  int32_t FTopRow = 0;
  int32_t FLeftColumn = 0;
  int32_t FVisibleColumns = 1;
  int32_t FVisibleRows = 1;
  uint32_t FChangeReasons = 0;
  int32_t FBeeps = 0;  // MessageBeep calls, for the record
  TLineTrackManager FTrackManager;
  std::unique_ptr<TEdStream> FSearchStream;  // made by the first search, then kept
  TSkipTable FSkipTable;                     // the last search's skip tables

  TNotifyEvent OnChange;
  TTextEvent OnTextChange;
  TLineTrackEvent OnTrackAdd;
  TLineTrackEvent OnTrackFree;
  TSM_BreakpointEvent OnBreakpointFree;
  TSM_BreakpointEvent OnBreakpointStateChange;
  TCharTest fn_CharIsInWord;
  TCharTest fn_CharStartsWord;

  // Uses MEASURER (not owned; null: the built-in fixed-pitch one).
  void SetMeasurer(TTextMeasurer* measurer);

 protected:
  // Marks the visible rows for repainting.
  void MarkVisibleForRepaint();
  // Sets the selection as message 0x0C00 does.
  void SetSelectionRange(TChRange range, bool quiet);
  void ReplaceSelMessage(std::string_view text, bool quiet);

 private:
  // mutation.cpp
  void DeleteRange(int32_t start, int32_t end);
  void DeleteEverything();
  int32_t InsertChunk(int32_t position, std::string_view chunk);
  void FlagForReparse(TLine* from);
  void DropRefPointIfBefore(int32_t index);
  void DroppingLine(TLine* line);
  // undo.cpp
  void UndoStep(bool forward);
  void EmptyUndoLog();

  TFixedPitchMeasurer defaultMeasurer_;
  std::unique_ptr<TSM_CaretControl> FCaret;
  bool FLoading = false;
  bool FUndoRecording = true;
  bool FUndoRunning = false;
  // The open replacement record of the undo log.
  struct TUndoRecord {
    int32_t Operation = 0;
    TChRange Before;
    std::optional<std::string> Removed;
    std::optional<std::string> Inserted;
    std::unique_ptr<TStream> Stream;
  };
  std::unique_ptr<TUndoRecord> FUndoRecord;
  std::unique_ptr<char[]> FInsertBuffer;  // normalised chunks
  std::string FBuildBuffer;               // a segment's text being rebuilt
};
