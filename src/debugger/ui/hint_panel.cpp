/*
 * Builds a boxed frame with a fixed background colour and a word-wrapping plain-text label, hidden
 * until ShowText sizes and places it. The mouse entering or moving, a click or a key press hides
 * the panel again, whether it reaches the label through the event filter or the frame through its
 * own event overrides.
 */
#include "debugger/ui/hint_panel.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>

#include "platform/ui/text_codec.h"
#include "platform/ui/qt_color.h"

THintPanel::THintPanel(QWidget* mainWindow) : QFrame(mainWindow) {
  setObjectName("HintPanel");
  setFrameShape(QFrame::Box);
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, ColorToQColor(0xB4FFFF));
  p.setColor(QPalette::WindowText, Qt::black);
  setPalette(p);
  NewHint = new QLabel(this);
  NewHint->setObjectName("NewHint");
  NewHint->setWordWrap(true);
  NewHint->setTextFormat(Qt::PlainText);
  NewHint->installEventFilter(this);
  NewHint->setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);
  hide();
}

void THintPanel::ShowText(QPoint pos, const std::string& text, bool show) {
  const QString q = DecodeText(text);
  NewHint->setText(q);
  // The large height bound lets the text wrap at kWrapWidth without being cut off vertically.
  QRect r = QFontMetrics(NewHint->font())
                .boundingRect(QRect(0, 0, kWrapWidth, 100000), Qt::TextWordWrap | Qt::AlignLeft, q);
  NewHint->setGeometry(5, 5, r.width() + 1, r.height());
  // The frame is the label plus a 5-pixel margin on each side: text measuring 200 by 30 gives a
  // 201 by 30 label at (5,5) and a 211 by 40 frame.
  setGeometry(pos.x(), pos.y(), r.width() + 11, r.height() + 10);
  // With show false, only the text and geometry change, and visibility stays as it was.
  if (show) {
    setVisible(true);
    raise();
  }
}

std::string THintPanel::Text() const { return EncodeText(NewHint->text()); }

void THintPanel::newhintMouseMove() { hide(); }
void THintPanel::newhintClick() { hide(); }
void THintPanel::newhintKeyPress() { hide(); }

bool THintPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == NewHint) {
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::Enter) newhintMouseMove();
    if (event->type() == QEvent::MouseButtonPress) newhintClick();
    if (event->type() == QEvent::KeyPress) newhintKeyPress();
  }
  return QFrame::eventFilter(watched, event);
}

void THintPanel::enterEvent(QEnterEvent*) { newhintMouseMove(); }
void THintPanel::mousePressEvent(QMouseEvent*) { newhintClick(); }
void THintPanel::keyPressEvent(QKeyEvent*) { newhintKeyPress(); }
