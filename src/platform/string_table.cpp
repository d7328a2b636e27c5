#include "platform/string_table.h"

#include <algorithm>
#include <iterator>

namespace {
struct Entry {
  int id;
  const char* text;
};

// Sorted by number.
constexpr Entry kTable[] = {
    {4128, "<Custom language>"},
    {4129,
     "%s: DFM file saved by different version of TVizodiViduParser.\n\rRecompile script to update "
     "DFM file.\n\rExpected version was %d read version was %d"},
    {4132, "Invalid data in registry entry"},
    {4133, "Invalid data in style string"},
    {4201, "Stack underflow"},
    {4202, "Duplicate keyword - '%s'"},
    {4203, "Cannot write to a read-only stream"},
    {4257, "Bad key specifier"},
};
}  // namespace

std::string LoadStr(int ident) {
  auto it = std::lower_bound(std::begin(kTable), std::end(kTable), ident,
                             [](const Entry& e, int id) { return e.id < id; });
  if (it == std::end(kTable) || it->id != ident) return {};
  return it->text;
}
