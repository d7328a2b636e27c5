/*
 * Reads and writes the shared settings file through an ini engine: the typed keys of `Settings` by
 * the key table, the recent-files list, the editor-script entries and the field palette's section.
 * Reads of several keys open their own snapshot of the file inside one batch, so they see a single
 * state. Replacements of a whole list batch their writes on the held file, so the section is
 * rewritten at once. Every write result passes through Noted, which keeps the first failure with
 * the engine's reason, and TakeWriteFailure hands that message out and holds back a repeat of the
 * last one taken.
 */
#include "ide/state/settings_file.h"

#include <utility>

#include "cgi/generator/script_programs.h"
#include "platform/paths.h"

namespace {
bool IsText(const TSettingKey& k) { return k.form == TSettingForm::Text; }

// Values go into one line of the file: a line break in a field's comment becomes a blank.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}
}  // namespace

std::string FormatEdScriptEntry(const TEdScriptEntry& entry) {
  std::string value = entry.fileName + ";";
  // A script not on the menu stays "name;", and even an empty shortcut is dropped with it; a menu
  // entry reads like "tidy.pl;Tidy~~Ctrl+T".
  if (!entry.menuText.empty()) value += entry.menuText + "~~" + entry.shortCut;
  return value;
}

bool ParseEdScriptEntry(std::string_view value, TEdScriptEntry& entry) {
  size_t semi = value.find(';');
  // An empty value and the deleted mark "x" both fail here, since neither has a ";".
  if (value.empty() || semi == std::string_view::npos) return false;
  entry = TEdScriptEntry{std::string(value.substr(0, semi)), {}, {}};
  std::string_view rest = value.substr(semi + 1);
  size_t tilde = rest.find("~~");
  // With no "~~", substr(0, npos) takes the whole rest as menu text and shortCut stays empty; "a;"
  // gives empty menu text, so the entry is not on the menu.
  entry.menuText = std::string(rest.substr(0, tilde));
  if (tilde != std::string_view::npos) entry.shortCut = std::string(rest.substr(tilde + 2));
  return true;
}

void PushRecentFile(std::vector<std::string>& items, std::string_view path) {
  // SameFileName decides what counts as the same file, and only the first match is dropped.
  for (auto it = items.begin(); it != items.end(); ++it) {
    if (SameFileName(*it, path)) {
      items.erase(it);
      break;
    }
  }
  items.insert(items.begin(), std::string(path));
  // The list may hold kRecentMenuItems (6), one more than the five written back; a seventh push
  // drops the oldest.
  if (items.size() > static_cast<size_t>(kRecentMenuItems)) items.resize(kRecentMenuItems);
}

TSettingsFile::TSettingsFile(std::string path) : file_(std::move(path)) {}

std::string TSettingsFile::Problem() const {
  std::string why = file_.Problem();
  if (why.empty()) return {};
  return "The settings file cannot be used: " + why + " Quillmate uses its default settings.";
}

TSettings TSettingsFile::ReadAll(std::string_view installFolder) const {
  // Defaults come first, and each read falls back to the value already there, so a missing key or
  // an unusable file leaves the default.
  TSettings values = DefaultSettings(installFolder);
  // Reads of many keys go to one snapshot of the file: one read, one state.
  TProfileFile snapshot(Path());
  snapshot.BeginBatch();
  for (const TSettingKey& k : SettingKeys()) {
    // Each key names its TSettings field by member pointer, textField or intField by its form;
    // text reads are cut to k.max.
    if (IsText(k)) values.*k.textField = snapshot.ReadString(kSettingsSection, k.name, values.*k.textField, k.max);
    else values.*k.intField = snapshot.ReadInt(kSettingsSection, k.name, values.*k.intField);
  }
  // Not set: the first line of generated scripts names the perl that runs them here, the one
  // the settings name when it is a program.
  if (snapshot.ReadString(kSettingsSection, SettingKey(TSetting::headerLine).name, "\n", 2) == "\n")
    values.headerLine = DefaultHeaderLine(values.perl);
  // The batch ends only after the header-line check, so that read also comes from the same
  // snapshot.
  snapshot.EndBatch();
  return values;
}

int TSettingsFile::ReadInt(TSetting id) const {
  const TSettingKey& k = SettingKey(id);
  // A text key asked for as an int answers 0 without reading; ReadText likewise answers empty for
  // a numeric key.
  if (IsText(k)) return 0;
  return file_.ReadInt(kSettingsSection, k.name, k.intDefault);
}

std::string TSettingsFile::ReadText(TSetting id) const {
  const TSettingKey& k = SettingKey(id);
  if (!IsText(k)) return {};
  return file_.ReadString(kSettingsSection, k.name, k.textDefault, k.max);
}

bool TSettingsFile::Write(TSetting id, const TSettings& values) {
  const TSettingKey& k = SettingKey(id);
  return IsText(k) ? WriteText(id, values.*k.textField) : WriteInt(id, values.*k.intField);
}

bool TSettingsFile::WriteInt(TSetting id, int value) {
  const TSettingKey& k = SettingKey(id);
  // The && stops at a mismatched form, so such a write reaches neither the file nor Noted.
  return !IsText(k) && Noted(file_.WriteString(kSettingsSection, k.name, FormatSettingInt(k.form, value)));
}

bool TSettingsFile::WriteText(TSetting id, std::string_view value) {
  const TSettingKey& k = SettingKey(id);
  return IsText(k) && Noted(file_.WriteString(kSettingsSection, k.name, value));
}

std::vector<std::string> TSettingsFile::ReadRecentFiles() const {
  std::vector<std::string> files;
  TProfileFile snapshot(Path());
  snapshot.BeginBatch();
  for (int i = 0; i < kRecentFilesKept; ++i) {
    std::string f = snapshot.ReadString(kRecentFilesSection, "File" + std::to_string(i), "", kRecentFileMax);
    // Empty values are skipped, so a gap among File0 to File4 closes up in the result.
    if (!f.empty()) files.push_back(f);
  }
  snapshot.EndBatch();
  return files;
}

bool TSettingsFile::WriteRecentFiles(const std::vector<std::string>& items) {
  // One batch, so that the list is replaced in one write and never left half done.
  file_.BeginBatch();
  // Each later write runs before "&& ok" is checked, so one failure does not stop the rest.
  bool ok = file_.DeleteSection(kRecentFilesSection);
  int key = 0;
  for (const std::string& item : items) {
    // The key counts only the items written, so empties leave no gap: {"a", "", "b"} writes
    // File0=a and File1=b.
    if (key == kRecentFilesKept) break;
    if (item.empty()) continue;
    ok = file_.WriteString(kRecentFilesSection, "File" + std::to_string(key++), item) && ok;
  }
  return Noted(file_.EndBatch()) && ok;
}

std::vector<TEdScriptSlot> TSettingsFile::ReadEdScripts() const {
  std::vector<TEdScriptSlot> entries;
  TProfileFile snapshot(Path());
  snapshot.BeginBatch();
  // The scan stops only at an empty value; a deleted "x" is passed over because its parse fails,
  // while the later slots keep their own key numbers.
  for (int i = 0;; ++i) {
    std::string value = snapshot.ReadString(kEdScriptsSection, std::to_string(i), "", kEdScriptMax);
    if (value.empty()) break;
    TEdScriptSlot slot{i, {}};
    if (ParseEdScriptEntry(value, slot.entry)) entries.push_back(std::move(slot));
  }
  snapshot.EndBatch();
  return entries;
}

int TSettingsFile::FreeEdScriptKey() const {
  TProfileFile snapshot(Path());
  snapshot.BeginBatch();
  int key = 0;
  // Stops at the first key whose value does not parse, empty or "x": with "0"="a;" and "1"="x" the
  // answer is 1.
  for (;; ++key) {
    TEdScriptEntry e;
    if (!ParseEdScriptEntry(snapshot.ReadString(kEdScriptsSection, std::to_string(key), "", kEdScriptMax), e)) break;
  }
  snapshot.EndBatch();
  return key;
}

bool TSettingsFile::WriteEdScript(int key, const TEdScriptEntry& entry) {
  return key >= 0 && Noted(file_.WriteString(kEdScriptsSection, std::to_string(key), FormatEdScriptEntry(entry)));
}

bool TSettingsFile::DeleteEdScript(int key) {
  // The key is overwritten rather than removed, so the ReadEdScripts scan still reaches the
  // entries after it.
  return key >= 0 && Noted(file_.WriteString(kEdScriptsSection, std::to_string(key), "x"));
}

bool TSettingsFile::WriteFields(const std::vector<TFieldPaletteEntry>& fields) {
  file_.BeginBatch();
  // The section is deleted first inside the batch, so no field of a longer earlier list remains.
  bool ok = file_.DeleteSection(kFieldsSection);
  for (size_t i = 0; i < fields.size(); ++i)
    ok = file_.WriteString(kFieldsSection, std::to_string(i),
                           OneLine("[" + fields[i].perlName + "] ;" + fields[i].comment)) && ok;
  return Noted(file_.EndBatch()) && ok;
}

// Only the first failure is kept until TakeWriteFailure takes it, and a refusal with no engine
// error records nothing.
bool TSettingsFile::Noted(bool ok) {
  // A value refused for its form leaves no reason: the file was not the trouble.
  if (!ok && failure_.empty() && !file_.WriteError().empty())
    failure_ = "The settings could not be written to " + file_.Path() + ". " + file_.WriteError();
  return ok;
}

std::string TSettingsFile::TakeWriteFailure(bool again) {
  std::string failure = std::exchange(failure_, {});
  // failure_ is emptied either way; unless AGAIN, a message equal to the last one taken answers
  // empty, so a repeated failure is shown once.
  if (failure.empty() || (failure == taken_ && !again)) return {};
  taken_ = failure;
  return failure;
}

TNavigatorChoices TSettingsFile::ReadNavigatorChoices() const {
  return {ReadInt(TSetting::subsort) != 0, ReadInt(TSetting::submax) != 0};
}

bool TSettingsFile::WriteNavigatorChoices(const TNavigatorChoices& choices) {
  // The && stops after a failed submax write, and subsort is then not written.
  return WriteInt(TSetting::submax, choices.large ? 1 : 0) && WriteInt(TSetting::subsort, choices.byName ? 1 : 0);
}
