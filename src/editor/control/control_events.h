#pragma once
// The editor control's published events: what an owner binds (editor.OnChange = ...). The
// control fires each one from the part named beside it, only when it is bound.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/document/ed_stream.h"
#include "editor/input/drag_drop.h"
#include "editor/input/input_events.h"
#include "editor/settings/editor_settings.h"
#include "editor/view/point.h"
#include "editor/view/render_surface.h"
#include "platform/key_codes.h"

class TSM_BreakpointData;

struct TControlEvents : TInputEvents {
  using TNotifyEvent = std::function<void(TObject* sender)>;

  // The text and the selection (mutation.cpp, selection.cpp).
  using TTextEvent = std::function<void(TObject* sender, int32_t start, int32_t extent)>;
  TNotifyEvent OnChange;
  TTextEvent OnTextChange;

  // Templates and auto-replace (template_expansion.cpp); the keys are the input's.
  using TAutoReplaceEvent = std::function<void(TObject* sender, TCustomEdStream& stream, const std::string& name,
                                               std::string& replacement, bool& allowed)>;
  TMacroFireEvent OnTemplateEvent;
  TAutoReplaceEvent OnAutoReplace;

  // Printing (printing.cpp).
  using THeaderFooterEvent =
      std::function<void(TObject* sender, TRenderSurface* renderCanvas, TRect& renderRect, bool& transparentText)>;
  THeaderFooterEvent OnPrintHeaderFooter;
  // The Print selection command (Ctrl+K, P) with no printer handed: the window that owns the
  // control asks for one (its print dialog) and prints the selection.
  TNotifyEvent OnPrintSelectionRequest;

  // Painting (painting.cpp): what OnDrawLine receives for a row about to be drawn.
  struct TLineDrawData {
    int32_t Kind = 1;
    const char* Text = nullptr;  // the row's tab-expanded text
    uint8_t Screen = 1;
    TRenderSurface* Surface = nullptr;
    TRect Rect;  // the row's text area
    int32_t StartIndex = 0;
    int32_t LeftColumn = 0;
    int32_t CellCount = 0;
    bool Handled = false;
  };
  using TLineDrawEvent = std::function<int32_t(TObject* sender, TLineDrawData* data)>;
  using TMarkDrawEvent = std::function<void(TObject* sender, TRenderSurface* surface, const TRect* rect, intptr_t mark)>;
  TLineDrawEvent OnDrawLine;
  TMarkDrawEvent OnDrawMark;

  // Line tracks, breakpoint marks, bookmarks and custom marks (marks/, breakpoints.cpp).
  using TLineTrackEvent = std::function<void(TObject* sender, int32_t trackID)>;
  using TSM_BreakpointEvent = std::function<void(TObject* sender, TSM_BreakpointData* data)>;
  using TBookmarkEvent = std::function<void(TObject* sender, int32_t index)>;
  using TCustomBookmarkFreeEvent = std::function<void(TObject* sender, const std::string& name)>;
  using TMarkChangeEvent = std::function<void(TObject* sender, int32_t mark)>;
  TLineTrackEvent OnTrackAdd;
  TLineTrackEvent OnTrackFree;
  TSM_BreakpointEvent OnBreakpointFree;
  TSM_BreakpointEvent OnBreakpointStateChange;
  TBookmarkEvent OnBookmarkSet;
  TBookmarkEvent OnBookmarkClear;
  TCustomBookmarkFreeEvent OnCustomBookmarkFree;
  TMarkChangeEvent OnMarkFree;
  TMarkChangeEvent OnMarkChange;

  // Word wrap and words (word_wrap.cpp, selection.cpp).
  using TSM_WordBreakProc = std::function<int32_t(const char* lpch, int32_t ichCurrent, int32_t cch, int32_t code)>;
  using TCharTest = std::function<bool(char c)>;
  TSM_WordBreakProc OnWordBreakProc;
  TCharTest fn_CharIsInWord;
  TCharTest fn_CharStartsWord;

  // Re-highlighting (rehighlight.cpp): (sender, var token code, start, end): once with -1, -1,
  // -1 when a run starts, once per token (the handler may change the code), once with -2, -2,
  // -2 at the end.
  using TTokenSeenEvent = std::function<void(TObject* sender, int32_t& tokenValue, int32_t extentStart, int32_t extentEnd)>;
  TTokenSeenEvent OnTokenSeen;
};
