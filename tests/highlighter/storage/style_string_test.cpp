/*
 * Checks the conversion between TSM_Settings and its style string in both directions.
 * StylesAsString writes a versioned header, then each field as a three-letter tag, '#', the
 * value's length, '#' and the value, then a closing marker; StylesFromString reads such text back
 * into a settings object. The tests pin one full string by hand and round-trip a settings object
 * whose values contain the separators. They also check where reading stops, which input throws,
 * and that a throwing string leaves the target as it was. The older comma-separated versions, the
 * effect list of per-format colours and style letters, and StrToInt are covered too.
 */
#include "highlighter/storage/style_string.h"

#include <gtest/gtest.h>

#include <climits>

#include "support/perl_settings.h"

namespace {

// Builds a format entry marked in use, with white as the back colour unless another is given; the
// default flags and Hotspot keep the values a fresh TFormatEntry has.
TFormatEntry Format(uint8_t style, TColor text, TColor back = clWhite) {
  TFormatEntry f;
  f.Style = style;
  f.TextColor = text;
  f.BackColor = back;
  f.InUse = 1;
  return f;
}

// Compares two settings by their style strings and then by all 256 format entries, field by field,
// so a difference that writer and reader both get wrong in the same way still fails; Hotspot is
// not among the fields compared.
void ExpectSameStyles(const TSM_Settings& a, const TSM_Settings& b) {
  EXPECT_EQ(StylesAsString(a), StylesAsString(b));
  for (int i = 0; i < 256; ++i) {
    TFormatEntry x = a.GetFormatEntry(static_cast<uint8_t>(i)), y = b.GetFormatEntry(static_cast<uint8_t>(i));
    EXPECT_EQ(x.Style, y.Style) << i;
    EXPECT_EQ(x.TextColor, y.TextColor) << i;
    EXPECT_EQ(x.BackColor, y.BackColor) << i;
    EXPECT_EQ(x.UseDefaultText, y.UseDefaultText) << i;
    EXPECT_EQ(x.UseDefaultBack, y.UseDefaultBack) << i;
    EXPECT_EQ(x.InUse, y.InUse) << i;
  }
}

}  // namespace

// Worked out by hand from the stored Perl settings: every field in its order, each value's
// length in front of it, system colours as negative numbers, the ten display formats, and the
// left-margin colour last.
TEST(StyleString, StoredPerlSettingsGolden) {
  TSM_Settings perl;
  FillStoredPerlStyles(perl);
  // A count of entries comes first, then each entry as index, text colour, back colour and style
  // letters, ended by ';'. Colours are decimal TColor values, white being 16777215.
  const std::string effects =
      "10,"
      "0,0,16777215,;"
      "2,255,16777215,;"
      "3,0,16777215,;"
      "4,8388736,16777215,I;"
      "5,0,16777215,;"
      "6,32768,16777215,;"
      "9,8388736,16777215,I;"
      "10,8388608,16777215,;"
      "13,0,16777215,;"
      "14,0,16777215,B;";
  // 173 is the 3 characters of '10,' plus the ten entries. A change to any entry must change this
  // size and the 'EFF#173#' prefix below together.
  ASSERT_EQ(effects.size(), 173u);
  // An empty value is written with length 0 and nothing after the second '#', as in TBC and LNE. A
  // negative colour counts its '-' in the length: -2147483633 is 11 characters.
  const std::string golden =
      "Tavren6:"
      "OPT#8#67099632"
      "GWD#2#34"
      "GCL#11#-2147483633"
      "WRC#1#0"
      "IDS#1#1"
      "WRO#3#>|:"
      "FON#11#Courier New"
      "FOS#2#10"
      "STC#8#16777215"
      "STB#7#8388608"
      "TBC#0#"
      "TBD#1#4"
      "EFF#173#" + effects +
      "GDF#1#0"
      "MDF#1#0"
      "SDF#1#0"
      "BDF#1#0"
      "FOC#1#0"
      "RMG#2#80"
      "LNN#13#MS Sans Serif"
      "LNS#1#8"
      "LNC#11#-2147483640"
      "LNT#1#1"
      "LNE#0#"
      "MCL#8#16777215"
      "#END#";
  EXPECT_EQ(StylesAsString(perl), golden);
}

TEST(StyleString, RoundTripKeepsEveryField) {
  TSM_Settings source;
  FillStoredPerlStyles(source);
  source.Options = 0x1234567;
  source.GutterWidth = 41;
  source.GutterColor = clBtnShadow;  // negative: a system colour
  source.WordWrapColumn = 72;
  source.IndentStep = 3;
  source.WrapOverride = "#1#x";  // separators inside a value
  source.FontName = "Lucida #Console#";
  source.FontSize = 13;
  source.SelTextColor = clHighlightText;
  source.SelTextBack = 0x00FF00;
  // Tab columns must rise, as the '5 2' case of BadTextChangesNothing shows; 4 then 9 is a valid
  // pair.
  source.SetTabStop(0, 4);
  source.SetTabStop(1, 9);
  source.TabDefault = 8;
  // An entry far from the Perl ones, with three style bits, a system text colour and both default
  // flags set, so each of these must be written and read back.
  TFormatEntry f = Format(fsBold | fsItalic | fsUnderline, clWindowText, clInfoBk);
  f.UseDefaultText = 1;
  f.UseDefaultBack = 1;
  source.SetFormatEntry(200, f);
  source.GutterUseDefault = 1;
  source.MarginUseDefault = 1;
  source.SelTextUseDefault = 1;
  source.SelBackUseDefault = 1;
  source.FontCharSet = 204;
  source.RightMargin = 100;
  source.GutterFont = {"DejaVu Sans", 9, 0, clGrayText, fsItalic | fsBold | fsUnderline | fsStrikeOut};
  source.MarginColor = clInfoBk;

  TSM_Settings target;
  // Names containing '#' can only come back intact if the reader takes exactly as many characters
  // as each length says, rather than stopping at the next separator.
  StylesFromString(target, StylesAsString(source));
  ExpectSameStyles(source, target);
  // These direct checks catch two fields that writer and reader swap in the same way, which
  // comparing the two strings alone would not show.
  EXPECT_EQ(target.GutterColor, clBtnShadow);
  EXPECT_EQ(target.GetFormatEntry(200).TextColor, clWindowText);
  EXPECT_EQ(target.GutterFont, source.GutterFont);
  EXPECT_EQ(target.MarginColor, clInfoBk);
  EXPECT_EQ(target.GetTabStop(1), 9);
}

TEST(StyleString, AllFormatsInUseKeepTheLast) {
  TSM_Settings source;
  // Text colour i * 3 makes each entry distinct, so entry 255 must read back with 765.
  for (int i = 0; i < 256; ++i) source.SetFormatEntry(static_cast<uint8_t>(i), Format(0, i * 3));
  std::string text = StylesAsString(source);
  EXPECT_NE(text.find("EFF#"), std::string::npos);
  // '#256,0,0,' is the '#' that closes the EFF length, then the count 256, then entry 0's index
  // and its text colour 0 * 3.
  EXPECT_NE(text.find("#256,0,0,"), std::string::npos) << "the true count";
  TSM_Settings target;
  StylesFromString(target, text);
  EXPECT_EQ(target.GetFormatEntry(255).InUse, 1);
  EXPECT_EQ(target.GetFormatEntry(255).TextColor, 765);
}

TEST(StyleString, FieldsApplyUntilAnUnknownTag) {
  // Each case gives the font size and gutter width expected after reading. 10 and 34 are what a
  // fresh TSM_Settings holds, so they mean the field was not applied.
  struct Case {
    const char* text;
    int32_t fontSize;
    int32_t gutter;
  } cases[] = {
      {"Tavren6:FOS#2#12", 12, 34},
      {"Tavren6:XYZ#1#0FOS#2#12", 10, 34},        // stops at the unknown tag
      {"Tavren6:FOS#2#12XYZ#1#0GWD#2#50", 12, 34},
      {"Tavren6:FOS#2#12#END#GWD#2#50", 12, 34},  // the closing text ends reading
      {"Tavren6:FOSX#2#12", 10, 34},              // only the first four letters count
      {"Tavren6:FOS#9#12", 10, 34},               // a value cut short is not applied
      {"Tavren6:FOS12", 10, 34},                  // no "#" after the tag
      {"Tavren5:GWD#2#50", 10, 50},               // version 5 is tagged too
      {"Tavren6:", 10, 34},
  };
  // None of these throws: reading just stops and keeps the fields it had applied. FontName staying
  // at its default shows no other field was touched.
  for (const Case& c : cases) {
    TSM_Settings s;
    StylesFromString(s, c.text);
    EXPECT_EQ(s.FontSize, c.fontSize) << c.text;
    EXPECT_EQ(s.GutterWidth, c.gutter) << c.text;
    EXPECT_EQ(s.FontName, "Courier New") << c.text;
  }
}

TEST(StyleString, BadTextChangesNothing) {
  // A wrong version digit, a misspelled or cut header, an empty text, an effect index of 256, a
  // tab width of 0, a value that is not a number and tab columns out of order each throw with the
  // message given.
  struct Case {
    const char* text;
    const char* message;
  } cases[] = {
      {"Tavren0:FOS#2#12", "Invalid data in style string"},
      {"Tavrem6:FOS#2#12", "Invalid data in style string"},
      {"", "Invalid data in style string"},
      {"Tavren", "Invalid data in style string"},
      {"Tavren6:FOS#2#12EFF#11#1,256,0,0,;", "Invalid data in style string"},
      {"Tavren6:FOS#2#12TBD#1#0", "Invalid data in style string"},
      {"Tavren6:FOS#2#12GWD#2#3x", "'3x' is not a valid integer value"},
      {"Tavren6:FOS#2#12TBC#3#5 2", "Tab columns must be in order and unique"},
      {"Tavren1:1,2,3,4,0,,1,256,", "Invalid data in style string"},
  };
  // Each case reads into fresh settings and compares its string before and after. A failure met
  // after 'FOS#2#12' was read must therefore not leave FontSize at 12: a string is applied whole
  // or not at all.
  for (const Case& c : cases) {
    TSM_Settings s;
    std::string before = StylesAsString(s);
    try {
      StylesFromString(s, c.text);
      ADD_FAILURE() << c.text;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message) << c.text;
    }
    EXPECT_EQ(StylesAsString(s), before) << c.text << ": applied in part";
  }
}

// Every size, width and count the style string sets, at the ends of what the editor can show
// and past them: the ends are applied, anything past them refuses the whole string (and so the
// registry entry, with its message), as a value that is no number does.
TEST(StyleString, SizesTheEditorCannotShowAreRefused) {
  struct Field {
    const char* tag;
    int32_t low, high;
    // The member a tag sets, or null for LNS, whose size lives in GutterFont; the field lambda
    // reads that instead.
    int32_t TSM_Settings::*member;
  } fields[] = {
      {"GWD", 0, 199, &TSM_Settings::GutterWidth},     {"WRC", 0, 65535, &TSM_Settings::WordWrapColumn},
      {"IDS", 1, 19, &TSM_Settings::IndentStep},       {"FOS", 1, 72, &TSM_Settings::FontSize},
      {"TBD", 1, 64, &TSM_Settings::TabDefault},       {"RMG", 0, 65535, &TSM_Settings::RightMargin},
      {"LNS", 1, 72, nullptr},  // the gutter font's size
  };
  auto field = [](const TSM_Settings& s, const Field& f) { return f.member ? s.*f.member : s.GutterFont.Size; };
  // Builds a one-field version 6 string with its length prefix; for example, GWD and 199 give
  // 'Tavren6:GWD#3#199'.
  auto tagged = [](const char* tag, int64_t value) {
    const std::string text = std::to_string(value);
    return "Tavren6:" + std::string(tag) + "#" + std::to_string(text.size()) + "#" + text;
  };
  for (const Field& f : fields) {
    // Both ends of each range must be applied as written.
    for (int32_t value : {f.low, f.high}) {
      TSM_Settings s;
      StylesFromString(s, tagged(f.tag, value));
      EXPECT_EQ(field(s, f), value) << f.tag;
    }
    // One past each end, far past both ends, and the two int32 limits must each throw and leave
    // the settings unchanged.
    for (int64_t value : {int64_t{f.low} - 1, int64_t{f.high} + 1, int64_t{-2000000000}, int64_t{2000000000},
                          int64_t{INT32_MIN}, int64_t{INT32_MAX}}) {
      TSM_Settings s;
      const std::string before = StylesAsString(s);
      try {
        StylesFromString(s, tagged(f.tag, value));
        ADD_FAILURE() << f.tag << " " << value;
      } catch (const EVizodiVidu& e) {
        EXPECT_EQ(e.Message(), "Invalid data in style string") << f.tag << " " << value;
      }
      EXPECT_EQ(StylesAsString(s), before) << f.tag << " " << value;
    }
  }
  // Tab stops: columns up to 65535.
  TSM_Settings s;
  // Column 65535 is accepted, and GetTabStop(1) then gives 65534, one less than the text, just as
  // '5 9' gives 4 in the version 4 case below. Column 65536 throws.
  StylesFromString(s, "Tavren6:TBC#7#2 65535");
  EXPECT_EQ(s.GetTabStop(1), 65534);
  EXPECT_THROW(StylesFromString(s, "Tavren6:TBC#7#2 65536"), EVizodiVidu);
  // The comma form of the older versions: gutter, indent step, font size and tab width.
  for (const char* text : {"Tavren2:,200,", "Tavren2:,-1,", "Tavren2:,,70000,", "Tavren2:,,,20,", "Tavren2:,,,0,",
                           "Tavren2:,,,,0,,0,,0", "Tavren2:,,,,0,,0,,73", "Tavren4:,,,,0,,0,,10,0,0,0,,65",
                           "Tavren4:,,,,0,,0,,10,0,0,0,,0"}) {
    TSM_Settings legacy;
    const std::string before = StylesAsString(legacy);
    EXPECT_THROW(StylesFromString(legacy, text), EVizodiVidu) << text;
    EXPECT_EQ(StylesAsString(legacy), before) << text;
  }
  TSM_Settings legacy;
  // The upper ends in those positions, 199, 65535, 19, 72 and 64, are all accepted.
  StylesFromString(legacy, "Tavren4:,199,65535,19,0,,0,,72,0,0,0,,64");
  EXPECT_EQ(legacy.GutterWidth, 199);
  EXPECT_EQ(legacy.WordWrapColumn, 65535);
  EXPECT_EQ(legacy.IndentStep, 19);
  EXPECT_EQ(legacy.FontSize, 72);
  EXPECT_EQ(legacy.TabDefault, 64);
}

TEST(StyleString, EffectEntriesStartFromTheFormat) {
  TSM_Settings s;
  TFormatEntry hot = Format(fsUnderline | fsStrikeOut, clBlue);
  hot.Hotspot = 1;
  hot.UseDefaultText = 1;
  s.SetFormatEntry(7, hot);
  // Letters in either case, entries without ";" before the next index, defaults for empty
  // fields (index 255, black on white).
  StylesFromString(s, "Tavren6:EFF#27#3,7,1,2,bx;,,,Iy5,-1,-2,uU;");
  // Hotspot survives from the entry set above, while Style and both default flags are replaced by
  // what the letters give, so UseDefaultText goes from 1 to 0.
  TFormatEntry e = s.GetFormatEntry(7);
  EXPECT_EQ(e.Style, fsBold);
  EXPECT_EQ(e.Hotspot, 1);
  EXPECT_EQ(e.UseDefaultBack, 1);
  EXPECT_EQ(e.UseDefaultText, 0);
  EXPECT_EQ(e.TextColor, 1);
  EXPECT_EQ(e.BackColor, 2);
  TFormatEntry d = s.GetFormatEntry(255);
  EXPECT_EQ(d.InUse, 1);
  EXPECT_EQ(d.Style, fsItalic);
  EXPECT_EQ(d.TextColor, clBlack);
  EXPECT_EQ(d.BackColor, clWhite);
  EXPECT_EQ(d.UseDefaultText, 1);
  TFormatEntry n = s.GetFormatEntry(5);
  EXPECT_EQ(n.TextColor, -1);
  EXPECT_EQ(n.BackColor, -2);
  EXPECT_EQ(n.Style, fsUnderline);
}

TEST(StyleString, LegacyVersionOne) {
  TSM_Settings s;
  s.FontName = "Arial";
  s.FontSize = 14;
  s.SelTextColor = clRed;
  s.SetTabStop(0, 5);
  s.TabDefault = 2;
  s.Options = 1;
  s.GutterWidth = 1;
  s.WrapOverride = "x";
  // Even empty version 1 fields put the settings back to their defaults, rather than keeping the
  // values set above, and leave every format from 1 on unused.
  StylesFromString(s, "Tavren1:,,,");
  EXPECT_EQ(s.Options, kDefaultOptions);
  EXPECT_EQ(s.GutterWidth, 34);
  EXPECT_EQ(s.WordWrapColumn, 0);
  EXPECT_EQ(s.IndentStep, 1);
  EXPECT_EQ(s.WrapOverride, "");
  EXPECT_EQ(s.FontName, "Courier New");
  EXPECT_EQ(s.FontSize, 10);
  EXPECT_EQ(s.FontCharSet, 1);
  EXPECT_EQ(s.SelTextColor, clHighlightText);
  EXPECT_EQ(s.SelTextBack, clHighlight);
  EXPECT_EQ(s.GetTabStop(0), -1);
  EXPECT_EQ(s.TabDefault, 4);
  for (int i = 1; i < 256; ++i) EXPECT_EQ(s.GetFormatEntry(static_cast<uint8_t>(i)).InUse, 0) << i;
}

TEST(StyleString, LegacyVersionsTwoToFour) {
  // In versions 2 to 4 the fields are options, gutter, wrap column, indent step, the wrap text's
  // length and the text, a number not checked here, and the font name and size. Version 3 adds the
  // selection text and back colours; version 4 adds one more number, the tab columns and the tab
  // width. Trailing fields left out keep their defaults, as the shorter version 3 case shows.
  struct Case {
    const char* text;
    std::string wrap, font;
    int32_t size;
    TColor selText, selBack;
    int32_t firstTab, tabDefault;
  } cases[] = {
      {"Tavren2:1,2,3,4,2,|:,5,Arial,12,", "|:", "Arial", 12, clHighlightText, clHighlight, -1, 4},
      {"Tavren3:1,2,3,4,0,,5,Arial,12,255,-2147483633,", "", "Arial", 12, clRed, clBtnFace, -1, 4},
      {"Tavren3:1,2,3,4,0,,5,Arial,12", "", "Arial", 12, clHighlightText, clHighlight, -1, 4},
      {"Tavren4:1,2,3,4,1,>,5,Arial,12,1,2,3,5 9,6,", ">", "Arial", 12, 1, 2, 4, 6},
      // a wrap-override text is cut to 20 characters
      {"Tavren2:1,2,3,4,25,abcdefghijklmnopqrstuvwxy,3,Fix,9", "abcdefghijklmnopqrst", "Fix", 9, clHighlightText,
       clHighlight, -1, 4},
  };
  for (const Case& c : cases) {
    TSM_Settings s;
    StylesFromString(s, c.text);
    EXPECT_EQ(s.Options, 1u) << c.text;
    EXPECT_EQ(s.GutterWidth, 2) << c.text;
    EXPECT_EQ(s.WordWrapColumn, 3) << c.text;
    EXPECT_EQ(s.IndentStep, 4) << c.text;
    EXPECT_EQ(s.WrapOverride, c.wrap) << c.text;
    EXPECT_EQ(s.FontName, c.font) << c.text;
    EXPECT_EQ(s.FontSize, c.size) << c.text;
    EXPECT_EQ(s.SelTextColor, c.selText) << c.text;
    EXPECT_EQ(s.SelTextBack, c.selBack) << c.text;
    EXPECT_EQ(s.GetTabStop(0), c.firstTab) << c.text;
    EXPECT_EQ(s.TabDefault, c.tabDefault) << c.text;
  }
}

TEST(StyleString, LegacyEffectTail) {
  TSM_Settings s;
  // After its six fields, version 1 puts the effect count (2 here) and the entries in the EFF
  // form; 'XYU' sets both default flags and underline.
  StylesFromString(s, "Tavren1:0,34,0,1,0,,2,4,128,16777215,bi;14,0,65535,XYU;");
  EXPECT_EQ(s.GetFormatEntry(4).TextColor, 128);
  EXPECT_EQ(s.GetFormatEntry(4).Style, fsBold | fsItalic);
  EXPECT_EQ(s.GetFormatEntry(14).BackColor, 65535);
  EXPECT_EQ(s.GetFormatEntry(14).Style, fsUnderline);
  EXPECT_EQ(s.GetFormatEntry(14).UseDefaultBack, 1);
  EXPECT_EQ(s.GetFormatEntry(14).UseDefaultText, 1);
}

TEST(StyleString, StrToInt) {
  // Accepted: a sign, leading spaces, '$' or '0x' hex, and hex up to 32 bits read as its int32_t
  // bit pattern, so 0x8000000F turns negative. Refused: trailing spaces or letters, a bare sign or
  // prefix, a fraction, decimal past INT32_MAX and hex past 32 bits.
  struct Case {
    const char* text;
    int32_t value;
  } good[] = {{"0", 0}, {"-2147483648", INT32_MIN}, {"2147483647", INT32_MAX}, {"+5", 5}, {" 7", 7},
              {"$FF", 255}, {"0x8000000F", static_cast<int32_t>(0x8000000Fu)}, {"-$10", -16}};
  for (const Case& c : good) EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
  for (const char* bad : {"", "-", "2147483648", "1 ", "12a", "$", "0x", "1.5", "$1FFFFFFFF"})
    EXPECT_THROW(StrToInt(bad), EConvertError) << bad;
}
