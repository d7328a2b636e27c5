#pragma once
// The log record format the wizard builds on its third page: Perl names and "$datetime"
// joined by the chosen delimiter, inside the double-quoted string the generated script prints.
#include <string>
#include <string_view>

// The two characters backslash and t (the Perl string makes them a tab), or ",".
std::string_view RecordDelimiter(bool tab);
// FORMAT followed by the delimiter (when FORMAT is not empty) and ITEM.
std::string AppendRecordItem(std::string_view format, bool tab, std::string_view item);
