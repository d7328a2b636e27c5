#pragma once
// The Key Assignments page's model: every command's key pairs as the user edits them, the
// text of one pair in the keys list and its parse, and the key map rebuilt from them on OK.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/shortcut.h"

class TKeyboardActionController;

using TKeyPairValue = std::pair<TShortCut, TShortCut>;  // first key, second key (0: none)

// One command of the list. Its pairs are read from the key map the first time they are
// needed; a deletion marks the command edited, so an emptied list is not read again.
struct TCommandKeys {
  bool Edited = false;
  int32_t Code = 0;
  std::vector<TKeyPairValue> Pairs;

  // Reads the pairs of Code from MAP unless they were read or edited already.
  void FillFrom(TKeyboardActionController& map);
  // Drops the pairs without a first key.
  void StripNulls();
  // Removes the first pair equal to PAIR and marks the command edited.
  void Delete(const TKeyPairValue& pair);
};

// "[Ctrl+K]  [Q]", or "[F5]  [<none>]" without a second key.
std::string KeyPairLine(const TKeyPairValue& pair);
// The pair a line of KeyPairLine stands for; the key "]" itself is written "]]" before its
// closing bracket ("[Ctrl+]]  [<none>]"). Keys that are no shortcut give 0.
TKeyPairValue ParseKeyPairLine(const std::string& line);

// A command line of the list: its display name and its record.
struct TCommandLine {
  std::string Name;
  TCommandKeys* Keys;
};

// Builds a new key map from COMMANDS (in list order: names first, then every pair) and, when
// every pair is accepted, assigns it to WORKING. A refused pair raises the key map's
// exception and leaves WORKING as it was.
void RebuildKeyMap(const std::vector<TCommandLine>& commands, TKeyboardActionController& working);
