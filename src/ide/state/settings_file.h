#pragma once
// The settings file quillmate2.ini that both programs share: section `Settings` (keys in
// settings_keys.h), `Recent Files`, `edscripts` (the editor-script menu) and `Fields` (the
// field palette's channel). Every write is one call of the ini engine, so the other program
// sees each change at once; every read sees the file as it is now (reads of several keys
// share one snapshot).
//
// A file that exists but cannot be used (unreadable, or not text) reads as all defaults and
// is left as it is until a setting is written (the ini engine then keeps a binary file aside
// as PATH + ".bad" and starts afresh; an unreadable one makes the write fail). Problem()
// gives the message for the windows to show.
#include <string>
#include <string_view>
#include <vector>

#include "ide/state/settings_keys.h"
#include "platform/profile.h"

inline constexpr const char* kRecentFilesSection = "Recent Files";
inline constexpr int kRecentFilesKept = 5;     // keys File0 to File4
inline constexpr int kRecentMenuItems = 6;     // the menu shows one more until the program ends
inline constexpr size_t kRecentFileMax = 260;  // read buffer: paths cut to 259 characters
inline constexpr const char* kEdScriptsSection = "edscripts";
inline constexpr size_t kEdScriptMax = 300;
inline constexpr const char* kFieldsSection = "Fields";

// One entry of `edscripts`: "name;" for a script that is not on the menu, else
// "name;menu text~~shortcut text" (the shortcut text empty for none).
struct TEdScriptEntry {
  std::string fileName;
  std::string menuText;  // empty: not on the menu
  std::string shortCut;  // as ShortCutToText gives it, "" for none
  bool operator==(const TEdScriptEntry&) const = default;
};
std::string FormatEdScriptEntry(const TEdScriptEntry& entry);
// False for a value that is no entry: empty, or without ";" (the "x" of a deleted entry).
bool ParseEdScriptEntry(std::string_view value, TEdScriptEntry& entry);
// An entry with the key it is stored under.
struct TEdScriptSlot {
  int key = -1;
  TEdScriptEntry entry;
  bool operator==(const TEdScriptSlot&) const = default;
};

// One form field handed to the field palette: "[perlName] ;comment".
struct TFieldPaletteEntry {
  std::string perlName;
  std::string comment;
};

// Puts PATH first in the recent-files list ITEMS (newest first), dropping an older entry for
// the same file, and keeps at most kRecentMenuItems.
void PushRecentFile(std::vector<std::string>& items, std::string_view path);

// The `edscripts` section, as the editor-script manager keeps it, and the reporting of the
// writes the file refused.
class IEdScriptStore {
 public:
  virtual ~IEdScriptStore() = default;
  virtual const std::string& Path() const = 0;
  virtual std::vector<TEdScriptSlot> ReadEdScripts() const = 0;
  virtual int FreeEdScriptKey() const = 0;
  virtual bool WriteEdScript(int key, const TEdScriptEntry& entry) = 0;
  virtual bool DeleteEdScript(int key) = 0;
  virtual std::string TakeWriteFailure(bool again) = 0;
};

// The subroutine navigator's choices, kept between its uses.
struct TNavigatorChoices {
  bool byName = false;  // `subsort`: the list sorted by name, not by line
  bool large = false;   // `submax`: the large list
};

// Where the navigator keeps them: the settings file's keys.
class INavigatorStore {
 public:
  virtual ~INavigatorStore() = default;
  virtual const std::string& Path() const = 0;
  virtual TNavigatorChoices ReadNavigatorChoices() const = 0;
  // False when the file could not be written.
  virtual bool WriteNavigatorChoices(const TNavigatorChoices& choices) = 0;
};

class TSettingsFile : public IEdScriptStore, public INavigatorStore {
 public:
  explicit TSettingsFile(std::string path);

  const std::string& Path() const override { return file_.Path(); }
  // Empty when the file is missing or usable; otherwise the message to show: which file,
  // why it cannot be used, and that the defaults are used instead.
  std::string Problem() const;

  // Section `Settings`: every key, its default when missing or not a number; all defaults
  // (`defdir` being INSTALLFOLDER) when the file cannot be used.
  TSettings ReadAll(std::string_view installFolder) const;
  // One key as the program reads it when it needs it. A text key's default is the table's
  // (`defdir`: empty; ReadAll gives it the install folder).
  int ReadInt(TSetting id) const;
  std::string ReadText(TSetting id) const;
  // Writes one key in its form, from VALUES or from the value given; false when the file
  // could not be written. Writing a text key as int (or the reverse) is refused.
  bool Write(TSetting id, const TSettings& values);
  bool WriteInt(TSetting id, int value);
  bool WriteText(TSetting id, std::string_view value);

  // `Recent Files`: the non-empty values of File0 to File4, in order.
  std::vector<std::string> ReadRecentFiles() const;
  // Replaces the section with File0 ... from the first kRecentFilesKept non-empty ITEMS.
  bool WriteRecentFiles(const std::vector<std::string>& items);

  // `edscripts`: the entries of keys "0", "1", ... in key order, up to the first empty
  // value. A value without ";" (a deleted entry's "x") is skipped, so it hides nothing.
  std::vector<TEdScriptSlot> ReadEdScripts() const override;
  // The key a new entry goes to: the first deleted one, else the first empty one.
  int FreeEdScriptKey() const override;
  bool WriteEdScript(int key, const TEdScriptEntry& entry) override;
  // Marks the entry of KEY deleted ("x").
  bool DeleteEdScript(int key) override;

  TNavigatorChoices ReadNavigatorChoices() const override;
  bool WriteNavigatorChoices(const TNavigatorChoices& choices) override;

  // `Fields`: deleted, then one key "%d" per field with "[%s] ;%s".
  bool WriteFields(const std::vector<TFieldPaletteEntry>& fields);

  // The message for the first write that could not be made since the last call, with the
  // file and the system's reason ("The settings could not be written to PATH. Read-only file
  // system"); empty when none failed. The same message as the last one taken is not taken
  // again, unless AGAIN (the program's end, where the settings are lost).
  std::string TakeWriteFailure(bool again = false) override;

 private:
  // OK, after noting the failure of the write that answered it.
  bool Noted(bool ok);

  TProfileFile file_;
  std::string failure_;  // the first failure not yet taken
  std::string taken_;    // the last failure taken
};
