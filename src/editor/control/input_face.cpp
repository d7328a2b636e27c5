// What the input handlers ask of the control beyond its published methods (TInputTarget).
#include "editor/control/custom_vizodi_vidu.h"

bool TCustomVizodiVidu::TemplatesKeyPressed(uint16_t& key, TShiftState shift, bool& handled) {
  return Templates().KeyPressed(*this, key, shift, handled);
}

void TCustomVizodiVidu::AutoReplaceKeyPressed(uint16_t& key, TShiftState shift, bool& handled) {
  AutoReplace().KeyPressed(*this, key, shift, handled);
}
