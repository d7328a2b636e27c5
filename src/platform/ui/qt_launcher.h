#pragma once
// The launcher of the programs: QProcess::startDetached, argument by argument, no shell.
#include "platform/launcher.h"

class TQtLauncher : public TLauncher {
 public:
  bool StartDetached(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workingDir = {}) override;
};
