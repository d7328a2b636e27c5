// The six highlighter slots of an editor control and the active one.
#include <algorithm>

#include "editor/custom_vizodi_vidu.h"
#include "platform/string_table.h"

TCustomVizodiViduParser* TCustomVizodiVidu::GetCurrentParser() const {
  return FActiveParser >= 1 && FActiveParser <= 6 ? FParsers[static_cast<size_t>(FActiveParser - 1)] : nullptr;
}

void TCustomVizodiVidu::InstallNewParser(int32_t slot, TCustomVizodiViduParser* parser) {
  if (slot < 1 || slot > 6) return;
  TCustomVizodiViduParser*& held = FParsers[static_cast<size_t>(slot - 1)];
  if (held != parser) {
    TCustomVizodiViduParser* old = held;
    held = parser;
    // The old highlighter keeps the editor while another slot still holds it.
    if (old && std::find(FParsers.begin(), FParsers.end(), old) == FParsers.end()) old->DetachEditor(this);
  }
  if (parser) parser->AttachEditor(this);
  if (slot != FActiveParser) return;
  // The codes of another highlighter mean nothing to this one.
  InvalidateFormats();
  ParseText();
}

void TCustomVizodiVidu::SetActiveParser(int32_t slot) {
  if (slot < 1 || slot > 6) throw EVizodiVidu(LoadStr(SParserIndexOutOfRange));
  FActiveParser = slot;
  InstallNewParser(slot, FParsers[static_cast<size_t>(slot - 1)]);
}

void TCustomVizodiVidu::Notification(TObject* component, TOperation operation) {
  if (operation != opRemove || !component) return;
  for (TCustomVizodiViduParser*& parser : FParsers)
    if (parser == component) parser = nullptr;
}
