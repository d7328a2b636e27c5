#pragma once
// The simulated form submission of a run: the query that the run engine hands the script as
// QUERY_STRING, CONTENT_LENGTH and standard input, built from the simulation panel's entries.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One entry of the simulation panel: a field and what the user entered for it.
struct TSimEntry {
  std::string fieldName;
  int type = 0;                        // the record's type (ftText, ftTextArea, ...)
  std::string text;                    // ftText, ftHidden, ftTextArea: the text; ftRadio, ftSelect:
                                       // the selected item (empty when none); ftCheckBox: the caption
  bool checked = false;                // ftCheckBox
  std::vector<std::string> selections;  // ftMultiple: the selected items, in list order
};

struct TSimQueryInput {
  std::vector<TSimEntry> entries;
  bool testInBrowser = false;  // "Test Directly in Browser": the browser's query is used
  std::string browserQuery;    // the query part the browser test received
  std::string pathInfo;        // the project's path info
};

struct TSimulatedQuery {
  // The query, escaped so that it can stand inside a double-quoted Perl string.
  std::string query;
  // The same before that escaping: what the script reads as its input.
  std::string raw;
  // The values to remember in the project's INPUTS section: field name and value.
  std::vector<std::pair<std::string, std::string>> inputs;
  bool truncated = false;  // pairs were left out to keep the query within kMaxQuery
};

// The simulated query buffer's size: the query has at most kMaxQuery - 1 bytes.
inline constexpr size_t kMaxQuery = 32000;
// A text area sends at most this many characters.
inline constexpr size_t kMaxTextAreaChars = 998;

// Encodes TEXT as browsers encode form values: ASCII letters, digits and "*-._" are kept,
// a blank becomes "+", every other byte "%XX" (upper-case hex).
std::string UrlEncodeValue(std::string_view text);

// Builds the query from the panel's entries: "name=value&" for each entry in order; a
// multiple selection sends its name once per selected item. With no entries the query is
// the path info. Pairs that would make the query longer than kMaxQuery - 1 bytes are left
// out, from the first one that does not fit.
TSimulatedQuery BuildSimulatedQuery(const TSimQueryInput& input);
