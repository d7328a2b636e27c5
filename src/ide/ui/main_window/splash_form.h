#pragma once
// The splash window shown while the main window is made: no border, on top, centred.
#include <QWidget>

class TSplashForm : public QWidget {
  Q_OBJECT
 public:
  explicit TSplashForm(QWidget* parent = nullptr);
};
