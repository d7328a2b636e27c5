/*
 * Names a language's two registry values, converts a key map to and from its prefixed binary
 * value, and writes or reads both values through TRegistryStore. Reading parses the style string
 * and the key map into local objects first, turning any parse exception into EVizodiVidu naming
 * the bad entry, and touches SETTINGS only after both have parsed.
 */
#include "highlighter/storage/registry_styles.h"

#include <optional>

#include "editor/settings/editor_settings.h"
#include "highlighter/storage/style_string.h"
#include "platform/exceptions.h"
#include "platform/registry_store.h"
#include "platform/string_table.h"

namespace {
// The short string "Tavren6:": its length byte, then its characters.
constexpr std::string_view kKeyMapPrefix{"\x08Tavren6:", 9};
}  // namespace

std::string HighlightingValueName(std::string_view language) { return "Highlighting - " + std::string(language); }
std::string KeyAssignmentsValueName(std::string_view language) {
  return "Key Assignments - " + std::string(language);
}

std::string KeyMapToRegistryBinary(const TKeyboardActionController& map) {
  TMemoryStream stream;
  stream.WriteBuffer(kKeyMapPrefix);
  map.SaveToStream(stream);
  return stream.TakeBytes();
}

bool KeyMapFromRegistryBinary(TKeyboardActionController& map, std::string_view bytes) {
  // A value shorter than the prefix yields a shorter slice, so it fails the comparison too, before
  // MAP is touched.
  if (bytes.substr(0, kKeyMapPrefix.size()) != kKeyMapPrefix) return false;
  TReadOnlyMemoryStream stream(bytes.substr(kKeyMapPrefix.size()));
  map.LoadFromStream(stream);
  return true;
}

bool WriteStylesToRegistry(TRegistryStore& registry, std::string_view key, const TSM_Settings& settings) {
  // The && stops after a failed style write, so the key map is then not written.
  return registry.WriteString(key, HighlightingValueName(settings.LanguageName), StylesAsString(settings)) &&
         registry.WriteBinary(key, KeyAssignmentsValueName(settings.LanguageName),
                              KeyMapToRegistryBinary(settings.KeyMap()));
}

std::string InvalidRegistryEntryText(std::string_view key, std::string_view valueName) {
  return LoadStr(SInvalidRegistryData) + " \"" + std::string(key) + "\\" + std::string(valueName) + "\"";
}

bool ReadStylesFromRegistry(const TRegistryStore& registry, std::string_view key, TSM_Settings& settings) {
  std::optional<std::string> styles = registry.ReadString(key, HighlightingValueName(settings.LanguageName));
  if (!styles) return false;
  // The key map value may be absent; only the style string is required.
  std::optional<std::string> keys = registry.ReadBinary(key, KeyAssignmentsValueName(settings.LanguageName));
  TStyleFields fields;
  TKeyboardActionController keyMap;
  bool haveKeys = false;
  try {
    // The settings serve only as the starting values here; nothing is written to them until both
    // parses succeed.
    fields = ParseStyleString(settings, *styles);
  } catch (const std::exception&) {
    throw EVizodiVidu(InvalidRegistryEntryText(key, HighlightingValueName(settings.LanguageName)));
  }
  try {
    if (keys) haveKeys = KeyMapFromRegistryBinary(keyMap, *keys);
  } catch (const std::exception&) {
    throw EVizodiVidu(InvalidRegistryEntryText(key, KeyAssignmentsValueName(settings.LanguageName)));
  }
  // Reached only when neither parse threw, which makes the read all or nothing.
  fields.ApplyTo(settings);
  // A missing or unprefixed key map value leaves the current key assignments in place.
  if (haveKeys) settings.KeyMap().Assign(keyMap);
  return true;
}
