#pragma once
// The owners the IDE hands its parts outside the IDE where the parts are put together, made
// from the IDE's state: each hands out exactly what its part reads, and the state stays the
// IDE's own.
#include "cgi/ui/cgi_wizard_host.h"
#include "debugger/ui/breakpoint_owner.h"
#include "debugger/ui/evaluation_owner.h"

struct TIdeState;
class TSettingsFile;

// The tabs' breakpoint lists, the active tab, the timer marks and `marginstyle`.
TBreakpointOwner BreakpointOwnerOf(TIdeState& state);
// The active tab and `movbracks`.
TEvaluationOwner EvaluationOwnerOf(TIdeState& state);
// The install folder, the settings the generated script and the file buttons use (`email
// commandline` read from SETTINGSFILE as it stands), the main script's path and the project's
// wizard values.
TCgiWizardOwner CgiWizardOwnerOf(TIdeState& state, const TSettingsFile& settingsFile);
