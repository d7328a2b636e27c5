#pragma once
// The key map of a language: key pairs (one shortcut, optionally followed by a second key, as
// in Ctrl+K then I) bound to editor command codes, with the commands' display names.
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/sm_base.h"
#include "platform/shortcut.h"

class TKeyboardActionController;

// Called when a key pair is recognised; the handler may change the code.
using TKeyboardActionEvent = std::function<void(TObject& sender, int32_t& code)>;

// A key of the map: a first key (the root list) or a second key (a first key's list).
struct TKeyNode {
  uint16_t Key = 0;
  bool HasCommand = false;
  int32_t Code = -1;
  std::vector<TKeyNode> SecondKeys;  // only for first keys; kept without modifiers
};

// One pair of the map as the stream and the enumeration give it.
struct TKeyPair {
  TShortCut First = 0;
  TShortCut Second = 0;  // 0 for a single key
  int32_t Code = -1;
};

// A place in the walk over the pairs of a store (see TKeyStore::Walk).
struct TKeyWalk {
  bool InSecondKeys = false;  // past the single keys
  size_t First = 0;           // first keys passed (in the second part counted from the last)
  size_t Second = 0;          // second keys of the current first key passed
};

// The two-level tree of key pairs. Lists keep the order in which keys were added.
class TKeyStore {
 public:
  explicit TKeyStore(const TKeyboardActionController* owner) : Owner(owner) {}

  TKeyWalk EnumIndex;  // place reached by the last GetFirstKeyPair/GetNextKeyPair
  const TKeyboardActionController* Owner;
  int Pending = -1;  // while a two-key sequence is typed: the index in Root of its first key
  std::vector<TKeyNode> Root;
  int32_t LastCode = -1;

  // The pairs in walk order: first every single key of Root in list order, then the second
  // keys of each first key, from the last first key back to the first.
  std::vector<TKeyPair> Walk() const;
  // The pair at AT or after it in walk order, and AT moved past it; false after the last.
  // A whole walk costs what the store holds.
  bool NextPair(TKeyWalk& at, TKeyPair& pair) const;
  // The index in Root of the first key KEY, -1 when there is none.
  int FindFirstKey(uint16_t key) const;
  // The node of first key KEY, appended to Root when it is not there yet.
  TKeyNode& FirstKey(uint16_t key);

 private:
  std::unordered_map<uint16_t, int> rootIndex_;  // first key -> its index in Root
};

class TKeyboardActionController : public TSM_Base {
 public:
  TKeyboardActionController() = default;
  TKeyboardActionController(const TKeyboardActionController&) = delete;
  TKeyboardActionController& operator=(const TKeyboardActionController&) = delete;

  TKeyboardActionEvent OnCommand;
  TKeyStore Store{this};
  // Display names with their command codes, in order of definition.
  std::vector<std::pair<std::string, int32_t>> Names;

  // Binds FIRST (then SECOND, unless its key code is 0) to CODE. A pair already bound, a
  // single key that starts two-key pairs, or a pair whose first key is already a single key
  // raises EAmbiguousKeyPair.
  void DefineKeyAction(TShortCut first, TShortCut second, int32_t code);
  void SetActionCodeName(int32_t code, const std::string& name);
  std::string GetActionCodeName(int32_t code) const;
  // The pairs bound to CODE one at a time in walk order; false, with both keys 0, after the
  // last one.
  bool GetFirstKeyPair(int32_t code, TShortCut& first, TShortCut& second);
  bool GetNextKeyPair(int32_t code, TShortCut& first, TShortCut& second);
  // Offers one key press to the map; a key that starts or completes a pair is consumed (KEY 0,
  // SHIFT empty, HANDLED true) and a completed pair fires OnCommand.
  void KeyPressed(uint16_t& key, TShiftState& shift, bool& handled);
  void Clear();

  // Copies another key map; anything else raises Exception "Cannot assign a %s to a %s".
  void Assign(const TObject& source) override;
  void SaveToStream(TStream& stream) const override;
  // Replaces the map by the stream's; a stream that is damaged or holds a repeated pair raises
  // and leaves the map as it was.
  void LoadFromStream(TStream& stream) override;

  const char* ClassName() const override { return "TKeyboardActionController"; }
};
