#pragma once
// Auto-replace: a word in the list, typed just before one of the activation keys, is replaced
// by its replacement and the key goes on as usual. The template machinery with no pop-up, no
// indentation, no caret marker and the key not consumed.
#include <functional>
#include <string>
#include <vector>

#include "editor/settings/code_templates.h"

class TAutoReplace : public TCodeTemplates {
 public:
  // The activation keys of a new or cleared list.
  static constexpr const char* kDefaultActivationKeys = ";,:.=()[]\\{Return}\\{Tab}\\{Space}";

  TAutoReplace();

  // Parses TEXT: a character stands for the key that types it; "\n" and "\r" (either case)
  // for Return, "\s" Space, "\t" Tab, "\{name}" a named key (backspace, delete, down, end,
  // home, insert, left, f1..f12, pagedown, pageup, return, right, space, up, tab), "\c" the
  // key of c when c needs no modifier. "\{" without "}" raises EVizodiVidu "Bad key
  // specifier" and changes nothing.
  void SetActivateKeys(const std::string& text);
  const std::string& ActivationKeysText() const { return activationKeysText_; }
  // Key values: virtual-key code plus 0x100 Shift, 0x200 Ctrl, 0x400 Alt; each once.
  const std::vector<uint16_t>& ActivationKeys() const { return activationKeys_; }

  // False when inactive or without activation keys; else whether KEY with SHIFT is one of them.
  bool IsActivateKey(uint16_t key, TShiftState shift) const override;
  // Adds or replaces WORD's replacement.
  void AddEntry(const std::string& word, const std::string& replacement) { AddMacro(word, "", replacement, false); }
  // Removes every entry and restores the default activation keys.
  void Clear() override;

  // The template stream, then the activation-key text as a short string.
  void SaveToStream(TStream& stream) const override;
  // A failed load (a read error or a bad key text) leaves the list as it was.
  void LoadFromStream(TStream& stream) override;

  const char* ClassName() const override { return "TAutoReplace"; }

 private:
  std::string activationKeysText_;
  std::vector<uint16_t> activationKeys_;
};

// The editor's two character classes: word characters and the characters that start words.
struct TWordCharTests {
  std::function<bool(char)> IsWordChar;
  std::function<bool(char)> IsWordStart;
};

// Whether NAME, the list word typed just before the caret, may be replaced by REPLACEMENT:
// a name ending in a word character must not run on into a word character at the caret, and
// a replacement starting with a word-start character must not join a word character just
// before the name. STREAM is used to read the text around the name, which starts at NAMESTART.
bool AutoReplaceAllowed(TCustomEdStream& stream, int32_t nameStart, const std::string& name,
                        const std::string& replacement, const TWordCharTests& tests);
