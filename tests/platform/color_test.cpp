/*
 * Checks how colours are stored as numbers. RGB puts red in the low byte and blue in the high
 * byte. The named colours keep fixed values, and system colours are the high bit plus an index.
 * ColorToRGB resolves system colours through a table picked by the low byte and leaves plain
 * colours unchanged.
 */
#include "platform/color.h"

#include <gtest/gtest.h>

namespace {

TEST(Color, StoredValuesAreBlueGreenRed) {
  // Red 0x12 goes in bits 0–7, green 0x34 in bits 8–15 and blue 0x56 in bits 16–23, giving
  // 0x563412.
  EXPECT_EQ(RGB(0x12, 0x34, 0x56), 0x563412);
  EXPECT_EQ(GetRValue(0x563412), 0x12);
  EXPECT_EQ(GetGValue(0x563412), 0x34);
  EXPECT_EQ(GetBValue(0x563412), 0x56);
  // The values the highlighter scripts and stored tables use.
  EXPECT_EQ(clRed, 255);
  EXPECT_EQ(clBlue, 16711680);
  EXPECT_EQ(clNavy, 0x800000);
  EXPECT_EQ(clPurple, 0x800080);
  EXPECT_EQ(clGreen, 0x008000);
  EXPECT_EQ(clYellow, 0x00FFFF);
  EXPECT_EQ(clDkGray, 8421504);
  // These two pairs are aliases, so each pair holds one value.
  EXPECT_EQ(clGray, clDkGray);
  EXPECT_EQ(clLtGray, 12632256);
  EXPECT_EQ(clSilver, clLtGray);
}

TEST(Color, SystemColoursCarryTheHighBitAndTheirIndex) {
  EXPECT_EQ(static_cast<uint32_t>(clBtnFace), 0x8000000Fu);
  EXPECT_EQ(static_cast<uint32_t>(clWindowText), 0x80000008u);
  EXPECT_EQ(static_cast<uint32_t>(clWindow), 0x80000005u);
  EXPECT_EQ(static_cast<uint32_t>(clHighlight), 0x8000000Du);
  EXPECT_EQ(static_cast<uint32_t>(clHighlightText), 0x8000000Eu);
  EXPECT_EQ(static_cast<uint32_t>(clGrayText), 0x80000011u);
  // Index zero leaves the high bit alone, which must still count as a system colour.
  EXPECT_EQ(static_cast<uint32_t>(clScrollBar), 0x80000000u);
  EXPECT_EQ(static_cast<uint32_t>(clInfoBk), 0x80000018u);
  EXPECT_TRUE(IsSysColor(clBtnFace));
  EXPECT_FALSE(IsSysColor(clWhite));
  EXPECT_FALSE(IsSysColor(clNone));
}

TEST(Color, ResolvesSystemColoursThroughATable) {
  TSysColorTable table{};
  // Entry i holds RGB(i, 1, 2), so a resolved colour's red byte shows which index was used.
  for (int i = 0; i < kSysColorCount; ++i) table[i] = RGB(static_cast<uint8_t>(i), 1, 2);
  EXPECT_EQ(ColorToRGB(clBtnFace, table), RGB(15, 1, 2));
  EXPECT_EQ(ColorToRGB(clMenuBar, table), RGB(30, 1, 2));
  // Only the low byte picks the entry; beyond the table is black.
  EXPECT_EQ(ColorToRGB(static_cast<TColor>(0x80FF0005u), table), RGB(5, 1, 2));
  EXPECT_EQ(ColorToRGB(static_cast<TColor>(0x80000040u), table), clBlack);
  // Plain colours stay as they are.
  EXPECT_EQ(ColorToRGB(0x123456, table), 0x123456);

  // With no table given, ColorToRGB uses its own default, where the window colour is white and its
  // text black.
  EXPECT_EQ(ColorToRGB(clWindow), clWhite);
  EXPECT_EQ(ColorToRGB(clWindowText), clBlack);
}

}  // namespace
