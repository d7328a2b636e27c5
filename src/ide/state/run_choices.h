#pragma once
// What the user chose for the next runs that neither the settings file nor the project keeps:
// integrated debugging (the Options dialog's "Enable Integrated Debugging" box shows it and
// sets it). The batch input is the Input Values page's pane itself, asked at a run's start.

struct TRunChoices {
  bool integratedDebugging = true;
};
