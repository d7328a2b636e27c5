#pragma once
// A button that shows a colour with a drop-down arrow; a click drops down the colour palette.
#include <QPointer>
#include <QPushButton>
#include <functional>
#include <string>

#include "highlighter/ui/color_palette.h"

class TDFSColorButton : public QPushButton {
  Q_OBJECT

 public:
  explicit TDFSColorButton(QWidget* parent = nullptr);

  TColor Color() const { return color_; }
  // A new colour repaints the button and calls OnColorChange.
  void SetColor(TColor color);
  std::string OtherBtnCaption;
  TColor OtherColor;
  TColorArrayClass PaletteColors;
  TColorArrayClass CustomColors{8, 2};
  TColorDialogRunner ColorDialog;
  std::function<void(QObject* sender)> OnColorChange;

  // The open palette, or null.
  TTSM_DFSColorButtonPalette* Palette() const { return palette_; }
  // Drops the palette down (what a click does).
  void DropDown();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  TColor color_ = 0;  // clBlack
  QPointer<TTSM_DFSColorButtonPalette> palette_;
  bool droppedDown_ = false;
};
