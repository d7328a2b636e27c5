#pragma once
// The window an editor control lives in. The core asks it for what only a window knows
// (focus, visibility, the desktop's colours, the font's measures) and tells it what to show
// (a repaint, the scroll bars, the caret). A control without window is a core object only:
// it measures as 7 by 17 pixels and paints nothing.
#include <cstdint>
#include <string>

#include "editor/view/render_surface.h"
#include "platform/color.h"

class TFontMetrics;
class TMacroKeywords;

enum class TScrollBarKind : uint8_t { sbHorizontal, sbVertical };

struct TScrollInfo {
  int32_t Min = 0;
  int32_t Max = 0;
  int32_t Page = 0;
  int32_t Pos = 0;
  bool operator==(const TScrollInfo&) const = default;
};

class TEditorWindow {
 public:
  virtual ~TEditorWindow() = default;
  // Schedules a paint of the whole window.
  virtual void Invalidate() = 0;
  virtual bool Focused() const = 0;
  virtual bool Visible() const = 0;
  virtual bool Enabled() const = 0;
  virtual void SetScrollInfo(TScrollBarKind bar, const TScrollInfo& info) = 0;
  virtual bool ScrollBarShown(TScrollBarKind bar) const = 0;
  // The scroll-bar style changed: the window shows or hides its bars.
  virtual void ScrollStyleChanged() = 0;
  virtual TFontMetrics& FontMetrics() = 0;
  // The desktop's system colours, by COLOR_xxx index.
  virtual const TSysColorTable& SysColors() const = 0;
  // Shows the caret over RECT (an empty rectangle hides it).
  virtual void SetCaret(const TRect& rect) = 0;
  virtual void MessageBeep() = 0;
  // Drags TEXT out of the control with the ALLOWED drop effects until the drag ends; answers
  // the effect of the drop (0: none).
  virtual int32_t DoDragDrop(const std::string& text, int32_t allowed) {
    (void)text;
    (void)allowed;
    return 0;
  }
  // Opens the pop-up list of TEMPLATES at the caret; a window without one does nothing.
  virtual void OpenTemplatePopup(TMacroKeywords& templates) { (void)templates; }
};
