// The frame properties of the editor control on screen that repaint it: its window, font,
// read-only and colour properties (the values are the frame object's, control_frame.h).
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/lines_adapter.h"
#include "editor/control/messages.h"
#include "editor/document/undo_stack.h"
#include "platform/stream.h"

// The font change is marked pending and the screen cache dropped whether or not a window is given.
// FontChanged runs only with a window; null simply detaches the control.
void TCustomVizodiVidu::SetWindow(TEditorWindow* window) {
  FFrame.SetWindow(window);
  FView.SetFontChangePending(true);
  FView.InvalidateScreen();
  if (window) FontChanged();
}

void TCustomVizodiVidu::MessageBeep() { FFrame.MessageBeep(); }

void TCustomVizodiVidu::SetLines(const std::vector<std::string>& lines) { FLines->Assign(lines); }

// An equal font does nothing. Otherwise the change goes through CM_FONTCHANGED, whose handler
// copies the font into the settings and refreshes.
void TCustomVizodiVidu::SetFont(const TFontAttributes& font) {
  if (!FFrame.SetFont(font)) return;
  Perform(CM_FONTCHANGED, 0, 0);
}

// The control repaints only when the value changed and read-only colour change is on. Otherwise a
// read-only control looks the same as before.
void TCustomVizodiVidu::SetReadOnly(bool value) {
  if (FFrame.SetReadOnly(value) && FFrame.ReadOnlyClrChange()) {
    FView.InvalidateScreen();
    Invalidate();
  }
}

void TCustomVizodiVidu::SetHideSelection(bool value) {
  if (FFrame.SetHideSelection(value)) {
    FView.InvalidateScreen();
    Invalidate();
  }
}

// Unlike the other setters here, this only invalidates and keeps the screen cache.
void TCustomVizodiVidu::SetShowFocusLine(bool value) {
  if (FFrame.SetShowFocusLine(value)) Invalidate();
}

// The disabled colours repaint only a disabled control, the read-only ones only a read-only
// control: elsewhere they do not show.
#define QM_DISABLED_SETTER(Name, Type)                                                  \
  void TCustomVizodiVidu::Name(Type value) {                                           \
    if (FFrame.Name(value) && Window() && !Window()->Enabled()) {                      \
      FView.InvalidateScreen();                                                        \
      Invalidate();                                                                    \
    }                                                                                  \
  }
// Each generated setter stores the value through the frame first, so the value is kept even when
// no repaint follows.
#define QM_READONLY_SETTER(Name, Type)                                                  \
  void TCustomVizodiVidu::Name(Type value) {                                           \
    if (FFrame.Name(value) && FFrame.ReadOnly()) {                                     \
      FView.InvalidateScreen();                                                        \
      Invalidate();                                                                    \
    }                                                                                  \
  }
// There are ten setters, five for a disabled control and five for a read-only one. Each Name must
// exist both as a member here and as a TControlFrame setter returning bool.
QM_DISABLED_SETTER(SetDisabledFgColor, TColor)
QM_DISABLED_SETTER(SetDisabledBgColor, TColor)
QM_DISABLED_SETTER(SetDisabledClrChange, bool)
QM_DISABLED_SETTER(SetDisabledBgApply, bool)
QM_DISABLED_SETTER(SetDisabledFgApply, bool)
QM_READONLY_SETTER(SetReadOnlyFgColor, TColor)
QM_READONLY_SETTER(SetReadOnlyBgColor, TColor)
QM_READONLY_SETTER(SetReadOnlyClrChange, bool)
QM_READONLY_SETTER(SetReadOnlyBgApply, bool)
QM_READONLY_SETTER(SetReadOnlyFgApply, bool)
#undef QM_DISABLED_SETTER
#undef QM_READONLY_SETTER
