#pragma once
// The published events the keyboard input, the mouse input and drag and drop fire: a base of
// the control's events (TControlEvents), so owners bind them on the control as the others
// (editor.OnMouseDown = ...). Each is fired only when it is bound.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/input/drag_drop.h"
#include "editor/settings/key_map.h"
#include "editor/view/point.h"
#include "platform/exceptions.h"
#include "platform/key_codes.h"

struct TInputEvents {
  using TNotifyEvent = std::function<void(TObject* sender)>;

  // Keys and commands (keyboard_input.cpp).
  using TKeyEvent = std::function<void(TObject* sender, uint16_t& key, TShiftState shift)>;
  using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;
  TKeyEvent OnKeyDown;
  TKeyPressEvent OnKeyPress;
  TKeyboardActionEvent OnCommandRecognised;

  // The mouse (mouse_input.cpp); coordinates in client pixels.
  enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
  using TMouseEvent = std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int32_t x, int32_t y)>;
  using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int32_t x, int32_t y)>;
  using TGutterClickEvent = std::function<void(TObject* sender, int32_t lineNo)>;
  using TMultiClickEvent = std::function<void(TObject* sender, TPoint clickPos, int32_t charOffset)>;
  using THyperEvent = std::function<void(TObject* sender, const std::string& hyperData, int32_t hyperType)>;
  TMouseEvent OnMouseDown;
  TMouseMoveEvent OnMouseMove;
  TMouseEvent OnMouseUp;
  TGutterClickEvent OnGutterClick;
  TMultiClickEvent OnTripleClick;
  TNotifyEvent OnHyperlinkHover;
  THyperEvent OnHyperlinkClick;

  // Drops (drag_drop.cpp).
  using TDataDropEvent = std::function<void(TObject* sender, uint16_t& sourceTypes)>;
  using TFileDropEvent = std::function<void(TObject* sender, std::vector<std::string>& fileList, TPoint atPoint)>;
  using TOLEDragEvent = std::function<void(TObject* sender, const TDropData* data, int32_t& effect, TPoint atPoint)>;
  TDataDropEvent OnDataDrop;
  TFileDropEvent OnFilesDropped;
  TOLEDragEvent OnOLEDragOver;
};
