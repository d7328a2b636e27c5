#pragma once
// The IDE's state as the main window's parts reach it. Each part's host interface that needs
// it derives from this one (virtually), so the window answers it once.
struct TIdeState;

class IStateHost {
 public:
  virtual ~IStateHost() = default;
  // The records of the open tabs, the settings, the installation folder, the main script
  // and its arguments, path info and execution folder.
  virtual TIdeState& State() = 0;
};
