#pragma once
// What the user chose for the next runs that neither the settings file nor the project keeps:
// the batch input (the Input Values page's pane shows it and sets it) and integrated debugging
// (the Options dialog's "Enable Integrated Debugging" box shows it and sets it).
#include <string>

struct TRunChoices {
  std::string batchInput;  // the script's standard input in batch mode, as typed or loaded
  bool integratedDebugging = true;
};
