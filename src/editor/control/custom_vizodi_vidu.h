#pragma once
// The editor control: it shows a model (TEditModel, editing/edit_model.h: the document, the
// selection and caret, and the editing: the mutation core, replacing the selection, block
// indent, undo and redo), which tells it of each change through TEditListener; the control
// draws, scrolls and reports those changes, holds the parts around it (the view
// and the margin view, input, transfer, marks, the highlighter slots), dispatches the messages
// and fires the events. The widget (ui/vizodi_vidu_widget.h) is its window: measuring,
// painting, scrolling and beeps reach it through TEditorWindow (view/editor_window.h, SetWindow).
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/control/control_events.h"
#include "editor/control/custom_vizodi_vidu_parser.h"
#include "editor/view/editor_window.h"
#include "editor/control/control_frame.h"
#include "editor/control/parser_client.h"
#include "editor/control/settings_state.h"
#include "editor/document/ed_stream.h"
#include "editor/document/line.h"
#include "editor/document/line_info.h"
#include "editor/document/line_tracks.h"
#include "editor/document/text_store.h"
#include "editor/editing/change_reasons.h"
#include "editor/editing/edit_listener.h"
#include "editor/editing/edit_model.h"
#include "editor/control/highlight_state.h"
#include "editor/editing/text_search.h"
#include "editor/input/cursors.h"
#include "editor/input/drag_drop.h"
#include "editor/input/drag_drop_handler.h"
#include "editor/input/input_target.h"
#include "editor/input/keyboard_input.h"
#include "editor/input/mouse_input.h"
#include "editor/view/margin_view.h"
#include "editor/settings/editor_settings.h"
#include "editor/transfer/clipboard.h"
#include "editor/transfer/print_service.h"
#include "editor/transfer/printer.h"
#include "editor/transfer/transfer_services.h"
#include "editor/view/font_metrics.h"
#include "editor/view/edit_view.h"
#include "editor/view/point.h"
#include "editor/view/render_surface.h"
#include "editor/view/tab_expansion.h"
#include "editor/view/text_measurer.h"

class TPrompter;
class TStream;
class TSM_BreakpointData;
class TSM_CaretControl;
class TVizodiViduStrings;
class TWrapCutter;

// The control's state is kept in private bases, one for each concern, each declared beside
// the part that owns it (editor/*/*_state.h), and in the objects it owns (the model FModel,
// the view FView, ...), read and changed through their methods: the control's member
// functions name the bases' fields; the editor's own helpers, its widget and its tests reach them through TControlParts
// (control_parts.h); everything else uses the methods, the events and the messages. The
// published events are a public base (control_events.h).
class TCustomVizodiVidu : public TObject,
                          public TParserClient,
                          public TTextStoreListener,
                          public TControlEvents,
                          private TInputTarget,
                          private TEditListener,
                          private TSettingsState,
                          private THighlightState {
 public:
  // The enumerations of the frame and of the transfer, declared with their state, are the
  // control's names as well (TCustomVizodiVidu::ssBoth, TCustomVizodiVidu::sfHTML).
  using TScrollStyle = ::TScrollStyle;
  using TBorderStyle = ::TBorderStyle;
  using TFlatScrollStyle = ::TFlatScrollStyle;
  using TSaveFormat = ::TSaveFormat;
  using enum ::TScrollStyle;
  using enum ::TBorderStyle;
  using enum ::TFlatScrollStyle;
  using enum ::TSaveFormat;
  using enum ::TClipCopyFormat;
  using TMarkDrawHook = ::TMarkDrawHook;

  TCustomVizodiVidu();
  ~TCustomVizodiVidu() override;
  TCustomVizodiVidu(const TCustomVizodiVidu&) = delete;
  TCustomVizodiVidu& operator=(const TCustomVizodiVidu&) = delete;
  const char* ClassName() const override { return "TCustomVizodiVidu"; }

  // ---- Message interface (custom_vizodi_vidu.cpp): the document's and the selection's
  // messages here, the line and position messages (PerformLineMessage), then the transfer
  // and the display messages.
  intptr_t Perform(uint32_t msg, uintptr_t wParam, intptr_t lParam);
  intptr_t PerformLineMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam);
  // SM_UPDATELOCK and WM_SETREDRAW, set: turning them off (unless QUIET) repaints and
  // reports the changes held back.
  void SetUpdateLock(bool locked, bool quiet);
  void SetRedraw(bool redraw) override;
  // EM_GETLINE: ROW's text into BUFFER, whose first 16-bit word holds its size; answers the
  // characters copied.
  int32_t CopyRow(int32_t row, char* buffer);
  virtual intptr_t Int_Perform(uint32_t msg, uintptr_t wParam, intptr_t lParam) { return Perform(msg, wParam, lParam); }
  // What the messages reach, for the control's own code: typed, with no address cast.
  // SM_SELECTION with smSet: the selection becomes RANGE (smQuiet: no notification).
  void SetSelectionRange(TChRange range, bool quiet) { FModel.SetSelectionRange(range, quiet); }
  // SM_REPLACESEL (EM_REPLACESEL is not quiet): TEXT replaces the selection.
  void ReplaceSelMessage(std::string_view text, bool quiet) { FModel.ReplaceSel(text, quiet); }
  // SM_IMPORT: STREAM's rest replaces the selection.
  void ImportMessage(TStream& stream, bool quiet);

  // ---- What the windows do with an editor (window_interface.cpp), typed. They read the
  // text with Text() and GetSelText(), the selection with Selection(), replace the selection
  // with SetSelText() and ask for a repaint with RepaintView(); the rest is here.
  // Selects RANGE (anchor, caret; a Start of -1 selects everything) as a user's move does:
  // scrolled into view, the change reported.
  void Select(TChRange range);
  // The first hit of TEXT at or after index FROM (FLAGS as DoFindText's), or -1; selection,
  // caret and display stay as they are.
  int32_t FindFrom(int32_t from, const std::string& text, uintptr_t flags);
  // Replaces RANGE with TEXT and leaves the caret after it, without an undo record: text a
  // program writes into a pane is no edit of the user's.
  void ReplaceWithoutUndo(TChRange range, std::string_view text);
  // The same at the end of the text.
  void AppendWithoutUndo(std::string_view text);
  // Forgets every step Undo and Redo could take.
  void EmptyUndo();
  // Scrolls so that ROW (from 0) is the top row of the view.
  void ScrollToRow(int32_t row);
  // The option bits (smo*) of the settings in use; SetOptionBits sets them.
  uint32_t OptionBits() const;
  // Takes back the last edit and repaints, as Ctrl+Z does.
  void Undo();
  // The number of rows (at least 1), and the index of ROW's first character: ROW from 0,
  // -1 the caret's row, the text's length at or past the last row.
  int32_t RowCount() const;
  int32_t RowStart(int32_t row);

  // ---- Positions (control_positions.cpp; the columns and the logical-line coordinates are
  // the model's, editing/positions.cpp)
  TLineInfo InfoFromIndex(int32_t index);
  TLine* LineFromIndex(int32_t index, int32_t& start);
  // The segment of ROW (the last one beyond it), its start index and the row reached.
  TLine* LineFromLineIndex(int32_t row, int32_t& start, int32_t& reached) { return FModel.RowLine(row, start, reached); }
  int32_t OffsetIntoLine(int32_t index);
  void FixRefPoint() override;
  int32_t CharOffsetToColumn(int32_t offset, const TLine* line) const {
    return FModel.CharOffsetToColumn(offset, line);
  }
  int32_t ColumnToCharOffset(int32_t column, const TLine* line) const {
    return FModel.ColumnToCharOffset(column, line);
  }
  int32_t NextTabStop(int32_t column) const { return FModel.NextTabStop(column); }
  std::string GetTabColumns() const;
  void SetTabColumns(std::string_view text);
  int32_t GetTabDefault() const { return FSettings->TabDefault; }
  void SetTabDefault(int32_t value);
  int32_t LeftRefPoint() const override;
  int32_t GetRightMargin() const override { return FSettings->RightMargin; }
  void SetRightMargin(int32_t value) override;
  int32_t XCoordToColumn(int32_t x, const TLine* line) const override;
  int32_t ColumnToXCoord(int32_t column, const TLine* line) const;
  int32_t IndexFromPos(TPoint point) override;
  // The character whose cell holds POINT. IndexFromPos answers the nearest boundary between
  // characters, which on the right half of a character is the one after it.
  int32_t CharIndexAtPos(TPoint point);
  TPoint PosFromIndex(int32_t index);
  // 1-based (row, column) of the view to 1-based (logical line, character position).
  TPoint CurrentViewToUnwrapped(TPoint rowColumn) { return FModel.CurrentViewToUnwrapped(rowColumn); }
  TPoint UnwrappedToCurrentView(TPoint linePosition) { return FModel.UnwrappedToCurrentView(linePosition); }
  int32_t CurrentViewColumnToCharOffset(int32_t column, int32_t row) {
    return FModel.CurrentViewColumnToCharOffset(column, row);
  }
  int32_t CharOffsetToCurrentViewColumn(int32_t offset, int32_t row) {
    return FModel.CharOffsetToCurrentViewColumn(offset, row);
  }
  // The column of character INDEX on its row.
  int32_t ColumnOfIndex(int32_t index) {
    FixRefPoint();
    return FModel.ColumnOfIndex(index);
  }
  bool CanProcessCaretAfterEOL() const override;
  // Whether OPTION (an smo* bit) is on in the settings in use.
  bool HasOption(uint32_t option) const { return (FSettings->Options & option) != 0; }

  // ---- Selection (control_selection.cpp; the model's, editing/selection.cpp) and text access
  // (the model's, editing/model_text.cpp)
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
  int32_t GetTextLen() const { return FModel.TextLength(); }
  virtual void Clear();
  // Characters START .. END as stored (bare CR line ends).
  std::string TextRange(int32_t start, int32_t end) const { return FModel.TextRange(start, end); }
  // The whole text as stored.
  std::string Text() const { return TextRange(0, FModel.Store()->NumChars); }
  // Characters START .. END with line ends as SelLineStyle says (CR LF or CR).
  std::string ExportRange(int32_t start, int32_t end) const { return FModel.ExportRange(start, end); }
  // The text of ROW without its CR; empty for a row without segment.
  std::string GetLineText(int32_t row) { return FModel.RowText(row); }
  // The character at INDEX, or zero at or past the end.
  char CharAt(int32_t index) const { return FModel.CharAt(index); }
  // The index after the character at INDEX (a character of several bytes is passed whole),
  // at most NumChars; and the index of the character before INDEX, at least 0.
  int32_t NextCharIndex(int32_t index) const { return FModel.NextCharIndex(index); }
  int32_t PrevCharIndex(int32_t index) const { return FModel.PrevCharIndex(index); }
  bool IsWordStart(char c) const override;
  bool IsWordChar(char c) const override;
  int32_t WordBefore();
  int32_t WordAfter();
  void DoChange() override;
  TSM_CaretControl& Caret() { return *FCaret; }

  // ---- Text search (find_text.cpp; the search is the model's, editing/text_search.h)
  // The find message: the index of the first hit of TEXT at or after the selection's
  // start, or -1. FLAGS: smfSearchText, smfMatchCase, smfWholeWord (messages.h). Selection,
  // caret and display stay as they are.
  int32_t DoFindText(uintptr_t flags, const char* text);

  // The messages of loading, export and the clipboard (the transfer services).
  intptr_t PerformTransferMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
    return FTransferServices.Perform(msg, wParam, lParam);
  }

  // ---- Commands (editor_commands.cpp) and keyboard input (the keyboard input object,
  // editor/input/keyboard_input.h; typing in keyboard_input.cpp)
  // Runs command CODE (a TCommandAction; codes above 47 do nothing). EXTEND keeps the anchor
  // where it is, so a move extends the selection. DATA is unused.
  void ExecuteCommand(int32_t code, int32_t data, bool extend) override;
  // A key went down (virtual-key code and shift state): offered to the templates, the
  // auto-replace list and the key map. KEY becomes 0 when one of them consumed it.
  virtual void KeyDown(uint16_t& key, TShiftState shift) { FKeyboardInput.KeyDown(key, shift); }
  // The key map recognised a key pair: runs its command.
  virtual void KeyRecognised(TObject&, int32_t& code) { FKeyboardInput.KeyRecognised(code); }
  // The character of the key that went down: typed unless the key was consumed.
  virtual void KeyPress(char& key) { FKeyboardInput.PressCharacter(key, {}); }
  // A character of the key that went down, as its bytes: one byte goes to KeyPress; a
  // character of several bytes (UTF-8) is offered to OnKeyPress as its first byte and typed
  // whole.
  void KeyPressCharacter(std::string_view character);
  // Collects the first keys of the movement commands' key pairs from the key map.
  void MakeMoveSet() { FKeyboardInput.MakeMoveSet(); }
  // KeyPress of KEY, or of CHARACTER (several bytes, of which KEY is the first) when given.
  void PressCharacter(char& key, std::string_view character) { FKeyboardInput.PressCharacter(key, character); }
  // Whether the control takes keys (enabled and a tab stop) and, when SHOWN is asked, the
  // mouse (visible as well).
  bool AcceptsInput(bool shown = false) const override {
    TEditorWindow* window = FFrame.Window();
    return FKeyboardInput.TabStop() && (!window || (window->Enabled() && (!shown || window->Visible())));
  }
  // Types C at the caret as a key press does: overwrite mode, auto-indent; one undo step.
  // HELD leaves scrolling, the change report and the repaint to the caller (the key press,
  // which does them once for the whole key).
  void TypeChar(char c, bool held = false) override;
  // Types one character of one or more bytes the same way.
  void TypeCharacter(std::string_view character, bool held = false) override;
  // Fills from the caret's column to the next tab stop, or with smoTabToColumn under the
  // next word of the lines above; one undo step.
  void TabToColumn() override;

  // ---- Templates and auto-replace (template_expansion.cpp)
  // Inserts REPLACEMENT for NAME, the word typed before the caret (empty: none), as SENDER
  // (the settings' templates or auto-replace list) asks: indented, with the caret at "|".
  virtual void TemplateFire(TObject& sender, const std::string& name, std::string& replacement);
  // Opens the pop-up list of TEMPLATES at the caret; the window fills this in.
  virtual void OpenTemplatePopup(TMacroKeywords& templates);

  // Begins a key that the key map did not see (input that arrives as text, or a key the
  // owner adds while it handles one): its characters are typed.
  void BeginUnmappedKey() { FKeyboardInput.BeginUnmappedKey(); }

  // ---- Mouse input (the mouse input object, editor/input/mouse_input.h); coordinates in
  // client pixels
  // A button goes down at (X, Y) at TIME (milliseconds, the event's time stamp): a click in
  // the gutter, the margin strip, on the margin line or in the text.
  virtual void MouseDown(TMouseButton button, TShiftState shift, int32_t x, int32_t y, uint32_t time) {
    FMouseInput.MouseDown(button, shift, x, y, time);
  }
  // The pointer moves: selecting, scrolling at the edges, dragging, the cursor and hovering.
  void MouseMove(TShiftState shift, int32_t x, int32_t y) override { FMouseInput.MouseMove(shift, x, y); }
  virtual void MouseUp(TMouseButton button, TShiftState shift, int32_t x, int32_t y) {
    FMouseInput.MouseUp(button, shift, x, y);
  }
  // The double click that follows a second quick press at (X, Y): selects the word there.
  void DoubleClick(int32_t x, int32_t y) { FMouseInput.DoubleClick(x, y); }
  // Selects the line of ROW (1-based) whole, every row word wrap made of it: what an owner's
  // gutter click does when the gutter selects lines. Called from OnGutterClick, a press with
  // Shift extends the selection to that line by whole lines, and a drag that follows until the
  // release goes on by whole lines.
  void SelectGutterLine(int32_t row) { FMouseInput.SelectGutterLine(row); }
  // Collapses the selection to INDEX (under the point X, Y), following a hyperlink there.
  void SelectAtPos(int32_t x, int32_t y, int32_t index) { FMouseInput.SelectAtPos(x, y, index); }
  // Selects the word at the caret.
  void DoSelectWord() { FMouseInput.DoSelectWord(); }
  // Sets Cursor to CURSOR unless the owner chose a cursor of its own.
  void SetToCursor(TCursor cursor) { FMouseInput.SetToCursor(cursor); }
  // The highlight byte under the pointer; 255 where there is none.
  uint8_t GetTokenAtCursorPos() { return FMouseInput.GetTokenAtCursorPos(); }
  // The highlight byte at INDEX; 0 where there is none.
  uint8_t GetTokenAtCharPos(int32_t index) { return FMouseInput.GetTokenAtCharPos(index); }
  // The text of the token under the pointer.
  std::string GetTokenTextAtCursorPos() { return FMouseInput.GetTokenTextAtCursorPos(); }
  // The token at INDEX: its start and at most 4096 of its characters.
  void TokenTextAtPos(int32_t index, int32_t& start, std::string& text) { FMouseInput.TokenTextAtPos(index, start, text); }
  TCursor GetCursor() const { return FMouseInput.Cursor(); }
  // The owner's cursor choice.
  void SetCursor(TCursor cursor) { FMouseInput.SetCursor(cursor); }
  // The cursor over a hyperlink.
  TCursor GetHyperCursor() const { return FMouseInput.HyperCursor(); }
  void SetHyperCursor(TCursor cursor) { FMouseInput.SetHyperCursor(cursor); }
  // The desktop's double-click interval, in milliseconds.
  void SetDoubleClickTime(uint32_t ms) { FMouseInput.SetDoubleClickTime(ms); }

  // ---- Replacing the selection: the model's (editing/mutation.cpp)
  // Replaces the selection with TEXT (appends while loading); one undo transaction.
  void DoReplaceSel(std::string_view text) { FModel.DoReplaceSel(text); }
  // Inserts TEXT at the caret; answers the characters inserted after normalisation.
  int32_t InsertSel(std::string_view text) { return FModel.InsertText(text); }
  // Loading mode: every insertion is appended after the last segment and nothing is
  // recorded in the undo log.
  void BeginLoading() { FModel.SetLoading(true); }
  void EndLoading() { FModel.SetLoading(false); }
  bool Loading() const { return FModel.Loading(); }
  // Blanks (and tabs with smoUseTAB and smoSmartFill) filling columns FROM .. TO; with
  // KEEP false they are inserted at the selection at once.
  std::string FormPadding(int32_t fromColumn, int32_t toColumn, bool keep) {
    return FModel.FormPadding(fromColumn, toColumn, keep);
  }

  // ---- Undo and redo: the model's (editing/undo.cpp)
  void PushDoUndoOp(int32_t type, int32_t data, int32_t data2, std::optional<std::string> text = std::nullopt) {
    FModel.PushDoUndoOp(type, data, data2, std::move(text));
  }
  // OPERATION as the undo log knows it: 1 replacement and 4 stream import (PHASE 1
  // before the change, with the TEXT or STREAM to insert; 2 after it), 2 and 3 transaction
  // begin and end (PHASE: the tag), 6 and 7 recording on and off, 8 empty the log, 9 COUNT
  // characters about to be removed at PHASE, 10 TEXT inserted at PHASE.
  void DoUndoNotify(int32_t operation, int32_t phase = 0, int32_t count = 0,
                    std::optional<std::string> text = std::nullopt, TStream* stream = nullptr) {
    FModel.RecordUndo(operation, phase, count, std::move(text), stream);
  }
  void UndoTransBegin(int32_t tag) { FModel.UndoTransBegin(tag); }
  void UndoTransEnd(int32_t tag) { FModel.UndoTransEnd(tag); }
  void DoUndo() { FModel.Undo(); }
  void DoReDo() { FModel.Redo(); }
  bool GetModified() const { return FModel.GetModified(); }
  // False empties the undo log (a fresh start, as after a load); true does nothing.
  void SetModified(bool value) { FModel.SetModified(value); }
  // The text as it stands is the file's now: not modified, and the undo log is kept, so Undo
  // goes back past the save and the text reads modified again until it is back here.
  void MarkSaved() { FModel.MarkSaved(); }
  bool CanUndo() const { return FModel.CanUndo(); }
  bool CanRedo() const { return FModel.CanRedo(); }

  // ---- Line tracks (marks/control_line_tracks.cpp); rows 1-based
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

  // ---- Word wrap (view/word_wrap.cpp; the setters in settings_wiring.cpp)
  // Re-formats the logical lines from the one holding FIRST to the one holding LAST (null:
  // from the start / to the end): with word wrap each is cut into rows that fit the wrap
  // width at word boundaries; without it each becomes one segment, unless it has 2048
  // characters or more, when it is cut as well.
  virtual void UpdateFormat(TLine* first, TLine* last);
  // The word-break rule in the protocol of an edit control's word-break procedure: CODE 0
  // gives the break for a piece of TEXT (LENGTH characters) that would end at POSITION,
  // 1 the start of the next word, 2 whether the character at POSITION is a delimiter.
  int32_t DoWordBreakTest(const char* text, int32_t position, int32_t code, int32_t length);
  // The wrap width in pixels.
  int32_t WrapWidth() const;
  int32_t GetWrapColumn() const override { return FSettings->WordWrapColumn; }
  void SetWrapColumn(int32_t value) override;
  std::string GetWROverrideMarks() const { return FSettings->WrapOverride; }
  void SetWROverrideMarks(std::string_view marks);
  // Message 0x0C01, set: the option bits of the settings in use.
  void SetOptionBits(uint32_t options, bool quiet);

  // ---- Numbered bookmarks 0 to 9 and named bookmarks (marks/control_bookmarks.cpp); rows 1-based
  void SetBookmark(int32_t index, int32_t line, int32_t column);
  void JumpToBookmark(int32_t index);
  bool IsBookmarkSet(int32_t index, int32_t& line, int32_t& column);
  void ClearBookmark(int32_t index);
  void AddCustomBookmark(std::string_view name, int32_t index);
  void RemoveCustomBookmark(std::string_view name);
  int32_t HasCustomBookmark(std::string_view name) const;
  void GotoCustomBookmark(std::string_view name);
  const std::vector<TBookmarkName>& GetCustBMList();
  void CustomBookmarksToStream(TStream& stream) const;
  void CustomBookmarksFromStream(TStream& stream);
  virtual void DoBookmarkFree(TObject* sender, const std::string& name);

  // ---- Block indent and undent: the model's (editing/block_indent.cpp)
  // Shifts the logical lines of the selection right by COUNT (0: IndentStep) blanks, or
  // tabs when bit 0 of FLAGS asks for them and smoUseTAB is on, or (bit 1) by COUNT columns
  // filled as FormPadding fills them; one undo step.
  void DoIndent(int32_t count, int32_t flags) { FModel.IndentLines(count, flags); }
  // Shifts them left by up to COUNT (0: IndentStep) leading blanks or tabs, or with bit 0 of
  // FLAGS by those that end within COUNT columns; one undo step.
  void DoUndent(int32_t count, int32_t flags = 0) { FModel.UndentLines(count, flags); }
  int32_t GetIndentStep() const { return FSettings->IndentStep; }
  // Takes 1 to 19; other values are ignored.
  void SetIndentStep(int32_t value);

  // ---- Lines changed in place: the model's (editing/line_rewrite.cpp)
  // Replaces RANGE with TEXT (any line ends) as one undo step, like SetSelText; when TEXT has
  // as many lines as RANGE, line by line, each line changed inside itself: the lines keep
  // their line tracks, bookmarks, glyphs and colours, also through Undo and Redo. The caret
  // ends after the text.
  void RewriteLines(TChRange range, std::string_view text) { FModel.RewriteLines(range, text); }

  // ---- Loading, saving, import and export (file_io.cpp, export.cpp)
  // Export flags: the first of 2, 4, 8 present wins; otherwise plain text, with CR LF line
  // ends when 1 is set (bare CR without it).
  enum : int32_t { efCRLF = 1, efRTF = 2, efHTML = 4, efUNIX = 8 };
  // The transfer services (editor/transfer/transfer_services.h) do the work.
  // Writes the (ordered) selection to STREAM in the format FLAGS select.
  void DoExport(TStream& stream, int32_t flags) { FTransferServices.ExportTo(stream, flags, Normalise(Selection())); }
  // Writes characters RANGE (ordered) to STREAM in the format FLAGS select.
  void ExportTo(TStream& stream, int32_t flags, TChRange range) { FTransferServices.ExportTo(stream, flags, range); }
  void DoExportRTF(TStream& stream) { DoExport(stream, efRTF); }
  void DoExportHTML(TStream& stream) { DoExport(stream, efHTML); }
  void DoExportUNIX(TStream& stream) { DoExport(stream, efUNIX); }
  // The selection exported as FLAGS say, as bytes.
  std::string ExportSelection(int32_t flags) { return FTransferServices.ExportSelection(flags); }
  // Replaces the whole text with the stream's, from its position: nothing recorded for undo,
  // the undo log emptied, caret and view at the start. A stream that cannot be read leaves
  // the control as it was; a failure while the text is being replaced leaves it empty.
  virtual void LoadFromStream(TStream& stream) { FTransferServices.LoadFromStream(stream); }
  // The same with BYTES.
  void LoadText(std::string_view bytes) { FTransferServices.LoadText(bytes); }
  // The same with the bytes of a file; EFOpenError when it cannot be read.
  void LoadFromFile(const std::string& fileName) { FTransferServices.LoadFromFile(fileName); }
  // Writes the whole text in SaveFormat; once the write succeeded the text counts as saved
  // (MarkSaved).
  virtual void SaveToStream(TStream* stream) { FTransferServices.SaveToStream(stream); }
  // Writes a temporary file beside FILENAME and renames it over it: a failed save raises,
  // leaves the file as it was and Modified as it was.
  void SaveToFile(const std::string& fileName) { FTransferServices.SaveToFile(fileName); }
  // Writes the whole text to STREAM in SaveFormat; EFileSaveError when the stream fails.
  // WRITTEN, when given, receives the bytes of a plain save that kept line ends of the file.
  void WriteSaveFormat(TStream& stream, std::string* written = nullptr) { FTransferServices.WriteSaveFormat(stream, written); }
  // The whole text as a save writes it, plain with line ends as FLAGS say (efUNIX: LF; efCRLF:
  // CR LF), the lone CRs and LF CR pairs of the text last loaded or saved kept on the lines not
  // edited since. TextSaved(bytes) tells the control that BYTES are now the file's.
  std::string FileText(int32_t flags) { return FTransferServices.FileText(flags); }
  void TextSaved(std::string_view bytes) { FTransferServices.TextSaved(bytes); }
  // The display formats' fonts made again; nothing to release.
  void RegisterFormats() { FSettings->RefreshResources(); }
  void ReleaseFormats() {}
  TSaveFormat GetSaveFormat() const { return FTransferServices.SaveFormat(); }
  void SetSaveFormat(TSaveFormat format) { FTransferServices.SetSaveFormat(format); }
  // The print title (and the file last loaded or saved with smoTitleAsFilename).
  const std::string& GetFileName() const { return FTransferServices.FileName(); }
  void SetFileName(std::string name) { FTransferServices.SetFileName(std::move(name)); }

  // ---- Printing (the print service, editor/transfer/print_service.h)
  // The printer Print and its kin print on (not owned; null: printing does nothing).
  void SetPrinter(TPrinter* printer) { FPrintService.SetPrinter(printer); }
  void SetPrintRect(const TRect& rect) { FPrintService.SetPrintRect(rect); }
  void FetchPrintRect() { FPrintService.FetchPrintRect(); }
  // The whole text, or the rows of the selection, as a job of their own.
  void Print() { FPrintService.Print(false); }
  virtual void PrintSelection() { FPrintService.Print(true); }
  // The same into the job the caller has begun, from height Y of its page (negative: on a new
  // page); Y comes back as the height below the last printed row.
  void PrintInline(int32_t& y) { FPrintService.PrintInline(y, false); }
  void PrintSelectionInLine(int32_t& y) { FPrintService.PrintInline(y, true); }
  // Draws page PAGENO (from 1) into RECT of CANVAS; answers whether the text is not empty and
  // more pages follow.
  bool RenderPage(TRenderSurface& canvas, const TRect& rect, int32_t pageNo) {
    return FPrintService.RenderPage(canvas, rect, pageNo);
  }

  // ---- Clipboard (the transfer services) and drag and drop (drag_drop.cpp)
  // WM_CUT, WM_COPY and WM_PASTE.
  void CutToClipboard();
  void CopyToClipboard();
  void PasteFromClipboard();
  void DoCopySelection() { FTransferServices.CopySelection(); }
  void DoCutSelection() { FTransferServices.CutSelection(); }
  void DoPasteSelection() { FTransferServices.PasteSelection(); }
  // The clipboard this control copies to and pastes from (null: the process's own).
  void SetClipboard(TClipboard* clipboard) { FTransferServices.SetClipboard(clipboard); }
  TClipboard& GetClipboard() const { return FTransferServices.Clipboard(); }
  // What a copy puts on the clipboard: smTEXT, smRTF or both.
  uint8_t GetClipCopyFormats() const { return FTransferServices.ClipCopyFormats(); }
  void SetClipCopyFormats(uint8_t formats) { FTransferServices.SetClipCopyFormats(formats); }
  // The drop target (the drag and drop object, editor/input/drag_drop_handler.h): a drag
  // carrying DATA enters, moves over, leaves or drops at POINT (client coordinates); CTRL is the
  // Ctrl key's state. Each answers the drop effect.
  int32_t OleDragEnter(const TDropData& data, bool ctrl, TPoint point) { return FDragDrop.OleDragEnter(data, ctrl, point); }
  int32_t OleDragOver(bool ctrl, TPoint point) { return FDragDrop.OleDragOver(ctrl, point); }
  void OleDragLeave() { FDragDrop.OleDragLeave(); }
  int32_t OleDrop(const TDropData& data, bool ctrl, TPoint point) { return FDragDrop.OleDrop(data, ctrl, point); }
  // Inserts dropped TEXT of the source TYPES; EFFECT is the drop's, RESULT the answer.
  void OnTextDropped(std::string text, int32_t effect, uint16_t types, int32_t& result) {
    FDragDrop.OnTextDropped(std::move(text), effect, types, result);
  }
  // Moves the drop caret to the character under the client point (x, y); (-1, -1) hides it.
  void OLE_SHOWPOS(int32_t x, int32_t y) { FDragDrop.OLE_SHOWPOS(x, y); }
  // Drags the selection out of the control (the mouse starts it when a drag is pending).
  void StartOleDrag() override { FDragDrop.StartOleDrag(); }
  // Runs the drag of TEXT with the ALLOWED effects until it ends; answers the effect of the
  // drop, DROPEFFECT_NONE when there was none. The window runs it.
  int32_t ExecuteOleDrag(const std::string& text, int32_t allowed) override {
    return Window() ? Window()->DoDragDrop(text, allowed) : DROPEFFECT_NONE;
  }
  // A drop's undo transaction, with redraw off while it runs.
  void BeginDropUpdate() { FDragDrop.BeginDropUpdate(); }
  void EndDropUpdate() { FDragDrop.EndDropUpdate(); }

  // ---- Custom marks (marks/control_custom_marks.cpp). A mark is an identifier (never 0); an identifier
  // that is not a live mark of the document is ignored.
  virtual int32_t AddMark(int32_t start, int32_t length, int32_t userData);
  void RemoveMark(int32_t mark);
  bool IsMarkIDValid(int32_t mark) const;
  virtual bool IsMarkPresent(int32_t start, int32_t length, int32_t& mark);
  bool NextMark(int32_t& mark) const;
  bool PrevMark(int32_t& mark) const;
  int32_t GetFirstMark() const;
  int32_t GetLastMark() const;
  // -1 for an unknown mark.
  virtual int32_t GetMarkStartPos(int32_t mark);
  virtual int32_t GetMarkEndPos(int32_t mark);
  virtual void SetMarkStartPos(int32_t mark, int32_t index);
  virtual void SetMarkEndPos(int32_t mark, int32_t index);
  // The ends as 1-based rows and tab-expanded columns; false (values untouched) for an
  // unknown mark.
  bool GetMarkExtents(int32_t mark, int32_t& startRow, int32_t& startColumn, int32_t& endRow, int32_t& endColumn);
  void SetMarkExtents(int32_t mark, int32_t startRow, int32_t startColumn, int32_t endRow, int32_t endColumn);
  // 0 for an unknown mark.
  int32_t GetMarkUserData(int32_t mark) const;
  void SetMarkUserData(int32_t mark, int32_t value);
  void ClearCustomMarks();
  void NewMarkFree(int32_t mark);
  void NewMarkChange(int32_t mark);
  // Points the document's custom marks (when it has any) at this control's handlers.
  void BindMarkReports();

  // ---- Line glyphs, line colours, gutter and colour properties (line_decorations.cpp).
  // Rows are 1-based; 0 is the first row too, a row past the end the last one.
  void AddLineGlyph(uint16_t glyph, int32_t row);
  void RemoveLineGlyph(uint16_t glyph, int32_t row);
  bool LineHasGlyph(uint16_t glyph, int32_t row);
  uint16_t GetLineGlyph(int32_t row);
  void SetLineGlyph(int32_t row, uint16_t glyphs);
  int32_t GetLineColor(int32_t row);
  void SetLineColor(int32_t row, int32_t color);
  int32_t GetLineTextColor(int32_t row);
  void SetLineTextColor(int32_t row, int32_t color);
  int32_t GetGutter() const { return FSettings->GutterWidth; }
  void SetGutter(int32_t value);
  TColor GetGutterColor() const { return FSettings->GutterColor; }
  void SetGutterColor(TColor value);
  int32_t GetMargin() const { return FSettings->MarginWidth; }
  void SetMargin(int32_t value);
  TColor GetMarginColor() const { return FSettings->MarginColor; }
  void SetMarginColor(TColor value);
  TColor GetSelTextColor() const { return FSettings->SelTextColor; }
  void SetSelTextColor(TColor value);
  TColor GetSelTextBack() const { return FSettings->SelTextBack; }
  void SetSelTextBack(TColor value);
  TColor Getdef_TextColor() const { return FSettings->GetFormatEntry(0).TextColor; }
  void Setdef_TextColor(TColor value);
  TColor Getdef_BackColor() const { return FSettings->GetFormatEntry(0).BackColor; }
  void Setdef_BackColor(TColor value);
  uint8_t Getdef_FontStyle() const { return FSettings->GetFormatEntry(0).Style; }
  void Setdef_FontStyle(uint8_t value);

  // ---- Highlighter slots (highlighter_slots.cpp)
  // The highlighter of the active slot, or null.
  TCustomVizodiViduParser* GetCurrentParser() const;
  // Puts PARSER (or null) into slot 1 to 6: the slot's old highlighter detaches this editor,
  // the new one attaches it; for the active slot the editor takes up its settings (its own
  // for an empty slot) and re-highlights the text.
  void InstallNewParser(int32_t slot, TCustomVizodiViduParser* parser);
  // The settings in use become PARSER's (null: the control's own), with a full apply pass.
  void TakeUpSettings(TCustomVizodiViduParser* parser);
  // The language names of the occupied slots, Parser1 first.
  std::vector<std::string> GetLanguageNames() const;
  // Selects the active slot; outside 1 to 6 raises EVizodiVidu "Parser index out of range".
  // Selecting the current slot again makes the editor take up its highlighter afresh.
  void SetActiveParser(int32_t slot);
  // A highlighter that goes away (opRemove) leaves every slot that holds it.
  virtual void Notification(TObject* component, TOperation operation);
  // Opens the active highlighter's options dialog on the pages of FVisiblePropEdPages; true
  // when it was accepted. Without a highlighter: "No active parser" through Prompter.
  bool ModifyProperties();
  // The option pages ModifyProperties shows: bit n for page n.
  int32_t GetVisiblePropEdPages() const { return FVisiblePropEdPages; }
  void SetVisiblePropEdPages(int32_t pages) { FVisiblePropEdPages = pages; }
  // Where ModifyProperties reports; none: nothing is shown.
  TPrompter* Prompter = nullptr;
  // What the highlighters in the slots call back (highlighter_slots.cpp).
  void ParserRemoved(TCustomVizodiViduParser* parser) final;
  void ParserSettingsChanged() final;
  void UseParserSettings(TSM_Settings& settings) final;
  void LeaveParserSettings(TSM_Settings& settings) final;

  // ---- Re-highlighting (rehighlight.cpp)
  // Brings the token codes up to date from FPendingParseLine: restarts the lexer at a safe
  // point before it, lexes forward and stops at the first later segment whose codes come
  // out unchanged. Never processes events; re-entering it (from OnTokenSeen or a custom
  // procedure) is a programming error and raises std::logic_error.
  void ParseText() override;
  // Re-highlights from SEGMENT (when not null), which is lexed even if unchanged.
  void ParseRequired(TLine* segment);
  // Re-highlights the whole text.
  void ParseAllRequired();
  // Drops every segment's highlight bytes and asks for re-highlighting from the start.
  void InvalidateFormats();
  // Highlights the whole text afresh (another highlighter, or other settings): every row gets
  // new end contexts, and new codes when it keeps codes. One pass over the rows.
  void HighlightAfresh();
  // Gives the COUNT rows from FIRST on their highlight bytes, when the active highlighter can
  // lex and they have none yet. Rows keep highlight bytes only once something reads them
  // (painting, printing, export, the token under the mouse, SM_GETFORMATS); the others keep
  // the context they end in, from which a run gives any of them its codes. Does nothing
  // during a run.
  void HighlightRows(TLine* first, int32_t count) override;
  // A token that has grown to CHARS characters ends at the next segment edge it reaches, and
  // the lexer starts there anew in the context it is in (0, the default: no token is cut).
  // For panes that grow at their end (run output): an append to one huge token then re-lexes
  // at most CHARS and a segment, not the whole token; such a token is coloured in pieces.
  void LimitTokenLength(int32_t chars) { FTokenLimit = chars; }
  // Called at the end of every run.
  virtual void PostProcess() {}

  // ---- What a change of the text calls on the control (mutation, undo): the marks follow
  // the text (marks/), the view repaints and scrolls, the window beeps.
  // Named bookmarks and custom marks follow the text.
  virtual void BookmarksAdding(int32_t count, int32_t position);
  virtual void BookmarksRemoving(int32_t count, int32_t position);
  virtual void BookmarksClearAll();
  virtual void MarksAdding(int32_t count, int32_t position);
  virtual void MarksRemoving(int32_t count, int32_t position);
  // Scrolls the caret into view (scrolling.cpp).
  void CaretInView() override { CaretInView(FModel.Selection().End); }
  // Asks the window for a paint (painting.cpp); updates the scroll bars (scrolling.cpp).
  void Invalidate() override;
  // Every row in view is drawn again at the next paint, which is asked for: what the owner's
  // drawing of the marks depends on has changed.
  void RepaintView() {
    MarkVisibleForRepaint();
    Invalidate();
  }
  void UpdateScrollBars() override;
  // Counts the beeps and sounds the window's (control_frame.cpp).
  virtual void MessageBeep();
  // Replaces the selection with the text of STREAM from its position.
  virtual void DoImport(TStream& stream);

  // ---- The state, to read (it is kept in the private bases)
  // The selection (anchor, caret) and the document, to read. They change only through the
  // control's methods and messages, which repaint and notify.
  const TChRange& Selection() const { return FModel.Selection(); }
  const TTextStore& Document() const { return *FModel.Store(); }
  // The settings in use (a highlighter's, or the control's own) and the control's own.
  TSM_Settings& Settings() const override { return *FSettings; }
  TSM_Settings& OwnSettings() { return FOwnSettings; }
  const TSM_Settings& OwnSettings() const { return FOwnSettings; }
  // The highlighter in slot SLOT (1 to 6), or null; the active slot.
  TCustomVizodiViduParser* GetParser(int32_t slot) const { return FParsers.at(static_cast<size_t>(slot - 1)); }
  int32_t GetActiveParser() const { return FActiveParser; }
  // Segments whose codes the last re-highlighting run rewrote.
  int32_t LinesRewritten() const { return FLinesRewritten; }
  // The view: its first row and column, the rows and columns it shows, a character cell's width.
  int32_t TopRow() const override { return FView.TopRow(); }
  int32_t LeftColumn() const override { return FView.LeftColumn(); }
  int32_t VisibleRows() const { return FView.VisibleRows(); }
  int32_t VisibleColumns() const override { return FView.VisibleColumns(); }
  int32_t GetCharWidth() const { return FView.CharWidth(); }

  // Uses MEASURER (not owned; null: the built-in fixed-pitch one).
  void SetMeasurer(TTextMeasurer* measurer);
  // The measurer in use.
  TTextMeasurer& Measurer() const override { return FView.Measurer(); }

  // ==== The control on screen: frame, messages, metrics, scrolling and painting.
  // The record DoPaint works from; for the screen only Rect and Surface are set.
  struct TRenderData {
    TRect Rect;
    TRenderSurface* Surface = nullptr;
    bool OnePage = false;
    bool Printing = false;
    bool Inline = false;
    bool LineRange = false;
    int32_t Page = 0;
    int32_t Y = 0;
    int32_t First = 0;
    int32_t Last = 0;
    TPrinter* Printer = nullptr;  // the job a print runs in (none for RenderPage)
  };

  // control_frame.cpp: the window and the frame's properties.
  // Puts the control into WINDOW (null: none; not owned). Fonts are measured afresh at the
  // next paint.
  void SetWindow(TEditorWindow* window);
  TEditorWindow* Window() const { return FFrame.Window(); }
  TVizodiViduStrings& Lines() { return *FLines; }
  void SetLines(const std::vector<std::string>& lines);
  const std::string& GetVersion() const { return FFrame.Version(); }
  void SetVersion(const std::string&) {}
  const std::string& GetAbout() const { return FFrame.About(); }
  void SetAbout(const std::string& text) { FFrame.SetAbout(text); }
  void SetReadOnly(bool value);
  bool GetReadOnly() const override { return FFrame.ReadOnly(); }
  void SetHideSelection(bool value);
  bool GetHideSelection() const { return FFrame.HideSelection(); }
  bool GetShowFocusLine() const { return FFrame.ShowFocusLine(); }
  TColor GetDisabledFgColor() const { return FFrame.DisabledFgColor(); }
  TColor GetDisabledBgColor() const { return FFrame.DisabledBgColor(); }
  bool GetDisabledClrChange() const { return FFrame.DisabledClrChange(); }
  bool GetDisabledBgApply() const { return FFrame.DisabledBgApply(); }
  bool GetDisabledFgApply() const { return FFrame.DisabledFgApply(); }
  TColor GetReadOnlyFgColor() const { return FFrame.ReadOnlyFgColor(); }
  TColor GetReadOnlyBgColor() const { return FFrame.ReadOnlyBgColor(); }
  bool GetReadOnlyClrChange() const { return FFrame.ReadOnlyClrChange(); }
  bool GetReadOnlyBgApply() const { return FFrame.ReadOnlyBgApply(); }
  bool GetReadOnlyFgApply() const { return FFrame.ReadOnlyFgApply(); }
  // Whether the font is drawn as a grid of equal cells.
  bool FixedPitch() const { return FView.FixedPitch(); }
  void SetShowFocusLine(bool value);
  bool GetMonoPrint() const { return FPrintService.MonoPrint(); }
  void SetMonoPrint(bool value) { FPrintService.SetMonoPrint(value); }
  // The window's border (the widget draws none of its own).
  TBorderStyle GetBorderStyle() const { return FFrame.BorderStyle(); }
  void SetBorderStyle(TBorderStyle value) { FFrame.SetBorderStyle(value); }
  // Whether Tab and Return reach the control as characters (WM_GETDLGCODE, KeyPress).
  bool GetWantTab() const { return FFrame.WantTab(); }
  void SetWantTab(bool value) { FFrame.SetWantTab(value); }
  bool GetWantReturns() const override { return FFrame.WantReturns(); }
  void SetWantReturns(bool value) { FFrame.SetWantReturns(value); }
  // TabStop: whether the control takes keys (AcceptsInput).
  bool GetTabStop() const { return FKeyboardInput.TabStop(); }
  void SetTabStop(bool value) { FKeyboardInput.SetTabStop(value); }
  void SetDisabledFgColor(TColor value);
  void SetDisabledBgColor(TColor value);
  void SetDisabledClrChange(bool value);
  void SetDisabledBgApply(bool value);
  void SetDisabledFgApply(bool value);
  void SetReadOnlyFgColor(TColor value);
  void SetReadOnlyBgColor(TColor value);
  void SetReadOnlyClrChange(bool value);
  void SetReadOnlyBgApply(bool value);
  void SetReadOnlyFgApply(bool value);
  // The control's font (Font); a change travels as CM_FONTCHANGED.
  const TFontAttributes& GetFont() const { return FFrame.Font(); }
  void SetFont(const TFontAttributes& font);

  // display_metrics.cpp
  void FontChanged();
  int32_t GetLineHeight() const { return FView.LineHeight(); }
  int32_t GetLHExtra() const { return FView.LHExtra(); }
  void SetLHExtra(int32_t value);
  // Fills the per-character advances of a run of COUNT characters of a fixed-pitch font;
  // answers the run's width.
  int32_t AdjustCells(int32_t count) { return FView.AdjustCells(count); }
  // The per-character advances (in the view's cell widths) and the width of cells FIRST .. FIRST + COUNT
  // of CELLS in a fixed-pitch font; LEAD receives the width of the cells at the start that show
  // no character of their own (the second half of a wide character).
  int32_t RunAdvances(const TExpandedRow& cells, int32_t first, int32_t count, int32_t& lead) {
    return FView.RunAdvances(cells, first, count, lead);
  }
  const TExpandedRow& ExpandTabs(const TLine* line, TChRange selection, int32_t start) {
    return FView.ExpandTabs(line, selection, start, FSettings->GetTabStops(), FSettings->TabDefault);
  }
  const TExpandedRow& ExpandTabs(const TRowText* row, TChRange selection, int32_t start) {
    return FView.ExpandTabs(row, selection, start, FSettings->GetTabStops(), FSettings->TabDefault);
  }
  // Marks the segment at the top of the view and the following ones for repainting.
  void ScreenInvalid();
  int32_t GetNumChars() const { return FModel.Store() ? FModel.Store()->NumChars : 0; }
  TUndoStack* GetUndoStack() const { return FModel.Store()->UndoStack; }
  // Shows DOCUMENT, which every control showing it owns together; the last one to leave
  // frees it.
  void SetTextBuffer(TTextStore* document);
  // text_buffer.cpp: joins DOCUMENT's owners; leaves the current document (freeing it when
  // no other control shows it).
  void AttachTextBuffer(TTextStore* document);
  void LeaveTextBuffer();

  // scrolling.cpp
  void CaretInView(int32_t index);
  void NewScrollPos(int32_t left, int32_t top, bool autoscroll, bool repaint) override;
  int32_t GetLongestLineLength() const;
  int32_t Get_ClientWidth() const override { return FView.ClientWidth(); }
  int32_t Get_ClientHeight() const override { return FView.ClientHeight(); }
  virtual void SetScrollBars(TScrollStyle style);
  TScrollStyle GetScrollBars() const { return FFrame.ScrollBars(); }
  // The flat scroll bars of the desktop library do not exist here: the properties keep their
  // values and the plain bars serve.
  bool GetFlatScrollBars() const { return FFrame.FlatScrollBars(); }
  void SetFlatScrollBars(bool value) { FFrame.SetFlatScrollBars(value); }
  TFlatScrollStyle GetFlatScrollBarStyle() const { return FFrame.FlatScrollBarStyle(); }
  void SetFlatScrollBarStyle(TFlatScrollStyle value) { FFrame.SetFlatScrollBarStyle(value); }
  // A scroll request of the window's bar BAR (WM_HSCROLL, WM_VSCROLL).
  void ScrollRequest(TScrollBarKind bar, int32_t code, int32_t thumb);

  // painting.cpp
  // Draws the rows that changed onto SURFACE (the WM_PAINT handling).
  void Paint(TRenderSurface& surface);
  void DoPaint(TRenderData& data);
  // DoPaint in print mode (the print service's painter, printing.cpp).
  void DoPrintPaint(TRenderData& data);
  void DrawFocusLine(TRenderSurface& surface);
  void DoSpellHighlight(TRenderSurface& surface, const TRect& rect);
  // The RGB value of a colour on this control's desktop.
  TColor ResolveColor(TColor color) const;
  // Draws the custom marks that touch LINE (starting at index START), drawn at Y as CELLS.
  void PaintCustomMarks(TRenderSurface& surface, const TLine* line, int32_t start, const TExpandedRow& cells, int32_t y);

  // control_messages.cpp: the window, edit-control and private messages beyond the
  // document's own (Perform passes them here).
  intptr_t PerformDisplayMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam);
  // WM_SIZE: the client area is now WIDTH by HEIGHT pixels.
  void Resize(int32_t width, int32_t height);
  // WM_GETTEXT: the first SIZE - 1 characters and a terminating zero into BUFFER; answers
  // the characters copied.
  int32_t CopyText(char* buffer, int32_t size);
  // SM_SETFORMATS (SET) and SM_GETFORMATS: the highlight bytes of the ROWS the message names.
  void FormatsMessage(bool set, uintptr_t rows, uint8_t* bytes);
  void FontChangedMessage();
  void ApplySettings();

  // settings_wiring.cpp
  // Binds the shared templates, auto-replace list and key map of the settings to this control.
  void SetUI() override;
  // Whether the shared templates, auto-replace list and key map report to this control.
  bool OwnsUI() const override;
  // Applies the settings to every editor that shares them (the apply-settings message).
  virtual void ShowChangesInUI(bool refreshResources, bool reHighlight);
  bool IsCaretWithinLine(int32_t column, int32_t line);
  TAutoReplace& AutoReplace() { return FSettings->AutoReplace(); }
  TCodeTemplates& Templates() { return FSettings->Templates(); }
  const TFontAttributes& GetGutterFont() const { return FSettings->GutterFont; }
  void SetGutterFont(const TFontAttributes& font);
  TSelLineStyle GetSelLineStyle() const { return FModel.Store()->SelLineStyle; }
  void SetSelLineStyle(TSelLineStyle style) { FModel.Store()->SetSelLineStyle(style); }
  // Options: a set of TVizodiViduOption ordinals (bit n for ordinal n), and the option bits
  // they stand for.
  uint32_t GetOptions() const;
  void SetOptions(uint32_t options);
  bool GetWordWrap() const { return FSettings->Has(smoWordWrap); }
  void SetWordWrap(bool value);

 private:
  // What the document tells the control (text_buffer.cpp): repaints, row look-ups and the
  // reports of its marks, passed on to the methods and events of the same concern.
  void StoreMarksRepaint() final;
  int32_t StoreRowOfChar(int32_t index) final;
  int32_t StoreRowStart(int32_t row) final;
  void StoreBreakpointFree(TSM_Breakpoints* sender, TSM_BreakpointData* data) final;
  void StoreBreakpointChange(TSM_Breakpoints* sender, TSM_BreakpointData* data) final;
  void StoreBookmarkFree(TObject* sender, const std::string& name) final;
  void StoreMarkFree(int32_t mark) final;
  void StoreMarkChange(int32_t mark) final;
  void StoreTrackFree(TLineTrack* sender, int32_t id) final;

 protected:
  // Marks the visible rows for repainting.
  void MarkVisibleForRepaint();

 private:
  // The editor's own parts reach these through TControlParts (control_parts.h).
  friend class TControlParts;

  // What the model tells of its changes (model_reports.cpp).
  void TextChanging(int32_t at) final;
  void LineDropped(TLine* line) final;
  void RehighlightFrom(TLine* line, bool ahead) final;
  void RowsChanged(TLine* first, TLine* last) final;
  void RowsRemoved(TLine* first, TLine* last, bool rowsGone) final;
  void TextChanged(int32_t at, int32_t count) final;
  void TextCleared() final;
  void SelectionMoving(TChRange from, TChRange to) final;
  void SelectionChanged(TChRange from) final;
  void SelectionReplaced() final;
  bool HoldDrawing() final;
  void ShowHeldEdits(bool drawing) final;
  void Rehighlight() final;
  void ForgetRehighlight() final;
  bool ReplayBegins() final;
  void ReplayEnded(bool held, bool forward) final;
  void Beep() final;
  void EmptyUndoLog() { FModel.EmptyUndoLog(); }
  // word_wrap.cpp: re-formats the logical line that starts with FIRST; answers the
  // segment after it.
  TLine* ReformatLine(TLine* first, const TWrapCutter& cutter, bool& rowsChanged);
  // marks/control_bookmarks.cpp: the segment carrying numbered bookmark INDEX, its row and start.
  TLine* BookmarkLine(int32_t index, int32_t& row, int32_t& start) const;

  // ---- What the transfer services ask of the model and the view beyond the published face;
  // the input handlers ask through TInputTarget.
  friend class TTransferServices;
  friend class TPrintService;
  friend class TPrintPainter;
  friend struct TPrinting;
  // Adds smrc* bits to the changes the next DoChange reports.
  void AddChangeReasons(uint32_t reasons) { FModel.AddChangeReasons(reasons); }
  // Whether drawing is allowed (WM_SETREDRAW).
  bool Redraw() const override { return FView.Redraw(); }
  // The next vertical move takes its column afresh.
  void ForgetVerticalMove() { FModel.SetVerticalMove(false); }
  // Whether an edit waits to be re-highlighted.
  bool ParsePending() const override { return FPendingParseLine != nullptr; }
  // The per-character advances RunAdvances filled.
  const int32_t* CellAdvances() const { return FView.CellWidths().data(); }
  // Every row is drawn again at the next paint.
  void RepaintEveryRow();
  // The model's side of a load (loaded_text.cpp): BYTES replace the whole text quietly,
  // without undo, the caret and the view at the start.
  void TakeLoadedText(std::string_view bytes);

  // What the input handlers reach beyond the methods above (input/input_target.h).
  TInputEvents& InputEvents() override { return *this; }
  TObject& Sender() override { return *this; }
  bool TemplatesKeyPressed(uint16_t& key, TShiftState shift, bool& handled) override;
  void AutoReplaceKeyPressed(uint16_t& key, TShiftState shift, bool& handled) override;

  // The document binding, selection and caret, undo records and transactions, change reasons.
  TEditModel FModel;
  // The transfer services and printing, with their state.
  TTransferServices FTransferServices{*this};
  TPrintService FPrintService{*this};
  // The mouse and drag and drop, with their state.
  TDragDrop FDragDrop{*this, FModel};
  TMouseInput FMouseInput{*this, FModel, FDragDrop};
  // The keyboard, with what it keeps between keys.
  TKeyboardInput FKeyboardInput{*this, FModel};
  // The frame's display settings (window, font, scroll bars, colours).
  TControlFrame FFrame;

  std::unique_ptr<TSM_CaretControl> FCaret;        // the caret service
  std::unique_ptr<TVizodiViduStrings> FLines;      // the lines adapter (Lines)
  TMarginView FMarginView;                         // the gutter and the margin strip
  TEditView FView;                                 // scroll position, client area, metrics
};
