#pragma once
// A window for a core editor control in tests and benchmarks: shown and enabled, a fixed-pitch
// font of 8 by 16 pixels (15 high plus the row's extra pixel), nothing drawn, scroll bars that
// remember what they were told, and counts of the repaints and scroll-bar updates asked for,
// so that what a key costs the control is seen without a screen.
#include <cstdint>
#include <map>
#include <string>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/view/editor_window.h"
#include "editor/view/font_metrics.h"

class TFakeFontMetrics : public TFontMetrics {
 public:
  TTextMetrics Metrics(const TFontAttributes&) override { return {15, 0, 8, 0}; }
  int32_t TextWidth(const TFontAttributes&, std::string_view text) override {
    return static_cast<int32_t>(text.size()) * 8;
  }
};

class TFakeEditorWindow : public TEditorWindow {
 public:
  void Invalidate() override { ++Invalidations; }
  bool Focused() const override { return HasFocus; }
  bool Visible() const override { return true; }
  bool Enabled() const override { return IsEnabled; }
  void SetScrollInfo(TScrollBarKind bar, const TScrollInfo& info) override {
    Bars[bar] = info;
    ++ScrollBarUpdates;
  }
  bool ScrollBarShown(TScrollBarKind) const override { return true; }
  void ScrollStyleChanged() override { ++StyleChanges; }
  TFontMetrics& FontMetrics() override { return Metrics; }
  const TSysColorTable& SysColors() const override { return DefaultSysColors(); }
  void SetCaret(const TRect& rect) override { Caret = rect; }
  void MessageBeep() override {}

  // Puts CONTROL into this window at WIDTH by HEIGHT pixels.
  void Host(TCustomVizodiVidu& control, int32_t width, int32_t height) {
    control.SetWindow(this);
    control.Resize(width, height);
  }

  TFakeFontMetrics Metrics;
  std::map<TScrollBarKind, TScrollInfo> Bars;
  TRect Caret;
  int64_t Invalidations = 0;
  int64_t ScrollBarUpdates = 0;
  int StyleChanges = 0;
  bool HasFocus = true;
  bool IsEnabled = true;
};
