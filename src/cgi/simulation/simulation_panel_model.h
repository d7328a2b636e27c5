#pragma once
// What the simulation panel shows for the form field table: one entry per taking-part field
// (at most kMaxPanelEntries), its label, its control and the value it starts with; and the
// run's query input from the values the user left in the entries.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cgi/form/form_field_table.h"
#include "cgi/simulation/simulated_query.h"

inline constexpr int kMaxPanelEntries = 300;

enum class TPanelControl { Edit, Memo, CheckBox, DropDown, MultiList };

struct TPanelEntry {
  std::string label;                // the field name with its " (HIDDEN)" or button suffix
  TPanelControl control = TPanelControl::Edit;
  std::vector<std::string> items;   // DropDown, MultiList: the non-empty option values
  TSimEntry value;                  // what the control holds; the panel keeps it current
};

// The saved value of a field name in the project's INPUTS section; nullopt when none is saved.
using TSavedInput = std::function<std::optional<std::string>(const std::string& fieldName)>;

// The entries for TABLE: none when the input format is not the form simulation or the
// browser test is on (the table is not touched). Records that are not valid or no longer in
// the form get none. An edit or memo starts with its saved value when one is non-empty, else
// the default; a check box starts checked when its saved value (none saved: its default) is
// non-empty; a list selects the saved value when it is one of its items, else the default.
std::vector<TPanelEntry> PanelEntriesFor(const TFormFieldTable& table, const TSavedInput& saved,
                                         bool formSimulation, bool testInBrowser);

// The label text of a record: " (HIDDEN)" for hidden fields, the button kind's suffix for
// text and choice fields with a button kind.
std::string PanelLabel(const validate_rec& rec);

// The query input of a run from the entries' current values.
TSimQueryInput SimQueryInputFrom(const std::vector<TPanelEntry>& entries, const std::string& pathInfo,
                                 bool testInBrowser, const std::string& browserQuery);
