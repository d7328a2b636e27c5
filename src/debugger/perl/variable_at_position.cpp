/*
 * Finds the variable under a text position for watches and value hints, using only character tests
 * and no Perl parsing. It walks back from the position to a sigil, walks forward over name and
 * subscript characters, then rejects shapes that are not a single variable or element. On success
 * it returns the name and moves the position to the sigil. For example, in "x = $a[1];" from the
 * 'a' it yields "$a[1]", start 4, as a subscript.
 */
#include "debugger/perl/variable_at_position.h"

#include <algorithm>
#include <cstring>

namespace {

bool IsAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}
bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool InName(char c, const char* extra) { return IsAlnum(c) || (c != '\0' && std::strchr(extra, c)); }

constexpr size_t kMaxName = 299;

}  // namespace

int GetVariableAtPosition(std::string_view text, size_t& pos, std::string& name,
                          bool arraysAndHashes) {
  name.clear();
  if (text.empty()) return vkNone;
  size_t i = std::min(pos, text.size() - 1);
  while (i > 0 && InName(text[i], "#_:[{'")) --i;
  const char sigil = text[i];
  if (i > 0 && sigil != '$' && !(arraysAndHashes && (sigil == '@' || sigil == '%')))
    return vkNone;
  const size_t start = i;

  size_t j = start + 1;
  while (j < text.size() && InName(text[j], "#_:[]{}'$")) ++j;
  if (j >= text.size()) return vkNone;
  std::string n(text.substr(start, j - start));

  // A "$" inside the name is allowed only directly after "{" or "[", as in $h{$k} or $a[$i].
  for (size_t k = 1; k < n.size(); ++k)
    if (n[k] == '$' && n[k - 1] != '{' && n[k - 1] != '[') return vkNone;
  auto has = [&](char c) { return n.find(c) != std::string::npos; };
  // A closer without its opener belongs to the surrounding code: "$x]" is cut to "$x".
  if (has(']') && !has('[')) n.resize(n.find(']'));
  if (has('}') && !has('{')) n.resize(n.find('}'));
  if ((has('[') && !has(']')) || (has('{') && !has('}'))) return vkNone;
  if (has('{')) {
    if (n.back() != '}') return vkNone;
    size_t brace = n.find('{');
    // A hash key must be a variable or a quoted word with exactly two apostrophes, so $h{key} is
    // rejected and $h{'key'} accepted.
    if (n[brace + 1] != '$' && std::count(n.begin(), n.end(), '\'') != 2) return vkNone;
  }
  const char first = n.size() > 1 ? n[1] : '\0';
  // Names of one or two characters such as "$1" pass; longer ones need a letter, "#", "_" or ":"
  // after the sigil.
  if (!(IsAlpha(first) || first == '#' || first == '_' || first == ':') && n.size() >= 3)
    return vkNone;
  if (n.size() > kMaxName) return vkNone;
  name = n;
  pos = start;
  return has('[') || has('{') ? vkSubscript : vkScalar;
}
