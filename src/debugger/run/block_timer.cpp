/*
 * Keeps the start of a timed pass in the shared settings file. A call that finds no valid start
 * stores the current tick; the next call writes the elapsed time and clears the start. Calls
 * therefore alternate Started and Timed.
 */
#include "debugger/run/block_timer.h"

#include <charconv>
#include <string>

#include "platform/profile.h"

namespace {
const char* const kSection = "Settings";
const char* const kStartKey = "lsttick";
const char* const kElapsedKey = "telapse";
}  // namespace

TBlockMark MarkBlockTime(TProfileFile& settings, int64_t nowMs) {
  std::string kept = settings.ReadString(kSection, kStartKey, "0", 256);
  int64_t start = 0;
  auto [end, error] = std::from_chars(kept.data(), kept.data() + kept.size(), start);
  // Only a whole decimal number above 0 and not after NOW_MS counts as a kept start. For example,
  // "0", "12ab", or 5000 at NOW_MS 4000 all begin a new pair.
  bool running = error == std::errc() && end == kept.data() + kept.size() && start > 0 && start <= nowMs;
  if (!running)
    return settings.WriteString(kSection, kStartKey, std::to_string(nowMs)) ? TBlockMark::Started : TBlockMark::Failed;
  int64_t elapsed = nowMs - start;
  // Clamped so that the int setting can hold it.
  int shown = elapsed > INT32_MAX ? INT32_MAX : static_cast<int>(elapsed);
  bool ok = settings.WriteInt(kSection, kElapsedKey, shown);
  ok = settings.WriteString(kSection, kStartKey, "0") && ok;
  return ok ? TBlockMark::Timed : TBlockMark::Failed;
}
