/*
 * Makes the hint label hidden; callers set its text, size and place and then show it.
 */
#include "ide/ui/hint_label.h"

QLabel* NewHintLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setAutoFillBackground(true);
  QPalette palette = label->palette();
  palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xB4));
  palette.setColor(QPalette::WindowText, Qt::black);
  label->setPalette(palette);
  label->setFrameShape(QFrame::Box);
  label->hide();
  return label;
}
