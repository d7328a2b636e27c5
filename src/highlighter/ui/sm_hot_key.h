#pragma once
// A read-only box that captures a key combination: whatever was pressed last, Return and
// Alt+letter included, shown as its shortcut text ("Ctrl+K"). Plain Tab, Shift+Tab and Escape
// are not recorded: they move on and close the dialog, so the box is no trap.
#include <QLineEdit>

#include "platform/shortcut.h"

class TSM_HotKey : public QLineEdit {
  Q_OBJECT

 public:
  explicit TSM_HotKey(QWidget* parent = nullptr);
  void SetShortCut(TShortCut value);
  TShortCut ShortCut() const { return shortCut_; }
  // Template hot keys: a key pressed without Ctrl or Alt gets Alt.
  bool AddAltToPlainKeys = false;

 signals:
  void ShortCutChanged();

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  TShortCut shortCut_ = 0;
};
