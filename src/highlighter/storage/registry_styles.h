#pragma once
// A language's styles and key assignments in the per-user registry: under the highlighter's
// key, the string value "Highlighting - " + language name holds the style string
// (style_string.h) and the binary value "Key Assignments - " + language name holds "Tavren6:"
// as a short string (a length byte 8 and the 8 characters) followed by the key map's stream
// form.
#include <string>
#include <string_view>

class TKeyboardActionController;
class TRegistryStore;
class TSM_Settings;

std::string HighlightingValueName(std::string_view language);
std::string KeyAssignmentsValueName(std::string_view language);

// The key-assignment value of MAP.
std::string KeyMapToRegistryBinary(const TKeyboardActionController& map);
// Loads the key-assignment value BYTES into MAP. A value that does not start with the
// "Tavren6:" short string is not one (false, MAP unchanged); a damaged map raises and leaves
// MAP unchanged.
bool KeyMapFromRegistryBinary(TKeyboardActionController& map, std::string_view bytes);

// Writes the style string and the key map of SETTINGS under KEY (created when missing);
// false when the store cannot be written.
bool WriteStylesToRegistry(TRegistryStore& registry, std::string_view key, const TSM_Settings& settings);

// Reads the values of SETTINGS' language under KEY: the style string when it exists, and then
// the key map when that exists too. All or nothing: both are parsed before either is applied.
// A bad value raises EVizodiVidu "Invalid data in registry entry \"KEY\VALUE\"", VALUE the
// name of the entry that was bad ("Highlighting - NAME" or "Key Assignments - NAME"), and
// leaves SETTINGS as it was. True when something was applied; a missing key or value
// changes nothing.
bool ReadStylesFromRegistry(const TRegistryStore& registry, std::string_view key, TSM_Settings& settings);

// The text of the error ReadStylesFromRegistry raises for the entry VALUENAME under KEY.
std::string InvalidRegistryEntryText(std::string_view key, std::string_view valueName);
