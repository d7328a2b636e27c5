#include "debugger/ui/error_rows.h"

#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>

#include <algorithm>

#include "platform/ui/text_codec.h"

namespace {
constexpr int kNoticeRole = Qt::UserRole;
constexpr size_t kFewRows = 64;

QString RowText(const std::string& line) {
  if (static_cast<int>(line.size()) <= kErrorRowChars) return DecodeText(line);
  // The row's characters only: a line of megabytes is never decoded whole.
  QString shown = DecodeText(std::string_view(line).substr(0, static_cast<size_t>(kErrorRowChars) * 4));
  return shown.left(kErrorRowChars) + "...";
}

// The rows of LINES from FROM on, inserted in one step.
void AddRows(QListWidget& list, const std::vector<std::string>& lines, size_t from) {
  QStringList rows;
  rows.reserve(static_cast<qsizetype>(lines.size() - from));
  for (size_t i = from; i < lines.size(); ++i) rows.push_back(RowText(lines[i]));
  list.addItems(rows);
}

bool HasNotice(const QListWidget& list) { return list.count() > 0 && list.item(0)->data(kNoticeRole).toBool(); }

void AddNotice(QListWidget& list) {
  if (HasNotice(list)) return;
  auto* item = new QListWidgetItem("[Earlier errors were dropped: the list keeps the last ones.]");
  item->setData(kNoticeRole, true);
  list.insertItem(0, item);
}
}  // namespace

void SetUpErrorList(QListWidget& list) {
  list.setUniformItemSizes(true);
  list.setWordWrap(false);
  list.setTextElideMode(Qt::ElideNone);
}

void ShowErrorRows(QListWidget& list, const std::vector<std::string>& lines, size_t added, size_t dropped) {
  added = std::min(added, lines.size());
  const bool notice = HasNotice(list);
  const size_t shown = static_cast<size_t>(list.count() - (notice ? 1 : 0));
  const size_t kept = lines.size() - added;  // lines shown before that stay
  // The rows of the lines that went, oldest first; the rest of what went was never shown.
  const size_t gone = shown >= kept ? shown - kept : 0;
  const int selected = list.currentRow();
  // Not this run's rows (a new run), or many rows to go: all of them again. (The list takes
  // rows out one at a time, each moving all after it: many from its top cost their number
  // times the list's length, more than making the rows that stay anew.)
  const bool fresh = shown < kept || gone > dropped;
  if (fresh || gone > kFewRows) {
    list.clear();
    if (dropped > 0) AddNotice(list);
    AddRows(list, lines, 0);
    // The selected row stays on its line while that line is kept.
    const int row = fresh ? selected : selected - static_cast<int>(gone) + (notice ? 0 : 1);
    if (row >= (fresh ? 0 : 1) && row < list.count()) list.setCurrentRow(row);
    return;
  }
  // The run let a few lines go: the rows of those shown go, under the notice.
  if (gone > 0) list.model()->removeRows(notice ? 1 : 0, static_cast<int>(gone));
  if (dropped > 0) AddNotice(list);
  AddRows(list, lines, lines.size() - added);
}

std::string ErrorRowLine(const QListWidget& list, const QListWidgetItem& item, const std::vector<std::string>& lines) {
  const int line = list.row(&item) - (HasNotice(list) ? 1 : 0);
  if (line >= 0 && line < static_cast<int>(lines.size())) return lines[static_cast<size_t>(line)];
  return EncodeText(item.text());
}

void ShowErrorList(QListWidget& list, QPushButton& close, bool show) {
  list.setVisible(show);
  close.setVisible(show);
  if (QWidget* parent = list.parentWidget(); parent && parent->layout()) parent->layout()->activate();
}
