// The frame of the editor control on screen: its window, font and colour properties.
#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/lines_adapter.h"
#include "editor/control/messages.h"
#include "editor/document/undo_stack.h"
#include "platform/stream.h"

void TCustomVizodiVidu::SetWindow(TEditorWindow* window) {
  FWindow = window;
  FView.SetFontChangePending(true);
  FView.InvalidateScreen();
  if (FWindow) FontChanged();
}

void TCustomVizodiVidu::MessageBeep() {
  ++FBeeps;
  if (FWindow) FWindow->MessageBeep();
}

void TCustomVizodiVidu::SetLines(const std::vector<std::string>& lines) { FLines->Assign(lines); }

void TCustomVizodiVidu::SetFont(const TFontAttributes& font) {
  if (font == FFont) return;
  FFont = font;
  Perform(CM_FONTCHANGED, 0, 0);
}

namespace {
// Stores VALUE in FIELD when it differs; answers whether it did.
template <typename T>
bool Store(T& field, T value) {
  if (field == value) return false;
  field = value;
  return true;
}
}  // namespace

void TCustomVizodiVidu::SetReadOnly(bool value) {
  if (Store(FReadOnly, value) && FReadOnlyClrChange) {
    FView.InvalidateScreen();
    Invalidate();
  }
}

void TCustomVizodiVidu::SetHideSelection(bool value) {
  if (Store(FHideSelection, value)) {
    FView.InvalidateScreen();
    Invalidate();
  }
}

void TCustomVizodiVidu::SetShowFocusLine(bool value) {
  if (Store(FShowFocusLine, value)) Invalidate();
}

// The disabled colours repaint only a disabled control, the read-only ones only a read-only
// control: elsewhere they do not show.
#define QM_DISABLED_SETTER(Name, Field, Type)                                           \
  void TCustomVizodiVidu::Name(Type value) {                                           \
    if (Store(Field, value) && FWindow && !FWindow->Enabled()) {                       \
      FView.InvalidateScreen();                                                        \
      Invalidate();                                                                    \
    }                                                                                  \
  }
#define QM_READONLY_SETTER(Name, Field, Type)                                           \
  void TCustomVizodiVidu::Name(Type value) {                                           \
    if (Store(Field, value) && FReadOnly) {                                            \
      FView.InvalidateScreen();                                                        \
      Invalidate();                                                                    \
    }                                                                                  \
  }
QM_DISABLED_SETTER(SetDisabledFgColor, FDisabledFgColor, TColor)
QM_DISABLED_SETTER(SetDisabledBgColor, FDisabledBgColor, TColor)
QM_DISABLED_SETTER(SetDisabledClrChange, FDisabledClrChange, bool)
QM_DISABLED_SETTER(SetDisabledBgApply, FDisabledBgApply, bool)
QM_DISABLED_SETTER(SetDisabledFgApply, FDisabledFgApply, bool)
QM_READONLY_SETTER(SetReadOnlyFgColor, FReadOnlyFgColor, TColor)
QM_READONLY_SETTER(SetReadOnlyBgColor, FReadOnlyBgColor, TColor)
QM_READONLY_SETTER(SetReadOnlyClrChange, FReadOnlyClrChange, bool)
QM_READONLY_SETTER(SetReadOnlyBgApply, FReadOnlyBgApply, bool)
QM_READONLY_SETTER(SetReadOnlyFgApply, FReadOnlyFgApply, bool)
#undef QM_DISABLED_SETTER
#undef QM_READONLY_SETTER
