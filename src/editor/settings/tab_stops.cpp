/*
 * Parses and prints tab-stop lists and finds the next stop for a column. The text form is 1-based,
 * while stored stops are 0-based with the first -1 ending the list.
 */
#include "editor/settings/tab_stops.h"

#include "editor/settings/setting_bounds.h"
#include "platform/exceptions.h"

const char* const STabColumnExpected = "Tab stop column value expected";
const char* const STabColumnsOrder = "Tab columns must be in order and unique";
const char* const STabColumnTooSmall = "Tab column must be > 1";
const char* const STooManyTabStops = "Too many tab stops - maximum of ";
const char* const STabColumnTooLarge = "Tab column must be at most 65535";

// Stops are scanned in order up to the first -1. Past them the default width applies: column 5
// with width 4 gives 5 + 4 - 1 = 8. A width of 0 or less steps one column and avoids dividing by
// zero.
int32_t NextTabStop(int32_t column, const TTabStops& stops, int32_t tabDefault) {
  for (int32_t stop : stops) {
    if (stop < 0) break;
    if (stop > column) return stop;
  }
  if (tabDefault <= 0) return column + 1;
  return column + tabDefault - column % tabDefault;
}

TTabStops TextToTabColumns(std::string_view text) {
  TTabStops stops;
  stops.fill(-1);
  size_t count = 0;
  size_t i = 0;
  int32_t previous = 0;
  while (true) {
    while (i < text.size() && (text[i] == ' ' || text[i] == ';')) ++i;
    if (i == text.size()) break;
    if (text[i] < '0' || text[i] > '9') throw EVizodiVidu(STabColumnExpected);
    int64_t value = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') {
      value = value * 10 + (text[i++] - '0');
      // Pinning at 65536 keeps any run of digits from overflowing, yet still fails the too-large
      // check below.
      if (value > kMaxColumn) value = int64_t{kMaxColumn} + 1;  // keeps the sum in range
    }
    if (value <= 1) throw EVizodiVidu(STabColumnTooSmall);
    if (value > kMaxColumn) throw EVizodiVidu(STabColumnTooLarge);
    // Each value must be strictly above the one before, so duplicates raise as well.
    if (count > 0 && value <= previous) throw EVizodiVidu(STabColumnsOrder);
    if (count == stops.size()) throw EVizodiVidu(std::string(STooManyTabStops) + "32");
    // Stored 0-based: the text "9 17" gives stops 8 and 16.
    stops[count++] = static_cast<int32_t>(value) - 1;
    previous = static_cast<int32_t>(value);
  }
  return stops;
}

std::string TabColumnsAsText(const TTabStops& stops) {
  std::string text;
  for (int32_t stop : stops) {
    if (stop < 0) break;
    // Adds 1 back, so the text round-trips through TextToTabColumns.
    text += Format(text.empty() ? "%d" : " %d", stop + 1);
  }
  return text;
}
