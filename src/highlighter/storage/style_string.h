#pragma once
// The style string: a language's display settings (options, margins, gutter, colours, tab
// stops, fonts and the display formats) as one line of text, the form the registry keeps
// per language ("Highlighting - " + language name).
//
// Written form (version 6): "Tavren6:", then tagged fields, then "#END#". A field is
// TAG "#" LENGTH "#" VALUE, LENGTH being the value's length in decimal, so a value may hold
// any character. Numbers are signed decimals, flags "1" or "0":
//
//   OPT Options          GWD GutterWidth       GCL GutterColor        WRC WordWrapColumn
//   IDS IndentStep       WRO WrapOverride      FON FontName           FOS FontSize
//   STC SelTextColor     STB SelTextBack       TBC tab columns text   TBD TabDefault
//   EFF display formats  GDF GutterUseDefault  MDF MarginUseDefault   SDF SelTextUseDefault
//   BDF SelBackUseDefault FOC FontCharSet      RMG RightMargin        LNN/LNS/LNC/LNT/LNE the
//   gutter font's name, size, colour, character set and style letters ("IBUS")
//   MCL MarginColor (after the others, so readers that stop at unknown tags still read the rest)
//
// The display formats (EFF, and the tail of the legacy comma form of versions 1 to 4): a
// count and ",", then per format in use "index,text,back," with the letters X (default
// background), Y (default text colour), B, I, U, and ";".
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "editor/settings/editor_settings.h"
#include "editor/settings/tab_stops.h"

// Every setting the style string carries, as a value that can be parsed into before anything
// is applied.
struct TStyleFields {
  uint32_t Options = kDefaultOptions;
  int32_t GutterWidth = 34;
  TColor GutterColor = clBtnFace;
  int32_t WordWrapColumn = 0;
  int32_t IndentStep = 1;
  std::string WrapOverride;
  std::string FontName;
  int32_t FontSize = 10;
  TColor SelTextColor = clHighlightText;
  TColor SelTextBack = clHighlight;
  TTabStops TabStops{};
  int32_t TabDefault = 4;
  std::array<TFormatEntry, 256> Formats{};
  uint8_t GutterUseDefault = 0;
  uint8_t MarginUseDefault = 0;
  uint8_t SelTextUseDefault = 0;
  uint8_t SelBackUseDefault = 0;
  uint8_t FontCharSet = 1;
  int32_t RightMargin = 80;
  TFontAttributes GutterFont;
  TColor MarginColor = clWhite;

  // The fields as SETTINGS holds them now.
  static TStyleFields Of(const TSM_Settings& settings);
  // Stores every field into SETTINGS (formats through SetFormatEntry, the gutter font through
  // SetGutterFont when it changed) and refreshes its display resources.
  void ApplyTo(TSM_Settings& settings) const;
};

// "Tavren6:" and the fields of SETTINGS, ending with "#END#".
std::string StylesAsString(const TSM_Settings& settings);

// The fields of SETTINGS with the style string TEXT applied to them; SETTINGS is not touched.
// Raises EVizodiVidu "Invalid data in style string" for a text without "Tavren" and a version
// digit 1 to 9, a format index above 255, or a gutter width, column, indent step, font size or
// tab width outside the ranges of setting_bounds.h; EConvertError for a number
// that is not one; EVizodiVidu for a bad tab-column text. Reading stops quietly at the
// closing "#END#", at an unknown tag and at a field that is not well formed.
TStyleFields ParseStyleString(const TSM_Settings& settings, std::string_view text);

// ParseStyleString, then the result applied: all or nothing.
void StylesFromString(TSM_Settings& settings, std::string_view text);

// The class library's string-to-integer conversion: optional blanks, a sign, then decimal
// digits or "$"/"0x" and hexadecimal digits (a 32-bit pattern). Anything else raises
// EConvertError "'%s' is not a valid integer value".
int32_t StrToInt(std::string_view text);
