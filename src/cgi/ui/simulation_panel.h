#pragma once
// The simulation panel of the "Input Values" page: a label and an input control per panel
// entry, laid out top to bottom inside a scroll area, and the values the user typed.
#include <QScrollArea>
#include <vector>

#include "cgi/simulation/simulation_panel_model.h"

class QLabel;

class TSimulationPanel : public QScrollArea {
  Q_OBJECT
 public:
  explicit TSimulationPanel(QWidget* parent = nullptr);
  // Frees the controls and makes one label and input per entry (none for an empty list).
  void Rebuild(std::vector<TPanelEntry> entries);
  // The entries with what their controls hold now.
  std::vector<TPanelEntry> Entries() const;
  // The label and input of entry I (tests and the run hand-off look at them).
  QLabel* Label(int i) const { return rows_.at(static_cast<size_t>(i)).label; }
  QWidget* Input(int i) const { return rows_.at(static_cast<size_t>(i)).input; }
  int Count() const { return static_cast<int>(rows_.size()); }

 private:
  struct TRow {
    TPanelEntry entry;
    QLabel* label = nullptr;
    QWidget* input = nullptr;
  };
  std::vector<TRow> rows_;
};
