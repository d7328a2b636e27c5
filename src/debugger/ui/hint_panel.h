#pragma once
// The value hint: a small light-yellow panel raised over the main window's editor, showing
// one value or the bracket jump hint. Moving the mouse onto it, a click or a key hides it.
#include <QFrame>

#include <string>

class QLabel;

class THintPanel : public QFrame {
  Q_OBJECT
 public:
  static constexpr int kWrapWidth = 250;
  explicit THintPanel(QWidget* mainWindow);

  // Places the panel with its top left at POS (main window coordinates) showing TEXT,
  // sized to the text word-wrapped at 250 pixels plus 5 each way; SHOW makes it visible
  // and raises it.
  void ShowText(QPoint pos, const std::string& text, bool show);
  std::string Text() const;

  QLabel* NewHint;

  void newhintMouseMove();
  void newhintClick();
  void newhintKeyPress();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};
