#pragma once
// The display settings of the stored Perl tables, written out by hand: what a test expects of
// the compiled Perl table and of the styles the registry keeps for it.
#include "editor/settings/editor_settings.h"

// Fills the fields the style string carries with the stored Perl table's values.
inline void FillStoredPerlStyles(TSM_Settings& s) {
  s.Options = 0x3FFDBF0;
  s.GutterWidth = 34;
  s.GutterColor = clBtnFace;
  s.WordWrapColumn = 0;
  s.IndentStep = 1;
  s.WrapOverride = ">|:";
  s.FontName = "Courier New";
  s.FontSize = 10;
  s.SelTextColor = clWhite;
  s.SelTextBack = clNavy;
  for (int i = 0; i < TSettingsValues::kTabStops; ++i) s.SetTabStop(i, -1);
  s.TabDefault = 4;
  s.GutterUseDefault = s.MarginUseDefault = s.SelTextUseDefault = s.SelBackUseDefault = 0;
  s.FontCharSet = 0;
  s.RightMargin = 80;
  s.MarginWidth = 2;
  s.MarginColor = clWhite;
  s.GutterFont = {"MS Sans Serif", 8, 1, clWindowText, 0};
  struct {
    uint8_t index, style;
    TColor text;
  } formats[] = {{0, 0, clBlack},  {2, 0, clRed},      {3, 0, clBlack}, {4, fsItalic, clPurple}, {5, 0, clBlack},
                 {6, 0, clGreen},  {9, fsItalic, clPurple}, {10, 0, clNavy}, {13, 0, clBlack}, {14, fsBold, clBlack}};
  for (const auto& f : formats) {
    TFormatEntry e;
    e.Style = f.style;
    e.TextColor = f.text;
    e.BackColor = clWhite;
    e.InUse = 1;
    s.SetFormatEntry(f.index, e);
  }
}
