#pragma once
// The launcher of the programs: QProcess::startDetached, argument by argument, no shell.
#include <string>
#include <string_view>
#include <vector>

#include "platform/launcher.h"

class TQtLauncher : public TLauncher {
 public:
  bool StartDetached(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workingDir = {}) override;
  // The end is seen through a descriptor of the process (pidfd), else by asking twice a second.
  bool StartWatchingEnd(const std::string& program, const std::vector<std::string>& args,
                        std::function<void()> ended) override;
  // The program's error output goes to a temporary file, not a pipe: programs it starts in
  // turn may inherit it and outlive the watch.
  void StartWatched(const std::string& program, const std::vector<std::string>& args,
                    std::function<void(const TLaunchFailure&)> failed, std::function<void()> ended = {}) override;
};

// The words of a command-line setting (a program with its own arguments), split as
// QProcess::splitCommand splits them: blanks separate, double quotes group.
std::vector<std::string> SplitCommand(std::string_view commandLine);
