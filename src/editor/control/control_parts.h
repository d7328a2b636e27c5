#pragma once
// What the editor's own parts (the painter, the caret service, the lines adapter, the lexer
// stream, the widget and the helpers of the editor's source files) reach inside the control:
// its document, its selection, the row re-highlighting starts from and the mouse's state. Code outside src/editor/
// reads them through the control's Selection() and Document() and changes them only through
// its methods and messages.
#include "editor/control/custom_vizodi_vidu.h"

class TControlParts {
 public:
  static TTextStore*& Store(TCustomVizodiVidu& c) { return c.FStore; }
  static TTextStore* Store(const TCustomVizodiVidu& c) { return c.FStore; }
  static TChRange& Selection(TCustomVizodiVidu& c) { return c.FSelection; }
  static const TChRange& Selection(const TCustomVizodiVidu& c) { return c.FSelection; }
  static TLine*& PendingParseLine(TCustomVizodiVidu& c) { return c.FPendingParseLine; }
  static TLine* PendingParseLine(const TCustomVizodiVidu& c) { return c.FPendingParseLine; }
  // The mouse's and the drags' state (editor/input/mouse_state.h).
  static TMouseState& Mouse(TCustomVizodiVidu& c) { return c; }
  static const TMouseState& Mouse(const TCustomVizodiVidu& c) { return c; }
};
