// The messages of the editor control on screen: size, focus, text, paint, scrolling, fonts,
// options and settings, highlight bytes and the shown document.
#include <algorithm>
#include <cstring>

#include "base/fast_memory_stream.h"
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"

namespace {
// These split a packed parameter into its low and high 16 bits: 0x01E00280 gives 640 (0x280) and
// 480 (0x1E0).
int32_t LowWord(uintptr_t v) { return static_cast<int32_t>(v & 0xFFFF); }
int32_t HighWord(uintptr_t v) { return static_cast<int32_t>((v >> 16) & 0xFFFF); }

// The rows a highlight-bytes message names: the first segment and, when given, the last row.
struct TRowSpan {
  TLine* First = nullptr;
  int32_t Count = -1;  // -1: to the end of the text
};

// A zero wParam means every row from the first line. Otherwise wParam points at two ints: the
// first row and the last row. An empty store or an out-of-range first row leaves First null, so no
// row is touched.
TRowSpan SpanOf(TTextStore& store, uintptr_t wParam) {
  TRowSpan span;
  int32_t start = 0;
  if (!wParam) {
    span.First = store.FirstLine();
    return span;
  }
  const auto* rows = reinterpret_cast<const int32_t*>(wParam);
  if (store.NumLines == 0 || rows[0] < 0 || rows[0] >= store.NumLines) return span;
  span.First = store.LineAtRow(rows[0], start);
  // Rows 3 to 5 give 3. A last row before the first gives 0, so the loop copies nothing.
  span.Count = std::max(rows[1] - rows[0] + 1, 0);
  return span;
}
}  // namespace

// Each case returns 0 except WM_GETTEXT, WM_GETDLGCODE, and WM_ERASEBKGND on a visible window.
// Unknown messages also return 0.
intptr_t TCustomVizodiVidu::PerformDisplayMessage(uint32_t msg, uintptr_t wParam, intptr_t lParam) {
  switch (msg) {
    case WM_SIZE:
      Resize(LowWord(static_cast<uintptr_t>(lParam)), HighWord(static_cast<uintptr_t>(lParam)));
      return 0;
    case WM_SETFOCUS:
      SetUI();
      FView.InvalidateScreen();
      Invalidate();
      return 0;
    case WM_KILLFOCUS:
      // Both focus changes repaint fully, and losing focus also gives the window an empty caret.
      if (Window()) Window()->SetCaret({});
      FView.InvalidateScreen();
      Invalidate();
      return 0;
    case WM_SETTEXT: {
      // lParam is read as text and loaded as the whole document.
      TFastMemoryStream stream(reinterpret_cast<const char*>(lParam));
      LoadFromStream(stream);
      return 0;
    }
    case WM_GETTEXT:
      // wParam is the buffer's size including the terminator, clamped to INT32_MAX. A null buffer
      // or a size of 0 copies nothing.
      if (!lParam || wParam == 0) return 0;
      return CopyText(reinterpret_cast<char*>(lParam), static_cast<int32_t>(std::min<uintptr_t>(wParam, INT32_MAX)));
    case WM_PAINT:
      FView.InvalidateScreen();
      // Nothing is drawn here: the cache is dropped, smrcUPDATE is recorded and a repaint is
      // requested.
      FModel.AddChangeReasons(smrcUPDATE);
      Invalidate();
      return 0;
    case WM_ERASEBKGND:
      // Answers 1 (erased) only for a visible window.
      if (!Window() || !Window()->Visible()) return 0;
      FView.InvalidateScreen();
      return 1;
    case WM_GETDLGCODE:
      // Arrows and characters always reach the control, and Tab does only when the control wants
      // it.
      return DLGC_WANTARROWS | DLGC_WANTCHARS | (GetWantTab() ? intptr_t{DLGC_WANTTAB} : 0);
    case WM_HSCROLL:
    case WM_VSCROLL:
      // The low word of wParam is the scroll code and the high word is the position.
      ScrollRequest(msg == WM_HSCROLL ? TScrollBarKind::sbHorizontal : TScrollBarKind::sbVertical, LowWord(wParam),
                    HighWord(wParam));
      return 0;
    case EM_LINESCROLL:
      // wParam and lParam are signed column and row counts, added to the current left column and
      // top row.
      NewScrollPos(FView.LeftColumn() + static_cast<int32_t>(static_cast<intptr_t>(wParam)),
                   FView.TopRow() + static_cast<int32_t>(lParam), false, true);
      return 0;
    case CM_ENABLEDCHANGED:
      FView.InvalidateScreen();
      FModel.AddChangeReasons(smrcUPDATE);
      Invalidate();
      return 0;
    case CM_FONTCHANGED:
      FontChangedMessage();
      return 0;
    case SM_APPLYSETTINGS:
      ApplySettings();
      return 0;
    case SM_SETFORMATS:
    case SM_GETFORMATS:
      if (lParam) FormatsMessage(msg == SM_SETFORMATS, wParam, reinterpret_cast<uint8_t*>(lParam));
      return 0;
    case SM_TEXTBUFFER:
      // wParam 0 writes the current store into *lParam, and wParam 1 makes lParam the store. Other
      // values do nothing.
      if (wParam == 0 && lParam)
        *reinterpret_cast<TTextStore**>(lParam) = FModel.Store();
      else if (wParam == 1)
        SetTextBuffer(reinterpret_cast<TTextStore*>(lParam));
      return 0;
    default:
      return 0;
  }
}

void TCustomVizodiVidu::Resize(int32_t width, int32_t height) {
  if (Window() && !FModel.Destroying()) {
    FView.FitClient(width, height, LeftRefPoint());
    // With wrapping at the client's width (wrap column 0), a changed width rewraps the text. This
    // waits until the character width and line height are known.
    if (FView.CharWidth() > 0 && FView.LineHeight() > 0 && FSettings->Has(smoWordWrap) &&
        FSettings->WordWrapColumn == 0 && width != FView.ClientWidth()) {
      FView.SetClientWidth(width);
      UpdateFormat(nullptr, nullptr);
    }
    FView.InvalidateScreen();
    FModel.AddChangeReasons(smrcUPDATE);
  }
  FView.SetClientSize(width, height);
}

int32_t TCustomVizodiVidu::CopyText(char* buffer, int32_t size) {
  // The first SIZE - 1 characters leave as a copy would (CR LF line ends with lsCRLF); the
  // selection is not touched.
  std::string text = ExportRange(0, std::min(size, FModel.Store()->NumChars));
  // One byte is kept for the terminator: size 5 with "abcdefg" copies "abcd" and returns 4.
  const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int32_t>(n);
}

// The buffer holds each row's Len bytes back to back, so it must be as long as the named rows
// together.
void TCustomVizodiVidu::FormatsMessage(bool set, uintptr_t rows, uint8_t* bytes) {
  const TRowSpan span = SpanOf(*FModel.Store(), rows);
  // A read highlights the rows first so their codes are current, and a Count of -1 covers all
  // lines.
  if (!set) HighlightRows(span.First, span.Count < 0 ? FModel.Store()->NumLines : span.Count);
  int32_t left = span.Count;
  for (TLine* line = span.First; line && left != 0; line = line->Next(), --left) {
    if (!set) {
      // A line without format codes reads as zeros.
      if (line->Formats())
        std::memcpy(bytes, line->Formats(), line->Len);
      else
        std::memset(bytes, 0, line->Len);
    } else {
      std::memcpy(FModel.Store()->AllocFormats(line), bytes, line->Len);
      line->EndContext = 0;  // codes from outside say nothing of the lexer's context
      // Clearing lsLexed and flagging repaint and reparse makes the row count as not yet lexed.
      line->Storage &= static_cast<uint8_t>(~TLine::lsLexed);
      line->Flags |= lfRepaint | lfReparse;
    }
    bytes += line->Len;
  }
  // Only a whole-text set drops the pending parse line and repaints. A partial set relies on the
  // rows' flags.
  if (set && span.Count < 0) {
    FPendingParseLine = nullptr;
    Invalidate();
  }
}

void TCustomVizodiVidu::FontChangedMessage() {
  // A CM_FONTCHANGED that arrives while this runs returns at once. TDone clears the flag on every
  // exit, exceptions included.
  if (FView.FontChanging()) return;
  FView.SetFontChanging(true);
  struct TDone {
    TEditView& view;
    ~TDone() { view.SetFontChanging(false); }
  } done{FView};
  const TFontAttributes& font = FFrame.Font();
  // The frame's font goes into the settings, so ApplySettings, which compares the two, sees no
  // difference.
  FSettings->FontName = font.Name;
  FSettings->FontSize = font.Size;
  FSettings->FontCharSet = font.CharSet;
  FontChanged();
  FView.InvalidateScreen();
  FSettings->RefreshResources();
  ShowChangesInUI(true, false);
  // Wrapped rows depend on character widths, so a new font rewraps.
  if (FSettings->Has(smoWordWrap)) UpdateFormat(nullptr, nullptr);
  CaretInView();
  FModel.AddChangeReasons(smrcUPDATE);
  DoChange();
}

void TCustomVizodiVidu::ApplySettings() {
  MakeMoveSet();
  // The whole text is highlighted afresh below, so a run that the font change would start
  // on the way (through its change notification) would only be thrown away.
  const bool reHighlight = FReHighlight && FModel.Store()->FirstLine();
  if (reHighlight) FPendingParseLine = nullptr;
  const TFontAttributes& f = FFrame.Font();
  // TakeFontFace sets the frame's font without sending CM_FONTCHANGED, and FontChangedMessage then
  // copies it back, so the frame and the settings agree.
  if (!FView.FontChanging() &&
      (f.Name != FSettings->FontName || f.Size != FSettings->FontSize || f.CharSet != FSettings->FontCharSet)) {
    FFrame.TakeFontFace(FSettings->FontName, FSettings->FontSize, FSettings->FontCharSet);
    FontChangedMessage();
  }
  FView.InvalidateScreen();
  FSettings->RefreshResources();
  if (reHighlight && FModel.Store()->FirstLine()) HighlightAfresh();
  // The flag is cleared only after the rewrap has run.
  if (FWrapChanged) {
    UpdateFormat(nullptr, nullptr);
    FWrapChanged = false;
    // The rows above the caret are now more or fewer: it may lie outside the view.
    CaretInView();
  }
  FModel.AddChangeReasons(smrcEFFECT);
  DoChange();
  UpdateScrollBars();
  Invalidate();
}
