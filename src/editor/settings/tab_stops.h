#pragma once
// Tab stops: 32 explicit 0-based columns (-1 ends the list) and a default width.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

using TTabStops = std::array<int32_t, 32>;

// The first explicit stop greater than COLUMN, else the next multiple of TABDEFAULT.
int32_t NextTabStop(int32_t column, const TTabStops& stops, int32_t tabDefault);
// Parses 1-based column numbers separated by blanks or ";"; raises EVizodiVidu for a
// malformed, unordered, too small (1) or too large (above 65535) or 33rd value.
TTabStops TextToTabColumns(std::string_view text);
// "%d" for the first stop, " %d" for each further one, 1-based.
std::string TabColumnsAsText(const TTabStops& stops);

extern const char* const STabColumnExpected;  // "Tab stop column value expected"
extern const char* const STabColumnsOrder;    // "Tab columns must be in order and unique"
extern const char* const STabColumnTooSmall;  // "Tab column must be > 1"
extern const char* const STooManyTabStops;    // "Too many tab stops - maximum of "
extern const char* const STabColumnTooLarge;  // "Tab column must be at most 65535"
