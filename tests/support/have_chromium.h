#pragma once
// Whether a chromium the browser tests can drive is installed; they are skipped without one.
#include <string>

#include "platform/paths.h"

// The path of the first chromium on PATH, as the browser session looks for one; empty when none.
inline std::string ChromiumPath() {
  for (const char* n : {"chromium", "chromium-browser", "google-chrome"})
    if (std::string path = FindOnPath(n); !path.empty()) return path;
  return {};
}

inline bool HaveChromium() { return !ChromiumPath().empty(); }

// How long a test waits for chromium's first answer: a machine busy with other tests may take
// several times a user's ten seconds to start it.
inline constexpr int kBrowserStartPatienceMs = 60000;
