#pragma once
// The tool windows of the main window: the regular-expression tester, the editor-script
// manager, the run settings windows and the help commands. The window owns them and is
// the host they call back through (TToolsHost).
#include <QPointer>
#include <string>
#include <utility>
#include <vector>

#include "ide/ui/tools/help_commands.h"
#include "ide/ui/tools/regex_form.h"
#include "ide/ui/tools/run_settings_forms.h"
#include "ide/ui/tools/scripting_form.h"
#include "ide/ui/tools/tools_host.h"

class TIdeWindow;

// The windows are children of PARENT but go first, while the host they call is still there.
struct TIdeWindowTools {
  TIdeWindowTools(TToolsContext context, QWidget* parent);
  ~TIdeWindowTools();
  QPointer<TFormRegEx> regex;
  QPointer<TFormScripting> scripting;
  QPointer<TFormModList> modList;
  QPointer<TFormArgs> args;
  QPointer<TFormExecDir> execDir;
  QPointer<THelpCommands> helpCommands;
};

// The rows of the Keyboard Map (caption, key) from the window's live shortcuts.
std::vector<std::pair<std::string, std::string>> KeyboardMapRows(const TIdeWindow& form);
