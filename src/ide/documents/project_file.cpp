/*
 * Reads and writes a script's project file, an ini-style profile with a Settings section, numbered
 * lists of modules, watches and field names, one section per field, the wizard section, mail
 * sections m0 to m4 and an inputs section, with each mail body in a side file beside it. Every
 * value goes through EncodeProjectValue and DecodeProjectValue, so that line breaks, NUL, edge
 * blanks and the marker survive the ini engine's trimming. Load resets the project and refuses a
 * file owned by another user before reading anything. Save makes the same ownership check on the
 * project file and on each mail body file, writes the profile through WriteTo in one batch, and
 * only then writes or removes the bodies. Image builds the same text in memory, with the path in
 * front and the bodies behind.
 */
#include "ide/documents/project_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <span>
#include <type_traits>
#include <unistd.h>
#include <variant>

#include "cgi/mail/email_rec.h"
#include "cgi/form/form_field_table.h"
#include "platform/atomic_file.h"
#include "platform/exceptions.h"
#include "platform/folder_trust.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/stream.h"

namespace {
// Passed as the read buffer, so that the caller's length limit is applied to the decoded text and
// not to the escaped form.
constexpr size_t kWholeValue = std::numeric_limits<size_t>::max();

// What the ini engine trims from both ends of a name or a value.
bool IsTrimmed(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; }

// The explicit length 3 keeps the NUL in the set; a plain literal would end the set at the NUL.
bool HasLineBreakOrNul(std::string_view text) { return text.find_first_of(std::string_view("\r\n\0", 3)) != text.npos; }

// Example: " x" needs escaping because its leading blank would be trimmed; "a=b" as a value does
// not, since only keys escape "=".
bool NeedsEscape(std::string_view value) {
  return HasLineBreakOrNul(value) || value.starts_with(kEscapedValueMarker) ||
         (!value.empty() && (IsTrimmed(value.front()) || IsTrimmed(value.back())));
}

// A key cannot be empty, hold "=" or start with "[" either.
bool KeyNeedsEscape(std::string_view key) {
  // The empty test comes first, so front() is never called on an empty key.
  return key.empty() || NeedsEscape(key) || key.find('=') != key.npos || key.front() == '[';
}

// VALUE behind the marker: backslash, CR, LF and NUL escaped anywhere (and "=" when EQUALS),
// the blanks at either end escaped so that no trim takes them.
std::string Escaped(std::string_view value, bool equals) {
  // lead and tail bound the run kept literally; only blanks lie outside it, since both loops stop
  // at the first other character. Example " a b\t": lead 1, tail 4, giving the marker followed by
  // \s, "a b" and \t. For "  ", tail stops at lead 2, so both blanks are escaped.
  size_t lead = 0;
  while (lead < value.size() && IsTrimmed(value[lead])) ++lead;
  size_t tail = value.size();
  while (tail > lead && IsTrimmed(value[tail - 1])) --tail;
  std::string out(kEscapedValueMarker);
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\0': out += "\\0"; break;
      // The ini engine splits a key at its first "=", so keys turn it into \e; in a value it is
      // kept as it stands.
      case '=':
        out += equals ? "\\e" : "=";
        break;
      default:
        if (i >= lead && i < tail) out += c;
        else if (c == ' ') out += "\\s";
        else if (c == '\t') out += "\\t";
        else if (c == '\v') out += "\\v";
        else out += "\\f";
    }
  }
  return out;
}
}  // namespace

std::string EncodeProjectValue(std::string_view value) {
  return NeedsEscape(value) ? Escaped(value, false) : std::string(value);
}

std::string EncodeProjectKey(std::string_view key) {
  return KeyNeedsEscape(key) ? Escaped(key, true) : std::string(key);
}

// Text without the marker comes back unchanged, and an escaped value that starts with the marker
// always has one. A trailing lone backslash is copied, and an unknown escape yields its second
// character, so a doubled backslash gives one. Keys use the same decoder, \e giving "=".
std::string DecodeProjectValue(std::string_view stored) {
  if (stored.substr(0, kEscapedValueMarker.size()) != kEscapedValueMarker) return std::string(stored);
  std::string out;
  std::string_view body = stored.substr(kEscapedValueMarker.size());
  for (size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\\' || i + 1 == body.size()) {
      out += body[i];
      continue;
    }
    switch (body[++i]) {
      case 'r': out += '\r'; break;
      case 'n': out += '\n'; break;
      case '0': out += '\0'; break;
      case 's': out += ' '; break;
      case 't': out += '\t'; break;
      case 'v': out += '\v'; break;
      case 'f': out += '\f'; break;
      case 'e': out += '='; break;
      default: out += body[i];
    }
  }
  return out;
}

bool WriteProjectValue(TProfileFile& file, std::string_view section, std::string_view key,
                       std::string_view value) {
  return file.WriteString(section, key, EncodeProjectValue(value));
}

std::string ReadProjectValue(const TProfileFile& file, std::string_view section, std::string_view key,
                             std::string_view def, size_t max) {
  std::string value = DecodeProjectValue(file.ReadString(section, key, def, kWholeValue));
  // max is a buffer size: at most max - 1 characters are kept (259 for 260), and 0 gives an empty
  // string.
  if (max == 0) return {};
  if (value.size() > max - 1) value.resize(max - 1);
  return value;
}

// With qmpfiles the project goes into the qmp subfolder of the install folder, which is created,
// under the script's file name. The script is added to the open scripts, so the result never names
// the script itself or any open script.
std::string ProjectFilePathFor(std::string_view scriptPath, bool qmpfiles, std::string_view installFolder,
                               const std::vector<std::string>& openScripts) {
  if (scriptPath.empty()) return {};
  std::string path(scriptPath);
  if (qmpfiles) {
    std::string folder = IncludeTrailingPathDelimiter(installFolder) + "qmp";
    ForceDirectories(folder);
    path = folder + "/" + ExtractFileName(scriptPath);
  }
  std::vector<std::string> scripts = openScripts;
  scripts.emplace_back(scriptPath);
  return ProjectPathApart(ChangeFileExt(path, kProjectExt), scripts);
}

// An unsaved script gives kAnyAccess; otherwise Save gives the project file and its mail bodies
// the script's access.
unsigned ProjectAccess(const std::string& scriptPath) { return scriptPath.empty() ? kAnyAccess : AccessOf(scriptPath); }

bool ProjectNameTooLong(const std::string& projectPath) {
  // The whole path is checked against PATH_MAX first, then the last name against the folder's
  // NAME_MAX.
  if (projectPath.size() >= PATH_MAX) return true;
  std::string folder = ExtractFilePath(projectPath);
  if (folder.empty()) folder = ".";
  long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  if (max <= 0) max = NAME_MAX;  // a folder still to be made, or no limit said
  return static_cast<long>(ExtractFileName(projectPath).size()) > max;
}

std::string ProjectNotKeptMessage(const std::string& scriptPath, const std::string& projectPath) {
  return Format(
      "The project file of %s cannot be written: its name, %s, is longer than a file name may be (%s).\n\n"
      "What the project keeps for this script (working folder, arguments, input mode, modules, watches, form "
      "fields, CGI wizard settings, mails and form simulation values) is not saved: it is lost when Quillmate ends "
      "or another script becomes the main script. Save the script under a shorter name to keep it.",
      scriptPath, ExtractFileName(projectPath), std::strerror(ENAMETOOLONG));
}

std::string ForeignProjectMessage(const std::string& projectPath, const std::string& owner) {
  return Format(
      "The project file %s belongs to %s, not to you: it was not loaded, and nothing it holds (watches, log record "
      "format, mail conditions and the rest) runs. The script opens without it.\n\n"
      "What you set for this script is not saved into that file: it is lost when Quillmate ends or another script "
      "becomes the main script. Remove the file, or save the script in a folder of your own, to keep it.",
      projectPath, owner);
}

// The project file's extension is replaced by ".m" and the number, so mail 2 of "x/s.ext" has its
// body in "x/s.m2".
std::string MailBodyPath(std::string_view projectPath, int n) {
  return ChangeFileExt(projectPath, "." + ("m" + std::to_string(n)));
}

// A clash is the project path, or any of the kMaxMails body paths it may use, naming a script;
// empty script entries are skipped, and an empty project path never clashes.
bool ProjectClashes(std::string_view projectPath, const std::vector<std::string>& scripts) {
  if (projectPath.empty()) return false;
  auto isScript = [&scripts](std::string_view path) {
    for (const std::string& script : scripts)
      if (!script.empty() && SameFileName(script, path)) return true;
    return false;
  };
  if (isScript(projectPath)) return true;
  for (int n = 0; n < TMailTable::kMaxMails; ++n)
    if (isScript(MailBodyPath(projectPath, n))) return true;
  return false;
}

std::string ProjectPathApart(std::string projectPath, const std::vector<std::string>& scripts) {
  while (ProjectClashes(projectPath, scripts)) projectPath += kProjectExt;
  return projectPath;
}

namespace {
// A section of numbered keys, each holding one entry of a list, in order from the first key
// up to the first empty or missing one.
struct TListSection {
  std::string_view name;
  int firstKey;
  // Like a C buffer size: an entry keeps max - 1 characters.
  size_t max;  // read buffer of an entry
};
constexpr TListSection kModules{"Modules", 0, 260};
// Watch keys start at "1", the other lists at "0".
constexpr TListSection kWatches{"Watches", 1, 299};
constexpr TListSection kFields{"Fields", 0, 260};  // the Perl names of the fields
constexpr std::string_view kProjectSettingsSection = "Settings";
// Section mN belongs to mail N and to the side file ending in .mN.
const char* const kMailSections[TMailTable::kMaxMails] = {"m0", "m1", "m2", "m3", "m4"};

// Section `Settings`, in the order it is written (`script` is read only while the main
// script path is empty).
const TProfileKey<TProject> kProjectKeys[] = {
    TextKey("script", &TProject::mainScriptPath, 260),
    TextKey("args", &TProject::scriptArguments, 299),
    TextKey("pathinfo", &TProject::pathInfo, 200),
    TextKey("exec_dir", &TProject::executionFolder, 257),
    TextKey("chainto", &TProject::chainTo, 299, kChainNotSpecified),
    ChoiceKey("itype", &TProject::itype, 3),
    FlagKey("brwstest", &TProject::brwstest),
    TextKey("brwtst_path", &TProject::brwtstPath, 270, kBrowserTestPathDefault),
};

// The record gives the keys' type, so that a table converts to the span.
template <class R>
using TKeys = std::type_identity_t<std::span<const TProfileKey<R>>>;

// Int fields go through ProfileIntValue with their default. A text field is read capped at k.max;
// when the reading is empty and emptyKeeps is set, the field keeps its present value. An optional
// field is set even to an empty string.
template <class R>
void ReadKeys(const TProfileFile& file, std::string_view section, TKeys<R> keys, R& record) {
  for (const TProfileKey<R>& k : keys) {
    if (const auto* f = std::get_if<int R::*>(&k.field)) {
      record.**f = ProfileIntValue(k, file.ReadInt(section, k.name, k.intDefault));
      continue;
    }
    std::string value = ReadProjectValue(file, section, k.name, k.textDefault, k.max);
    if (value.empty() && k.emptyKeeps) continue;
    if (const auto* f = std::get_if<std::string R::*>(&k.field)) record.**f = std::move(value);
    else record.*std::get<std::optional<std::string> R::*>(k.field) = std::move(value);
  }
}

// An unset optional field is written as an empty value.
template <class R>
void WriteKeys(TProfileFile& file, std::string_view section, TKeys<R> keys, const R& record) {
  for (const TProfileKey<R>& k : keys) {
    if (const auto* f = std::get_if<int R::*>(&k.field))
      file.WriteString(section, k.name, FormatProfileInt(k, record.**f));
    else if (const auto* t = std::get_if<std::string R::*>(&k.field))
      WriteProjectValue(file, section, k.name, record.**t);
    else
      WriteProjectValue(file, section, k.name,
                        (record.*std::get<std::optional<std::string> R::*>(k.field)).value_or(""));
  }
}

// Example: watch entry 0 is key "1", module entry 0 is key "0".
std::string ListKey(const TListSection& list, size_t index) { return std::to_string(list.firstKey + index); }

// Reading stops at the limit or at the first empty or missing key, so entries after a gap are not
// read.
std::vector<std::string> ReadList(const TProfileFile& file, const TListSection& list, size_t limit) {
  std::vector<std::string> entries;
  while (entries.size() < limit) {
    std::string entry = ReadProjectValue(file, list.name, ListKey(list, entries.size()), "", list.max);
    if (entry.empty()) break;
    entries.push_back(std::move(entry));
  }
  return entries;
}

void WriteList(TProfileFile& file, const TListSection& list, const std::vector<std::string>& entries) {
  // Clearing the section first leaves no keys from a longer earlier list behind the new end.
  file.DeleteSection(list.name);
  for (size_t i = 0; i < entries.size(); ++i) WriteProjectValue(file, list.name, ListKey(list, i), entries[i]);
}

std::string ReadMailBody(const std::string& path) {
  TFileContents file = ReadFileNow(path);
  // A missing or unreadable side file gives an empty body, which LoadMails leaves unused.
  if (file.State != TFileState::Read) return {};
  if (file.Bytes.size() > kMailBodyMax) file.Bytes.resize(kMailBodyMax);
  return std::move(file.Bytes);
}

void LoadFields(const TProfileFile& file, TFormFieldTable& fields) {
  fields.Clear();
  // Each field's Perl name also names the section holding that field's keys; once Append refuses a
  // field with a negative index, no further field is read.
  for (const std::string& name : ReadList(file, kFields, kMaxProjectFields)) {
    auto r = std::make_unique<validate_rec>(name);
    ReadKeys(file, name, ValidateRecKeys(), *r);
    ResolveStoredMaxLength(*r);
    if (fields.Append(std::move(r)) < 0) break;
  }
}

void LoadMails(const TProfileFile& file, const std::string& projectPath, TMailTable& mails) {
  mails.Clear();
  for (int n = 0; n < TMailTable::kMaxMails; ++n) {
    auto m = std::make_unique<email_rec>();
    ReadKeys(file, kMailSections[n], EmailRecKeys(), *m);
    // A mail with no recipient ends the list: it and every later section are ignored.
    if (m->to.empty()) break;
    std::string body = ReadMailBody(MailBodyPath(projectPath, n));
    if (!body.empty()) m->body = std::move(body);
    mails.Append(std::move(m));
  }
}
}  // namespace

// Only mainScriptPath and filePath survive; every other member returns to its default before
// reading. An empty path, or one owned by another user, clears fields, mails and watches; the
// first returns an empty string, the second the warning.
std::string TProject::Load(TProjectSections& sections) {
  TFormFieldTable& fields = sections.fields;
  TMailTable& mails = sections.mails;
  TProject loaded;
  loaded.mainScriptPath = std::move(mainScriptPath);
  loaded.filePath = std::move(filePath);
  *this = std::move(loaded);
  const std::string& path = filePath;
  // Another user's project file is not read: its watches, log record format and mail
  // conditions are Perl that would run as this user.
  const std::string owner = path.empty() ? std::string() : ForeignOwner(path);
  if (path.empty() || !owner.empty()) {
    fields.Clear();
    mails.Clear();
    sections.watches.SetExpressions({});
    return owner.empty() ? std::string() : ForeignProjectMessage(path, owner);
  }
  TProfileFile file(path);
  file.BeginBatch();
  std::string problem;
  // Only an empty reading can come from a file that could not be used; a usable one is not
  // read a second time.
  if (file.ReadSections().empty()) problem = file.Problem();

  const std::string mainScript = mainScriptPath;
  ReadKeys(file, kProjectSettingsSection, kProjectKeys, *this);
  // A main script already known wins over the stored "script" key.
  if (!mainScript.empty()) mainScriptPath = mainScript;
  modules = ReadList(file, kModules, std::numeric_limits<size_t>::max());
  sections.watches.SetExpressions(ReadList(file, kWatches, std::numeric_limits<size_t>::max()));
  LoadFields(file, fields);
  ReadKeys(file, kWizardSection, WizardSettingsKeys(), wizard);
  LoadMails(file, path, mails);
  for (const std::string& key : file.ReadKeys(kInputsSection)) {
    std::string name = DecodeProjectValue(key);
    // Of keys that SavedInput matches with one already read, the first one read is kept.
    if (!SavedInput(name))
      inputs.emplace_back(std::move(name), ReadProjectValue(file, kInputsSection, key, "", kInputValueMax));
  }
  file.EndBatch();
  return problem;
}

std::optional<std::string> TProject::SavedInput(std::string_view name) const {
  for (const auto& [key, value] : inputs)
    if (SameText(key, name)) return value;
  return std::nullopt;
}

void TProject::SetInputs(const std::vector<std::pair<std::string, std::string>>& values) {
  for (const auto& [name, value] : values) {
    // Values are cut to kInputValueMax - 1 characters, the length ReadProjectValue keeps. A name
    // already saved, matched by SameText, has its value replaced in place; a new one is appended.
    std::string kept = value.substr(0, kInputValueMax - 1);
    auto same = std::find_if(inputs.begin(), inputs.end(), [&](const auto& saved) { return SameText(saved.first, name); });
    if (same != inputs.end()) same->second = std::move(kept);
    else inputs.emplace_back(name, std::move(kept));
  }
}

namespace {
// Writes BODY as the whole side file at PATH; an empty body removes the file, so that an
// emptied body does not come back at the next load.
bool WriteMailBody(const std::string& path, const std::optional<std::string>& body, unsigned access,
                   std::string* error) {
  // std::filesystem::remove reports no error for a file that is absent, so an empty body without a
  // side file succeeds.
  if (!body || body->empty()) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec && error) *error = Format("Cannot remove \"%s\": %s", path, ec.message());
    return !ec;
  }
  try {
    ReplaceFileFrom(path, [&](TStream& s) { s.WriteBuffer(*body); }, access);
  } catch (const Exception& e) {
    if (error) *error = e.Message();
    return false;
  }
  return true;
}
}  // namespace

void TProject::WriteTo(TProfileFile& file, const TProjectSections& sections) const {
  const TFormFieldTable& fields = sections.fields;
  const TMailTable& mails = sections.mails;
  WriteKeys(file, kProjectSettingsSection, kProjectKeys, *this);
  WriteList(file, kModules, modules);
  // Every save writes the watches: a save that left them out would lose them.
  WriteList(file, kWatches, sections.watches.Expressions());

  file.DeleteSection(kFields.name);
  // A separate counter keeps the keys of the Fields list contiguous when gone fields are skipped;
  // ReadList would stop at a gap.
  size_t written = 0;
  for (int i = 0; i < fields.Count(); ++i) {
    const validate_rec& r = fields.At(i);
    // A field gone from the form is dropped; a hidden one is kept.
    if (r.type == ftGone) continue;
    WriteProjectValue(file, kFields.name, ListKey(kFields, written++), r.perlName);
    WriteKeys(file, r.perlName, ValidateRecKeys(), r);
  }
  WriteKeys(file, kWizardSection, WizardSettingsKeys(), wizard);
  for (int n = 0; n < mails.Count(); ++n) WriteKeys(file, kMailSections[n], EmailRecKeys(), mails.At(n));
  // Names are encoded as keys, so an "=" or a leading "[" in an input name survives.
  for (const auto& [name, value] : inputs) WriteProjectValue(file, kInputsSection, EncodeProjectKey(name), value);
}

std::string TProject::Image(const TProjectSections& sections) const {
  const TMailTable& mails = sections.mails;
  TProfileFile empty("");
  empty.BeginBatch();
  WriteTo(empty, sections);
  // NUL separates the path, the profile text and each mail body, so a change to any of them
  // changes the image.
  std::string image = filePath + '\0' + empty.DropBatch();
  for (int n = 0; n < mails.Count(); ++n) image += '\0' + mails.At(n).body.value_or("");
  return image;
}

bool TProject::Save(const TProjectSections& sections, std::string* error) const {
  const TMailTable& mails = sections.mails;
  const std::string& path = filePath;
  // A path without kProjectExt is not written, and the call counts as a success.
  if (!ContainsText(path, kProjectExt)) return true;
  // Nothing of this user's goes into another user's file.
  for (int n = -1; n < mails.Count(); ++n) {
    const std::string file = n < 0 ? path : MailBodyPath(path, n);
    if (const std::string owner = ForeignOwner(file); !owner.empty()) {
      if (error) *error = Format("Cannot write the project file \"%s\". %s belongs to %s, not to you.", path, file, owner);
      return false;
    }
  }
  const unsigned access = ProjectAccess(mainScriptPath);
  TProfileFile file(path, access);
  file.BeginBatch();
  WriteTo(file, sections);
  // Bodies are written only after the profile itself was written; the first body that fails stops
  // the save with its error.
  if (!file.EndBatch()) {
    if (error) {
      *error = Format("Cannot write the project file \"%s\".", path);
      if (!file.WriteError().empty()) *error += " " + file.WriteError();
    }
    return false;
  }
  for (int n = 0; n < mails.Count(); ++n)
    if (!WriteMailBody(MailBodyPath(path, n), mails.At(n).body, access, error)) return false;
  return true;
}
