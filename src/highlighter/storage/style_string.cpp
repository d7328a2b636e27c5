#include "highlighter/storage/style_string.h"

#include <climits>

#include "base/char_class.h"
#include "editor/settings/setting_bounds.h"
#include "platform/exceptions.h"
#include "platform/string_table.h"

namespace {

const char kPrefix[] = "Tavren";
const char kVersion[] = "Tavren6:";
const char kEnd[] = "#END#";

[[noreturn]] void InvalidStyleString() { throw EVizodiVidu(LoadStr(SInvalidStyleString)); }

bool IsAlnum(char c) { return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// ---- Writing

void AddField(std::string& out, const char* tag, const std::string& value) {
  out += tag;
  out += Format("#%d#", static_cast<int>(value.size()));
  out += value;
}
void AddNumber(std::string& out, const char* tag, int32_t value) { AddField(out, tag, Format("%d", value)); }
void AddFlag(std::string& out, const char* tag, uint8_t flag) { AddField(out, tag, flag ? "1" : "0"); }

std::string StyleLetters(uint8_t style) {
  std::string letters;
  if (style & fsItalic) letters += 'I';
  if (style & fsBold) letters += 'B';
  if (style & fsUnderline) letters += 'U';
  if (style & fsStrikeOut) letters += 'S';
  return letters;
}

// The count is the true number of formats in use, 256 included (a count of 255 for all 256
// formats would lose the last one on every round trip).
std::string EffectList(const std::array<TFormatEntry, 256>& formats) {
  std::string entries;
  int count = 0;
  for (int i = 0; i < 256; ++i) {
    const TFormatEntry& f = formats[i];
    if (!f.InUse) continue;
    ++count;
    entries += Format("%d,%d,%d,", i, f.TextColor, f.BackColor);
    if (f.UseDefaultBack) entries += 'X';
    if (f.UseDefaultText) entries += 'Y';
    if (f.Style & fsBold) entries += 'B';
    if (f.Style & fsItalic) entries += 'I';
    if (f.Style & fsUnderline) entries += 'U';
    entries += ';';
  }
  return Format("%d,", count) + entries;
}

// ---- Reading

// A position in the text of a legacy string or an effect list.
class TStyleCursor {
 public:
  TStyleCursor(std::string_view text, size_t pos) : text_(text), pos_(pos) {}

  bool AtEnd() const { return pos_ >= text_.size(); }
  char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
  void Skip() {
    if (!AtEnd()) ++pos_;
  }

  // A field's number: at the end or before a character that cannot start one, the default
  // (nothing consumed); a lone "," is an empty field (the default, the comma consumed);
  // otherwise an optional "-" and digits, and the "," after them.
  int32_t Number(int32_t fallback) {
    if (AtEnd()) return fallback;
    char c = Peek();
    if (c == ',') {
      ++pos_;
      return fallback;
    }
    if (c != '-' && !IsDigit(c)) return fallback;
    bool negative = c == '-';
    if (negative) ++pos_;
    if (AtEnd() || !IsDigit(Peek())) InvalidStyleString();
    int64_t value = 0;
    while (!AtEnd() && IsDigit(Peek())) {
      value = value * 10 + (text_[pos_++] - '0');
      if (value > int64_t{UINT32_MAX}) InvalidStyleString();
    }
    if (negative) value = -value;
    if (value < INT32_MIN) InvalidStyleString();
    if (Peek() == ',') ++pos_;
    // Colours above 0x7FFFFFFF are system colours written unsigned by older writers.
    return static_cast<int32_t>(static_cast<uint32_t>(value));
  }

  // N characters (fewer at the end of the text).
  std::string Chars(int32_t n) {
    size_t count = n > 0 ? static_cast<size_t>(n) : 0;
    std::string out(text_.substr(pos_, count));
    pos_ += out.size();
    return out;
  }

  // A counted text of the legacy form: a number n, n characters and one separator.
  std::string CountedText() {
    std::string out = Chars(Number(0));
    Skip();
    return out;
  }

 private:
  std::string_view text_;
  size_t pos_;
};

uint8_t LettersToStyle(std::string_view letters) {
  uint8_t style = 0;
  for (char c : letters) {
    switch (c) {
      case 'I': case 'i': style |= fsItalic; break;
      case 'B': case 'b': style |= fsBold; break;
      case 'U': case 'u': style |= fsUnderline; break;
      case 'S': case 's': style |= fsStrikeOut; break;
      default: break;
    }
  }
  return style;
}

// Reads an effect list at the cursor into FORMATS. Each entry starts from the format's
// current values; its hotspot flag stays.
void ReadEffects(TStyleCursor& in, std::array<TFormatEntry, 256>& formats) {
  int32_t count = in.Number(0);
  for (int32_t n = 0; n < count && !in.AtEnd(); ++n) {
    int32_t index = in.Number(255);
    if (index < 0 || index > 255) InvalidStyleString();
    TFormatEntry entry = formats[index];
    entry.TextColor = in.Number(clBlack);
    entry.BackColor = in.Number(clWhite);
    entry.Style = 0;
    entry.UseDefaultBack = 0;
    entry.UseDefaultText = 0;
    while (!in.AtEnd()) {
      char c = in.Peek();
      if (c == ';') {
        in.Skip();
        break;
      }
      switch (c) {
        case 'B': case 'b': entry.Style |= fsBold; break;
        case 'I': case 'i': entry.Style |= fsItalic; break;
        case 'U': case 'u': entry.Style |= fsUnderline; break;
        case 'X': case 'x': entry.UseDefaultBack = 1; break;
        case 'Y': case 'y': entry.UseDefaultText = 1; break;
        default: c = '\0'; break;
      }
      if (c == '\0') break;  // not a letter of the entry: it belongs to what follows
      in.Skip();
    }
    entry.InUse = 1;
    formats[index] = entry;
  }
}

// A size, width or count the editor can honour; any other is refused like a value that is
// no number (a tab width of two thousand million made each tab a flood of blanks, a gutter as
// wide hid the text).
int32_t InRange(int32_t value, int32_t low, int32_t high) {
  if (value < low || value > high) InvalidStyleString();
  return value;
}
int32_t GutterWidth(int32_t value) { return InRange(value, 0, kMaxGutterWidth); }
int32_t Column(int32_t value) { return InRange(value, 0, kMaxColumn); }
int32_t IndentStep(int32_t value) { return InRange(value, 1, kMaxIndentStep); }
int32_t FontSize(int32_t value) { return InRange(value, 1, kMaxFontSize); }
int32_t TabWidth(int32_t value) { return InRange(value, 1, kMaxTabWidth); }

// Applies one tagged field; false for an unknown tag.
bool ApplyTagged(TStyleFields& f, std::string_view tag, std::string_view value) {
  auto number = [&] { return StrToInt(value); };
  auto flag = [&] { return static_cast<uint8_t>(value == "1"); };
  if (tag == "OPT") f.Options = static_cast<uint32_t>(number());
  else if (tag == "GWD") f.GutterWidth = GutterWidth(number());
  else if (tag == "GCL") f.GutterColor = number();
  else if (tag == "WRC") f.WordWrapColumn = Column(number());
  else if (tag == "IDS") f.IndentStep = IndentStep(number());
  else if (tag == "WRO") f.WrapOverride = value;
  else if (tag == "FON") f.FontName = value;
  else if (tag == "FOS") f.FontSize = FontSize(number());
  else if (tag == "STC") f.SelTextColor = number();
  else if (tag == "STB") f.SelTextBack = number();
  else if (tag == "TBC") f.TabStops = TextToTabColumns(value);
  else if (tag == "TBD") f.TabDefault = TabWidth(number());
  else if (tag == "EFF") {
    TStyleCursor in(value, 0);
    ReadEffects(in, f.Formats);
  } else if (tag == "GDF") f.GutterUseDefault = flag();
  else if (tag == "MDF") f.MarginUseDefault = flag();
  else if (tag == "SDF") f.SelTextUseDefault = flag();
  else if (tag == "BDF") f.SelBackUseDefault = flag();
  else if (tag == "FOC") f.FontCharSet = static_cast<uint8_t>(number());
  else if (tag == "RMG") f.RightMargin = Column(number());
  else if (tag == "LNN") f.GutterFont.Name = value;
  else if (tag == "LNS") f.GutterFont.Size = FontSize(number());
  else if (tag == "LNC") f.GutterFont.Color = number();
  else if (tag == "LNT") f.GutterFont.CharSet = static_cast<uint8_t>(number());
  else if (tag == "LNE") f.GutterFont.Style = LettersToStyle(value);
  else if (tag == "MCL") f.MarginColor = number();
  else return false;
  return true;
}

// Versions 5 to 9: tagged fields from POS on, until something that is not a known field.
void ReadTagged(TStyleFields& f, std::string_view text, size_t pos) {
  const size_t n = text.size();
  while (true) {
    size_t start = pos;
    while (pos < n && IsAlnum(text[pos])) ++pos;
    std::string_view tag = text.substr(start, std::min<size_t>(pos - start, 4));
    if (pos >= n || text[pos] != '#') return;
    size_t digits = ++pos;
    uint64_t length = 0;
    while (pos < n && IsDigit(text[pos]) && length <= n) length = length * 10 + (text[pos++] - '0');
    if (pos == digits || pos >= n || text[pos] != '#') return;  // "#END#" ends here
    ++pos;
    if (length > n - pos) return;  // a value cut short is not applied
    std::string_view value = text.substr(pos, length);
    pos += length;
    if (!ApplyTagged(f, tag, value)) return;
  }
}

// Versions 1 to 4: the comma form.
void ReadLegacy(TStyleFields& f, int version, std::string_view text, size_t pos) {
  TStyleCursor in(text, pos);
  const int32_t options = in.Number(static_cast<int32_t>(kDefaultOptions));
  const int32_t gutter = GutterWidth(in.Number(34));
  const int32_t wrapColumn = Column(in.Number(0));
  const int32_t indent = IndentStep(in.Number(1));
  std::string wrapOverride = in.CountedText().substr(0, 20);
  if (version == 1) {
    f.FontName = "Courier New";
    f.FontSize = 10;
    f.FontCharSet = 1;
  } else {
    f.FontName = in.CountedText();
    f.FontSize = FontSize(in.Number(10));
  }
  if (version >= 3) {
    f.SelTextColor = in.Number(clHighlightText);
    f.SelTextBack = in.Number(clHighlight);
  } else {
    f.SelTextColor = clHighlightText;
    f.SelTextBack = clHighlight;
  }
  if (version == 4) {
    f.TabStops = TextToTabColumns(in.CountedText());
    f.TabDefault = TabWidth(in.Number(4));
  } else {
    f.TabStops.fill(-1);
    f.TabDefault = 4;
  }
  ReadEffects(in, f.Formats);
  f.Options = static_cast<uint32_t>(options);
  f.GutterWidth = gutter;
  f.WordWrapColumn = wrapColumn;
  f.IndentStep = indent;
  f.WrapOverride = std::move(wrapOverride);
}

// The fields the settings and TStyleFields both hold as plain members, copied from FROM to
// TO: one list for both directions.
template <typename From, typename To>
void CopyPlainFields(const From& from, To& to) {
  to.Options = from.Options;
  to.GutterWidth = from.GutterWidth;
  to.GutterColor = from.GutterColor;
  to.WordWrapColumn = from.WordWrapColumn;
  to.IndentStep = from.IndentStep;
  to.WrapOverride = from.WrapOverride;
  to.FontName = from.FontName;
  to.FontSize = from.FontSize;
  to.SelTextColor = from.SelTextColor;
  to.SelTextBack = from.SelTextBack;
  to.TabDefault = from.TabDefault;
  to.GutterUseDefault = from.GutterUseDefault;
  to.MarginUseDefault = from.MarginUseDefault;
  to.SelTextUseDefault = from.SelTextUseDefault;
  to.SelBackUseDefault = from.SelBackUseDefault;
  to.FontCharSet = from.FontCharSet;
  to.RightMargin = from.RightMargin;
  to.MarginColor = from.MarginColor;
}

}  // namespace

TStyleFields TStyleFields::Of(const TSM_Settings& s) {
  TStyleFields f;
  CopyPlainFields(s, f);
  f.TabStops = s.GetTabStops();
  for (int i = 0; i < 256; ++i) f.Formats[i] = s.GetFormatEntry(static_cast<uint8_t>(i));
  f.GutterFont = s.GutterFont;
  return f;
}

void TStyleFields::ApplyTo(TSM_Settings& s) const {
  CopyPlainFields(*this, s);
  s.SetTabStops(TabStops);
  for (int i = 0; i < 256; ++i) {
    TFormatEntry entry = Formats[i];
    entry.Font = s.GetFormatEntry(static_cast<uint8_t>(i)).Font;  // the view's font stays its own
    s.SetFormatEntry(static_cast<uint8_t>(i), entry);
  }
  if (!(s.GutterFont == GutterFont)) s.SetGutterFont(GutterFont);
  s.RefreshResources();
}

std::string StylesAsString(const TSM_Settings& settings) {
  const TStyleFields f = TStyleFields::Of(settings);
  std::string out = kVersion;
  AddNumber(out, "OPT", static_cast<int32_t>(f.Options));
  AddNumber(out, "GWD", f.GutterWidth);
  AddNumber(out, "GCL", f.GutterColor);
  AddNumber(out, "WRC", f.WordWrapColumn);
  AddNumber(out, "IDS", f.IndentStep);
  AddField(out, "WRO", f.WrapOverride);
  AddField(out, "FON", f.FontName);
  AddNumber(out, "FOS", f.FontSize);
  AddNumber(out, "STC", f.SelTextColor);
  AddNumber(out, "STB", f.SelTextBack);
  AddField(out, "TBC", TabColumnsAsText(f.TabStops));
  AddNumber(out, "TBD", f.TabDefault);
  AddField(out, "EFF", EffectList(f.Formats));
  AddFlag(out, "GDF", f.GutterUseDefault);
  AddFlag(out, "MDF", f.MarginUseDefault);
  AddFlag(out, "SDF", f.SelTextUseDefault);
  AddFlag(out, "BDF", f.SelBackUseDefault);
  AddNumber(out, "FOC", f.FontCharSet);
  AddNumber(out, "RMG", f.RightMargin);
  AddField(out, "LNN", f.GutterFont.Name);
  AddNumber(out, "LNS", f.GutterFont.Size);
  AddNumber(out, "LNC", f.GutterFont.Color);
  AddNumber(out, "LNT", f.GutterFont.CharSet);
  AddField(out, "LNE", StyleLetters(f.GutterFont.Style));
  // The left-margin colour the options dialog edits; older readers stop here.
  AddNumber(out, "MCL", f.MarginColor);
  out += kEnd;
  return out;
}

TStyleFields ParseStyleString(const TSM_Settings& settings, std::string_view text) {
  if (text.size() < 7 || text.substr(0, 6) != kPrefix || text[6] < '1' || text[6] > '9') InvalidStyleString();
  const int version = text[6] - '0';
  TStyleFields f = TStyleFields::Of(settings);
  // Reading starts after the version digit and the character after it (a colon, unchecked).
  if (version >= 5) {
    ReadTagged(f, text, 8);
  } else {
    ReadLegacy(f, version, text, 8);
  }
  return f;
}

void StylesFromString(TSM_Settings& settings, std::string_view text) {
  ParseStyleString(settings, text).ApplyTo(settings);
}

int32_t StrToInt(std::string_view text) {
  auto fail = [&]() -> int32_t { throw EConvertError(Format("'%s' is not a valid integer value", std::string(text))); };
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  if (i == text.size()) return fail();
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    char c = text[i];
    int digit;
    if (IsDigit(c)) digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return fail();
    value = value * base + digit;
    if (value > (base == 16 ? int64_t{UINT32_MAX} : int64_t{INT32_MAX} + 1)) return fail();
  }
  if (base == 16) {
    int32_t pattern = static_cast<int32_t>(static_cast<uint32_t>(value));
    return negative ? static_cast<int32_t>(0u - static_cast<uint32_t>(pattern)) : pattern;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return fail();
  return static_cast<int32_t>(value);
}
