#pragma once
// The log record format the wizard builds on its third page: Perl names and "$datetime"
// joined by the chosen delimiter, inside the double-quoted string the generated script prints.
#include <string>
#include <string_view>
#include <vector>

// The item Add Date/Time puts into the record: the time of the request, never a field.
inline constexpr std::string_view kRecordDateTime = "$datetime";

// The two characters backslash and t (the Perl string makes them a tab), or ",".
std::string_view RecordDelimiter(bool tab);
// FORMAT followed by the delimiter (when FORMAT is not empty) and ITEM.
std::string AppendRecordItem(std::string_view format, bool tab, std::string_view item);

// A "$name" of the record that Perl reads as a plain scalar: where it stands ("$" included).
// A "$" after a backslash, an element such as $x{a} or $x[0], and a package name are none.
struct TRecordVariable {
  size_t offset = 0;
  size_t length = 0;
};
std::vector<TRecordVariable> RecordVariables(std::string_view format);
