/*
 * Checks the conversion between TColor values and QColor: plain colours keep red in the low byte,
 * and system colours are resolved through a QPalette.
 */
#include "platform/ui/qt_color.h"

#include <gtest/gtest.h>

namespace {

TEST(QtColor, PlainColoursAreBlueGreenRed) {
  EXPECT_EQ(ColorToQColor(clRed), QColor(255, 0, 0));
  EXPECT_EQ(ColorToQColor(clNavy), QColor(0, 0, 128));
  // 0x123456 has red 0x56 in the low byte, green 0x34, blue 0x12 in the third byte.
  EXPECT_EQ(ColorToQColor(0x123456), QColor(0x56, 0x34, 0x12));
  EXPECT_EQ(QColorToColor(QColor(0x56, 0x34, 0x12)), 0x123456);
  // Alpha is dropped on the way back, so a colour with alpha 7 still yields 0x123456.
  EXPECT_EQ(QColorToColor(QColor(0x56, 0x34, 0x12, 7)), 0x123456);
  // clNone becomes a fully transparent QColor rather than a visible colour.
  EXPECT_EQ(ColorToQColor(clNone).alpha(), 0);
}

TEST(QtColor, SystemColoursFollowThePalette) {
  QPalette palette;
  palette.setColor(QPalette::Button, QColor(1, 2, 3));
  palette.setColor(QPalette::Base, QColor(4, 5, 6));
  palette.setColor(QPalette::Text, QColor(7, 8, 9));
  palette.setColor(QPalette::Highlight, QColor(10, 11, 12));
  palette.setColor(QPalette::HighlightedText, QColor(13, 14, 15));
  // Only the Disabled group's Text is set here, which clGrayText is expected to pick up.
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(16, 17, 18));
  palette.setColor(QPalette::ButtonText, QColor(19, 20, 21));
  palette.setColor(QPalette::ToolTipBase, QColor(22, 23, 24));

  struct Case {
    TColor color;
    QColor expected;
  } cases[] = {
      {clBtnFace, QColor(1, 2, 3)},        {clScrollBar, QColor(1, 2, 3)},
      {clWindow, QColor(4, 5, 6)},         {clWindowText, QColor(7, 8, 9)},
      {clHighlight, QColor(10, 11, 12)},   {clHighlightText, QColor(13, 14, 15)},
      {clGrayText, QColor(16, 17, 18)},    {clBtnText, QColor(19, 20, 21)},
      {clInfoBk, QColor(22, 23, 24)},      {static_cast<TColor>(0x80000077u), QColor(0, 0, 0)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColorToQColor(c.color, palette), c.expected) << std::hex << c.color;
  }

  // The core's table made from the palette agrees with the direct resolution.
  TSysColorTable table = SysColorsFromPalette(palette);
  // Covers every index from 0 to kSysColorCount - 1, so a role added to one path but not the other
  // fails here.
  for (int i = 0; i < kSysColorCount; ++i) {
    EXPECT_EQ(ColorToRGB(SysColor(i), table), QColorToColor(ColorToQColor(SysColor(i), palette))) << i;
  }
}

}  // namespace
