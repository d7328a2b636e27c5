// Construction of TCustomVizodiVidu and the message dispatch through which its state
// changes travel.
#include "editor/control/custom_vizodi_vidu.h"

#include <algorithm>
#include <cstring>

#include "editor/control/caret_control.h"
#include "editor/control/lines_adapter.h"
#include "editor/control/messages.h"
#include "editor/document/breakpoints.h"
#include "editor/document/undo_stack.h"
#include "platform/stream.h"

namespace {
// The text SM_IDENT answers with: its address is returned, and as a constant it stays valid for as
// long as the program runs.
constexpr const char* kIdentification = "<TVizodiVidu>:3.00.39";

// Reads a message's lParam as a pointer to T; an lParam of 0 gives null, which the handlers below
// test before use where they accept none.
template <typename T>
T* As(intptr_t lParam) {
  return reinterpret_cast<T*>(lParam);
}
}  // namespace

// The update lock stays on while the document is attached and the parts are built, so attaching
// reports and repaints nothing. FEdStream and FLines come after AttachTextBuffer because the
// stream takes FModel.Store(), which the attach sets. Undo recording is turned on and then
// emptied, so the control starts with an empty log.
TCustomVizodiVidu::TCustomVizodiVidu()
    : FCaret(std::make_unique<TSM_CaretControl>(this)) {
  FModel.SetListener(this);
  FModel.SetSettings(&FSettings);
  FView.SetUpdateLock(true);
  FOwnSettings.AddRef(this);
  FSavedOptions = FSettings->Options;
  FSavedWrapColumn = FSettings->WordWrapColumn;
  AttachTextBuffer(new TTextStore);
  FEdStream = std::make_unique<TEdStream>(FModel.Store());
  FLines = std::make_unique<TVizodiViduStrings>(this);
  FView.SetUpdateLock(false);
  DoUndoNotify(uoRecordOn);
  DoUndoNotify(uoEmpty);
  MakeMoveSet();
}

TCustomVizodiVidu::~TCustomVizodiVidu() {
  // Set first: DoChange returns at once while Destroying() is true, so nothing the teardown below
  // touches reports a change.
  FModel.SetDestroying(true);
  // The highlighters forget this editor.
  for (TCustomVizodiViduParser* parser : FParsers)
    if (parser) parser->Notification(this, opRemove);
  // Only the last editor of a shared document empties its undo log; the others leave it to the
  // editors still showing it.
  if (FModel.Store()->EditorCount() == 1) DoUndoNotify(uoEmpty);
  LeaveTextBuffer();
  // FSettings is a highlighter's settings or FOwnSettings; a highlighter's are released here and
  // the control's own last, after every use.
  if (FSettings != &FOwnSettings) FSettings->Release(this);
  FOwnSettings.Release(this);
}

void TCustomVizodiVidu::SetMeasurer(TTextMeasurer* measurer) {
  FView.SetMeasurer(measurer);
  // Null TopLine makes the next position query call FixRefPoint, which locates the top row afresh
  // with the new measurer.
  FModel.Store()->TopLine = nullptr;
  if (HasOption(smoWordWrap)) UpdateFormat(nullptr, nullptr);  // rows are cut by width
}

void TCustomVizodiVidu::DoBreakpointFree(TObject*, TSM_BreakpointData* data) {
  if (OnBreakpointFree) OnBreakpointFree(this, data);
}

void TCustomVizodiVidu::DoBreakpointStateChange(TObject*, TSM_BreakpointData* data) {
  if (OnBreakpointStateChange) OnBreakpointStateChange(this, data);
}

void TCustomVizodiVidu::DoImport(TStream& stream) {
  FModel.ReplaceSelFromStream(stream);
  // Only the selection reason is added here; ImportMessage adds the text reason for a call that is
  // not quiet.
  FModel.AddChangeReasons(smrcSELECTION);
  DoChange();
  UpdateScrollBars();
}

void TCustomVizodiVidu::ImportMessage(TStream& stream, bool quiet) {
  // DoImport has already run DoChange once, so a quiet import still reports its selection change
  // and updates the scroll bars.
  DoImport(stream);
  if (quiet) return;
  FModel.AddChangeReasons(smrcTEXT | smrcSELECTION);
  DoChange();
  TChRange again = FModel.Selection();
  // The selection is set again to its own value so the selection's notification runs for the
  // imported text, before the caret is scrolled into view.
  SetSelectionRange(again, false);
  CaretInView();
  Invalidate();
}

// wParam carries the smSet and smQuiet bits: without smSet a message reads a value and answers it,
// with smSet it changes state and answers 0. Messages not handled here pass to PerformLineMessage
// and from there to PerformDisplayMessage.
intptr_t TCustomVizodiVidu::Perform(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  const bool set = (wParam & smSet) != 0;
  const bool quiet = (wParam & smQuiet) != 0;
  const int32_t wInt = static_cast<int32_t>(static_cast<intptr_t>(wParam));
  switch (msg) {
    case SM_SELECTION:
      if (auto* range = As<TChRange>(lParam)) {
        if (set)
          SetSelectionRange(*range, quiet);
        else
          *range = FModel.Selection();
      }
      return 0;
    case SM_OPTIONS:
      if (!set) return FSettings->Options;
      SetOptionBits(static_cast<uint32_t>(lParam), quiet);
      return 0;
    case SM_REPLACESEL:
      ReplaceSelMessage(lParam ? *As<std::string_view>(lParam) : std::string_view(), quiet);
      return 0;
    case EM_REPLACESEL:
      ReplaceSelMessage(lParam ? *As<std::string_view>(lParam) : std::string_view(), false);
      return 0;
    case SM_UPDATELOCK:
      if (!set) return FView.UpdateLock();
      SetUpdateLock(lParam != 0, quiet);
      return 0;
    case SM_IMPORT:
      if (lParam) ImportMessage(*As<TStream>(lParam), quiet);
      return 0;
    case SM_EXPORT:
    case SM_EXPORTBUFFER:
    case WM_CUT:
    case WM_COPY:
    case WM_PASTE:
    case EM_CANPASTE:
      return PerformTransferMessage(msg, wParam, lParam);
    case SM_MODIFIED:
      if (!set) return GetModified();
      SetModified(lParam != 0);
      return 0;
    case SM_TOPROW:
      if (!set) return FView.TopRow();
      // For example SM_TOPROW with smSet and lParam 10 scrolls to row 10 and keeps the left
      // column; smQuiet makes repaint false.
      NewScrollPos(FView.LeftColumn(), static_cast<int32_t>(lParam), false, !quiet);
      return 0;
    case SM_LEFTCOLUMN:
      if (!set) return FView.LeftColumn();
      NewScrollPos(static_cast<int32_t>(lParam), FView.TopRow(), false, !quiet);
      return 0;
    case SM_FINDTEXT:
      return DoFindText(wParam, As<const char>(lParam));
    case SM_CANREDO:
      return CanRedo();
    case SM_REDO:
      DoReDo();
      Invalidate();
      return 0;
    case SM_INDENT:
      DoIndent(wInt, static_cast<int32_t>(lParam));
      return 0;
    case SM_UNDENT:
      DoUndent(wInt, static_cast<int32_t>(lParam));
      return 0;
    case SM_UNDOSTACK:
      // The undo stack's address is returned as the message's integer result.
      if (!set) return reinterpret_cast<intptr_t>(FModel.Store()->UndoStack);
      FModel.Store()->SetUndoStack(As<TUndoStack>(lParam));
      DoChange();
      return 0;
    case SM_PARSELINE:
      if (!set) return reinterpret_cast<intptr_t>(FPendingParseLine);
      FPendingParseLine = As<TLine>(lParam);
      return 0;
    case SM_IDENT:
      return reinterpret_cast<intptr_t>(kIdentification);
    case EM_GETMODIFY:
      return GetModified();
    case EM_CANUNDO:
      return CanUndo();
    case EM_UNDO:
    case WM_UNDO:
      DoUndo();
      Invalidate();
      return 0;
    case EM_EMPTYUNDOBUFFER:
      DoUndoNotify(uoEmpty);
      return 0;
    case WM_SETREDRAW:
      SetRedraw(wParam != 0);
      return 0;
    case WM_GETTEXTLENGTH:
      return GetTextLen();
    default:
      return PerformLineMessage(msg, wParam, lParam);
  }
}

void TCustomVizodiVidu::SetUpdateLock(bool locked, bool quiet) {
  FView.SetUpdateLock(locked);
  // Only unlocking without QUIET does the work below: every visible row is marked, the caret is
  // scrolled into view, and smrcUPDATE is reported.
  if (FView.UpdateLock() || quiet) return;
  MarkVisibleForRepaint();
  CaretInView();
  FModel.AddChangeReasons(smrcUPDATE);
  DoChange();
  Invalidate();
}

void TCustomVizodiVidu::SetRedraw(bool redraw) {
  const bool was = FView.Redraw();
  FView.SetRedraw(redraw);
  // Acts only when drawing goes from off to on; turning it off, or on while it is already on,
  // changes nothing else.
  if (!FView.Redraw() || was) return;
  FView.InvalidateScreen();
  FModel.AddChangeReasons(smrcUPDATE);
  DoChange();
  Invalidate();
  UpdateScrollBars();
}

intptr_t TCustomVizodiVidu::PerformLineMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  const int32_t wInt = static_cast<int32_t>(static_cast<intptr_t>(wParam));
  switch (msg) {
    case EM_GETSEL:
      // Each end is written only when its pointer (wParam, lParam) is not 0.
      if (wParam) *reinterpret_cast<int32_t*>(wParam) = FModel.Selection().Start;
      if (lParam) *As<int32_t>(lParam) = FModel.Selection().End;
      return 0;
    case EM_SETSEL: {
      TChRange range{wInt, static_cast<int32_t>(lParam)};
      // Start -1, or the pair 0 and -1, becomes {-1, 0} before it is passed on.
      if (range.Start == -1 || (range.Start == 0 && range.End == -1)) range = {-1, 0};
      SetSelectionRange(range, false);
      return 0;
    }
    case EM_SCROLLCARET: {
      TChRange range = FModel.Selection();
      SetSelectionRange(range, false);
      return 0;
    }
    case EM_GETLINECOUNT:
      // An empty document still answers 1.
      return std::max(FModel.Store()->NumLines, 1);
    case EM_LINEINDEX: {
      if (wInt == -1) return InfoFromIndex(FModel.Selection().End).Start;
      if (wInt >= FModel.Store()->NumLines) return FModel.Store()->NumChars;
      int32_t start = 0;
      FModel.Store()->LineAtRow(wInt, start);
      return start;
    }
    case EM_LINELENGTH: {
      TLineInfo info = InfoFromIndex(wInt);
      // The row after a final CR has no segment.
      if (!info.Line || wInt < 0 || (info.Line->EndsWithCR() && wInt >= info.Start + info.Line->Len)) return 0;
      return info.Line->TextLen();
    }
    case EM_GETLINE:
      return lParam ? CopyRow(wInt, As<char>(lParam)) : 0;
    case EM_LINEFROMCHAR:
      return InfoFromIndex(wInt == -1 ? FModel.Selection().End : wInt).Row;
    case EM_GETFIRSTVISIBLELINE:
      return FView.TopRow();
    case EM_POSFROMCHAR: {
      TPoint point = PosFromIndex(static_cast<int32_t>(lParam));
      if (wParam) *reinterpret_cast<TPoint*>(wParam) = point;
      return 0;
    }
    case EM_CHARFROMPOS: {
      auto* point = As<TPoint>(lParam);
      // Points right of or below the client area, or left of where the text starts, answer -1; a Y
      // above the top is not rejected, and IndexFromPos treats it as 0.
      if (!point || point->X > FView.ClientWidth() || point->X < LeftRefPoint() || point->Y > FView.ClientHeight())
        return -1;
      return IndexFromPos(*point);
    }
    default:
      return PerformDisplayMessage(msg, wParam, lParam);
  }
}

int32_t TCustomVizodiVidu::CopyRow(int32_t row, char* buffer) {
  // The caller's buffer holds its size in its first 16-bit word; the copy never goes past it.
  if (row < 0 || row >= FModel.Store()->NumLines) return 0;
  uint16_t max;
  // memcpy reads the 16-bit size whatever the buffer's alignment; the copy then writes over it.
  std::memcpy(&max, buffer, sizeof max);
  int32_t start;
  TLine* line = FModel.Store()->LineAtRow(row, start);
  int32_t count = std::min<int32_t>(max, line->TextLen());
  // Only an empty row gets a terminating zero; a copied row's text is left without one.
  if (count < 1) {
    buffer[0] = '\0';
    return 0;
  }
  std::memcpy(buffer, line->Data(), count);
  return count;
}
