#include "cgi/generator/log_record_format.h"

std::string_view RecordDelimiter(bool tab) { return tab ? "\\t" : ","; }

std::string AppendRecordItem(std::string_view format, bool tab, std::string_view item) {
  std::string out(format);
  if (!out.empty()) out += RecordDelimiter(tab);
  out += item;
  return out;
}
