#pragma once
// What the editor's own parts (the painter, the caret service, the lines adapter, the lexer
// stream and the helpers of the editor's source files) reach inside the control: its
// document, its selection and the row re-highlighting starts from. Code outside src/editor/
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
};
