#include "platform/profile.h"

#include <optional>

#include "platform/atomic_file.h"
#include "platform/exceptions.h"
#include "platform/ini_document.h"
#include "platform/leading_decimal.h"
#include "platform/stream.h"

namespace {
// One change of the file, kept so that a batch can be laid over the file as it is when the
// batch ends (another program may have changed other keys meanwhile).
struct TIniEdit {
  enum { Set, DeleteKey, DeleteSection } Kind;
  std::string Section, Key, Value;

  bool ApplyTo(TIniDocument& doc) const {
    switch (Kind) {
      case Set: return doc.SetValue(Section, Key, Value);
      case DeleteKey: return doc.RemoveKey(Section, Key);
      case DeleteSection: return doc.RemoveSection(Section);
    }
    return false;
  }
};

bool IsBinary(const std::string& bytes) { return bytes.find('\0') != std::string::npos; }

// The document a file holds; a file that cannot be used as text reads as empty.
TIniDocument DocumentOf(const TFileContents& file) {
  if (file.State != TFileState::Read || IsBinary(file.Bytes)) return TIniDocument();
  return TIniDocument(file.Bytes);
}

bool HasLineBreakOrNul(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos; }

bool ValidSection(std::string_view section) {
  return !TrimIni(section).empty() && !HasLineBreakOrNul(section) && section.find(']') == section.npos;
}

bool ValidKey(std::string_view key) {
  std::string_view k = TrimIni(key);
  return !k.empty() && !HasLineBreakOrNul(k) && k.find('=') == k.npos && k.front() != '[';
}

std::string BadCopyPath(const std::string& path) { return path + ".bad"; }

// The copy has no more access than the file it keeps.
bool SaveBadCopy(const std::string& path, const std::string& bytes, unsigned access) {
  try {
    ReplaceFileFrom(BadCopyPath(path), [&](TStream& stream) { stream.WriteBuffer(bytes); }, AccessOf(path) & access);
  } catch (const std::exception&) {
    return false;
  }
  return true;
}
}  // namespace

struct TProfileFile::Impl {
  unsigned Access = kAnyAccess;
  std::string WriteError;
  int BatchDepth = 0;
  std::optional<TIniDocument> BatchDocument;
  std::vector<TIniEdit> Pending;

  // Lays EDITS over the file as it is now, under its lock, and replaces it when they change it.
  // A file that would keep its bytes is not written.
  bool Commit(const std::string& path, const std::vector<TIniEdit>& edits) {
    WriteError.clear();
    return RewriteFileLocked(path, [&](const TFileContents& current, std::string& replacement) {
      TIniDocument doc = DocumentOf(current);
      bool changed = false;
      for (const TIniEdit& e : edits) changed = e.ApplyTo(doc) || changed;
      if (!changed) return TFileEdit::Unchanged;
      replacement = doc.Text();
      if (current.State == TFileState::Read && replacement == current.Bytes) return TFileEdit::Unchanged;
      // A binary file is not ours to extend: it is kept aside and the file starts afresh.
      if (current.State == TFileState::Read && IsBinary(current.Bytes) && !SaveBadCopy(path, current.Bytes, Access))
        return TFileEdit::Fail;
      return TFileEdit::Replace;
    }, Access, &WriteError);
  }

  // Outside a batch, EDIT goes to the file now; in a batch, to the copy in memory.
  bool Apply(const std::string& path, TIniEdit edit) {
    if (!BatchDocument) return Commit(path, {edit});
    edit.ApplyTo(*BatchDocument);
    Pending.push_back(std::move(edit));
    return true;
  }
};

TProfileFile::TProfileFile(std::string path, unsigned access) : path_(std::move(path)), impl_(new Impl) {
  impl_->Access = access;
}

TProfileFile::~TProfileFile() {
  if (impl_->BatchDepth > 0) {
    impl_->BatchDepth = 1;
    EndBatch();
  }
  delete impl_;
}

namespace {
template <typename F>
auto WithDocument(const std::optional<TIniDocument>& batch, const std::string& path, F&& use) {
  if (batch) return use(*batch);
  TIniDocument doc = DocumentOf(ReadFileNow(path));
  return use(doc);
}
}  // namespace

std::string TProfileFile::ReadString(std::string_view section, std::string_view key, std::string_view def,
                                     size_t size) const {
  if (size == 0) return {};
  return WithDocument(impl_->BatchDocument, path_, [&](const TIniDocument& doc) {
    std::string_view v = doc.Value(section, key).value_or(def);
    return std::string(v.substr(0, size - 1));
  });
}

int TProfileFile::ReadInt(std::string_view section, std::string_view key, int def) const {
  std::optional<std::string> text = WithDocument(impl_->BatchDocument, path_, [&](const TIniDocument& doc) {
    auto v = doc.Value(section, key);
    return v ? std::optional<std::string>(*v) : std::nullopt;
  });
  if (!text) return def;
  return LeadingDecimal(*text).value_or(def);
}

std::vector<std::string> TProfileFile::ReadKeys(std::string_view section) const {
  return WithDocument(impl_->BatchDocument, path_, [&](const TIniDocument& doc) { return doc.Keys(section); });
}

std::vector<std::string> TProfileFile::ReadSections() const {
  return WithDocument(impl_->BatchDocument, path_, [&](const TIniDocument& doc) { return doc.Sections(); });
}

bool TProfileFile::SectionExists(std::string_view section) const {
  return WithDocument(impl_->BatchDocument, path_, [&](const TIniDocument& doc) { return doc.HasSection(section); });
}

bool TProfileFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  if (!ValidSection(section) || !ValidKey(key) || HasLineBreakOrNul(value)) return Refused();
  return impl_->Apply(path_, {TIniEdit::Set, std::string(section), std::string(key), std::string(value)});
}

bool TProfileFile::WriteInt(std::string_view section, std::string_view key, int value) {
  return WriteString(section, key, std::to_string(value));
}

bool TProfileFile::DeleteKey(std::string_view section, std::string_view key) {
  if (!ValidSection(section) || !ValidKey(key)) return Refused();
  return impl_->Apply(path_, {TIniEdit::DeleteKey, std::string(section), std::string(key), {}});
}

bool TProfileFile::DeleteSection(std::string_view section) {
  if (!ValidSection(section)) return Refused();
  return impl_->Apply(path_, {TIniEdit::DeleteSection, std::string(section), {}, {}});
}

void TProfileFile::BeginBatch() {
  if (impl_->BatchDepth++ > 0) return;
  impl_->BatchDocument = DocumentOf(ReadFileNow(path_));
  impl_->Pending.clear();
}

bool TProfileFile::EndBatch() {
  if (impl_->BatchDepth == 0 || --impl_->BatchDepth > 0) return true;
  impl_->BatchDocument.reset();
  std::vector<TIniEdit> pending = std::move(impl_->Pending);
  impl_->Pending.clear();
  return pending.empty() || impl_->Commit(path_, pending);
}

std::string TProfileFile::DropBatch() {
  std::string text = impl_->BatchDocument ? impl_->BatchDocument->Text() : std::string();
  impl_->BatchDepth = 0;
  impl_->BatchDocument.reset();
  impl_->Pending.clear();
  return text;
}

const std::string& TProfileFile::WriteError() const { return impl_->WriteError; }

bool TProfileFile::Refused() {
  impl_->WriteError.clear();  // no reason of an earlier write is taken for this one's
  return false;
}

std::string TProfileFile::Problem() const {
  TFileContents file = ReadFileNow(path_);
  if (file.State == TFileState::Unreadable)
    return Format("Cannot read \"%s\": %s. Its values are not used.", path_, file.Error);
  if (file.State == TFileState::Read && IsBinary(file.Bytes))
    return Format(
        "\"%s\" holds binary data, not text, so its values are not used. The next change keeps it as \"%s\" "
        "and starts the file afresh.",
        path_, BadCopyPath(path_));
  return {};
}
