#pragma once
// What the editor's own parts (the painter, the caret service, the lines adapter, the lexer
// stream, the widget, the helpers of the editor's source files and the editor's tests) reach
// inside the control: the state it keeps, one struct for each concern (editor/*/*_state.h).
// Code outside src/editor/ reads the control through its accessors and changes it only
// through its methods and messages.
#include <type_traits>

#include "editor/control/custom_vizodi_vidu.h"

class TControlParts {
  template <class C, class S>
  using Like = std::conditional_t<std::is_const_v<C>, const S, S>;

 public:
  static TTextStore* Store(const TCustomVizodiVidu& c) { return c.FModel.Store(); }
  static const TChRange& Selection(const TCustomVizodiVidu& c) { return c.FModel.Selection(); }
  static TLine*& PendingParseLine(TCustomVizodiVidu& c) { return c.FPendingParseLine; }
  static TLine* PendingParseLine(const TCustomVizodiVidu& c) { return c.FPendingParseLine; }

  // The state structs, as const as the control they are asked of.
  // The control's model, the object (editor/editing/edit_model.h).
  static TEditModel& Model(TCustomVizodiVidu& c) { return c.FModel; }
  static const TEditModel& Model(const TCustomVizodiVidu& c) { return c.FModel; }
  // Re-highlighting (editor/control/highlight_state.h).
  template <class C> static Like<C, THighlightState>& Highlight(C& c) { return c; }
  // The settings in use and the highlighter slots (editor/control/settings_state.h).
  template <class C> static Like<C, TSettingsState>& Slots(C& c) { return c; }
  // The display settings of the frame (editor/control/frame_state.h).
  template <class C> static Like<C, TFrameState>& Frame(C& c) { return c.FFrame.s_; }
  // The control's view, the object (editor/view/edit_view.h).
  static TEditView& EditView(TCustomVizodiVidu& c) { return c.FView; }
  static const TEditView& EditView(const TCustomVizodiVidu& c) { return c.FView; }
  // The view's state, scrolling and what the last paint drew (editor/view/view_state.h), kept
  // by the control's view (editor/view/edit_view.h).
  template <class C> static Like<C, TViewState>& View(C& c) { return c.FView; }
  // The view's display metrics and measurers (editor/view/metrics_state.h).
  template <class C> static Like<C, TMetricsState>& Metrics(C& c) { return c.FView; }
  // Printing: the print service's state (editor/transfer/print_state.h).
  template <class C> static Like<C, TPrintState>& Print(C& c) { return c.FPrintService.s_; }
  // Loading, saving and the clipboard: the transfer services' state (editor/transfer/transfer_state.h).
  template <class C> static Like<C, TTransferState>& Transfer(C& c) { return c.FTransferServices.s_; }
  // The keyboard input's state (editor/input/key_state.h).
  template <class C> static Like<C, TKeyState>& Keys(C& c) { return c.FKeyboardInput.s_; }
  // The mouse input's state (editor/input/mouse_state.h).
  template <class C> static Like<C, TMouseState>& Mouse(C& c) { return c.FMouseInput.s_; }
  // Drag and drop's state (editor/input/drag_state.h).
  template <class C> static Like<C, TDragState>& Drag(C& c) { return c.FDragDrop.s_; }
};
