#pragma once
// Chaining: a run's HTML output becomes the form of another script's simulation. The output
// goes to "chaininput.htm" beside the target, and the target's project forgets its own form
// and browser test, so that opening it takes the chained form.
#include <functional>
#include <string>
#include <string_view>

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
// `form` of section `Wizard` empty and `brwstest` of `Settings` 0 into the target's project.
TChainResult WriteChainInput(const std::string& target, std::string_view outputText,
                             const TProjectPathFor& projectPathFor);
