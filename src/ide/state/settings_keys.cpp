/*
 * Builds the key table from the QM_SETTINGS_KEYS list, so table order, the TSetting enum and the
 * TSettings members all come from one list and stay in step. Lookup by id indexes that table
 * directly. DefaultSettings adds the machine-dependent text values on top of the struct's own
 * defaults. The other functions write integer settings as text, read and write `winpos`, and check
 * a window size against the desktop.
 */
#include "ide/state/settings_keys.h"

#include <climits>

#include "base/char_class.h"
#include "cgi/generator/script_programs.h"
#include "platform/paths.h"

namespace {
// An integer key fills intField and leaves textField null, and a text key does the reverse, so a
// reader chooses the member pointer by the entry's form.
#define QM_SETTING_INT(member, key, form, def) \
  {TSetting::member, key, TSettingForm::form, def, nullptr, 0, &TSettings::member, nullptr},
#define QM_SETTING_TEXT(member, key, def, max) \
  {TSetting::member, key, TSettingForm::Text, 0, def, max, nullptr, &TSettings::member},
const TSettingKey kKeys[] = {QM_SETTINGS_KEYS(QM_SETTING_INT, QM_SETTING_TEXT)};
#undef QM_SETTING_INT
#undef QM_SETTING_TEXT

}  // namespace

std::span<const TSettingKey> SettingKeys() { return kKeys; }

// This works because TSetting is generated from the same list in the same order, so id's value is
// its table index; the id is not range-checked.
const TSettingKey& SettingKey(TSetting id) { return kKeys[static_cast<size_t>(id)]; }

TSettings DefaultSettings(std::string_view installFolder) {
  TSettings s;
  s.defdir = std::string(installFolder);
  s.headerLine = DefaultHeaderLine();
  s.mailProg = DefaultMailProgram();
  return s;
}

bool EditorIsTheEditWindow(std::string_view editor) { return editor.empty() || SameText(editor, "notepad.exe"); }

std::string FormatSettingInt(TSettingForm form, int value) {
  switch (form) {
    case TSettingForm::Flag: return value ? "1" : "0";
    // The Options dialog knows only "on" (2) and "off" (0); 1 is never written.
    case TSettingForm::Indent: return value == 2 ? "2" : "0";
    default: return std::to_string(value);
  }
}

// Each field skips blanks, takes an optional sign and needs at least one digit, else reading
// stops. For example, "10 -20 x" sets Left 10 and Width -20 and returns 2, leaving Top and Height
// as they were.
int ParseWinPos(std::string_view text, TWinPos& pos) {
  int* fields[] = {&pos.Left, &pos.Width, &pos.Top, &pos.Height};
  size_t i = 0;
  int read = 0;
  for (int* field : fields) {
    while (i < text.size() && IsAsciiSpace(text[i])) ++i;
    bool negative = false;
    size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i >= text.size() || text[i] < '0' || text[i] > '9') {
      i = start;
      break;
    }
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
      if (v <= INT_MAX) v = v * 10 + (text[i] - '0');
    if (negative) v = -v;
    *field = static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
    ++read;
  }
  return read;
}

std::string FormatWinPos(const TWinPos& pos) {
  return std::to_string(pos.Left) + " " + std::to_string(pos.Width) + " " + std::to_string(pos.Top) + " " +
         std::to_string(pos.Height);
}

std::string WinPosSizeProblem(const TWinPos& pos, int desktopWidth, int desktopHeight, std::string_view file) {
  // A zero or negative size fails too, as does a size exactly one pixel wider than the desktop.
  if (pos.Width >= 1 && pos.Height >= 1 && pos.Width <= desktopWidth && pos.Height <= desktopHeight) return {};
  return "The window size " + std::to_string(pos.Width) + " x " + std::to_string(pos.Height) + " in " +
         std::string(file) + " does not fit on the screen (" + std::to_string(desktopWidth) + " x " +
         std::to_string(desktopHeight) + "); Quillmate uses its default window size.";
}
