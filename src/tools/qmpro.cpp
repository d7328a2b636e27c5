// qmpro: the timing program of Execute and Time. A timed run's copy calls it at each of its
// two timer marks; after the second call the setting `telapse` holds the milliseconds
// between them (see debugger/run/block_timer.h). No arguments; the settings file is the one
// both programs use ($QUILLMATE_INI, else ~/.config/quillmate/quillmate2.ini).
#include <chrono>
#include <cstdio>

#include "debugger/run/block_timer.h"
#include "platform/paths.h"
#include "platform/profile.h"

int main() {
  // steady_clock is the system's monotonic clock, the same in every process.
  auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now().time_since_epoch());
  TProfileFile settings(SettingsFilePath());
  if (MarkBlockTime(settings, now.count()) == TBlockMark::Failed) {
    std::fprintf(stderr, "qmpro: cannot write the settings file %s\n", settings.Path().c_str());
    return 1;
  }
  return 0;
}
