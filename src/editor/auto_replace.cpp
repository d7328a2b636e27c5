/*
 * Parses the activation-key notation (plain characters, backslash escapes and named keys in
 * "\{...}") into a list of distinct key values, and tests keystrokes against that list. It saves
 * and loads the notation text after the template data, and decides whether an auto-replacement may
 * fire at a word boundary. SetActivateKeys is the only place shown that parses the text into the
 * list. IsActivateKey ORs the modifier flags onto the key before looking it up, so a keystroke
 * matches only an entry that carries the same flags.
 */
#include "editor/auto_replace.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "editor/string_scanner.h"
#include "highlighter/stream_primitives.h"
#include "platform/key_scan.h"
#include "platform/string_table.h"

namespace {
struct KeyName {
  const char* name;
  uint16_t vk;
};
// The names "\{...}" may use, with their virtual-key codes.
constexpr KeyName kKeyNames[] = {
    {"backspace", 8}, {"delete", 46}, {"down", 40},   {"end", 35},     {"f1", 112},      {"f10", 121},
    {"f11", 122},     {"f12", 123},   {"f2", 113},    {"f3", 114},     {"f4", 115},      {"f5", 116},
    {"f6", 117},      {"f7", 118},    {"f8", 119},    {"f9", 120},     {"home", 36},     {"insert", 45},
    {"left", 37},     {"pagedown", 34}, {"pageup", 33}, {"return", 13}, {"right", 39},   {"space", 32},
    {"tab", 9},       {"up", 38},
};

// This is a linear search by exact name. The caller has already lowercased the name and dropped
// non-alphanumerics, so "Page Down" finds "pagedown". Unknown names give 0, which SetActivateKeys
// drops.
uint16_t NamedKey(const std::string& name) {
  for (const KeyName& k : kKeyNames)
    if (name == k.name) return k.vk;
  return 0;
}

// The key value of one entry of the notation at the scanner's position; 0 for none.
uint16_t ReadActivationKey(TStringScanner& s) {
  // Each call consumes one entry: a single character, or a backslash and what follows it. An
  // unescaped character keeps the whole scan value, high byte included, unlike the escaped default
  // case below. A negative scan gives 0.
  char c = s.yychar();
  s.yyadvance();
  if (c != '\\') {
    int16_t scan = VkKeyScan(c);
    return scan < 0 ? 0 : static_cast<uint16_t>(scan);
  }
  c = s.yychar();
  s.yyadvance();
  switch (c) {
    // "\n" and "\r" in either case both mean Return (13). "\s" (space) and "\t" (Tab) are
    // lowercase only.
    case 'n': case 'N': case 'r': case 'R': return 13;
    case 's': return 32;
    case 't': return 9;
    case '{': {
      std::string name;
      // Reads up to the closing brace, keeping only letters and digits, lowercased: "\{Page-Up}"
      // gives "pageup".
      while (!s.yyeof() && s.yychar() != '}') {
        char n = s.yychar();
        if (std::isalnum(static_cast<unsigned char>(n))) name.push_back(TSM_lower(n));
        s.yyadvance();
      }
      // An unclosed brace throws out of SetActivateKeys before it assigns anything, so the
      // previous keys and text stay.
      if (s.yyeof()) throw EVizodiVidu(LoadStr(SBadKeySpecifier));
      s.yyadvance();
      return NamedKey(name);
    }
    default: {
      // Only a key typed without modifiers: "\(" is Shift with 9 and gives nothing.
      int16_t scan = VkKeyScan(c);
      return scan < 0 || (scan & 0xFF00) ? 0 : static_cast<uint16_t>(scan);
    }
  }
}
}  // namespace

// Every option starts off, and the default notation is parsed, so a fresh object already holds a
// key list.
TAutoReplace::TAutoReplace() {
  SwallowKey = false;
  IndentBody = false;
  CaretMarker = false;
  AllowPopup = false;
  SetActivateKeys(kDefaultActivationKeys);
}

void TAutoReplace::SetActivateKeys(const std::string& text) {
  std::vector<uint16_t> keys;
  TStringScanner s;
  s.Init(text);
  while (!s.yyeof()) {
    uint16_t key = ReadActivationKey(s);
    // 0 is no key; keeping it would let keys that have no value fire.
    if (key != 0 && std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
  }
  // The list and its text are replaced together, and only after the whole text has parsed without
  // throwing.
  activationKeys_ = std::move(keys);
  activationKeysText_ = text;
}

bool TAutoReplace::IsActivateKey(uint16_t key, TShiftState shift) const {
  // The key code itself must fit in one byte. Modifier flags are then ORed on, so Shift with 9
  // matches only an entry parsed with ksShift.
  if (!Active || activationKeysText_.empty() || key > 0xFF) return false;
  uint16_t value = key;
  if (shift & ssShift) value |= ksShift;
  if (shift & ssCtrl) value |= ksCtrl;
  if (shift & ssAlt) value |= ksAlt;
  return std::find(activationKeys_.begin(), activationKeys_.end(), value) != activationKeys_.end();
}

// Reset clears the template data, and the keys then return to the defaults, not to none.
void TAutoReplace::Clear() {
  Reset();
  SetActivateKeys(kDefaultActivationKeys);
}

void TAutoReplace::SaveToStream(TStream& stream) const {
  TCodeTemplates::SaveToStream(stream);
  SWriteShortString(stream, activationKeysText_);
}

void TAutoReplace::LoadFromStream(TStream& stream) {
  // Everything is read into a fresh object first, so a read or parse that throws leaves this one
  // untouched. Only then are the templates, the text and the list swapped in.
  TAutoReplace loaded;
  loaded.ReadStream(stream);
  loaded.SetActivateKeys(SReadShortString(stream));
  SwapContents(loaded);
  activationKeysText_.swap(loaded.activationKeysText_);
  activationKeys_.swap(loaded.activationKeys_);
}

// A name that ends in a word character must not be followed by one. A replacement that begins with
// a word-start character must not follow a word character. For example, "for" inside "format" is
// refused because 'm' follows it.
bool AutoReplaceAllowed(TCustomEdStream& stream, int32_t nameStart, const std::string& name,
                        const std::string& replacement, const TWordCharTests& tests) {
  bool allowed = true;
  if (!name.empty() && tests.IsWordChar(name.back())) {
    stream.SetYYpos(nameStart + static_cast<int32_t>(name.size()));
    allowed = !tests.IsWordChar(stream.GetYYchar());
  }
  // At position 0 nothing precedes the name, so this test is skipped.
  if (allowed && nameStart > 0 && !replacement.empty() && tests.IsWordStart(replacement[0])) {
    stream.SetYYpos(nameStart - 1);
    allowed = !tests.IsWordChar(stream.GetYYchar());
  }
  // The stream is left at the name's start whatever the answer.
  stream.SetYYpos(nameStart);
  return allowed;
}
