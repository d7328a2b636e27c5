#pragma once
// Starting other programs (the edit window, the browser launcher, the external editor, the
// field palette): detached, with an argument list, never through a shell, so a path with
// blanks or quotes is one argument as it stands. The program passes the real launcher
// (platform/ui/qt_launcher.h), tests a TRecordingLauncher (platform/recording_launcher.h).
//
// Program, arguments and folder are the file system's own bytes.
#include <string>
#include <vector>

class TLauncher {
 public:
  virtual ~TLauncher() = default;
  // Starts PROGRAM (a path, or a name looked up on PATH) with ARGS in WORKINGDIR (empty:
  // the current folder) and does not wait for it. False when it could not be started.
  virtual bool StartDetached(const std::string& program, const std::vector<std::string>& args,
                             const std::string& workingDir = {}) = 0;
};
