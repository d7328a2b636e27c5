/*
 * Parses the activation-key notation into key values with modifier bits, tests typed keys against
 * that list, and stores the notation after the template data; AutoReplaceAllowed separately
 * decides from the surrounding characters whether a name may be replaced.
 */
#include "editor/settings/auto_replace.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "base/stream_primitives.h"
#include "base/string_scanner.h"
#include "editor/settings/key_names.h"
#include "platform/key_scan.h"
#include "platform/string_table.h"

namespace {
// The key value of one entry of the notation at the scanner's position; 0 for none.
uint16_t ReadActivationKey(TStringScanner& s) {
  char c = s.yychar();
  s.yyadvance();
  if (c != '\\') {
    // VkKeyScan gives the key in its low byte and the shift state in its high byte, and a negative
    // value when the character has no key.
    int16_t scan = VkKeyScan(c);
    return scan < 0 ? 0 : static_cast<uint16_t>(scan);
  }
  c = s.yychar();
  s.yyadvance();
  switch (c) {
    // "\n" and "\r" both give 13, "\s" gives 32 and "\t" gives 9.
    case 'n': case 'N': case 'r': case 'R': return 13;
    case 's': return 32;
    case 't': return 9;
    case '{': {
      std::string name;
      // Only letters and digits are kept, in lower case, so "\{Page Down}" looks up "pagedown"; a
      // brace never closed throws.
      while (!s.yyeof() && s.yychar() != '}') {
        char n = s.yychar();
        if (std::isalnum(static_cast<unsigned char>(n))) name.push_back(TSM_lower(n));
        s.yyadvance();
      }
      if (s.yyeof()) throw EVizodiVidu(LoadStr(SBadKeySpecifier));
      s.yyadvance();
      return KeyNameToCode(name);
    }
    default: {
      // Only a key typed without modifiers: "\(" is Shift with 9 and gives nothing.
      int16_t scan = VkKeyScan(c);
      return scan < 0 || (scan & 0xFF00) ? 0 : static_cast<uint16_t>(scan);
    }
  }
}
}  // namespace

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
  // The list is built in full before it replaces the old one, so a throw while parsing leaves the
  // previous keys and text in place.
  activationKeys_ = std::move(keys);
  activationKeysText_ = text;
}

bool TAutoReplace::IsActivateKey(uint16_t key, TShiftState shift) const {
  // An empty notation turns the feature off, and keys above 0xFF never match.
  if (!Active || activationKeysText_.empty() || key > 0xFF) return false;
  uint16_t value = key;
  if (shift & ssShift) value |= ksShift;
  if (shift & ssCtrl) value |= ksCtrl;
  if (shift & ssAlt) value |= ksAlt;
  return std::find(activationKeys_.begin(), activationKeys_.end(), value) != activationKeys_.end();
}

void TAutoReplace::Clear() {
  Reset();
  SetActivateKeys(kDefaultActivationKeys);
}

void TAutoReplace::SaveToStream(TStream& stream) const {
  TCodeTemplates::SaveToStream(stream);
  SWriteShortString(stream, activationKeysText_);
}

void TAutoReplace::LoadFromStream(TStream& stream) {
  // Reading goes into a temporary that is swapped in only after both reads succeed, so a failing
  // stream leaves this object as it was.
  TAutoReplace loaded;
  loaded.ReadStream(stream);
  loaded.SetActivateKeys(SReadShortString(stream));
  SwapContents(loaded);
  activationKeysText_.swap(loaded.activationKeysText_);
  activationKeys_.swap(loaded.activationKeys_);
}

bool AutoReplaceAllowed(TCustomEdStream& stream, int32_t nameStart, const std::string& name,
                        const std::string& replacement, const TWordCharTests& tests) {
  bool allowed = true;
  // A name ending in a word character is replaced only if the character after it is not one, so
  // "teh" is not replaced inside "tehx".
  if (!name.empty() && tests.IsWordChar(name.back())) {
    stream.SetYYpos(nameStart + static_cast<int32_t>(name.size()));
    allowed = !tests.IsWordChar(stream.GetYYchar());
  }
  // A replacement starting a word also needs a non-word character just before the name.
  if (allowed && nameStart > 0 && !replacement.empty() && tests.IsWordStart(replacement[0])) {
    stream.SetYYpos(nameStart - 1);
    allowed = !tests.IsWordChar(stream.GetYYchar());
  }
  // The stream goes back to the name's start whatever the result.
  stream.SetYYpos(nameStart);
  return allowed;
}
