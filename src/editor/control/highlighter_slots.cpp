// The six highlighter slots of an editor control and the active one.
#include <algorithm>

#include "editor/control/custom_vizodi_vidu.h"
#include "editor/control/messages.h"
#include "platform/string_table.h"

namespace {
TSM_Settings* SettingsOf(TCustomVizodiViduParser* parser) { return parser ? parser->EditorSettings() : nullptr; }
}  // namespace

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
  TakeUpSettings(parser);
}

void TCustomVizodiVidu::TakeUpSettings(TCustomVizodiViduParser* parser) {
  TSM_Settings* next = SettingsOf(parser);
  if (!next) next = &FOwnSettings;
  // Taking up the same settings again keeps the registration (and their fonts) as it is.
  if (next != FSettings || FModel.Destroying()) {
    if (!FModel.Destroying()) next->AddRef(this);
    FSettings->Release(this);
    FSettings = next;
  }
  if (FModel.Destroying()) return;
  if (Window() && Window()->Focused()) SetUI();
  FWrapChanged = ((FSavedOptions ^ FSettings->Options) & smoWordWrap) != 0 ||
                 FSavedWrapColumn != FSettings->WordWrapColumn;
  FSavedOptions = FSettings->Options;
  FSavedWrapColumn = FSettings->WordWrapColumn;
  // Fonts, metrics, display resources, and the codes of the new highlighter (those of
  // another mean nothing to it).
  Perform(SM_APPLYSETTINGS, 0, 0);
}

std::vector<std::string> TCustomVizodiVidu::GetLanguageNames() const {
  std::vector<std::string> names;
  for (TCustomVizodiViduParser* parser : FParsers)
    if (TSM_Settings* settings = SettingsOf(parser)) names.push_back(settings->LanguageName);
  return names;
}

void TCustomVizodiVidu::SetActiveParser(int32_t slot) {
  if (slot < 1 || slot > 6) throw EVizodiVidu(LoadStr(SParserIndexOutOfRange));
  FActiveParser = slot;
  InstallNewParser(slot, FParsers[static_cast<size_t>(slot - 1)]);
}

void TCustomVizodiVidu::Notification(TObject* component, TOperation operation) {
  if (operation != opRemove || !component) return;
  for (size_t i = 0; i < FParsers.size(); ++i) {
    if (FParsers[i] != component) continue;
    // Emptied first: the leaving highlighter is not asked to detach this editor.
    FParsers[i] = nullptr;
    InstallNewParser(static_cast<int32_t>(i + 1), nullptr);
  }
}

void TCustomVizodiVidu::ParserRemoved(TCustomVizodiViduParser* parser) { Notification(parser, opRemove); }

void TCustomVizodiVidu::ParserSettingsChanged() { SetActiveParser(FActiveParser); }

void TCustomVizodiVidu::UseParserSettings(TSM_Settings& settings) { settings.AddRef(this); }

void TCustomVizodiVidu::LeaveParserSettings(TSM_Settings& settings) { settings.Release(this); }
