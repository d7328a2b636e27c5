#pragma once
// The error list's rows (ListBoxErrors): each shows its line cut to what a row can show, the
// whole line kept with the row for the double click; the list holds the lines the run keeps
// (debugger/run/kept_lines.h), and when the run dropped older ones its first row says so.
#include <string>
#include <vector>

class QListWidget;
class QListWidgetItem;

// Characters of a line a row shows; a longer line ends in "...".
inline constexpr int kErrorRowChars = 1000;

// LINES are the lines the run keeps, NEWLINES the last of them, just added: the list grows by
// these and loses the rows of lines the run no longer keeps; it is rebuilt when it no longer
// matches (a new run).
void ShowErrorRows(QListWidget& list, const std::vector<std::string>& lines, const std::vector<std::string>& newLines);

// The whole line of ITEM.
std::string ErrorRowLine(const QListWidgetItem& item);
