/*
 * Holds each command's key pairs, read from a key map the first time they are needed, converts one
 * pair to and from its list text, and rebuilds a whole map from the edited records. RebuildKeyMap
 * calls FillFrom for each command before defining keys, so pairs that were never shown still reach
 * the new map.
 */
#include "highlighter/options/command_key_lists.h"

#include <algorithm>

#include "editor/settings/key_map.h"

void TCommandKeys::FillFrom(TKeyboardActionController& map) {
  if (!Pairs.empty() || Edited) return;
  TShortCut first = 0, second = 0;
  // The walk also stops at the first pair whose first key is 0.
  for (bool more = map.GetFirstKeyPair(Code, first, second); more && first != 0;
       more = map.GetNextKeyPair(Code, first, second))
    Pairs.emplace_back(first, second);
}

void TCommandKeys::StripNulls() {
  std::erase_if(Pairs, [](const TKeyPairValue& p) { return p.first == 0; });
}

void TCommandKeys::Delete(const TKeyPairValue& pair) {
  auto it = std::find(Pairs.begin(), Pairs.end(), pair);
  if (it != Pairs.end()) Pairs.erase(it);
  Edited = true;
}

std::string KeyPairLine(const TKeyPairValue& pair) {
  const std::string second = pair.second ? ShortCutToText(pair.second) : "<none>";
  return "[" + ShortCutToText(pair.first) + "]  [" + second + "]";
}

TKeyPairValue ParseKeyPairLine(const std::string& line) {
  if (line.size() < 2 || line.front() != '[') return {0, 0};
  // The first key ends at the first "]" that no other "]" follows.
  size_t end = 1;
  while (end < line.size() && !(line[end] == ']' && (end + 1 >= line.size() || line[end + 1] != ']'))) ++end;
  if (end >= line.size()) return {0, 0};
  const std::string first = line.substr(1, end - 1);
  std::string second;
  const std::string gap = "]  [";
  // Without the exact gap and a closing bracket, the second key stays empty.
  if (line.compare(end, gap.size(), gap) == 0 && line.back() == ']' && line.size() > end + gap.size())
    second = line.substr(end + gap.size(), line.size() - end - gap.size() - 1);
  return {TextToShortCut(first), second == "<none>" ? TShortCut{0} : TextToShortCut(second)};
}

void RebuildKeyMap(const std::vector<TCommandLine>& commands, TKeyboardActionController& working) {
  TKeyboardActionController map;
  for (const TCommandLine& line : commands) {
    line.Keys->FillFrom(working);
    map.SetActionCodeName(line.Keys->Code, line.Name);
  }
  for (const TCommandLine& line : commands)
    for (const TKeyPairValue& pair : line.Keys->Pairs)
      if (pair.first != 0) map.DefineKeyAction(pair.first, pair.second, line.Keys->Code);
  working.Assign(map);
}
