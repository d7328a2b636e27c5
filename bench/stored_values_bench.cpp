// Stored values a user may be given, read whole against a quarter of them, in the same run: the
// key-assignment value of the registry with 1,019,904 two-key pairs (8 MB of bytes, 16 MB as the
// registry file's hex) loaded and asked for every command's pairs, and a POD line of 500,000
// nested "F<" codes stripped. Work that grows with what is stored shows a ratio near 4 between
// the two where both sizes meet the same caches, and up to about 8 where a quarter of the key
// map (8 MB of nodes, walked once per command) stays in the processor's last cache and the
// whole (32 MB) does not; work that grows with its square would show 16.
#include <cstdio>
#include <string>

#include "base/stream_primitives.h"
#include "bench_support.h"
#include "editor/settings/key_map.h"
#include "highlighter/storage/registry_styles.h"
#include "ide/help/pod_document.h"

namespace {
constexpr int kSecondKeys = 249, kCodes = 48;
// At most: four times the input, linear with room for the caches; the key map's walks cross the
// last cache's size on many machines, so its aim has room for that.
constexpr double kPodAim = 6, kKeyMapAim = 10;

// The registry value of FIRSTKEYS first keys with kSecondKeys second keys each.
std::string KeyValue(int firstKeys) {
  TKeyboardActionController map;
  for (int code = 0; code < kCodes; ++code) map.SetActionCodeName(code, "command " + std::to_string(code));
  for (int i = 0; i < firstKeys; ++i)
    for (int j = 0; j < kSecondKeys; ++j)
      map.DefineKeyAction(static_cast<TShortCut>(0x4000 + 1 + i), static_cast<TShortCut>(1 + j), (i + j) % kCodes);
  return KeyMapToRegistryBinary(map);
}

// Loads VALUE and asks for every command's pairs, as the start-up and the options dialog do.
size_t LoadAndList(const std::string& value) {
  TKeyboardActionController map;
  KeyMapFromRegistryBinary(map, value);
  size_t pairs = 0;
  for (int code = 0; code < kCodes; ++code) {
    TShortCut first = 0, second = 0;
    for (bool more = map.GetFirstKeyPair(code, first, second); more; more = map.GetNextKeyPair(code, first, second))
      ++pairs;
  }
  return pairs;
}

std::string NestedCodes(int count) {
  std::string line;
  for (int i = 0; i < count; ++i) line += "F<";
  return line + "x";
}

bool Report(const char* what, double small, double large, double aim) {
  const double ratio = large / small;
  std::printf("  %s: quarter %.1f ms, whole %.1f ms, ratio %.2f (aim: at most %.0f)\n", what, small * 1e3,
              large * 1e3, ratio, aim);
  return ratio <= aim;
}
}  // namespace

int main() {
  KeepFreedMemory();
  bool ok = true;

  const std::string quarterKeys = KeyValue(1024), wholeKeys = KeyValue(4096);
  if (LoadAndList(wholeKeys) != size_t{4096} * kSecondKeys) {
    std::fprintf(stderr, "the key map lost pairs\n");
    return 1;
  }
  std::printf("key map: load the registry value (KeyMapFromRegistryBinary), then GetFirstKeyPair and\n"
              "GetNextKeyPair for each of the 48 commands; quarter %d pairs (%zu bytes), whole %d pairs (%zu bytes)\n",
              1024 * kSecondKeys, quarterKeys.size(), 4096 * kSecondKeys, wholeKeys.size());
  const auto [keysSmall, keysLarge] = BestInTurn(3, [&] { LoadAndList(quarterKeys); }, [&] { LoadAndList(wholeKeys); });
  ok = Report("key map", keysSmall, keysLarge, kKeyMapAim) && ok;

  const std::string quarterPod = NestedCodes(125000), wholePod = NestedCodes(500000);
  if (StripPodCodes(wholePod) != "x") {
    std::fprintf(stderr, "the POD codes were not stripped\n");
    return 1;
  }
  std::printf("POD codes: StripPodCodes of one line of nested \"F<\" codes; quarter 125,000 codes, whole 500,000\n");
  const auto [podSmall, podLarge] = BestInTurn(5, [&] { StripPodCodes(quarterPod); }, [&] { StripPodCodes(wholePod); });
  ok = Report("POD codes", podSmall, podLarge, kPodAim) && ok;
  return ok ? 0 : 1;
}
