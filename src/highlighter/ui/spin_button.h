#pragma once
// A small up/down control for the number boxes of the editor options dialog. Holding a
// button down repeats its click from the button's own timer: first after 400 ms, then
// every 100 ms until it is released.
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <functional>

class TTimerSpeedButton : public QToolButton {
  Q_OBJECT

 public:
  explicit TTimerSpeedButton(QWidget* parent);
  QTimer& RepeatTimer() { return repeat_; }

 signals:
  // A click: the release over the button, each repeat, and Space or an arrow key.
  void Fired();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Tick();
  QTimer repeat_;
};

class TSpinButton : public QWidget {
  Q_OBJECT

 public:
  explicit TSpinButton(QWidget* parent = nullptr);
  using TNotifyEvent = std::function<void(QObject* sender)>;

  TNotifyEvent OnUpClick;
  TNotifyEvent OnDownClick;
  // The control that takes the focus when a button is pressed.
  void SetFocusControl(QWidget* control) { focusControl_ = control; }
  QWidget* FocusControl() const { return focusControl_; }
  // Position and size; a width below 15 becomes 15.
  void SetBounds(int left, int top, int width, int height);
  TTimerSpeedButton* UpButton() { return up_; }
  TTimerSpeedButton* DownButton() { return down_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Pressed(TTimerSpeedButton* button);
  void Click(TTimerSpeedButton* button);
  TTimerSpeedButton* up_;
  TTimerSpeedButton* down_;
  TTimerSpeedButton* focused_;
  QPointer<QWidget> focusControl_;
};
