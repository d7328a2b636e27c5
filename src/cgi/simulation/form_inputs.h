#pragma once
// The values a run gives the main script's form fields: the values saved for the script (held
// by its project, asked through the store; nothing here keeps a copy), the fields a browser
// submitted that wait for their run, and the fields of the run under way. The simulation panel asks it what to show,
// a run's start asks it for the query, the browser test hands it what the browser sent.
//
// Submitted fields are kept apart from what Stop/Reset empties until the run they belong to
// starts, so no reset between the submission and that start can lose them.
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cgi/form/form_field_table.h"
#include "cgi/simulation/simulated_query.h"
#include "cgi/simulation/simulation_panel_model.h"

using TFieldValues = std::vector<std::pair<std::string, std::string>>;

// Where the saved values live: the main script's project (section INPUTS).
class IFormInputStore {
 public:
  virtual ~IFormInputStore() = default;
  // Calls READ once with the reader of the saved values (none without a project).
  virtual void ReadSaved(const std::function<void(const TSavedInput&)>& read) = 0;
  // Saves VALUES for the main script (nothing is written without a project).
  virtual void WriteSaved(const TFieldValues& values) = 0;
};

class TFormInputs {
 public:
  explicit TFormInputs(IFormInputStore& store) : store_(store) {}

  // The simulation panel's entries for TABLE, each starting from its saved value.
  std::vector<TPanelEntry> PanelEntries(const TFormFieldTable& table, bool formSimulation, bool testInBrowser);

  // What a browser submitted (the query part): it waits for the run that starts next.
  void Submit(std::string fields) { pending_ = std::move(fields); }
  // The fields that wait for their run (nullopt when none).
  const std::optional<std::string>& Pending() const { return pending_; }

  // The query of a starting run, asked once per tab: in a browser test the fields submitted
  // for it (the same for every tab), else the panel's ENTRIES, whose values are saved once
  // per run.
  TSimulatedQuery RunQuery(const std::vector<TPanelEntry>& entries, bool testInBrowser, const std::string& pathInfo);
  // Stop/Reset: the run's fields go, and the next run saves its values again; submitted
  // fields whose run has not started yet stay.
  void RunReset();

 private:
  IFormInputStore& store_;
  std::optional<std::string> pending_;  // submitted; their run has not started
  std::string run_;                     // the fields of the run under way
  std::string savedQuery_;              // the query whose values this run gave the store
};
