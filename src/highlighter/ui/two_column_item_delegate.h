#pragma once
// Draws a list item "name<TAB>text" in two columns, as the Auto Correct and Code Templates
// lists show their entries: the name at the left, the text from a third of the width, a
// silver rule between the columns and under the item. Items are 16 pixels high in
// "Courier New" of 11 pixels.
#include <QStyledItemDelegate>

class TTwoColumnItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  static QFont ItemFont();
};
