#pragma once
// The error list's rows (ListBoxErrors): each shows its line cut to what a row can show; the
// list holds the lines the run keeps (debugger/run/kept_lines.h), row for line, and when the
// run dropped older ones its first row says so. The whole lines stay with the run, not with
// the rows (a line of megabytes is not copied into its row).
#include <cstddef>
#include <string>
#include <vector>

class QListWidget;
class QPushButton;
class QListWidgetItem;

// Characters of a line a row shows; a longer line ends in "...".
inline constexpr int kErrorRowChars = 1000;

// Makes LIST an error list: one line per row, all rows of one height, so that a list of many
// rows lays out and paints only the rows it shows.
void SetUpErrorList(QListWidget& list);

// LINES are the lines the run keeps, the last ADDED of them just added, after the run let
// DROPPED lines go (older ones, or new ones it could not keep): the list grows by the added
// lines and loses the rows of lines the run no longer keeps; it is rebuilt when it no longer
// matches (a new run).
void ShowErrorRows(QListWidget& list, const std::vector<std::string>& lines, size_t added, size_t dropped);

// Shows or hides LIST with its close button CLOSE; the layout of their parent follows at once.
void ShowErrorList(QListWidget& list, QPushButton& close, bool show);

// The whole line of ITEM, a row of LIST showing LINES.
std::string ErrorRowLine(const QListWidget& list, const QListWidgetItem& item, const std::vector<std::string>& lines);
