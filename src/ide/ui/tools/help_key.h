#pragma once
// F1 in a tool window shows that window's help context. The key reaches the window when the
// control that has the focus does not use it.
#include <QObject>

#include "platform/help_service.h"

class QWidget;

class THelpKey : public QObject {
  Q_OBJECT

 public:
  // Watches WINDOW's key presses; F1 shows CONTEXT.
  THelpKey(QWidget* window, THelpService& help, int context);
  void SetContext(int context) { context_ = context; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  THelpService& help_;
  int context_;
};
