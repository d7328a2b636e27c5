#pragma once
// A launcher for tests: starts nothing, records every request and answers Succeed; a watched
// start reports WatchedFailure when one is set, and a program whose end is watched (by
// StartWatchingEnd, or StartWatched with an ENDED) ends when the test says so (EndRunning).
#include <optional>
#include <string>
#include <vector>

#include "platform/launcher.h"

class TRecordingLauncher : public TLauncher {
 public:
  struct TLaunch {
    std::string Program;
    std::vector<std::string> Args;
    std::string WorkingDir;
    bool operator==(const TLaunch&) const = default;
  };

  bool StartDetached(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workingDir = {}) override {
    Launches.push_back({program, args, workingDir});
    return Succeed;
  }

  bool StartWatchingEnd(const std::string& program, const std::vector<std::string>& args,
                        std::function<void()> ended) override {
    Launches.push_back({program, args, {}});
    if (Succeed) Running.push_back(std::move(ended));
    return Succeed;
  }
  // The programs whose end is watched end now, as they would on their own.
  void EndRunning() {
    std::vector<std::function<void()>> ending;
    ending.swap(Running);
    for (auto& ended : ending) ended();
  }

  void StartWatched(const std::string& program, const std::vector<std::string>& args,
                    std::function<void(const TLaunchFailure&)> failed, std::function<void()> ended = {}) override {
    Launches.push_back({program, args, {}});
    if (WatchedFailure) {
      failed(*WatchedFailure);
      if (ended && WatchedFailure->Kind != TLaunchFailure::NotStarted) ended();
    } else if (ended) {
      Running.push_back(std::move(ended));
    }
  }

  std::vector<TLaunch> Launches;
  std::vector<std::function<void()>> Running;  // what each running watched program calls at its end
  bool Succeed = true;  // what every start reports
  std::optional<TLaunchFailure> WatchedFailure;  // how every watched program fails; none: it works
};
