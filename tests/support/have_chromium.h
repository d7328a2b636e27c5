#pragma once
// Whether a chromium the browser tests can drive is installed; they are skipped without one.
#include "platform/paths.h"

inline bool HaveChromium() {
  for (const char* n : {"chromium", "chromium-browser", "google-chrome"})
    if (!FindOnPath(n).empty()) return true;
  return false;
}

// How long a test waits for chromium's first answer: a machine busy with other tests may take
// several times a user's ten seconds to start it.
inline constexpr int kBrowserStartPatienceMs = 60000;
