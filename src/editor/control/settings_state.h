#pragma once
// Which settings the control uses (settings_wiring.cpp, highlighter_slots.cpp): its own, or
// those of the highlighter in the active slot; what it saw of them at the last change; and
// the option pages ModifyProperties shows.
#include <array>
#include <cstdint>
#include <memory>

#include "editor/settings/editor_settings.h"

class TCustomVizodiVidu;
class TCustomVizodiViduParser;

struct TSettingsState {
  TSM_Settings FOwnSettings;
  TSM_Settings* FSettings = &FOwnSettings;  // the settings in use
  // What the settings' events hold on to: it dies with the control, so a binding left in
  // shared settings by a control that is gone does nothing.
  std::shared_ptr<TCustomVizodiVidu*> FBindToken;
  // The settings' Options and WordWrapColumn at the last change, to see word wrap change.
  uint32_t FSavedOptions = 0;
  int32_t FSavedWrapColumn = 0;
  bool FWrapChanged = false;  // the next apply-settings message re-wraps the text
  bool FReHighlight = true;   // ShowChangesInUI's request to re-highlight
  std::array<TCustomVizodiViduParser*, 6> FParsers{};  // Parser1 .. Parser6
  int32_t FActiveParser = 1;
  int32_t FVisiblePropEdPages = 31;  // the option pages ModifyProperties shows: bit n for page n
};
