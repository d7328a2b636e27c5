#pragma once
// Chaining: a run's HTML output becomes the form of another script's simulation. The output
// goes to "chaininput.htm" beside the target, and the target's project leaves its browser test,
// so that opening it shows the simulation. The target's own form, fields and rules stay as they
// are: the chained form only fills the simulation panel, with its values as a browser sends
// them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cgi/form/form_field_table.h"
#include "cgi/simulation/simulation_panel_model.h"

// The project file of a script (the project's own rule, which knows about a project folder).
using TProjectPathFor = std::function<std::string(const std::string& scriptPath)>;

// The project file beside the script: the script path with the extension of its file name
// (a dot in a folder name does not count) replaced by ".qmp".
std::string ProjectPathBesideScript(const std::string& scriptPath);

struct TChainResult {
  std::string chainInputPath;  // the file written
  std::string projectPath;     // the target's project file
  std::string error;           // empty, or the message to show (nothing else was done)
};

// Writes the output text after its content-type header to TARGET's "chaininput.htm", then
// `brwstest` of `Settings` 0 into the target's project.
TChainResult WriteChainInput(const std::string& target, std::string_view outputText,
                             const TProjectPathFor& projectPathFor);

// The simulation panel's entries for the fields of the chained form CHAINED: each holds the
// value the form gives it as a browser would send it (character references decoded as the
// parser reads them; a one-line text field without line breaks), not a value saved for a field
// of the target's own form.
std::vector<TPanelEntry> ChainedPanelEntries(const TFormFieldTable& chained, bool formSimulation,
                                             bool testInBrowser);
