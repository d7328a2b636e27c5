/*
 * Builds the log record format item by item, and scans it for the plain scalars Perl would
 * interpolate there, skipping escaped characters and names followed by a subscript, an arrow or a
 * package separator.
 */
#include "cgi/generator/log_record_format.h"

namespace {
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }
}  // namespace

std::string_view RecordDelimiter(bool tab) { return tab ? "\\t" : ","; }

std::string AppendRecordItem(std::string_view format, bool tab, std::string_view item) {
  std::string out(format);
  if (!out.empty()) out += RecordDelimiter(tab);
  out += item;
  return out;
}

std::vector<TRecordVariable> RecordVariables(std::string_view format) {
  std::vector<TRecordVariable> found;
  size_t i = 0;
  while (i < format.size()) {
    if (format[i] == '\\') {
      // Skips the backslash and the character after it, so "\$x" yields no variable.
      i += 2;  // the escaped character is text
      continue;
    }
    if (format[i] != '$' || i + 1 >= format.size() || !IsNameStart(format[i + 1])) {
      ++i;
      continue;
    }
    size_t end = i + 2;
    while (end < format.size() && IsNameChar(format[end])) ++end;
    const std::string_view after = format.substr(end);
    // Perl reads "$a{b}" or "$a->[0]" as an element, and "$a::b" or "$a's" as a package name, so
    // these are skipped; "$a" in "$a b" counts.
    const bool plain = !(after.starts_with('[') || after.starts_with('{') || after.starts_with("->[") ||
                         after.starts_with("->{") || after.starts_with("::") ||
                         (after.size() > 1 && after[0] == '\'' && IsNameStart(after[1])));  // $a's is $a::s
    if (plain) found.push_back({i, end - i});
    i = end;
  }
  return found;
}
