#pragma once
// The keys of section `Settings` of the settings file: one table giving each key's name,
// form, default and maximum length, and the struct of values that the programs keep.
#include <span>
#include <string>
#include <string_view>

// How a key is read and written.
enum class TSettingForm {
  Int,     // read as an integer (leading digits, else the default), written "%d"
  Flag,    // read as an integer, written "1" or "0"
  Indent,  // `autoindent`: read as an integer, written "2" (automatic indentation) or "0"
  Text,    // read cut to max - 1 characters, written as it stands
};

// QM_SETTINGS_KEYS(INT, TEXT) lists every key once, in file order:
//   INT(member, "key", form, default)  TEXT(member, "key", "default", max)
// `max` is the read buffer: a longer value is cut to max - 1 characters.
// Keys that the programs never read (header, project, source, lsttick) have the buffer of
// the variable they mirror.
#define QM_SETTINGS_KEYS(INT, TEXT)                                \
  TEXT(mainDir, "main dir", "", 260)                               \
  INT(max, "max", Flag, 0)                                         \
  TEXT(winpos, "winpos", "", 59)                                   \
  INT(qmpfiles, "qmpfiles", Flag, 0)                               \
  INT(autolastscr, "autolastscr", Flag, 1)                         \
  INT(marginstyle, "marginstyle", Int, 0)                          \
  INT(movbracks, "movbracks", Flag, 1)                             \
  INT(dofpromt, "dofpromt", Flag, 1)                               \
  INT(tabblki, "tabblki", Flag, 1)                                 \
  INT(keymap, "keymap", Int, 1)                                    \
  INT(displayfix, "displayfix", Int, 0)                            \
  TEXT(perl, "Perl", "", 260)                                      \
  TEXT(docsdir, "docsdir", "", 256)                                \
  TEXT(mailProg, "mail prog", "", 256) /* default: this machine's sendmail */ \
  TEXT(headerLine, "header_line", "", 299) /* default: "#!" and the perl that runs scripts */ \
  TEXT(header, "header", "", 299)                                  \
  TEXT(editor, "editor", "", 256) /* empty (or "notepad.exe"): the edit window */ \
  TEXT(exteditor, "exteditor", "", 256)                            \
  TEXT(defdir, "defdir", "", 256) /* default: the install folder */ \
  INT(autoupdate, "autoupdate", Int, 0)                            \
  INT(autosave, "autosave", Int, 0)                                \
  TEXT(remoteUrl, "remote_url", "", 256)                           \
  INT(useRemoteUrl, "use_remote_url", Flag, 0)                     \
  INT(stopAtFirst, "stop_at_first", Flag, 1)                       \
  TEXT(fontFace, "Font Face", "Courier New", 29)                   \
  TEXT(browser, "browser", "", 256)                                \
  INT(autoindent, "autoindent", Indent, 2)                         \
  INT(intvars, "intvars", Flag, 1)                                 \
  INT(unixsave, "unixsave", Int, 1) /* files written here end lines with LF */ \
  INT(lowprio, "lowprio", Flag, 0)                                 \
  INT(tutor, "tutor", Flag, 0)                                     \
  INT(noModifyCheck, "no modify check", Int, 0)                    \
  TEXT(project, "project", "", 260)                                \
  TEXT(source, "source", "", 260)                                  \
  TEXT(lsttick, "lsttick", "", 256)                                \
  INT(telapse, "telapse", Int, 0)                                  \
  INT(emailCommandline, "email commandline", Int, 0)               \
  INT(flag1, "flag1", Int, 0)                                      \
  INT(submax, "submax", Flag, 0)                                   \
  INT(subsort, "subsort", Flag, 0)

#define QM_SETTING_ID(member, ...) member,
enum class TSetting : int { QM_SETTINGS_KEYS(QM_SETTING_ID, QM_SETTING_ID) };
#undef QM_SETTING_ID

inline constexpr const char* kSettingsSection = "Settings";

// The values of section `Settings`; a default-constructed struct holds every default except
// those that depend on the machine: `defdir` (the install folder), `header_line` and `mail
// prog` (the programs a generated CGI script names), which DefaultSettings gives.
struct TSettings {
#define QM_SETTING_INT(member, key, form, def) int member = def;
#define QM_SETTING_TEXT(member, key, def, max) std::string member = def;
  QM_SETTINGS_KEYS(QM_SETTING_INT, QM_SETTING_TEXT)
#undef QM_SETTING_INT
#undef QM_SETTING_TEXT
};

struct TSettingKey {
  TSetting id;
  const char* name;
  TSettingForm form;
  int intDefault;           // Int, Flag, Indent
  const char* textDefault;  // Text
  size_t max;               // Text: the read buffer
  int TSettings::*intField;
  std::string TSettings::*textField;
};

// Every key of section `Settings`, in file order; SettingKey(id) is entry (int)id.
std::span<const TSettingKey> SettingKeys();
const TSettingKey& SettingKey(TSetting id);

// Every default, `defdir` being INSTALLFOLDER.
TSettings DefaultSettings(std::string_view installFolder);

// Whether the `editor` setting leaves the HTML editor to the program: empty, or the other
// platform's default "notepad.exe"; the edit window (quilledit) is started then.
bool EditorIsTheEditWindow(std::string_view editor);

// The text a key of form FORM is written with for VALUE.
std::string FormatSettingInt(TSettingForm form, int value);

// The window position of `winpos`: "%d %d %d %d" with Left, Width, Top and Height.
struct TWinPos {
  int Left = 0, Width = 0, Top = 0, Height = 0;
  bool operator==(const TWinPos&) const = default;
};
// Reads as many of the four numbers as TEXT holds, in order, into POS, leaving the others
// as they are (as "%d %d %d %d" is scanned); returns how many were read. Numbers beyond the
// range of int are clamped.
int ParseWinPos(std::string_view text, TWinPos& pos);
std::string FormatWinPos(const TWinPos& pos);
// Empty when a window of POS's size can be shown on a desktop of DESKTOPWIDTH x DESKTOPHEIGHT
// pixels (at least one pixel each way, no larger than the desktop); otherwise the message
// that the size read from the settings file FILE is not used.
std::string WinPosSizeProblem(const TWinPos& pos, int desktopWidth, int desktopHeight, std::string_view file);
