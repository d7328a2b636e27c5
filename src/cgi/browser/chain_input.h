#pragma once
// Chaining: a run's HTML output becomes the form of another script's simulation. The output
// goes to "chaininput.htm" beside the target, and the target's project leaves its browser test
// (written through the project record), so that opening it shows the simulation. The target's
// own form, fields and rules stay as they are: the chained form only fills the simulation
// panel, with its values as a browser sends them.
#include <string>
#include <string_view>
#include <vector>

#include "cgi/form/form_field_table.h"
#include "cgi/simulation/simulation_panel_model.h"

struct TChainResult {
  std::string chainInputPath;  // the file written
  std::string error;           // empty, or the message to show (nothing was written)
};

// Writes the output's body (after its CGI header block, ReadCgiOutput) to TARGET's
// "chaininput.htm" (the
// target's project leaving its browser test is the project record's own write).
TChainResult WriteChainInput(const std::string& target, std::string_view outputText);

// The simulation panel's entries for the fields of the chained form CHAINED: each holds the
// value the form gives it as a browser would send it (character references decoded as the
// parser reads them; a one-line text field without line breaks), not a value saved for a field
// of the target's own form.
std::vector<TPanelEntry> ChainedPanelEntries(const TFormFieldTable& chained, bool formSimulation,
                                             bool testInBrowser);
