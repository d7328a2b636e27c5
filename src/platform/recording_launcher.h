#pragma once
// A launcher for tests: starts nothing, records every request and answers Succeed.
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

  std::vector<TLaunch> Launches;
  bool Succeed = true;  // what every start reports
};
