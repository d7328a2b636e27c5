/*
 * Keeps a two-level key map and answers key presses with it. DefineKeyAction puts each first key
 * in Store.Root, found through the store's hash index, and each second key in its first key's
 * SecondKeys list. KeyPressed walks that tree one press at a time, holding Store.Pending between
 * the two presses of a pair. NextPair is a resumable walk shared by SaveToStream and by
 * GetFirstKeyPair/GetNextKeyPair, which all use Store.EnumIndex, so GetFirstKeyPair must start
 * each enumeration. LoadFromStream builds into a separate controller and moves its contents in
 * only after every entry has been read.
 */
#include "editor/settings/key_map.h"

#include <algorithm>

#include "base/stream_primitives.h"

namespace {
// The first %s is the name of the code being bound, the second the name of the code already there.
constexpr const char* kDuplicate = "Duplicate key sequence definition for\r\n\"%s\" and \"%s\"";

// Bytes a stored name and a stored pair take at the least.
constexpr int64_t kNameBytes = 4 + 1;
// Two 2-byte keys and a 4-byte code, as SaveToStream writes each pair.
constexpr int64_t kPairBytes = 2 + 2 + 4;

// A linear search of one second-key list. New nodes start without a command and with code -1,
// which is how DefineKeyAction tells a free pair from a bound one.
TKeyNode& FindOrAppend(std::vector<TKeyNode>& list, uint16_t key) {
  auto it = std::find_if(list.begin(), list.end(), [key](const TKeyNode& n) { return n.Key == key; });
  if (it != list.end()) return *it;
  list.push_back(TKeyNode{key, false, -1, {}});
  return list.back();
}

// A count read from the stream, refused when the bytes left cannot hold that many entries.
int32_t ReadCount(TStream& s, int64_t entryBytes) {
  const int32_t n = SReadLongint(s);
  // Dividing the bytes left, rather than multiplying the count, cannot overflow. With 20 bytes
  // left and kPairBytes 8, at most 2 pairs pass, so a count of 3 raises before any entry is read.
  // A negative count raises too.
  if (n < 0 || n > s.Remaining() / entryBytes) throw EReadError(SReadError);
  return n;
}
}  // namespace

std::vector<TKeyPair> TKeyStore::Walk() const {
  std::vector<TKeyPair> pairs;
  TKeyWalk at;
  for (TKeyPair p; NextPair(at, p);) pairs.push_back(p);
  return pairs;
}

bool TKeyStore::NextPair(TKeyWalk& at, TKeyPair& pair) const {
  // First phase: single keys in Root order. Reaching the end of Root switches to the second phase
  // with both counters reset.
  while (!at.InSecondKeys) {
    if (at.First == Root.size()) {
      at = {true, 0, 0};
      break;
    }
    const TKeyNode& n = Root[at.First++];
    if (n.HasCommand) {
      pair = {n.Key, 0, n.Code};
      return true;
    }
  }
  // Second phase: First counts from the back of Root, and Second restarts at 0 for each first key.
  // For Root [A, B] with A→x and B→y, z, this phase yields (B,y), (B,z), (A,x). Second is advanced
  // before returning, so the next call resumes after the pair just given.
  for (; at.First < Root.size(); ++at.First, at.Second = 0) {
    const TKeyNode& first = Root[Root.size() - 1 - at.First];
    while (at.Second < first.SecondKeys.size()) {
      const TKeyNode& n = first.SecondKeys[at.Second++];
      if (n.HasCommand) {
        pair = {first.Key, n.Key, n.Code};
        return true;
      }
    }
  }
  return false;
}

int TKeyStore::FindFirstKey(uint16_t key) const {
  auto it = rootIndex_.find(key);
  return it == rootIndex_.end() ? -1 : it->second;
}

TKeyNode& TKeyStore::FirstKey(uint16_t key) {
  // try_emplace records the index Root is about to get, and push_back runs only for a new key, so
  // the index map and Root stay in step. Indexes rather than pointers are kept, so Root's growth
  // does not spoil them.
  auto [it, added] = rootIndex_.try_emplace(key, static_cast<int>(Root.size()));
  if (added) Root.push_back(TKeyNode{key, false, -1, {}});
  return Root[static_cast<size_t>(it->second)];
}

void TKeyboardActionController::DefineKeyAction(TShortCut first, TShortCut second, int32_t code) {
  auto ambiguous = [&](int32_t existing) {
    return EAmbiguousKeyPair(Format(kDuplicate, GetActionCodeName(code), GetActionCodeName(existing)));
  };
  TKeyNode* node = &Store.FirstKey(first);
  if ((second & 0xFF) == 0) {
    // A key cannot become a single key while it starts pairs. The code of its first pair is the
    // one reported.
    if (!node->SecondKeys.empty()) throw ambiguous(node->SecondKeys.front().Code);
    node->HasCommand = true;
  } else if (!node->HasCommand) {
    node = &FindOrAppend(node->SecondKeys, second & 0xFF);
    node->HasCommand = true;
  }
  // When the first key is already a single key, node is still the root node, and its code set by
  // that binding makes this check raise.
  if (node->Code != -1) throw ambiguous(node->Code);
  node->Code = code;
}

void TKeyboardActionController::SetActionCodeName(int32_t code, const std::string& name) {
  // The search runs from the back, so a name set again for the same code moves to the end.
  // GetActionCodeName also searches from the back, so the last entry for a code wins even when a
  // loaded list repeats it.
  auto it = std::find_if(Names.rbegin(), Names.rend(), [code](const auto& n) { return n.second == code; });
  if (it != Names.rend()) Names.erase(std::next(it).base());
  Names.emplace_back(name, code);
}

std::string TKeyboardActionController::GetActionCodeName(int32_t code) const {
  auto it = std::find_if(Names.rbegin(), Names.rend(), [code](const auto& n) { return n.second == code; });
  return it == Names.rend() ? std::string() : it->first;
}

bool TKeyboardActionController::GetFirstKeyPair(int32_t code, TShortCut& first, TShortCut& second) {
  // Restarting EnumIndex makes the walk begin at the first single key. Only one enumeration can
  // run at a time, because they all share this place.
  Store.EnumIndex = {};
  return GetNextKeyPair(code, first, second);
}

bool TKeyboardActionController::GetNextKeyPair(int32_t code, TShortCut& first, TShortCut& second) {
  for (TKeyPair p; Store.NextPair(Store.EnumIndex, p);) {
    if (p.Code == code) {
      first = p.First;
      second = p.Second;
      return true;
    }
  }
  // EnumIndex stays at the end, so further GetNextKeyPair calls keep returning false until
  // GetFirstKeyPair is called.
  first = second = 0;
  return false;
}

void TKeyboardActionController::KeyPressed(uint16_t& key, TShiftState& shift, bool& handled) {
  handled = false;
  TShortCut combination = ShortCut(key, shift);
  const TKeyNode* node = nullptr;
  int rootIndex = -1;
  if (Store.Pending >= 0) {
    const std::vector<TKeyNode>& list = Store.Root[static_cast<size_t>(Store.Pending)].SecondKeys;
    combination &= 0xFF;
    auto it = std::find_if(list.begin(), list.end(), [combination](const TKeyNode& n) { return n.Key == combination; });
    if (it != list.end()) node = &*it;
  } else if ((rootIndex = Store.FindFirstKey(combination)) >= 0) {
    node = &Store.Root[static_cast<size_t>(rootIndex)];
  }
  // An unknown key, or an empty root node, cancels any pending pair and is left to the editor
  // untouched. A wrong second key is not consumed either.
  if (!node || (node->SecondKeys.empty() && !node->HasCommand)) {
    Store.Pending = -1;
    return;
  }
  handled = true;
  // Clearing key and shift keeps the editor from also acting on a press the map consumed.
  key = 0;
  shift = 0;
  if (!node->SecondKeys.empty()) {
    // A first key of pairs only arms Pending with its Root index; no command fires until the
    // second key.
    Store.Pending = rootIndex;
    return;
  }
  Store.Pending = -1;
  int32_t code = node->Code;
  // LastCode holds the code as bound, set before the handler runs.
  Store.LastCode = code;
  if (OnCommand) OnCommand(*this, code);
}

void TKeyboardActionController::Clear() {
  // A fresh store also drops the index, Pending, EnumIndex and LastCode.
  Store = TKeyStore(this);
  Names.clear();
}

void TKeyboardActionController::Assign(const TObject& source) {
  // The type is checked before anything is copied, so a wrong source leaves the map as it was.
  if (!dynamic_cast<const TKeyboardActionController*>(&source))
    throw Exception(Format("Cannot assign a %s to a %s", source.ClassName(), ClassName()));
  TSM_Base::Assign(source);
}

void TKeyboardActionController::SaveToStream(TStream& stream) const {
  SWriteLongint(stream, static_cast<int32_t>(Names.size()));
  for (const auto& [name, code] : Names) {
    SWriteLongint(stream, code);
    SWriteShortString(stream, name);
  }
  // Pairs go out in Walk order; LoadFromStream replays them through DefineKeyAction.
  const std::vector<TKeyPair> pairs = Store.Walk();
  SWriteLongint(stream, static_cast<int32_t>(pairs.size()));
  for (const TKeyPair& p : pairs) {
    SWriteWord(stream, p.First);
    SWriteWord(stream, p.Second);
    SWriteLongint(stream, p.Code);
  }
}

void TKeyboardActionController::LoadFromStream(TStream& stream) {
  // Read errors and the EAmbiguousKeyPair of a repeated pair are raised while only this temporary
  // is filled, so this map's members are untouched on failure.
  TKeyboardActionController loaded;
  for (int32_t n = ReadCount(stream, kNameBytes); n > 0; --n) {
    const int32_t code = SReadLongint(stream);
    loaded.Names.emplace_back(SReadShortString(stream), code);
  }
  for (int32_t n = ReadCount(stream, kPairBytes); n > 0; --n) {
    const TShortCut first = SReadWord(stream);
    const TShortCut second = SReadWord(stream);
    loaded.DefineKeyAction(first, second, SReadLongint(stream));
  }
  Names = std::move(loaded.Names);
  Store = std::move(loaded.Store);
  // The moved store's Owner still points at the temporary, so it is set back to this.
  Store.Owner = this;
}
