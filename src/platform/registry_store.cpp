/*
 * Keeps a registry-like store in a text file: bracketed key headers, each followed by lines of a
 * quoted name and either quoted text or hex bytes. TRegFile splits the file into lines, parses
 * each with ParseLine and records which header's block each line lies in. Edits change the raw
 * lines and reparse, so untouched lines keep their text, though Text ends every line with LF.
 * Every read parses the file as it is now. Every write runs its change under RewriteFileLocked and
 * asks for a replacement only when the change reports a difference.
 */
#include "platform/registry_store.h"

#include <algorithm>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/name_case.h"

namespace {
constexpr std::string_view kFirstLine =
    "; Quillmate registry: [key], then \"name\"=\"text\" or \"name\"=hex:bytes under it";
// Lowercase digits used by both Quoted and ValueLine, one per four bits.
constexpr char kHex[] = "0123456789abcdef";
// Marks "no line" in TRegFile's line-index results and "no owner" in owner_.
constexpr size_t npos = static_cast<size_t>(-1);

// These are the bytes Quoted writes as \xHH; DEL (0x7F) counts as well.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

// Gives -1 for a non-hex character; uppercase is accepted on read although the writer emits only
// lowercase.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes the quoted text at POS of LINE into OUT and moves POS past its closing quote.
// False for anything the writer would not have written (but a raw tab is let through).
bool ReadQuoted(std::string_view line, size_t& pos, std::string& out) {
  if (pos >= line.size() || line[pos] != '"') return false;
  for (++pos; pos < line.size();) {
    char c = line[pos++];
    if (c == '"') return true;
    if (c != '\\') {
      // Quoted escapes every control byte, so a raw one other than tab means the line did not come
      // from the writer.
      if (IsControl(c) && c != '\t') return false;
      out += c;
      continue;
    }
    if (pos >= line.size()) return false;
    char e = line[pos++];
    if (e == '\\' || e == '"') {
      out += e;
    } else if (e == 'x' && pos + 1 < line.size() && HexValue(line[pos]) >= 0 && HexValue(line[pos + 1]) >= 0) {
      out += static_cast<char>(HexValue(line[pos]) * 16 + HexValue(line[pos + 1]));
      pos += 2;
    } else {
      return false;
    }
  }
  // Running off the line without a closing quote is refused.
  return false;
}

// Only backslash and quote get a backslash, and control bytes become \xHH, so the result holds no
// raw line break; a"b followed by a tab becomes "a\"b\x09". Bytes from 0x80 up pass unchanged.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    if (c == '\\' || c == '"') {
      out += '\\';
      out += c;
    } else if (IsControl(c)) {
      auto u = static_cast<unsigned char>(c);
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// Header lines are written raw, without escaping, so a control byte such as a newline in a key
// would break the line.
bool ValidKey(std::string_view key) { return std::none_of(key.begin(), key.end(), IsControl); }

// One line of the store, understood.
struct TRegLine {
  // Other is a blank or comment line, and BadHeader is a "[" line without a closing "]" or with
  // control bytes. Corrupt is any other line that fails to parse as a value.
  enum { Other, Header, BadHeader, Value, Corrupt } Kind = Other;
  std::string Key;  // of a header
  std::string Name;  // of a value
  bool Binary = false;
  std::string Data;
};

TRegLine ParseLine(std::string_view line) {
  TRegLine r;
  size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return r;
  // s is non-empty here, so s[0] below is a real character; the trim drops spaces and tabs at both
  // ends.
  std::string_view s = line.substr(first, line.find_last_not_of(" \t") + 1 - first);
  if (s[0] == ';' || s[0] == '#') return r;
  if (s[0] == '[') {
    // The key is the text between the brackets; "[a\b]" gives the Header "a\b", "[abc" gives the
    // BadHeader "abc", and "[]" is a Header with an empty key.
    std::string_view key = s.substr(1, s.size() - 1 - (s.back() == ']' ? 1 : 0));
    r.Kind = s.size() >= 2 && s.back() == ']' && ValidKey(key) ? TRegLine::Header : TRegLine::BadHeader;
    r.Key = std::string(key);
    return r;
  }
  // Set before parsing, so each early return below leaves the line Corrupt.
  r.Kind = TRegLine::Corrupt;
  size_t pos = 0;
  std::string name, data;
  // The closing quote of the name must be followed at once by "="; a space there makes the line
  // Corrupt.
  if (!ReadQuoted(s, pos, name) || pos >= s.size() || s[pos] != '=') return r;
  std::string_view rest = s.substr(pos + 1);
  if (rest.starts_with('"')) {
    size_t p = 0;
    // The quoted text must end the line; anything after its closing quote makes the line Corrupt.
    if (!ReadQuoted(rest, p, data) || p != rest.size()) return r;
  } else if (rest.starts_with("hex:")) {
    std::string_view hex = rest.substr(4);
    // An odd number of digits is refused; "hex:" with no digits gives empty binary data.
    if (hex.size() % 2 != 0) return r;
    for (size_t i = 0; i < hex.size(); i += 2) {
      int hi = HexValue(hex[i]), lo = HexValue(hex[i + 1]);
      if (hi < 0 || lo < 0) return r;
      data += static_cast<char>(hi * 16 + lo);
    }
    r.Binary = true;
  } else {
    return r;
  }
  r.Kind = TRegLine::Value;
  r.Name = std::move(name);
  r.Data = std::move(data);
  return r;
}

// Builds the exact form that ParseLine reads back as a Value with the same name, data and Binary
// flag.
std::string ValueLine(std::string_view name, bool binary, std::string_view data) {
  std::string out = Quoted(name) + "=";
  if (!binary) return out + Quoted(data);
  out += "hex:";
  for (char c : data) {
    auto u = static_cast<unsigned char>(c);
    out += kHex[u >> 4];
    out += kHex[u & 15];
  }
  return out;
}

// The store's lines as they are in the file, each with what it is and the key whose
// block it lies in (empty Owner with OwnerValid false: before any header, or under a bad one).
class TRegFile {
 public:
  explicit TRegFile(const TFileContents& file) {
    // A file in any state other than Read gives an empty store. Lines are split at LF and lose one
    // trailing CR, and a final LF adds no empty line.
    if (file.State != TFileState::Read) return;
    std::string_view bytes = file.Bytes;
    for (size_t pos = 0; pos < bytes.size();) {
      size_t end = std::min(bytes.find('\n', pos), bytes.size());
      std::string_view line = bytes.substr(pos, end - pos);
      if (line.ends_with('\r')) line.remove_suffix(1);
      lines_.emplace_back(line);
      pos = end + 1;
    }
    Reparse();
  }

  std::string Text() const {
    std::string out;
    // An empty store becomes empty text, not a lone newline.
    if (lines_.empty()) return out;
    for (const std::string& line : lines_) out.append(line).append("\n");
    return out;
  }

  // The first value NAME of KEY.
  size_t FindValue(std::string_view key, std::string_view name) const {
    for (size_t i = 0; i < parsed_.size(); ++i)
      if (parsed_[i].Kind == TRegLine::Value && InKey(i, key) && SameName(parsed_[i].Name, name)) return i;
    return npos;
  }
  const TRegLine& Line(size_t i) const { return parsed_[i]; }

  bool KeyExists(std::string_view key) const {
    for (const TRegLine& l : parsed_) {
      if (l.Kind != TRegLine::Header) continue;
      std::string_view k = l.Key;
      // A header of a subkey also counts: "A" exists when "[A\B]" is present, even without "[A]".
      bool subkey = k.size() > key.size() && k[key.size()] == '\\' && SameName(k.substr(0, key.size()), key);
      if (subkey || SameName(k, key)) return true;
    }
    return false;
  }

  // Sets the value; tells whether the text changed.
  bool SetValue(std::string_view key, std::string_view name, bool binary, std::string_view data) {
    std::string text = ValueLine(name, binary, data);
    if (size_t i = FindValue(key, name); i != npos) {
      // An identical line reports no change, so Rewrite leaves the file as it is.
      if (lines_[i] == text) return false;
      lines_[i] = std::move(text);
    } else if (size_t h = FindHeader(key); h != npos) {
      // The new line goes after the last non-Other line of the first block of KEY, so blank or
      // comment lines that end the block stay below it.
      size_t after = h;
      for (size_t i = h + 1; i < parsed_.size() && !StartsBlock(i); ++i)
        if (parsed_[i].Kind != TRegLine::Other) after = i;
      lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(after + 1), std::move(text));
    } else {
      // With no header for KEY, both the header and the value are appended at the end of the file.
      AddHeader(key);
      lines_.push_back(std::move(text));
    }
    Reparse();
    return true;
  }

  bool CreateKey(std::string_view key) {
    // An existing key reports no change, so nothing is written.
    if (FindHeader(key) != npos) return false;
    AddHeader(key);
    Reparse();
    return true;
  }

  bool DeleteValue(std::string_view key, std::string_view name) {
    std::vector<std::string> kept;
    // Removes matching values from every block headed by KEY, not only the first.
    for (size_t i = 0; i < lines_.size(); ++i)
      if (!(parsed_[i].Kind == TRegLine::Value && InKey(i, key) && SameName(parsed_[i].Name, name)))
        kept.push_back(std::move(lines_[i]));
    if (kept.size() == lines_.size()) return false;
    lines_ = std::move(kept);
    Reparse();
    return true;
  }

 private:
  // Must follow every change to lines_, because parsed_ and owner_ are indexed by line.
  void Reparse() {
    parsed_.clear();
    owner_.clear();
    size_t owner = npos;
    for (const std::string& line : lines_) {
      parsed_.push_back(ParseLine(line));
      if (parsed_.back().Kind == TRegLine::Header) owner = parsed_.size() - 1;
      // A bad header ends the block before it, so the lines under it have no owner and no read or
      // edit finds them.
      if (parsed_.back().Kind == TRegLine::BadHeader) owner = npos;
      owner_.push_back(owner);
    }
  }
  bool StartsBlock(size_t i) const {
    return parsed_[i].Kind == TRegLine::Header || parsed_[i].Kind == TRegLine::BadHeader;
  }
  bool InKey(size_t i, std::string_view key) const {
    return owner_[i] != npos && SameName(parsed_[owner_[i]].Key, key);
  }
  size_t FindHeader(std::string_view key) const {
    for (size_t i = 0; i < parsed_.size(); ++i)
      if (parsed_[i].Kind == TRegLine::Header && SameName(parsed_[i].Key, key)) return i;
    return npos;
  }
  void AddHeader(std::string_view key) {
    // The first header in an empty store is preceded by the explanatory comment line.
    if (lines_.empty()) lines_.emplace_back(kFirstLine);
    lines_.push_back("[" + std::string(key) + "]");
  }

  std::vector<std::string> lines_;
  std::vector<TRegLine> parsed_;
  std::vector<size_t> owner_;  // the header line of each line's block, npos for none
};

std::optional<std::string> ReadValue(const std::string& path, std::string_view key, std::string_view name,
                                     bool binary) {
  TRegFile file(ReadFileNow(path));
  size_t i = file.FindValue(key, name);
  // A value of the other type counts as missing, so reading a hex value as a string gives nothing.
  if (i == npos || file.Line(i).Binary != binary) return std::nullopt;
  return file.Line(i).Data;
}

// Runs CHANGE on the store as it is now, under its lock, and writes the result when it changed.
template <typename F>
bool Rewrite(const std::string& path, F&& change) {
  // CHANGE works on the contents read under the lock, so an edit written by another writer in the
  // meantime is kept.
  return RewriteFileLocked(path, [&](const TFileContents& current, std::string& replacement) {
    TRegFile file(current);
    if (!change(file)) return TFileEdit::Unchanged;
    replacement = file.Text();
    return TFileEdit::Replace;
  });
}
}  // namespace

TRegistryStore::TRegistryStore(std::string path) : path_(std::move(path)) {}

bool TRegistryStore::KeyExists(std::string_view key) const { return TRegFile(ReadFileNow(path_)).KeyExists(key); }

bool TRegistryStore::ValueExists(std::string_view key, std::string_view name) const {
  return TRegFile(ReadFileNow(path_)).FindValue(key, name) != npos;
}

std::optional<std::string> TRegistryStore::ReadString(std::string_view key, std::string_view name) const {
  return ReadValue(path_, key, name, false);
}

std::optional<std::string> TRegistryStore::ReadBinary(std::string_view key, std::string_view name) const {
  return ReadValue(path_, key, name, true);
}

bool TRegistryStore::WriteString(std::string_view key, std::string_view name, std::string_view value) {
  // Only the key is checked, because Quoted escapes any name or value.
  return ValidKey(key) && Rewrite(path_, [&](TRegFile& f) { return f.SetValue(key, name, false, value); });
}

bool TRegistryStore::WriteBinary(std::string_view key, std::string_view name, std::string_view bytes) {
  return ValidKey(key) && Rewrite(path_, [&](TRegFile& f) { return f.SetValue(key, name, true, bytes); });
}

bool TRegistryStore::CreateKey(std::string_view key) {
  return ValidKey(key) && Rewrite(path_, [&](TRegFile& f) { return f.CreateKey(key); });
}

bool TRegistryStore::DeleteValue(std::string_view key, std::string_view name) {
  return Rewrite(path_, [&](TRegFile& f) { return f.DeleteValue(key, name); });
}
