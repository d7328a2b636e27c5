/*
 * A push button that shows a colour swatch and, when clicked, opens a palette window below it, or
 * above it when the screen has no room below. The palette starts with the button's colour, palette
 * colours, custom colours and dialog. A choice comes back through OnColorChosen into SetColor, and
 * from there to OnColorChange. On closing, the palette hands back its custom colours and clears
 * droppedDown_. While droppedDown_ is set the button is drawn sunken, and DropDown does nothing
 * while palette_ is set.
 */
#include "highlighter/ui/color_button.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "platform/string_table.h"
#include "platform/ui/qt_color.h"

namespace {
constexpr int kPaletteHeight = 121;
constexpr int kPaletteRightInset = 78;
}  // namespace

TDFSColorButton::TDFSColorButton(QWidget* parent)
    : QPushButton(parent), OtherBtnCaption(LoadStr(4363)), OtherColor(clBtnFace), PaletteColors(DefaultPaletteColors()) {
  // All sixteen custom colour slots start white.
  for (int i = 1; i <= 16; ++i) CustomColors.SetSingleColor(i, 0xFFFFFF);
  resize(45, 22);
  setAutoDefault(false);
  connect(this, &QPushButton::clicked, this, &TDFSColorButton::DropDown);
}

void TDFSColorButton::SetColor(TColor color) {
  // Setting the same colour again neither repaints nor fires OnColorChange.
  if (color == color_) return;
  color_ = color;
  update();
  if (OnColorChange) OnColorChange(this);
}

void TDFSColorButton::DropDown() {
  if (palette_) return;
  auto* palette = new TTSM_DFSColorButtonPalette(window());
  palette_ = palette;
  const QRect screen = (this->screen() ? this->screen() : QGuiApplication::primaryScreen())->availableGeometry();
  QPoint at = mapToGlobal(QPoint(0, height()));
  // If the palette's 121 pixels would run past the bottom of the screen, it opens above the button
  // instead.
  if (at.y() + kPaletteHeight > screen.bottom() + 1) at.setY(mapToGlobal(QPoint(0, 0)).y() - kPaletteHeight);
  if (at.x() < screen.left()) at.setX(screen.left());
  // When it would run past the right edge, it is placed 78 pixels left of that edge.
  if (at.x() + palette->width() > screen.right() + 1) at.setX(screen.right() + 1 - kPaletteRightInset);
  palette->move(at);
  palette->SetOtherCaption(OtherBtnCaption);
  palette->SetOtherColor(OtherColor);
  palette->PaletteColors.Assign(PaletteColors);
  palette->CustomColors.Assign(CustomColors);
  palette->SetStartColor(color_);
  palette->ColorDialog = ColorDialog;
  palette->OnColorChosen = [this](TColor color) { SetColor(color); };
  palette->OnClosed = [this, palette] {
    CustomColors.Assign(palette->CustomColors);
    droppedDown_ = false;
    update();
  };
  droppedDown_ = true;
  update();
  palette->show();
  palette->activateWindow();
}

void TDFSColorButton::mouseDoubleClickEvent(QMouseEvent* event) {
  // A second press, as a click on a button that has none for double clicks.
  mousePressEvent(event);
}

void TDFSColorButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionButton option;
  initStyleOption(&option);
  if (droppedDown_) option.state |= QStyle::State_Sunken;
  painter.drawControl(QStyle::CE_PushButtonBevel, option);
  const int shift = (isDown() || droppedDown_) ? 1 : 0;
  // The swatch is inset 4 pixels, with 14 on the right to leave room for the separator and arrow;
  // it moves 1 pixel while pressed to follow the bevel.
  QRect swatch = rect().adjusted(4 + shift, 4 + shift, -14 + shift, -4 + shift);
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawRect(swatch.adjusted(0, 0, -1, -1));
  const QRect inner = swatch.adjusted(1, 1, -1, -1);
  if (isEnabled())
    painter.fillRect(inner, ColorToQColor(color_));
  else
    painter.fillRect(inner, QBrush(palette().color(QPalette::Dark), Qt::BDiagPattern));
  const int sepX = swatch.right() + 3;
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawLine(sepX, 4, sepX, height() - 5);
  painter.setPen(palette().color(QPalette::Light));
  painter.drawLine(sepX + 1, 4, sepX + 1, height() - 5);
  // The drop-down arrow.
  const int cx = sepX + 6 + shift, cy = height() / 2 + shift;
  painter.setPen(Qt::NoPen);
  painter.setBrush(palette().color(isEnabled() ? QPalette::WindowText : QPalette::Dark));
  // A downward triangle 6 pixels wide, centred on cx.
  const QPoint arrow[3] = {{cx - 3, cy - 1}, {cx + 3, cy - 1}, {cx, cy + 2}};
  painter.drawPolygon(arrow, 3);
}
