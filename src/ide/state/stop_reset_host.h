#pragma once
// Stop/Reset of the run commands as the window's parts ask for it (the document commands,
// the tool windows, the CGI side). Each part's host interface that needs it derives from this
// one (virtually), so the window answers it once.
class IStopResetHost {
 public:
  virtual ~IStopResetHost() = default;
  // Ends a run or a paused script (and what keeps run state beside it).
  virtual void StopReset() = 0;
};
