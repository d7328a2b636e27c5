#pragma once
// Starting other programs (the edit window, the browser launcher, the external editor, the
// field palette): detached, with an argument list, never through a shell, so a path with
// blanks or quotes is one argument as it stands. The program passes the real launcher
// (platform/ui/qt_launcher.h), tests a TRecordingLauncher (platform/recording_launcher.h).
//
// Program, arguments and folder are the file system's own bytes.
#include <functional>
#include <string>
#include <vector>

// How a watched program failed.
struct TLaunchFailure {
  enum TKind { NotStarted, ExitStatus, Crashed };
  TKind Kind = NotStarted;
  int Status = 0;      // the exit status (ExitStatus)
  std::string Detail;  // what the program wrote to its error output, or why it did not start
  bool operator==(const TLaunchFailure&) const = default;
};

class TLauncher {
 public:
  virtual ~TLauncher() = default;
  // Starts PROGRAM (a path, or a name looked up on PATH) with ARGS in WORKINGDIR (empty:
  // the current folder) and does not wait for it. False when it could not be started.
  virtual bool StartDetached(const std::string& program, const std::vector<std::string>& args,
                             const std::string& workingDir = {}) = 0;
  // Starts PROGRAM with ARGS as StartDetached does (it outlives this program), and calls ENDED
  // from the event loop once it has ended, however. False when it could not be started.
  virtual bool StartWatchingEnd(const std::string& program, const std::vector<std::string>& args,
                                std::function<void()> ended) = 0;
  // Starts PROGRAM with ARGS in the current folder and does not wait for it, but watches it:
  // when it cannot be started, ends with a non-zero status or crashes, FAILED is called with
  // how (from the event loop; at once when the program could not be started). ENDED, if
  // given, is called from the event loop once a program that started has ended, however.
  virtual void StartWatched(const std::string& program, const std::vector<std::string>& args,
                            std::function<void(const TLaunchFailure&)> failed,
                            std::function<void()> ended = {}) = 0;
};
