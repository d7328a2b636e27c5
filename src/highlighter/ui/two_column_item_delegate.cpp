/*
 * Paints each list row as two columns split at the first tab, in a fixed 11-pixel monospace font
 * with the palette's highlight colours when selected, and gives every row a height of 16 at the
 * view's width.
 */
#include "highlighter/ui/two_column_item_delegate.h"

#include <QPainter>

QFont TTwoColumnItemDelegate::ItemFont() {
  QFont font(QStringLiteral("Courier New"));
  font.setPixelSize(11);
  return font;
}

void TTwoColumnItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
  const QRect r = option.rect;
  const bool selected = option.state & QStyle::State_Selected;
  // save and restore keep the pen, font and colour changes out of the next row's painting.
  painter->save();
  painter->fillRect(r, option.palette.color(selected ? QPalette::Highlight : QPalette::Base));
  painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  painter->setFont(ItemFont());
  const QString text = index.data(Qt::DisplayRole).toString();
  const qsizetype tab = text.indexOf(QLatin1Char('\t'));
  // For width 300: third is 100; the name gets x+2 at width 96, the rest x+102 at width 196, and
  // the rule is at x+100.
  const int third = r.width() / 3;
  const QString name = tab < 0 ? text : text.left(tab);
  // Without a tab the whole text is the name and the right column stays empty.
  const QString rest = tab < 0 ? QString() : text.mid(tab + 1);
  painter->drawText(QRect(r.left() + 2, r.top(), third - 4, r.height()), Qt::AlignLeft | Qt::AlignTop, name);
  painter->drawText(QRect(r.left() + third + 2, r.top(), r.width() - third - 4, r.height()),
                    Qt::AlignLeft | Qt::AlignTop, rest);
  painter->setPen(QColor(0xC0, 0xC0, 0xC0));
  painter->drawLine(r.left() + third, r.top(), r.left() + third, r.bottom());
  painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  painter->restore();
}

QSize TTwoColumnItemDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
  return {option.rect.width(), 16};
}
