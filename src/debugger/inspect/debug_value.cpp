/*
 * Finds one ">name=value" record in the debugger's answer and formats it as sigil, name, "=" and
 * value, in the shape that the lookup mode asks for.
 */
#include "debugger/inspect/debug_value.h"

namespace {
constexpr size_t kMaxRecord = 290;
}

bool FindDebugValue(std::string_view name, std::string_view answer, TLookupMode mode,
                    bool arrayView, std::string& result) {
  std::string sigil = "$";
  std::string_view bare = name;
  // A leading $, @ or % becomes the sigil; any other name is treated as a scalar, so "x" gives
  // "$x".
  if (!bare.empty() && (bare[0] == '$' || bare[0] == '@' || bare[0] == '%')) {
    sigil.assign(1, bare[0]);
    bare.remove_prefix(1);
  }
  std::string key(1, '>');
  key.append(bare).push_back('=');
  // The key includes the "=", so "$a" finds ">a=" but not ">ab=".
  const size_t at = answer.empty() ? std::string_view::npos : answer.find(key);
  if (at == std::string_view::npos) {
    result = sigil + key.substr(1);
    return false;
  }
  size_t lf = answer.find('\n', at + key.size());
  // A value may span line breaks; the record ends only at a break followed by ">" or at the
  // answer's end. For ">a=1\n2\n>b=3", the record is ">a=1\n2\n".
  while (lf != std::string_view::npos && (lf + 1 >= answer.size() || answer[lf + 1] != '>'))
    lf = answer.find('\n', lf + 1);
  std::string record(answer.substr(at, lf == std::string_view::npos ? lf : lf - at + 1));
  // The 290 limit counts the key as well as the value.
  const bool cut = !arrayView && record.size() > kMaxRecord;
  if (cut) record.resize(kMaxRecord);
  std::string value = record.substr(key.size());
  if (!value.empty() && value.back() == '\n') value.pop_back();
  if (!value.empty() && value.back() == '\r') value.pop_back();
  if (cut) value += "...";
  result = sigil + std::string(bare) + "=";
  result += mode == lmValueHint ? "\"" + value + "\"" : value;
  // Watch mode cuts the whole result again, which can drop the added "...".
  if (mode == lmWatch && result.size() > kMaxRecord) result.resize(kMaxRecord);
  return true;
}
