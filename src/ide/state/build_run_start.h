#pragma once
// The value a run starts from, built in one call from the owners of its parts: the document
// table (tabs, breakpoints, the main script, the caret), the settings, the project (arguments,
// path info, execution folder, input mode), the timer marks, the run choices (the Debug box),
// the batch input and the form simulation's query. The run controller's owner (TRunOwner) is made
// here too, so that nothing on a run's way asks the main window.
#include <functional>
#include <string>
#include <vector>

#include "debugger/run/run_start.h"
#include "ide/state/run_choices.h"
#include "debugger/inspect/timer_marks.h"

class TDocumentTable;
class TProject;
class TSettingsFile;
struct TSettings;

struct TRunStartSources {
  const TDocumentTable* documents = nullptr;
  const TSettings* settings = nullptr;
  const TProject* project = nullptr;
  const TTimerMarks* timerMarks = nullptr;
  const TRunChoices* choices = nullptr;
  // The form simulation's query for the run, asked once per run start (it saves the values).
  std::function<TRunQuery()> query;
  // The input page's batch text, asked once per run start (the pane holds it; no copy is kept).
  std::function<std::string()> batchInput;
  std::string installFolder;
  // The user's settings file, where the timing program's `lsttick` and `telapse` are kept.
  TSettingsFile* settingsFile = nullptr;
};

// The input mode of a project's `itype`: an unknown value is form simulation.
int RunInputMode(const TProject& project);
// Where the user is: the active tab and its caret's script line.
TRunPlace RunPlace(const TDocumentTable& documents);
// The two timer marks as a run takes them.
std::vector<TTimerMark> RunTimerMarks(const TTimerMarks& marks);

TRunStart BuildRunStart(const TRunStartSources& from);
// What the IDE hands the run controller: the run start above, the place, breakpoints and
// timer marks a command given during a run asks for, and the timing program's settings.
TRunOwner MakeRunOwner(TRunStartSources from);
// The timing program's settings of OWNER, kept in SETTINGSFILE: `lsttick` and `telapse` set
// to 0 as a run starts, `telapse` read when it ends.
void SetBlockTimeSettings(TRunOwner& owner, TSettingsFile& settingsFile);
