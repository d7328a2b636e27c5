#pragma once
// The three keyboard styles of the debugger commands: which shortcut each menu item of the
// Run/Debug menu and the editor pop-up menu gets in a style.
#include <string>
#include <string_view>
#include <vector>

#include "platform/shortcut.h"

struct TKeyMappingItem {
  const char* ItemName;  // the menu item's name
  TShortCut Key;
};

inline constexpr int kKeyMappingStyles = 3;

// The items and their keys in STYLE (0 to 2); empty for any other value, which changes nothing.
std::vector<TKeyMappingItem> KeyMappingFor(int style);
// The text of a style in the Options dialog's list.
std::string KeyMappingStyleText(int style);
// Empty when STYLE, read from the settings file FILE, is one of the styles; otherwise the
// message that it is not used and DEFAULTSTYLE is.
std::string KeyMappingStyleProblem(int style, int defaultStyle, std::string_view file);
