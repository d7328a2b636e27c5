/*
 * Splits the text once into lines, views into an owned copy each with its own line end, grouped
 * into sections with sections_[0] holding the lines before the first header. Lines are classified
 * anew each time they are read; only section names are kept. Lookups scan on the first public call
 * and from the second on use hash indexes built lazily. Edits store new text in added_ and patch
 * the indexes or mark them stale.
 */
#include "platform/ini_document.h"

#include <algorithm>
#include <cstring>

#include "platform/name_case.h"

namespace {
constexpr std::string_view kBlanks = " \t\v\f";
// The UTF-8 byte order mark.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

// What a line is: a section header with its name, a key with name and value, or other.
struct TLineKind {
  enum { Other, Header, Key } Kind = Other;
  std::string_view Name;
  std::string_view Value;
  size_t ValueStart = 0;  // where the value starts in the line (after "=" and blanks)
};

// A key splits at its first "=": "a = b=c" has name "a", value "b=c".
TLineKind Classify(std::string_view line) {
  TLineKind k;
  std::string_view s = line;
  if (s.starts_with(kBom)) s.remove_prefix(kBom.size());  // a file saved by an editor that adds one
  // min turns npos, an all-blank line, into removing everything.
  s.remove_prefix(std::min(s.find_first_not_of(kBlanks), s.size()));
  if (s.empty()) return k;
  if (s.front() == '[') {
    size_t close = s.rfind(']');
    k.Kind = TLineKind::Header;
    // "[Main]" has close 5 and gives "Main"; with no "]" the name runs to the line's end.
    k.Name = TrimIni(s.substr(1, close == std::string_view::npos ? close : close - 1));
    return k;
  }
  size_t eq = s.find('=');
  if (eq == std::string_view::npos) return k;
  k.Kind = TLineKind::Key;
  k.Name = TrimIni(s.substr(0, eq));
  std::string_view rest = s.substr(eq + 1);
  k.Value = TrimIni(rest);
  size_t lead = std::min(rest.find_first_not_of(kBlanks), rest.size());
  // Counted from the start of LINE, mark and blanks included, so SetValue can cut that line there:
  // in "key = v" it is 6.
  k.ValueStart = static_cast<size_t>(rest.data() - line.data()) + lead;
  return k;
}
}  // namespace

std::string_view TrimIni(std::string_view s) {
  size_t b = s.find_first_not_of(kBlanks);
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(kBlanks);
  return s.substr(b, e - b + 1);
}

// Held behind a unique_ptr, so the line views survive a move of the document.
TIniDocument::TIniDocument(std::string_view bytes) : source_(std::make_unique<const std::string>(bytes)) {
  std::string_view text = *source_;
  // FindSection never returns this leading section.
  sections_.emplace_back();
  // The first line end found becomes eol_; a file with none keeps LF.
  bool eolSeen = false;
  // The next LF and the next CR, each looked for again only once passed: linear however
  // the line ends are mixed.
  auto next = [&](char c, size_t from) {
    const void* p = std::memchr(text.data() + from, c, text.size() - from);
    return p ? static_cast<size_t>(static_cast<const char*>(p) - text.data()) : std::string_view::npos;
  };
  size_t nextLf = next('\n', 0), nextCr = next('\r', 0);
  size_t pos = 0;
  while (pos < text.size()) {
    if (nextLf < pos) nextLf = next('\n', pos);
    if (nextCr < pos) nextCr = next('\r', pos);
    size_t end = std::min(nextLf, nextCr);
    TLine line{text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos), TEol::None};
    if (end == std::string_view::npos) {
      pos = text.size();
    } else if (text[end] == '\n') {
      line.Eol = TEol::Lf;
      pos = end + 1;
    } else if (end + 1 < text.size() && text[end + 1] == '\n') {
      line.Eol = TEol::CrLf;
      pos = end + 2;
    } else {
      line.Eol = TEol::Cr;
      pos = end + 1;
    }
    if (!eolSeen && line.Eol != TEol::None) {
      eol_ = line.Eol;
      eolSeen = true;
    }
    if (!line.Text.empty()) {
      TLineKind kind = Classify(line.Text);
      if (kind.Kind == TLineKind::Header) {
        sections_.emplace_back();
        sections_.back().Name = kind.Name;
        sections_.back().HasHeader = true;
      }
    }
    sections_.back().Lines.push_back(line);
  }
}

// Adding to a deque moves no element, so views into earlier texts stay valid.
std::string_view TIniDocument::Add(std::string text) { return added_.emplace_back(std::move(text)); }

std::string_view TIniDocument::EolText(TEol eol) {
  switch (eol) {
    case TEol::Lf: return "\n";
    case TEol::CrLf: return "\r\n";
    case TEol::Cr: return "\r";
    case TEol::None: break;
  }
  return {};
}

std::string TIniDocument::Text() const {
  // Two bytes a line bound the longest end, CR LF.
  size_t size = 0;
  for (const TSection& sec : sections_)
    for (const TLine& line : sec.Lines) size += line.Text.size() + 2;
  std::string out;
  out.reserve(size);
  for (const TSection& sec : sections_)
    for (const TLine& line : sec.Lines) {
      out += line.Text;
      out += EolText(line.Eol);
    }
  return out;
}

void TIniDocument::IndexSections() const {
  if (sectionsIndexed_) return;
  sectionIndex_.clear();
  sectionIndex_.reserve(sections_.size());
  // emplace keeps an existing entry, so a repeated name stays with its first section.
  for (size_t i = 1; i < sections_.size(); ++i) sectionIndex_.emplace(sections_[i].Name, i);
  sectionsIndexed_ = true;
}

void TIniDocument::IndexKeys(const TSection& sec) const {
  if (sec.Indexed) return;
  sec.KeyIndex.clear();
  sec.KeyIndex.reserve(sec.Lines.size());
  // Keys with an empty name are not indexed; for a repeated key the first line wins.
  for (size_t i = sec.HasHeader ? 1 : 0; i < sec.Lines.size(); ++i) {
    TLineKind k = Classify(sec.Lines[i].Text);
    if (k.Kind == TLineKind::Key && !k.Name.empty()) sec.KeyIndex.emplace(k.Name, i);
  }
  sec.Indexed = true;
}

size_t TIniDocument::FindSection(std::string_view section) const {
  section = TrimIni(section);
  // A document asked once scans and builds nothing; the second public call builds the index.
  if (!sectionsIndexed_ && !UseIndexes()) {
    for (size_t i = 1; i < sections_.size(); ++i)
      if (SameName(sections_[i].Name, section)) return i;
    return npos;
  }
  IndexSections();
  auto it = sectionIndex_.find(section);
  return it == sectionIndex_.end() ? npos : it->second;
}

size_t TIniDocument::FindKey(const TSection& sec, std::string_view key) const {
  key = TrimIni(key);
  if (!sec.Indexed && !UseIndexes()) {
    // Starting at 1 skips the header, which every section FindSection returns has.
    for (size_t i = 1; i < sec.Lines.size(); ++i) {
      TLineKind k = Classify(sec.Lines[i].Text);
      if (k.Kind == TLineKind::Key && SameName(k.Name, key)) return i;
    }
    return npos;
  }
  IndexKeys(sec);
  auto it = sec.KeyIndex.find(key);
  return it == sec.KeyIndex.end() ? npos : it->second;
}

std::optional<std::string_view> TIniDocument::Value(std::string_view section, std::string_view key) const {
  Called();
  size_t s = FindSection(section);
  if (s == npos) return std::nullopt;
  size_t line = FindKey(sections_[s], key);
  if (line == npos) return std::nullopt;
  // The view points into source_ or added_, which no edit frees, so it outlasts a later SetValue.
  return Classify(sections_[s].Lines[line].Text).Value;
}

std::vector<std::string> TIniDocument::Keys(std::string_view section) const {
  Called();
  std::vector<std::string> out;
  size_t s = FindSection(section);
  if (s == npos) return out;
  const TSection& sec = sections_[s];
  // A name is listed only at its first line, as the index records it.
  IndexKeys(sec);
  for (size_t i = 1; i < sec.Lines.size(); ++i) {
    TLineKind k = Classify(sec.Lines[i].Text);
    if (k.Kind == TLineKind::Key && !k.Name.empty() && sec.KeyIndex.at(k.Name) == i) out.emplace_back(k.Name);
  }
  return out;
}

std::vector<std::string> TIniDocument::Sections() const {
  Called();
  std::vector<std::string> out;
  IndexSections();
  for (size_t i = 1; i < sections_.size(); ++i)
    if (sectionIndex_.at(sections_[i].Name) == i) out.emplace_back(sections_[i].Name);
  return out;
}

bool TIniDocument::HasSection(std::string_view section) const {
  Called();
  return FindSection(section) != npos;
}

// So that text appended after the file's last line starts a line of its own.
void TIniDocument::EndLastLine() {
  for (auto sec = sections_.rbegin(); sec != sections_.rend(); ++sec)
    if (!sec->Lines.empty()) {
      if (sec->Lines.back().Eol == TEol::None) sec->Lines.back().Eol = eol_;
      return;
    }
}

bool TIniDocument::SetValue(std::string_view section, std::string_view key, std::string_view value) {
  Called();
  section = TrimIni(section);
  key = TrimIni(key);
  size_t s = FindSection(section);
  if (s == npos) {
    EndLastLine();
    TSection sec;
    sec.HasHeader = true;
    sec.Lines.push_back({Add("[" + std::string(section) + "]"), eol_});
    // For "Main" the line is "[Main]" and Name is its 4 bytes from 1.
    sec.Name = sec.Lines[0].Text.substr(1, section.size());
    sec.Lines.push_back({Add(std::string(key) + "=" + std::string(value)), eol_});
    sections_.push_back(std::move(sec));
    // No equal name was found, so emplace adds it.
    if (sectionsIndexed_) sectionIndex_.emplace(sections_.back().Name, sections_.size() - 1);
    return true;
  }
  TSection& sec = sections_[s];
  size_t line = FindKey(sec, key);
  if (line != npos) {
    std::string_view text = sec.Lines[line].Text;
    TLineKind k = Classify(text);
    // Keep "name =" as written, and the blanks after "=" unless the value was empty.
    size_t keep = k.Value.empty() ? text.find('=') + 1 : k.ValueStart;
    // Trailing blanks count: "k=v " set to "v" becomes "k=v".
    if (text.substr(keep) == value) return false;
    sec.Lines[line].Text = Add(std::string(text.substr(0, keep)) + std::string(value));
    return true;  // the index holds: the name lies where it lay
  }
  // In "[A]", "x=1", "", "" the key lands at 2 and the blank lines move down.
  size_t after = sec.Lines.size() - 1;
  while (after > 0 && TrimIni(sec.Lines[after].Text).empty()) --after;
  // Needed when that line ended the file without a line end.
  if (sec.Lines[after].Eol == TEol::None) sec.Lines[after].Eol = eol_;
  std::string_view text = Add(std::string(key) + "=" + std::string(value));
  sec.Lines.insert(sec.Lines.begin() + static_cast<std::ptrdiff_t>(after + 1), TLine{text, eol_});
  // Only blank lines moved down, so the index holds; the new key is its first occurrence.
  if (sec.Indexed) sec.KeyIndex.emplace(text.substr(0, key.size()), after + 1);
  return true;
}

bool TIniDocument::RemoveKey(std::string_view section, std::string_view key) {
  Called();
  size_t s = FindSection(section);
  if (s == npos) return false;
  TSection& sec = sections_[s];
  key = TrimIni(key);
  size_t before = sec.Lines.size();
  auto first = sec.Lines.begin() + (sec.HasHeader ? 1 : 0);
  sec.Lines.erase(std::remove_if(first, sec.Lines.end(),
                                 [&](const TLine& line) {
                                   TLineKind k = Classify(line.Text);
                                   return k.Kind == TLineKind::Key && SameName(k.Name, key);
                                 }),
                  sec.Lines.end());
  if (sec.Lines.size() == before) return false;
  // Removed lines shift the rest, so the key index is rebuilt on next use.
  sec.Indexed = false;
  return true;
}

bool TIniDocument::RemoveSection(std::string_view section) {
  Called();
  section = TrimIni(section);
  size_t before = sections_.size();
  // Starts at 1, so the leading lines are never removed.
  sections_.erase(std::remove_if(sections_.begin() + 1, sections_.end(),
                                 [&](const TSection& sec) { return SameName(sec.Name, section); }),
                  sections_.end());
  if (sections_.size() == before) return false;
  // Sections after a removed one shifted, so the section index is rebuilt on next use.
  sectionsIndexed_ = false;
  return true;
}
