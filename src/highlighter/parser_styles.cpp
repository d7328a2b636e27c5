// A highlighter's styles and key assignments kept in the registry (storage/registry_styles.h)
// and as a style string (storage/style_string.h): the component's side, which picks the store,
// tells a disabled interface and updates the attached editors.
#include <optional>

#include "highlighter/storage/registry_styles.h"
#include "highlighter/storage/style_string.h"
#include "highlighter/vizodi_vidu_parser.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "platform/registry_store.h"

namespace {
TRegistryStore& StoreOf(TRegistryStore* registry, std::optional<TRegistryStore>& fallback) {
  if (registry) return *registry;
  return fallback.emplace(RegistryFilePath());
}
}  // namespace

void TVizodiViduParser::StylesToRegistry() {
  if (RegistryKey.empty() || !UseRegistry) throw EVizodiVidu("Registry interface disabled in: " + Name);
  std::optional<TRegistryStore> fallback;
  TRegistryStore& registry = StoreOf(Registry, fallback);
  if (!WriteStylesToRegistry(registry, RegistryKey, *settings_))
    throw EVizodiVidu("Cannot write the styles of " + settings_->LanguageName + " to " + registry.Path());
}

void TVizodiViduParser::StylesFromRegistry(bool useOwnKey, const std::string& key) {
  if (useOwnKey && (RegistryKey.empty() || !UseRegistry))
    throw EVizodiVidu("Registry interface disabled in: " + Name);
  std::optional<TRegistryStore> fallback;
  if (ReadStylesFromRegistry(StoreOf(Registry, fallback), useOwnKey ? RegistryKey : key, *settings_))
    UpdateEditors();
}

bool TVizodiViduParser::TryStylesFromRegistry() {
  if (RegistryKey.empty() || !UseRegistry) return true;  // nothing kept there
  try {
    StylesFromRegistry(true);
    return true;
  } catch (const EVizodiVidu& e) {
    if (Prompter) MessageDlg(*Prompter, e.Message(), mtWarning, mbOKOnly);
    return false;
  }
}

std::string TVizodiViduParser::StylesAsString() const { return ::StylesAsString(*settings_); }

void TVizodiViduParser::StylesFromString(const std::string& text) {
  ::StylesFromString(*settings_, text);
  UpdateEditors();
}
