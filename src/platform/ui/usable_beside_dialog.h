#pragma once
// A window that stays usable while a modal dialog shows: Qt blocks every window but the
// modal one and the windows it is a (transient) parent of, so while the dialog shows the
// window is a transient child of it, and has its own parent back after.
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

class QDialog;

class TUsableBesideDialog : public QObject {
 public:
  // WINDOW (null: nothing happens) stays usable whenever DIALOG shows, until this ends.
  TUsableBesideDialog(QWidget* window, QDialog& dialog);
  ~TUsableBesideDialog() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Beside();
  void Back();

  QPointer<QWidget> window_;
  QPointer<QDialog> dialog_;
  QPointer<QWindow> parent_;  // the window's transient parent before
  bool beside_ = false;
};
