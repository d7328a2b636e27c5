/*
 * Turns a lower-case key name into its virtual-key code by binary search over a table sorted by
 * name.
 */
#include "editor/settings/key_names.h"

#include <algorithm>
#include <iterator>

#include "platform/key_codes.h"

namespace {
struct KeyName {
  std::string_view name;
  uint16_t code;
};

// Sorted by name.
constexpr KeyName kNames[] = {
    {"backspace", VK_BACK}, {"delete", VK_DELETE}, {"down", VK_DOWN},    {"end", VK_END},
    {"f1", VK_F1},          {"f10", VK_F10},       {"f11", VK_F11},      {"f12", VK_F12},
    {"f2", VK_F2},          {"f3", VK_F3},         {"f4", VK_F4},        {"f5", VK_F5},
    {"f6", VK_F6},          {"f7", VK_F7},         {"f8", VK_F8},        {"f9", VK_F9},
    {"home", VK_HOME},      {"insert", VK_INSERT}, {"left", VK_LEFT},    {"pagedown", VK_NEXT},
    {"pageup", VK_PRIOR},   {"return", VK_RETURN}, {"right", VK_RIGHT},  {"space", VK_SPACE},
    {"tab", VK_TAB},        {"up", VK_UP},
};
// lower_bound needs the order, so an entry added out of place fails to compile. Note that "f10"
// sorts before "f2" as text.
static_assert(std::is_sorted(std::begin(kNames), std::end(kNames),
                             [](const KeyName& a, const KeyName& b) { return a.name < b.name; }));
}  // namespace

uint16_t KeyNameToCode(std::string_view name) {
  auto it = std::lower_bound(std::begin(kNames), std::end(kNames), name,
                             [](const KeyName& k, std::string_view n) { return k.name < n; });
  // Only an exact match returns a code. "f" lands on "f1" and yields 0.
  return it != std::end(kNames) && it->name == name ? it->code : 0;
}
