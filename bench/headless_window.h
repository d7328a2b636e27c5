#pragma once
// A window for a core editor control in a benchmark: shown, enabled and focused, a
// fixed-pitch font of 8 by 16 pixels, and nothing drawn, so that what a key costs the
// control (scrolling the caret into view, the scroll bars, the repaint asked for) is timed
// without a screen.
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/editor_window.h"
#include "editor/view/font_metrics.h"

class THeadlessFontMetrics : public TFontMetrics {
 public:
  TTextMetrics Metrics(const TFontAttributes&) override { return {15, 0, 8, 0}; }
  int32_t TextWidth(const TFontAttributes&, std::string_view text) override {
    return static_cast<int32_t>(text.size()) * 8;
  }
};

class THeadlessWindow : public TEditorWindow {
 public:
  void Invalidate() override { ++Invalidations; }
  bool Focused() const override { return true; }
  bool Visible() const override { return true; }
  bool Enabled() const override { return true; }
  void SetScrollInfo(TScrollBarKind, const TScrollInfo&) override { ++ScrollBarUpdates; }
  bool ScrollBarShown(TScrollBarKind) const override { return true; }
  void ScrollStyleChanged() override {}
  TFontMetrics& FontMetrics() override { return metrics_; }
  const TSysColorTable& SysColors() const override { return DefaultSysColors(); }
  void SetCaret(const TRect&) override {}
  void MessageBeep() override {}

  // Puts CONTROL into this window at WIDTH by HEIGHT pixels.
  void Host(TCustomVizodiVidu& control, int32_t width, int32_t height) {
    control.SetWindow(this);
    control.Perform(0x0005 /* WM_SIZE */, 0, (width & 0xFFFF) | ((height & 0xFFFF) << 16));
  }

  int64_t Invalidations = 0;
  int64_t ScrollBarUpdates = 0;

 private:
  THeadlessFontMetrics metrics_;
};
