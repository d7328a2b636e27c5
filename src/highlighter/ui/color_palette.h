#pragma once
// The drop-down of a colour button: a 4 x 5 grid of colours, an extra square and a button for
// any other colour through the colour dialog. It closes on a choice, Escape, a click outside
// it or the application's deactivation, never while the colour dialog is open.
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "highlighter/options/color_array.h"

// Runs the colour dialog with COLOR and the 16 custom colours as texts "ColorA=00BBGGRR" to
// "ColorP=..."; on OK answers true with the chosen COLOR and the texts as the dialog left them.
using TColorDialogRunner = std::function<bool(TColor& color, std::vector<std::string>& customColors)>;
// The real one: QColorDialog.
TColorDialogRunner QtColorDialog(QWidget* parent);

class TTSM_DFSColorButtonPalette : public QWidget {
  Q_OBJECT

 public:
  explicit TTSM_DFSColorButtonPalette(QWidget* parent = nullptr);
  ~TTSM_DFSColorButtonPalette() override;

  void SetOtherCaption(const std::string& caption);
  void SetOtherColor(TColor color) { otherColor_ = color; }
  TColor OtherColor() const { return otherColor_; }
  // The start colour: its grid square is the current one, or the extra square shows it.
  void SetStartColor(TColor color);
  TColorArrayClass PaletteColors{4, 5};
  TColorArrayClass CustomColors{8, 2};
  TColorDialogRunner ColorDialog;

  std::function<void(TColor)> OnColorChosen;
  std::function<void()> OnClosed;

  // The square under client point (X, Y): (1..4, 1..5), (0, 0) for the extra square,
  // (-1, -1) for none.
  QPoint SquareAt(QPoint point) const;
  QRect SquareRect(QPoint square) const;
  QPoint CurrentSquare() const { return current_; }
  QPushButton* OtherButton() { return other_; }
  bool ColorDialogOpen() const { return dialogOpen_; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void changeEvent(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void OtherClick();
  void Choose(QPoint square);
  void CloseUp();
  QPushButton* other_;
  TColor otherColor_;
  QPoint current_{-1, -1};
  bool dialogOpen_ = false;
  bool closing_ = false;
};
