#pragma once
// TVizodiVidu: the editor control as windows place it. It adds nothing to TCustomVizodiVidu
// but its class name (the highlighter slots and the active slot are the core's).
#include "editor/control/custom_vizodi_vidu.h"

class TVizodiVidu : public TCustomVizodiVidu {
 public:
  const char* ClassName() const override { return "TVizodiVidu"; }
};
