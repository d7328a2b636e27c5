#pragma once
// The control's frame on screen (control_frame.cpp): its window, font, border and scroll
// bars, how the selection and the caret row show, what Tab and Return do, read-only, and the
// colours of a disabled and of a read-only control. The control owns one and forwards its
// published frame properties to it; the setters that repaint answer whether the value
// changed, and the control repaints.
#include <cstdint>
#include <string>

#include "editor/control/frame_state.h"

class TControlFrame {
 public:
  TControlFrame() = default;
  TControlFrame(const TControlFrame&) = delete;
  TControlFrame& operator=(const TControlFrame&) = delete;

  // The window the control is in (not owned; null: none).
  TEditorWindow* Window() const { return s_.FWindow; }
  void SetWindow(TEditorWindow* window) { s_.FWindow = window; }
  const TFontAttributes& Font() const { return s_.FFont; }
  bool SetFont(const TFontAttributes& font) { return Store(s_.FFont, font); }
  // The settings' font face, size and character set, taken without a change of its own.
  void TakeFontFace(const std::string& name, int32_t size, uint8_t charSet) {
    s_.FFont.Name = name;
    s_.FFont.Size = size;
    s_.FFont.CharSet = charSet;
  }
  TBorderStyle BorderStyle() const { return s_.FBorderStyle; }
  void SetBorderStyle(TBorderStyle value) { s_.FBorderStyle = value; }
  TScrollStyle ScrollBars() const { return s_.FScrollBars; }
  bool SetScrollBars(TScrollStyle value) { return Store(s_.FScrollBars, value); }
  bool FlatScrollBars() const { return s_.FFlatScrollBars; }
  void SetFlatScrollBars(bool value) { s_.FFlatScrollBars = value; }
  TFlatScrollStyle FlatScrollBarStyle() const { return s_.FFlatScrollBarStyle; }
  void SetFlatScrollBarStyle(TFlatScrollStyle value) { s_.FFlatScrollBarStyle = value; }
  bool HideSelection() const { return s_.FHideSelection; }
  bool SetHideSelection(bool value) { return Store(s_.FHideSelection, value); }
  bool ShowFocusLine() const { return s_.FShowFocusLine; }
  bool SetShowFocusLine(bool value) { return Store(s_.FShowFocusLine, value); }
  bool WantTab() const { return s_.FWantTab; }
  void SetWantTab(bool value) { s_.FWantTab = value; }
  bool WantReturns() const { return s_.FWantReturns; }
  void SetWantReturns(bool value) { s_.FWantReturns = value; }
  bool ReadOnly() const { return s_.FReadOnly; }
  bool SetReadOnly(bool value) { return Store(s_.FReadOnly, value); }

  // The colours of a disabled control, and whether they apply.
  TColor DisabledFgColor() const { return s_.FDisabledFgColor; }
  TColor DisabledBgColor() const { return s_.FDisabledBgColor; }
  bool DisabledClrChange() const { return s_.FDisabledClrChange; }
  bool DisabledBgApply() const { return s_.FDisabledBgApply; }
  bool DisabledFgApply() const { return s_.FDisabledFgApply; }
  bool SetDisabledFgColor(TColor value) { return Store(s_.FDisabledFgColor, value); }
  bool SetDisabledBgColor(TColor value) { return Store(s_.FDisabledBgColor, value); }
  bool SetDisabledClrChange(bool value) { return Store(s_.FDisabledClrChange, value); }
  bool SetDisabledBgApply(bool value) { return Store(s_.FDisabledBgApply, value); }
  bool SetDisabledFgApply(bool value) { return Store(s_.FDisabledFgApply, value); }
  // The same of a read-only control.
  TColor ReadOnlyFgColor() const { return s_.FReadOnlyFgColor; }
  TColor ReadOnlyBgColor() const { return s_.FReadOnlyBgColor; }
  bool ReadOnlyClrChange() const { return s_.FReadOnlyClrChange; }
  bool ReadOnlyBgApply() const { return s_.FReadOnlyBgApply; }
  bool ReadOnlyFgApply() const { return s_.FReadOnlyFgApply; }
  bool SetReadOnlyFgColor(TColor value) { return Store(s_.FReadOnlyFgColor, value); }
  bool SetReadOnlyBgColor(TColor value) { return Store(s_.FReadOnlyBgColor, value); }
  bool SetReadOnlyClrChange(bool value) { return Store(s_.FReadOnlyClrChange, value); }
  bool SetReadOnlyBgApply(bool value) { return Store(s_.FReadOnlyBgApply, value); }
  bool SetReadOnlyFgApply(bool value) { return Store(s_.FReadOnlyFgApply, value); }

  TMarkDrawHook MarkDrawHook() const { return s_.FMarkDrawHook; }
  const std::string& Version() const { return s_.FVersion; }
  const std::string& About() const { return s_.FAbout; }
  void SetAbout(const std::string& text) { s_.FAbout = text; }
  // Counts a beep and sounds the window's.
  void MessageBeep() {
    ++s_.FBeeps;
    if (s_.FWindow) s_.FWindow->MessageBeep();
  }

 private:
  // Stores VALUE in FIELD when it differs; answers whether it did.
  template <typename T>
  static bool Store(T& field, const T& value) {
    if (field == value) return false;
    field = value;
    return true;
  }

  // The editor's own parts look inside through TControlParts::Frame.
  friend class TControlParts;

  TFrameState s_;
};
