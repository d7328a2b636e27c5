#include "platform/ui/focus_frame.h"

#include <QAbstractScrollArea>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleOption>

namespace {
// The application's style, but a focused frame is drawn in the highlight colour.
class TFocusFrameStyle : public QProxyStyle {
 public:
  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    if (element != PE_Frame || !(option->state & State_HasFocus)) return;
    painter->save();
    painter->setPen(option->palette.color(QPalette::Highlight));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
    painter->restore();
  }
};
}  // namespace

void ShowFocusFrame(QAbstractScrollArea& view) {
  // The widget does not own its style: the style goes with it as its child.
  auto* style = new TFocusFrameStyle;
  style->setParent(&view);
  view.setStyle(style);
}
