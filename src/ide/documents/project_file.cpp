#include "ide/documents/project_file.h"

#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>

#include "cgi/mail/email_rec.h"
#include "cgi/form/form_field_table.h"
#include "ide/state/ide_state.h"
#include "platform/atomic_file.h"
#include "platform/exceptions.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/stream.h"

namespace {
constexpr size_t kWholeValue = std::numeric_limits<size_t>::max();

bool NeedsEscape(std::string_view value) {
  return value.find_first_of(std::string_view("\r\n\0", 3)) != value.npos ||
         value.substr(0, kEscapedValueMarker.size()) == kEscapedValueMarker;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

std::string EncodeProjectValue(std::string_view value) {
  if (!NeedsEscape(value)) return std::string(value);
  size_t tail = value.size();
  while (tail > 0 && IsBlank(value[tail - 1])) --tail;
  std::string out(kEscapedValueMarker);
  for (size_t i = 0; i < value.size(); ++i) {
    char c = value[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '\0': out += "\\0"; break;
      default:
        if (i >= tail) out += c == ' ' ? "\\s" : "\\t";
        else out += c;
    }
  }
  return out;
}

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
  if (max == 0) return {};
  if (value.size() > max - 1) value.resize(max - 1);
  return value;
}

std::string ProjectFilePathFor(std::string_view scriptPath, bool qmpfiles, std::string_view installFolder) {
  if (scriptPath.empty()) return {};
  std::string path(scriptPath);
  if (qmpfiles) {
    std::string folder = IncludeTrailingPathDelimiter(installFolder) + "qmp";
    ForceDirectories(folder);
    path = folder + "/" + ExtractFileName(scriptPath);
  }
  return ChangeFileExt(path, kProjectExt);
}

std::string MailBodyPath(std::string_view projectPath, int n) {
  return ChangeFileExt(projectPath, "." + ("m" + std::to_string(n)));
}

namespace {
// Field section keys and their read buffers.
constexpr size_t kScriptMax = 260, kExecDirMax = 257, kArgsMax = 299, kPathInfoMax = 200, kChainMax = 299,
                 kBrwPathMax = 270, kModuleMax = 260, kWatchMax = 299, kPerlNameMax = 260, kFNameMax = 256,
                 kBoundMax = 19, kErrorMax = 299, kDefMax = 299, kCommentMax = 255, kOptsMax = 10000,
                 kWizardMax = 299, kLogRecMax = 499, kNlCharMax = 10, kMailAddrMax = 99, kMailTextMax = 255;

const char* const kMailSections[TMailTable::kMaxMails] = {"m0", "m1", "m2", "m3", "m4"};

std::string ReadMailBody(const std::string& path) {
  TFileContents file = ReadFileNow(path);
  if (file.State != TFileState::Read) return {};
  if (file.Bytes.size() > kMailBodyMax) file.Bytes.resize(kMailBodyMax);
  return std::move(file.Bytes);
}

void LoadFields(const TProfileFile& file, TFormFieldTable& fields) {
  fields.Clear();
  for (int i = 0; i < kMaxProjectFields; ++i) {
    std::string name = ReadProjectValue(file, "Fields", std::to_string(i), "", kPerlNameMax);
    if (name.empty()) break;
    auto r = std::make_unique<validate_rec>(name);
    r->kind = file.ReadInt(name, "c", 0);
    r->minLength = file.ReadInt(name, "l", 0);
    r->maxLength = file.ReadInt(name, "mxl", -1);
    if (r->maxLength == -1) r->maxLength = r->minLength;
    r->fieldName = ReadProjectValue(file, name, "fname", "", kFNameMax);
    if (r->fieldName.empty()) r->fieldName = name.substr(1);
    r->bound1 = ReadProjectValue(file, name, "b1", "", kBoundMax);
    r->bound2 = ReadProjectValue(file, name, "b2", "", kBoundMax);
    r->errorMessage = ReadProjectValue(file, name, "e", "", kErrorMax);
    r->defaultValue = ReadProjectValue(file, name, "def", "", kDefMax);
    r->comment = ReadProjectValue(file, name, "com", "", kCommentMax);
    r->options = ReadProjectValue(file, name, "opts", "", kOptsMax);
    r->type = file.ReadInt(name, "type", 0);
    r->valid = file.ReadInt(name, "valid", 0);
    r->blankOk = file.ReadInt(name, "bok", 0);
    if (fields.Append(std::move(r)) < 0) break;
  }
}

void LoadMails(const TProfileFile& file, const std::string& projectPath, TMailTable& mails) {
  mails.Clear();
  for (int n = 0; n < TMailTable::kMaxMails; ++n) {
    const char* s = kMailSections[n];
    std::string to = ReadProjectValue(file, s, "to", "", kMailAddrMax);
    if (to.empty()) break;
    auto m = std::make_unique<email_rec>();
    m->to = to;
    m->from = ReadProjectValue(file, s, "from", "", kMailAddrMax);
    m->cc = ReadProjectValue(file, s, "cc", "", kMailAddrMax);
    m->bcc = ReadProjectValue(file, s, "bc", "", kMailAddrMax);
    m->subject = ReadProjectValue(file, s, "sub", "", kMailTextMax);
    m->condition = ReadProjectValue(file, s, "c", "", kMailTextMax);
    m->useCondition = file.ReadInt(s, "uc", 0);
    m->enabled = file.ReadInt(s, "en", 0);
    std::string body = ReadMailBody(MailBodyPath(projectPath, n));
    if (!body.empty()) m->body = std::move(body);
    mails.Append(std::move(m));
  }
}
}  // namespace

std::string TProject::Load(TIdeState& state, TFormFieldTable& fields, TMailTable& mails) {
  const int loadWatches = LoadWatches;
  *this = TProject();
  LoadWatches = loadWatches;
  const std::string& path = state.projectFilePath;
  if (path.empty()) {
    state.executionFolder.clear();
    state.scriptArguments.clear();
    state.pathInfo.clear();
    fields.Clear();
    mails.Clear();
    return {};
  }
  TProfileFile file(path);
  file.BeginBatch();
  std::string problem;
  // Only an empty reading can come from a file that could not be used; a usable one is not
  // read a second time.
  if (file.ReadSections().empty()) problem = file.Problem();

  if (state.mainScriptPath.empty())
    state.mainScriptPath = ReadProjectValue(file, "Settings", "script", "", kScriptMax);
  state.executionFolder = ReadProjectValue(file, "Settings", "exec_dir", "", kExecDirMax);
  state.scriptArguments = ReadProjectValue(file, "Settings", "args", "", kArgsMax);
  state.pathInfo = ReadProjectValue(file, "Settings", "pathinfo", "", kPathInfoMax);

  for (int i = 0;; ++i) {
    std::string m = ReadProjectValue(file, "Modules", std::to_string(i), "", kModuleMax);
    if (m.empty()) break;
    modules.push_back(std::move(m));
  }
  if (LoadWatches == 1) {
    for (int i = 1;; ++i) {
      std::string w = ReadProjectValue(file, "Watches", std::to_string(i), "", kWatchMax);
      if (w.empty()) break;
      watches.push_back(std::move(w));
    }
  }
  LoadFields(file, fields);

  chainTo = ReadProjectValue(file, "Settings", "chainto", kChainNotSpecified, kChainMax);
  wizard.form = ReadProjectValue(file, "Wizard", "form", "", kWizardMax);
  wizard.errout = ReadProjectValue(file, "Wizard", "errout", "", kWizardMax);
  wizard.dout = ReadProjectValue(file, "Wizard", "dout", "", kWizardMax);
  wizard.rout = ReadProjectValue(file, "Wizard", "rout", "", kWizardMax);
  wizard.parse = file.ReadInt("Wizard", "parse", 0);
  wizard.out = file.ReadInt("Wizard", "out", 0) != 0 ? 1 : 0;
  wizard.dolog = file.ReadInt("Wizard", "dolog", 0);
  wizard.logrepnl = file.ReadInt("Wizard", "logrepnl", 1);
  wizard.logfile = ReadProjectValue(file, "Wizard", "logfile", "log.txt", kWizardMax);
  wizard.logrec = ReadProjectValue(file, "Wizard", "logrec", "", kLogRecMax);
  wizard.nlchar = ReadProjectValue(file, "Wizard", "nlchar", " ", kNlCharMax);
  if (wizard.nlchar.empty()) wizard.nlchar = " ";
  wizard.logdelim = file.ReadInt("Wizard", "logdelim", 0);

  LoadMails(file, path, mails);

  itype = file.ReadInt("Settings", "itype", 0);
  brwstest = file.ReadInt("Settings", "brwstest", 0);
  brwtstPath = ReadProjectValue(file, "Settings", "brwtst_path", "*.htm", kBrwPathMax);
  file.EndBatch();
  return problem;
}

namespace {
void WriteFlag(TProfileFile& file, const char* section, const char* key, int value) {
  file.WriteString(section, key, value != 0 ? "1" : "0");
}

// Writes BODY as the whole side file at PATH; an empty body removes the file, so that an
// emptied body does not come back at the next load.
bool WriteMailBody(const std::string& path, const std::optional<std::string>& body, std::string* error) {
  if (!body || body->empty()) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec && error) *error = Format("Cannot remove \"%s\": %s", path, ec.message());
    return !ec;
  }
  try {
    ReplaceFileFrom(path, [&](TStream& s) { s.WriteBuffer(*body); });
  } catch (const Exception& e) {
    if (error) *error = e.Message();
    return false;
  }
  return true;
}
}  // namespace

bool TProject::Save(const TIdeState& state, const TFormFieldTable& fields, const TMailTable& mails,
                    std::string* error) const {
  const std::string& path = state.projectFilePath;
  if (!ContainsText(path, kProjectExt)) return true;
  TProfileFile file(path);
  file.BeginBatch();
  WriteProjectValue(file, "Settings", "script", state.mainScriptPath);
  WriteProjectValue(file, "Settings", "args", state.scriptArguments);
  WriteProjectValue(file, "Settings", "pathinfo", state.pathInfo);
  WriteProjectValue(file, "Settings", "exec_dir", state.executionFolder);
  WriteProjectValue(file, "Settings", "chainto", chainTo);
  file.WriteInt("Settings", "itype", itype == 1 || itype == 2 ? itype : 0);
  WriteFlag(file, "Settings", "brwstest", brwstest);
  WriteProjectValue(file, "Settings", "brwtst_path", brwtstPath);

  file.DeleteSection("Modules");
  for (size_t i = 0; i < modules.size(); ++i) WriteProjectValue(file, "Modules", std::to_string(i), modules[i]);

  file.DeleteSection("Watches");
  if (LoadWatches == 1)
    for (size_t i = 0; i < watches.size(); ++i)
      WriteProjectValue(file, "Watches", std::to_string(i + 1), watches[i]);

  file.DeleteSection("Fields");
  int written = 0;
  for (int i = 0; i < fields.Count(); ++i) {
    const validate_rec& r = fields.At(i);
    // A field gone from the form is dropped; a hidden one is kept.
    if (r.type == ftGone) continue;
    const std::string& s = r.perlName;
    WriteProjectValue(file, "Fields", std::to_string(written++), s);
    file.WriteInt(s, "c", r.kind);
    file.WriteInt(s, "l", r.minLength);
    file.WriteInt(s, "mxl", r.maxLength);
    WriteProjectValue(file, s, "fname", r.fieldName);
    WriteProjectValue(file, s, "b1", r.bound1);
    WriteProjectValue(file, s, "b2", r.bound2);
    WriteProjectValue(file, s, "e", r.errorMessage);
    WriteProjectValue(file, s, "def", r.defaultValue);
    WriteProjectValue(file, s, "com", r.comment);
    WriteProjectValue(file, s, "opts", r.options ? *r.options : std::string());
    file.WriteInt(s, "type", r.type);
    file.WriteInt(s, "valid", r.valid);
    file.WriteInt(s, "bok", r.blankOk);
  }

  WriteProjectValue(file, "Wizard", "form", wizard.form);
  WriteProjectValue(file, "Wizard", "errout", wizard.errout);
  WriteProjectValue(file, "Wizard", "dout", wizard.dout);
  WriteProjectValue(file, "Wizard", "rout", wizard.rout);
  file.WriteInt("Wizard", "parse", wizard.parse);
  WriteFlag(file, "Wizard", "out", wizard.out);
  WriteFlag(file, "Wizard", "dolog", wizard.dolog);
  WriteFlag(file, "Wizard", "logrepnl", wizard.logrepnl);
  WriteProjectValue(file, "Wizard", "logfile", wizard.logfile);
  WriteProjectValue(file, "Wizard", "logrec", wizard.logrec);
  WriteProjectValue(file, "Wizard", "nlchar", wizard.nlchar);
  WriteFlag(file, "Wizard", "logdelim", wizard.logdelim);

  for (int n = 0; n < mails.Count(); ++n) {
    const email_rec& m = mails.At(n);
    const char* s = kMailSections[n];
    WriteProjectValue(file, s, "to", m.to);
    WriteProjectValue(file, s, "from", m.from);
    WriteProjectValue(file, s, "cc", m.cc);
    WriteProjectValue(file, s, "bc", m.bcc);
    WriteProjectValue(file, s, "sub", m.subject);
    WriteProjectValue(file, s, "c", m.condition);
    WriteFlag(file, s, "uc", m.useCondition);
    WriteFlag(file, s, "en", m.enabled);
  }
  if (!file.EndBatch()) {
    if (error) *error = Format("Cannot write the project file \"%s\".", path);
    return false;
  }
  for (int n = 0; n < mails.Count(); ++n)
    if (!WriteMailBody(MailBodyPath(path, n), mails.At(n).body, error)) return false;
  return true;
}
