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
};

// The words of a command-line setting (a program with its own arguments), split as
// QProcess::splitCommand splits them: blanks separate, double quotes group.
std::vector<std::string> SplitCommand(std::string_view commandLine);
