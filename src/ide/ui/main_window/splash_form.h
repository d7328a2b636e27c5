#pragma once
// The splash window shown while the main window is made: no border, on top, centred.
#include <QWidget>

class TForm5 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm5(QWidget* parent = nullptr);
};
