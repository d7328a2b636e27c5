/*
 * Keeps named templates in a map keyed by the stored name and puts each name, reversed, into the
 * inherited keyword trie with the entry's address as payload, so a match read backwards from the
 * caret leads straight to its entry. Any removal rebuilds the trie from the map, and SwapEntries
 * moves map and trie together so the addresses keep pointing into the map that owns them.
 * TCodeTemplates adds the binary stream form and the bracketed text file. Both loaders fill a
 * fresh object and swap it in only after reading succeeds, so a throw leaves the current templates
 * untouched.
 */
#include "editor/settings/code_templates.h"

#include "base/stream_primitives.h"
#include "base/string_scanner.h"
#include "editor/document/line.h"
#include "editor/document/normalise.h"
#include "platform/atomic_file.h"

namespace {

// Blanks and control characters off both ends.
std::string TrimmedControlsAndBlanks(const std::string& s) {
  // Bytes are compared as unsigned, so only bytes up to 0x20 are stripped and UTF-8 bytes (0x80
  // and up) stay; "  for\t" gives "for".
  size_t b = 0, e = s.size();
  while (b < e && static_cast<uint8_t>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<uint8_t>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

// The lines of TEXT (ended by CR LF, LF or CR; the last may lack its end), each ended by CR LF.
std::string WithCrLfLines(const std::string& bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 16);
  size_t i = 0;
  while (i < bytes.size()) {
    // CR, LF or the pair CR LF each end one line: "a\rb\r\nc" gives "a\r\nb\r\nc\r\n", and a final
    // line break adds no empty line.
    size_t end = bytes.find_first_of("\r\n", i);
    if (end == std::string::npos) end = bytes.size();
    out.append(bytes, i, end - i).append("\r\n");
    i = end + 1;
    // Only a CR followed by LF swallows that LF, so "\n\r" counts as two line ends; the i < size
    // test keeps bytes[end] from being read once end is the text's size.
    if (i < bytes.size() && bytes[end] == '\r' && bytes[i] == '\n') ++i;
  }
  return out;
}

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// Reads the templates of a text whose every line ends with CR LF into TEMPLATES.
void ParseTemplateText(const std::string& text, TMacroKeywords& templates) {
  TStringScanner s;
  s.Init(text);
  for (;;) {
    while (!s.yyeof() && s.yychar() != '[') s.yyadvance();
    if (s.yyeof()) break;
    s.yyadvance();
    std::string name, description;
    // The name stops at "|", "]" or the line's end, and the description at "]" or the line's end,
    // so a header without "]" still counts.
    while (!s.yyeof() && !IsLineBreak(s.yychar()) && s.yychar() != ']' && s.yychar() != '|') {
      name.push_back(s.yychar());
      s.yyadvance();
    }
    if (s.yychar() == '|') {
      s.yyadvance();
      while (!s.yyeof() && !IsLineBreak(s.yychar()) && s.yychar() != ']') {
        description.push_back(s.yychar());
        s.yyadvance();
      }
    }
    if (s.yychar() == ']') s.yyadvance();
    // Only the header's own CR LF is skipped, so a blank first body line survives.
    for (int i = 0; i < 2 && IsLineBreak(s.yychar()); ++i) s.yyadvance();
    // The body runs up to a line that begins with "[" or the end; the line break before
    // that is not part of it.
    std::string body;
    // Trace "[for | loop]\r\nfor x\r\n[if]\r\n": the body collects "for x\r\n", stops on "[", and
    // the two pops leave "for x"; a "[" inside a line is body text, and CR LF inside longer bodies
    // is left for AddMacro to normalise.
    while (!s.yyeof() && s.yychar() != '[') {
      while (!s.yyeof() && s.yychar() != '\n') {
        body.push_back(s.yychar());
        s.yyadvance();
      }
      body.push_back('\n');
      s.yyadvance();
    }
    if (!body.empty()) body.pop_back();  // the "\n" after the last line
    if (!body.empty() && body.back() == '\r') body.pop_back();
    // Names are added case-insensitively, so a later header with the same name in another case
    // replaces the earlier description and body.
    templates.AddMacro(TrimmedControlsAndBlanks(name), TrimmedControlsAndBlanks(description), body, false);
  }
}
}  // namespace

// ---- TMacroKeywords

TMacroKeywords::TMacroKeywords() { CurrentStates = TSet256::Of({0}); }

bool TMacroKeywords::IsActivateKey(uint16_t key, TShiftState shift) const {
  return Active && ShortCut(key, shift) == ActivationKey;
}

// The name goes in reversed because matching reads backwards from the caret; the payload is the
// entry's address, which stays valid because each entry has its own heap block that map inserts do
// not move.
void TMacroKeywords::AddToTrie(const TTemplateEntry& entry) {
  TKeywords::Add(StrReverse(entry.Name), false, reinterpret_cast<intptr_t>(&entry), TSet256::Of({0}), TSM_CharGroup());
}

void TMacroKeywords::AddMacro(const std::string& name, const std::string& description, const std::string& body,
                              bool caseSensitive) {
  const std::string key = caseSensitive ? name : TSM_Lowered(name);
  // The map is made on the first add only, so Entries() stays null until then, which FileText,
  // SaveToFile and SaveToStream treat as no list.
  if (!entries_) entries_ = std::make_unique<TEntries>();
  auto it = entries_->find(key);
  if (it != entries_->end()) {
    // The trie already leads to this entry; only its texts change.
    it->second->Description = description;
    it->second->Body = NormaliseText(body);
    return;
  }
  auto entry = std::make_unique<TTemplateEntry>(TTemplateEntry{key, description, NormaliseText(body)});
  AddToTrie(*entry);
  entries_->emplace(key, std::move(entry));
}

void TMacroKeywords::Define(const std::string& name, const std::string& description, const std::string& body) {
  // Removing first rebuilds the trie without the old entry, so the new template goes in as a fresh
  // entry rather than updating the old one's texts.
  Remove(name);
  AddMacro(name, description, body, false);
}

void TMacroKeywords::Remove(const std::string& name) {
  // An unknown name changes nothing; otherwise the erased entry's address is still in the trie,
  // which must therefore be rebuilt from the remaining entries.
  if (!entries_ || entries_->erase(TSM_Lowered(name)) == 0) return;
  Invalidate();
}

void TMacroKeywords::Invalidate() {
  TKeywords::Clear();
  if (entries_)
    for (const auto& [name, entry] : *entries_) AddToTrie(*entry);
}

void TMacroKeywords::Reset() {
  // Nothing is rebuilt here; Entries() becomes null, as it was before the first add.
  TKeywords::Clear();
  entries_.reset();
}

bool TMacroKeywords::IsTemplateKnown(const std::string& name, std::string& body) const {
  if (!entries_) return false;
  auto it = entries_->find(TSM_Lowered(name));
  if (it == entries_->end()) return false;
  // BODY is left unchanged when the answer is false.
  body = it->second->Body;
  return true;
}

const TTemplateEntry* TMacroKeywords::MatchBeforeCaret(TCustomEdStream& stream) {
  // At the text's start nothing stands before the caret.
  if (stream.GetYYpos() <= 0) return nullptr;
  // Stepping back one character puts the stream on the last character before the caret, where the
  // backward match over reversed names starts.
  stream.yyretard();
  int32_t seg, start, length;
  TKeywordPayload* p = MatchStream(stream, false, false, seg, start, length);
  if (!p) return nullptr;
  // Trace "xFor" with the caret at 4: the match starts on "r" and finds the reversed "rof" of
  // length 3 with the name's start at 1, so TypedWord becomes "For" in the text's own case and the
  // stream returns to 1.
  const int32_t first = stream.GetYYpos();
  TypedWord.clear();
  for (int32_t i = 0; i < length; ++i) {
    TypedWord.push_back(stream.GetYYchar());
    stream.yyadvance();
  }
  stream.SetYYpos(first);
  // Data holds the entry address that AddToTrie stored.
  return reinterpret_cast<const TTemplateEntry*>(p->Data);
}

void TMacroKeywords::SwapEntries(TMacroKeywords& other) {
  // Trie and map move together, so each object's trie still leads only to entries its own map
  // owns.
  SwapTrie(other);
  entries_.swap(other.entries_);
}

// ---- TCodeTemplates

void TCodeTemplates::Assign(const TObject& source) {
  // The type is checked before anything is copied, so a wrong source raises and leaves the
  // templates unchanged; a TAutoReplace source passes.
  if (!dynamic_cast<const TCodeTemplates*>(&source))
    throw Exception(Format("Cannot assign %s to %s", source.ClassName(), ClassName()));
  TMacroKeywords::Assign(source);
}

void TCodeTemplates::SaveToStream(TStream& stream) const {
  const TEntries* entries = Entries();
  // A missing list is written as a count of 0, for which ReadStream adds nothing, so Entries() is
  // still null after the round trip.
  SWriteLongint(stream, entries ? static_cast<int32_t>(entries->size()) : 0);
  if (entries) {
    for (const auto& [name, entry] : *entries) {
      SWriteShortString(stream, name);
      SWriteShortString(stream, entry->Description);
      SWriteString(stream, entry->Body);
    }
  }
  SWriteString(stream, ShortCutToText(ActivationKey));
  SWriteBoolean(stream, Active);
}

void TCodeTemplates::ReadStream(TStream& stream) {
  Reset();
  int32_t count = SReadLongint(stream);
  // Each template takes at least 6 bytes: two length bytes and an int32 length.
  if (count > stream.Remaining() / 6) throw EReadError(SReadError);
  // A count of 10 with 40 bytes left fails before any template is read, since 40 / 6 is 6; a
  // negative count reads none.
  for (int32_t i = 0; i < count; ++i) {
    std::string name = SReadShortString(stream);
    std::string description = SReadShortString(stream);
    std::string body = SReadString(stream);
    AddMacro(name, description, body, false);
  }
  ActivationKey = TextToShortCut(SReadString(stream));
  Active = SReadBoolean(stream);
}

void TCodeTemplates::SwapContents(TCodeTemplates& other) {
  // Only templates, ActivationKey and Active move; OnFire, the pop-up state and the other flags
  // stay with each object.
  SwapEntries(other);
  std::swap(ActivationKey, other.ActivationKey);
  std::swap(Active, other.Active);
}

void TCodeTemplates::LoadFromStream(TStream& stream) {
  TCodeTemplates loaded;
  // If reading throws, this object is untouched and the half-read templates go away with LOADED.
  loaded.ReadStream(stream);
  SwapContents(loaded);
}

std::string TCodeTemplates::FileText() const {
  std::string text;
  if (const TEntries* entries = Entries()) {
    for (const auto& [name, entry] : *entries) {
      // Names are written lower-cased as stored, with " | " that the parser trims off again; every
      // body line gets CR LF, so "a\rb" becomes "a\r\nb\r\n".
      text += "[" + name + " | " + entry->Description + "]\r\n";
      text += WithCrLfLines(entry->Body);
    }
  }
  return text;
}

void TCodeTemplates::SaveToFile(const std::string& fileName) const {
  // With no list the existing file is left alone; an empty list still writes an empty file.
  if (!Entries()) return;
  const std::string text = FileText();
  // The new text replaces the file in one rename, so a failed write leaves the old file whole.
  const bool written = RewriteFileLocked(fileName, [&](const TFileContents&, std::string& replacement) {
    replacement = text;
    return TFileEdit::Replace;
  });
  if (!written) throw EFCreateError(Format("Cannot create file \"%s\"", fileName));
}

void TCodeTemplates::LoadFromFile(const std::string& fileName) {
  TMemoryStream bytes;
  try {
    bytes.LoadFromFile(fileName);
  } catch (const EFOpenError&) {
    // Only an open failure is reworded with the file name; other errors from loading pass through.
    throw EFOpenError(Format("Cannot open file \"%s\" for reading", fileName));
  }
  TCodeTemplates loaded;
  // Line ends are made CR LF first, because ParseTemplateText expects them.
  ParseTemplateText(WithCrLfLines(bytes.Bytes()), loaded);
  // Only the templates are swapped in, so ActivationKey and Active keep their values; an empty
  // file leaves no list at all.
  SwapEntries(loaded);
}
