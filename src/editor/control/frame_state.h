#pragma once
// The display settings the control's frame (TControlFrame, control_frame.h) keeps: its
// window, font, border and scroll bars, how the selection and the caret row show, and the
// colours of a disabled and of a read-only control.
#include <cstdint>
#include <string>

#include "editor/view/editor_window.h"
#include "editor/settings/editor_settings.h"
#include "editor/view/render_surface.h"
#include "platform/color.h"

enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TBorderStyle : uint8_t { bsNone, bsSingle };
enum TFlatScrollStyle : uint8_t { fssEncarta, fssFLAT, fssREGULAR };
// Draws a custom mark when OnDrawMark is not bound.
using TMarkDrawHook = void (*)(TRenderSurface* surface, const TRect* rect, intptr_t mark);

struct TFrameState {
  TEditorWindow* FWindow = nullptr;  // not owned; null: none
  TFontAttributes FFont{"Courier New", 10, 1, clWindowText, 0};
  TBorderStyle FBorderStyle = bsSingle;
  TScrollStyle FScrollBars = ssBoth;
  TFlatScrollStyle FFlatScrollBarStyle = fssFLAT;
  bool FFlatScrollBars = false;
  bool FHideSelection = true;
  bool FShowFocusLine = false;
  bool FWantTab = true;
  bool FWantReturns = true;
  bool FReadOnly = false;
  bool FDisabledFgApply = false, FDisabledBgApply = true, FDisabledClrChange = true;
  bool FReadOnlyFgApply = true, FReadOnlyBgApply = true, FReadOnlyClrChange = false;
  TColor FDisabledFgColor = clBlack, FDisabledBgColor = 0xC0C0C0;
  TColor FReadOnlyFgColor = 0xC0C0C0, FReadOnlyBgColor = 0xFFFFFF;
  TMarkDrawHook FMarkDrawHook = nullptr;
  std::string FVersion = "3.00.39";
  std::string FAbout;
  int32_t FBeeps = 0;  // MessageBeep calls, for the record
};
