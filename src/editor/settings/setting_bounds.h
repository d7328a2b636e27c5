#pragma once
// The ranges of a language's sizes, widths and counts that the editor can honour. A stored
// value outside them (the style string in the registry) is refused like any other bad value;
// the editor's setters keep to them too, so that nothing it stores is refused at the next
// start.
#include <cstdint>

inline constexpr int32_t kMaxTabWidth = 64;       // TabDefault, 1 to 64 columns
inline constexpr int32_t kMaxColumn = 65535;      // RightMargin, WordWrapColumn, tab-stop columns
inline constexpr int32_t kMaxGutterWidth = 199;   // GutterWidth, 0 to 199 pixels
inline constexpr int32_t kMaxIndentStep = 19;     // IndentStep, 1 to 19 columns
inline constexpr int32_t kMaxFontSize = 72;       // FontSize and the gutter font's, 1 to 72 points
