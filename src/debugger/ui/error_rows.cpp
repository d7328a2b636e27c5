#include "debugger/ui/error_rows.h"

#include <QListWidget>

#include "platform/ui/text_codec.h"

namespace {
constexpr int kNoticeRole = Qt::UserRole;

QListWidgetItem* RowOf(const std::string& line) {
  auto* item = new QListWidgetItem;
  if (static_cast<int>(line.size()) <= kErrorRowChars) {
    item->setText(DecodeText(line));
    return item;
  }
  // The row's characters only: a line of megabytes is never decoded whole.
  QString shown = DecodeText(std::string_view(line).substr(0, static_cast<size_t>(kErrorRowChars) * 4));
  item->setText(shown.left(kErrorRowChars) + "...");
  return item;
}

bool HasNotice(const QListWidget& list) { return list.count() > 0 && list.item(0)->data(kNoticeRole).toBool(); }
}  // namespace

void ShowErrorRows(QListWidget& list, const std::vector<std::string>& lines, size_t added) {
  const int kept = static_cast<int>(lines.size()) - static_cast<int>(added);
  const bool notice = HasNotice(list);
  const int shown = list.count() - (notice ? 1 : 0);
  const int selected = list.currentRow();
  if (kept <= 0 || shown < kept) {
    list.clear();
    for (int i = 0; i < kept; ++i) list.addItem(RowOf(lines[static_cast<size_t>(i)]));
    if (selected >= 0 && selected < list.count()) list.setCurrentRow(selected);
  } else if (shown > kept) {
    // The run let the oldest lines go: their rows go, in one step, under the notice.
    list.model()->removeRows(notice ? 1 : 0, shown - kept);
    if (!notice) {
      auto* item = new QListWidgetItem("[Earlier errors were dropped: the list keeps the last ones.]");
      item->setData(kNoticeRole, true);
      list.insertItem(0, item);
    }
  }
  for (size_t i = lines.size() - added; i < lines.size(); ++i) list.addItem(RowOf(lines[i]));
}

std::string ErrorRowLine(const QListWidget& list, const QListWidgetItem& item, const std::vector<std::string>& lines) {
  const int line = list.row(&item) - (HasNotice(list) ? 1 : 0);
  if (line >= 0 && line < static_cast<int>(lines.size())) return lines[static_cast<size_t>(line)];
  return EncodeText(item.text());
}
