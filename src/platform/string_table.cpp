/*
 * Looks up fixed message and caption texts by string number in a constant table that is kept
 * sorted by number, using a binary search; a number the table lacks gives an empty string.
 */
#include "platform/string_table.h"

#include <algorithm>
#include <iterator>

namespace {
// One table row: a string number and its text, which is a string literal that lives for the whole
// program.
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
    {4146, "Cursor left"},
    {4147, "Cursor right"},
    {4148, "Line start"},
    {4149, "Line end"},
    {4150, "Up one line"},
    {4151, "Down one line"},
    {4152, "Up one page"},
    {4153, "Down one page"},
    {4154, "Move to word before"},
    {4155, "Move to word after"},
    {4156, "Document start"},
    {4157, "Document end"},
    {4158, "Cut to clipboard"},
    {4159, "Copy to clipboard"},
    {4160, "Paste from clipboard"},
    {4161, "Delete character at cursor"},
    {4162, "Delete character before caret"},
    {4163, "Indent selected block"},
    {4164, "Un-indent selected block"},
    {4165, "Toggle insert/overwrite mode"},
    {4166, "Set Bookmark 0"},
    {4167, "Set Bookmark 1"},
    {4168, "Set Bookmark 2"},
    {4169, "Set Bookmark 3"},
    {4170, "Set Bookmark 4"},
    {4171, "Set Bookmark 5"},
    {4172, "Set Bookmark 6"},
    {4173, "Set Bookmark 7"},
    {4174, "Set Bookmark 8"},
    {4175, "Set Bookmark 9"},
    {4176, "Goto Bookmark 0"},
    {4177, "Goto Bookmark 1"},
    {4178, "Goto Bookmark 2"},
    {4179, "Goto Bookmark 3"},
    {4180, "Goto Bookmark 4"},
    {4181, "Goto Bookmark 5"},
    {4182, "Goto Bookmark 6"},
    {4183, "Goto Bookmark 7"},
    {4184, "Goto Bookmark 8"},
    {4185, "Goto Bookmark 9"},
    {4186, "Delete current line"},
    {4187, "Undo"},
    {4188, "Redo"},
    {4189, "Delete previous word"},
    {4190, "Print selection"},
    {4191, "Delete next word"},
    {4192, "Scroll display up one line"},
    {4193, "Scroll display down one line"},
    {4198, "Parser index out of range"},
    {4201, "Stack underflow"},
    {4202, "Duplicate keyword - '%s'"},
    {4203, "Cannot write to a read-only stream"},
    {4204, "=Illegal default tab stop value, must be > 0"},
    {4257, "Bad key specifier"},
};
}  // namespace

std::string LoadStr(int ident) {
  // lower_bound depends on kTable staying in ascending id order, with no duplicate ids. It returns
  // the first entry whose id is not below IDENT, so 4194 lands on 4198.
  auto it = std::lower_bound(std::begin(kTable), std::end(kTable), ident,
                             [](const Entry& e, int id) { return e.id < id; });
  // The entry found is a match only when its id equals IDENT. So 4194, which stops at 4198, gives
  // an empty string, as does any number above 4257, which stops at the end.
  if (it == std::end(kTable) || it->id != ident) return {};
  // The text is copied into the result. Markers such as %s and %d are left as they are for the
  // caller to fill in.
  return it->text;
}
