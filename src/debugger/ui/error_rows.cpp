#include "debugger/ui/error_rows.h"

#include <QListWidget>

#include "platform/ui/text_codec.h"

namespace {
constexpr int kLineRole = Qt::UserRole;
constexpr int kNoticeRole = Qt::UserRole + 1;

QListWidgetItem* RowOf(const std::string& line) {
  auto* item = new QListWidgetItem;
  if (static_cast<int>(line.size()) <= kErrorRowChars) {
    item->setText(DecodeText(line));
    return item;
  }
  // The row's characters only: a line of megabytes is never decoded whole.
  QString shown = DecodeText(std::string_view(line).substr(0, static_cast<size_t>(kErrorRowChars) * 4));
  item->setText(shown.left(kErrorRowChars) + "...");
  item->setData(kLineRole, QByteArray(line.data(), static_cast<qsizetype>(line.size())));
  return item;
}
}  // namespace

void ShowErrorRows(QListWidget& list, const std::vector<std::string>& lines, const std::vector<std::string>& newLines) {
  const int kept = static_cast<int>(lines.size()) - static_cast<int>(newLines.size());
  const bool notice = list.count() > 0 && list.item(0)->data(kNoticeRole).toBool();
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
  for (const std::string& l : newLines) list.addItem(RowOf(l));
}

std::string ErrorRowLine(const QListWidgetItem& item) {
  const QVariant whole = item.data(kLineRole);
  if (!whole.isValid()) return EncodeText(item.text());
  const QByteArray bytes = whole.toByteArray();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}
