#pragma once
// What the keyboard input, the mouse input and drag and drop ask of the control that owns
// them: its view, its settings and state, its events, and the commands and typing a key
// runs. The control implements it. The text, its columns, the selection and replacing it
// they read and do through the model they are given, which tells the control.
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/document/line.h"
#include "editor/document/line_info.h"
#include "editor/document/text_store.h"
#include "editor/input/input_events.h"
#include "editor/view/point.h"
#include "platform/exceptions.h"
#include "platform/key_codes.h"

class TSM_Settings;
class TTextMeasurer;

class TInputTarget {
 public:
  // The control's events and the sender they are fired with.
  virtual TInputEvents& InputEvents() = 0;
  virtual TObject& Sender() = 0;

  // The text.
  virtual bool IsWordChar(char c) const = 0;
  virtual bool IsWordStart(char c) const = 0;
  virtual bool ParsePending() const = 0;
  virtual void ParseText() = 0;
  virtual void HighlightRows(TLine* first, int32_t count) = 0;

  // The settings in use and the state of the control.
  virtual TSM_Settings& Settings() const = 0;
  virtual bool GetReadOnly() const = 0;
  virtual bool GetWantReturns() const = 0;
  virtual bool AcceptsInput(bool shown = false) const = 0;
  virtual bool CanProcessCaretAfterEOL() const = 0;
  virtual bool OwnsUI() const = 0;
  virtual void SetUI() = 0;
  virtual int32_t GetRightMargin() const = 0;
  virtual void SetRightMargin(int32_t value) = 0;
  virtual int32_t GetWrapColumn() const = 0;
  virtual void SetWrapColumn(int32_t value) = 0;

  // The view.
  virtual TTextMeasurer& Measurer() const = 0;
  virtual void FixRefPoint() = 0;
  virtual int32_t LeftRefPoint() const = 0;
  virtual int32_t XCoordToColumn(int32_t x, const TLine* line) const = 0;
  virtual int32_t IndexFromPos(TPoint point) = 0;
  virtual int32_t TopRow() const = 0;
  virtual int32_t LeftColumn() const = 0;
  virtual int32_t VisibleColumns() const = 0;
  virtual int32_t Get_ClientWidth() const = 0;
  virtual int32_t Get_ClientHeight() const = 0;
  virtual void NewScrollPos(int32_t left, int32_t top, bool autoscroll, bool repaint) = 0;
  virtual void CaretInView() = 0;
  virtual void UpdateScrollBars() = 0;
  virtual void Invalidate() = 0;
  virtual bool Redraw() const = 0;
  virtual void SetRedraw(bool redraw) = 0;

  // The selection and the edits.
  virtual void DoChange() = 0;

  // What keys, the mouse and drags run.
  virtual void ExecuteCommand(int32_t code, int32_t data, bool extend) = 0;
  virtual void TypeChar(char c, bool held = false) = 0;
  virtual void TypeCharacter(std::string_view character, bool held = false) = 0;
  virtual void TabToColumn() = 0;
  // The templates and the auto-replace list offered a key; see TMacroKeywords::KeyPressed.
  virtual bool TemplatesKeyPressed(uint16_t& key, TShiftState shift, bool& handled) = 0;
  virtual void AutoReplaceKeyPressed(uint16_t& key, TShiftState shift, bool& handled) = 0;
  virtual void MouseMove(TShiftState shift, int32_t x, int32_t y) = 0;
  virtual void StartOleDrag() = 0;
  virtual int32_t ExecuteOleDrag(const std::string& text, int32_t allowed) = 0;

 protected:
  ~TInputTarget() = default;
};
