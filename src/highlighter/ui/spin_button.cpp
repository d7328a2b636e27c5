/*
 * Two stacked arrow buttons make one spin control. Each TTimerSpeedButton reports a click through
 * Fired, both from its own clicked signal and from its repeat timer while the left button holds it
 * down. TSpinButton sends every Fired to OnUpClick or OnDownClick, and Space and the arrow keys
 * take the same path through Click. Pressing either button also records it as the focused one and
 * moves the keyboard focus to the focus control, or else to the spin control itself.
 */
#include "highlighter/ui/spin_button.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace {
constexpr int kMinWidth = 15;
constexpr int kFirstDelay = 400;
constexpr int kRepeatDelay = 100;
}  // namespace

TTimerSpeedButton::TTimerSpeedButton(QWidget* parent) : QToolButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  setAutoRaise(false);
  connect(&repeat_, &QTimer::timeout, this, &TTimerSpeedButton::Tick);
  // A plain click arrives here on release; the repeats come from Tick, which emits Fired directly,
  // so a long press gives the repeats and then one more click on release over the button.
  connect(this, &QToolButton::clicked, this, &TTimerSpeedButton::Fired);
}

void TTimerSpeedButton::mousePressEvent(QMouseEvent* event) {
  QToolButton::mousePressEvent(event);
  // The timer starts only when the base class really put the button down with the left button;
  // Tick then shortens the interval.
  if (event->button() == Qt::LeftButton && isDown()) repeat_.start(kFirstDelay);
}

void TTimerSpeedButton::mouseReleaseEvent(QMouseEvent* event) {
  repeat_.stop();
  QToolButton::mouseReleaseEvent(event);
}

void TTimerSpeedButton::Tick() {
  // Past the first timeout every tick comes 100 ms apart: held, the button fires at 400, 500, 600
  // ms and so on.
  repeat_.setInterval(kRepeatDelay);
  // Once the button no longer counts as down, the timer stops without firing.
  if (!isDown()) {
    repeat_.stop();
    return;
  }
  emit Fired();
}

TSpinButton::TSpinButton(QWidget* parent) : QWidget(parent) {
  up_ = new TTimerSpeedButton(this);
  down_ = new TTimerSpeedButton(this);
  up_->setArrowType(Qt::UpArrow);
  down_->setArrowType(Qt::DownArrow);
  // Space clicks the up button until a press or an arrow key picks another.
  focused_ = up_;
  setFocusPolicy(Qt::TabFocus);
  for (TTimerSpeedButton* b : {up_, down_}) {
    connect(b, &TTimerSpeedButton::pressed, this, [this, b] { Pressed(b); });
    connect(b, &TTimerSpeedButton::Fired, this, [this, b] { Click(b); });
  }
  resize(20, 25);
}

void TSpinButton::SetBounds(int left, int top, int width, int height) {
  setGeometry(left, top, std::max(width, kMinWidth), height);
}

void TSpinButton::resizeEvent(QResizeEvent*) {
  // Narrower than 15: the resize raises another resizeEvent, which lays out the buttons at the new
  // width.
  if (width() < kMinWidth) {
    resize(kMinWidth, height());
    return;
  }
  const int half = height() / 2;
  up_->setGeometry(0, 0, width(), half);
  // The down button begins one pixel above the half, so the two overlap by a pixel: for height 25,
  // half is 12, up covers 0 to 11 and down starts at 11 with height 14.
  down_->setGeometry(0, half - 1, width(), height() - half + 1);
}

void TSpinButton::Pressed(TTimerSpeedButton* button) {
  focused_ = button;
  // The focus control is used only if it can take focus, is enabled and lacks it; with no focus
  // control the spin control takes the focus itself when its policy allows Tab focus.
  if (focusControl_ && focusControl_->focusPolicy() != Qt::NoFocus && focusControl_->isEnabled() &&
      !focusControl_->hasFocus())
    focusControl_->setFocus();
  else if (!focusControl_ && (focusPolicy() & Qt::TabFocus))
    setFocus();
}

void TSpinButton::Click(TTimerSpeedButton* button) {
  const TNotifyEvent& handler = button == up_ ? OnUpClick : OnDownClick;
  if (!handler) return;
  try {
    handler(this);
  } catch (...) {
    // The repeat ends with the click that failed.
    button->RepeatTimer().stop();
    throw;
  }
}

void TSpinButton::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Space: Click(focused_); break;
    case Qt::Key_Up: focused_ = up_; Click(up_); break;
    case Qt::Key_Down: focused_ = down_; Click(down_); break;
    // Other keys go to the base class and are not accepted here.
    default: QWidget::keyPressEvent(event); return;
  }
  event->accept();
}
