#include "cgi/simulation/form_inputs.h"

std::vector<TPanelEntry> TFormInputs::PanelEntries(const TFormFieldTable& table, bool formSimulation,
                                                   bool testInBrowser) {
  if (!formSimulation || testInBrowser) return {};
  std::vector<TPanelEntry> entries;
  store_.ReadSaved([&](const TSavedInput& saved) { entries = PanelEntriesFor(table, saved, true, false); });
  return entries;
}

TSimulatedQuery TFormInputs::RunQuery(const std::vector<TPanelEntry>& entries, bool testInBrowser,
                                      const std::string& pathInfo) {
  // The first tab of a starting run takes the fields that waited for it.
  if (testInBrowser && pending_) run_ = *std::exchange(pending_, std::nullopt);
  TSimulatedQuery q = BuildSimulatedQuery(SimQueryInputFrom(entries, pathInfo, testInBrowser, run_));
  // Every tab of a run rebuilds the same query: the values are saved once.
  if (!testInBrowser && !q.inputs.empty() && q.raw != savedQuery_) {
    store_.WriteSaved(q.inputs);
    savedQuery_ = q.raw;
  }
  return q;
}

void TFormInputs::RunReset() {
  run_.clear();
  savedQuery_.clear();
}
