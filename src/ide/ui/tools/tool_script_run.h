#pragma once
// The perl run the regular-expression tester and the editor scripts both make, and how its
// output goes back into the editor.
#include <optional>
#include <string>
#include <string_view>

#include "ide/ui/tools/tools_host.h"

class QLabel;
class QWidget;
class TVizodiVidu;

// Writes SCRIPT and TEXT to the install folder's temporary files, runs perl (PERL) on the
// script under the wait over OWNER, with RUNLABEL shown and the editors' events held, and
// deletes the files. Perl's output; nothing when a file could not be written, the run was
// cancelled or perl did not start (the reason shown where there is one).
std::optional<std::string> RunToolScript(QWidget* owner, const TToolsContext& ctx, QLabel* runLabel,
                                         const std::string& perl, const std::string& script,
                                         const std::string& text);

// Puts perl's OUTPUT in place of CONTROL's selection with the line ends the editor takes;
// answers the inserted text's length in the editor.
int ReplaceSelectionWithOutput(TVizodiVidu& control, std::string_view output);
